#include "TestSupport.h"
#include "core/Platform.h"
#include <utility>

namespace brevix::test
{
    juce::File testHome()
    {
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    }

    juce::File testSettingsFolder()
    {
        return brevix::settingsFolder();
    }

    void runMessageLoopFor (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    bool runMessageLoopUntil (std::function<bool()> condition, int timeoutMilliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;

            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        }

        return true;
    }

    //==========================================================================
    std::atomic<juce::uint32> ManualClock::now { 0 };

    ManualClock::ManualClock (juce::uint32 startMs)
    {
        now.store (startMs);
        brevix::setClockSource ([] { return now.load(); },
                                [] { return (double) now.load(); });
    }

    ManualClock::~ManualClock()
    {
        brevix::setClockSource (nullptr, nullptr);
    }

    //==========================================================================
    struct ScriptedModal::Driver final : public brevix::ModalDriver
    {
        explicit Driver (ScriptedModal& s) : script (s) {}

        static std::vector<MenuItemRecord> recordItems (const juce::PopupMenu& menu)
        {
            std::vector<MenuItemRecord> items;

            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            {
                const auto& item = it.getItem();
                items.push_back ({ item.itemID, item.text, item.isSeparator, item.isTicked, item.isEnabled,
                                   item.subMenu != nullptr ? recordItems (*item.subMenu) : std::vector<MenuItemRecord>() });
            }

            return items;
        }

        int showMenu (juce::PopupMenu& menu, const juce::PopupMenu::Options&) override
        {
            script.shownMenus.push_back (recordItems (menu));
            script.runModalAction();

            if (script.menuAnswers.empty())
                return 0;

            const int answer = script.menuAnswers.front();
            script.menuAnswers.erase (script.menuAnswers.begin());
            return answer;
        }

        bool chooseFile (bool forSaving, const juce::String& title, const juce::File& initialFile,
                         const juce::String& filters, juce::File& result) override
        {
            script.shownChoosers.push_back ({ forSaving, title, initialFile, filters });
            script.runModalAction();

            if (script.chooserAnswers.empty())
                return false;

            const auto answer = script.chooserAnswers.front();
            script.chooserAnswers.erase (script.chooserAnswers.begin());

            if (answer == juce::File())
                return false;

            result = answer;
            return true;
        }

        bool askQuestion (const juce::String& title, const juce::String& message,
                          const juce::String& confirmText, const juce::String& declineText) override
        {
            script.shownQuestions.push_back ({ title, message, confirmText, declineText });
            script.runModalAction();

            if (script.questionAnswers.empty())
                return false;

            const bool answer = script.questionAnswers.front();
            script.questionAnswers.erase (script.questionAnswers.begin());
            return answer;
        }

        ScriptedModal& script;
    };

    void ScriptedModal::runModalAction()
    {
        if (auto action = std::exchange (duringModal, nullptr))
            action();
    }

    ScriptedModal::ScriptedModal() : driver (std::make_unique<Driver> (*this))
    {
        brevix::setModalDriver (driver.get());
    }

    ScriptedModal::~ScriptedModal()
    {
        brevix::setModalDriver (nullptr);
    }

    //==========================================================================
    juce::Typeface::Ptr TestLookAndFeel::getTypefaceForFont (const juce::Font& font)
    {
        if (font.getTypefaceName() == "Arial")
        {
            juce::Font substitute (font);
            substitute.setTypefaceName ("Liberation Sans");
            return juce::Typeface::createSystemTypefaceFor (substitute);
        }

        return juce::LookAndFeel_V4::getTypefaceForFont (font);
    }
}
