#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <atomic>
#include <functional>
#include <vector>

namespace brevix::test
{
    // The fresh home folder of the running test (HOME points here).
    juce::File testHome();

    // The settings folder inside it (~/.config/BrevixPrefs).
    juce::File testSettingsFolder();

    // Runs the message loop for the given time, so timers and async updates fire.
    void runMessageLoopFor (int milliseconds);

    // Runs the message loop until the condition holds or the time is up; true when it held. The
    // bound is only reached when something is wrong, so it is generous: a loaded machine or a
    // sanitizer may take seconds for what a quiet one does at once.
    bool runMessageLoopUntil (std::function<bool()> condition, int timeoutMilliseconds = 10000);

    // A millisecond clock that only moves when the test moves it.
    class ManualClock
    {
    public:
        explicit ManualClock (juce::uint32 startMs = 100000);
        ~ManualClock();

        void set (juce::uint32 ms) noexcept         { now.store (ms); }
        void advance (juce::uint32 ms) noexcept     { now.fetch_add (ms); }
        juce::uint32 get() const noexcept           { return now.load(); }

    private:
        static std::atomic<juce::uint32> now;
    };

    // Replaces every modal menu and file chooser for the life of the object. Each shown menu is
    // recorded (its items, in order) and answered from the queue of scripted answers (0 = dismissed
    // when the queue is empty).
    class ScriptedModal
    {
    public:
        struct MenuItemRecord
        {
            int itemId = 0;
            juce::String text;
            bool isSeparator = false;
            bool isTicked = false;
            bool isEnabled = true;
            std::vector<MenuItemRecord> subItems;       // the items of its sub-menu, if it opens one
        };

        struct ChooserRecord
        {
            bool forSaving = false;
            juce::String title;
            juce::File initialFile;
            juce::String filters;
        };

        ScriptedModal();
        ~ScriptedModal();

        struct QuestionRecord
        {
            juce::String title, message, confirmText, declineText;
        };

        void answerMenu (int itemId)                        { menuAnswers.push_back (itemId); }
        void answerChooser (const juce::File& file)         { chooserAnswers.push_back (file); }
        void cancelChooser()                                { chooserAnswers.push_back (juce::File()); }
        void answerQuestion (bool confirm)                  { questionAnswers.push_back (confirm); }   // none queued: declined

        // Runs once inside the next modal menu, chooser or question, before it answers: what a
        // user or a host could do while the modal loop runs (close the window, for one).
        void whileNextModalRuns (std::function<void()> action)  { duringModal = std::move (action); }

        std::vector<std::vector<MenuItemRecord>> shownMenus;
        std::vector<ChooserRecord> shownChoosers;
        std::vector<QuestionRecord> shownQuestions;

    private:
        struct Driver;
        std::unique_ptr<Driver> driver;
        std::vector<int> menuAnswers;
        std::vector<juce::File> chooserAnswers;
        std::vector<bool> questionAnswers;
        std::function<void()> duringModal;

        void runModalAction();
    };

    // The look used by every test: "Arial" (what the widgets ask for) drawn with Liberation Sans.
    class TestLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;
    };
}
