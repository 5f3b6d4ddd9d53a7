/*
 * Routes the clock, key state, display area and modal dialogs through replaceable hooks so tests
 * can drive them, falling back to JUCE when no hook is installed. Each hook is an atomic pointer
 * stored with release and loaded with acquire, so a setter on one thread is seen by readers on
 * others, and nullptr restores the JUCE path. The modal driver defaults to a function-local JUCE
 * implementation. The settings folder is cached per value of HOME.
 */
#include "Platform.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>

namespace brevix
{
    namespace
    {
        // Null means use JUCE; the setters below store these, and each reader loads its pointer
        // once per call.
        std::atomic<juce::uint32 (*)()> clockSource { nullptr };
        std::atomic<double (*)()> clockSourceHiRes { nullptr };
        std::atomic<bool (*) (int)> keyStateSource { nullptr };
        std::atomic<bool (*) (juce::Rectangle<int>&)> displayAreaSource { nullptr };
        std::atomic<ModalDriver*> installedModalDriver { nullptr };

        // Without modal loops this driver reports every menu as dismissed, every chooser as
        // cancelled and every question as declined.
        class JuceModalDriver final : public ModalDriver
        {
        public:
            int showMenu (juce::PopupMenu& menu, const juce::PopupMenu::Options& options) override
            {
               #if JUCE_MODAL_LOOPS_PERMITTED
                return menu.showMenu (options);
               #else
                juce::ignoreUnused (menu, options);
                return 0;
               #endif
            }

            bool chooseFile (bool forSaving, const juce::String& title, const juce::File& initialFile,
                             const juce::String& filters, juce::File& result) override
            {
               #if JUCE_MODAL_LOOPS_PERMITTED
                juce::FileChooser chooser (title, initialFile, filters, true);
                // Passing true makes the save dialog warn before overwriting an existing file;
                // result is written only when a file was picked.
                const bool chosen = forSaving ? chooser.browseForFileToSave (true)
                                              : chooser.browseForFileToOpen();
                if (chosen)
                    result = chooser.getResult();

                return chosen;
               #else
                juce::ignoreUnused (forSaving, title, initialFile, filters, result);
                return false;
               #endif
            }

            bool askQuestion (const juce::String& title, const juce::String& message,
                              const juce::String& confirmText, const juce::String& declineText) override
            {
               #if JUCE_MODAL_LOOPS_PERMITTED
                return juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, title, message,
                                                           confirmText, declineText, nullptr, nullptr);
               #else
                juce::ignoreUnused (title, message, confirmText, declineText);
                return false;
               #endif
            }
        };
    }

    bool ModalDriver::askQuestion (const juce::String&, const juce::String&, const juce::String&, const juce::String&)
    {
        return false;
    }

    juce::uint32 millisecondCounter() noexcept
    {
        // Loading the pointer once means a concurrent setClockSource cannot null it between the
        // test and the call.
        if (auto* source = clockSource.load (std::memory_order_acquire))
            return source();

        return juce::Time::getMillisecondCounter();
    }

    double millisecondCounterHiRes() noexcept
    {
        if (auto* source = clockSourceHiRes.load (std::memory_order_acquire))
            return source();

        return juce::Time::getMillisecondCounterHiRes();
    }

    void setClockSource (juce::uint32 (*counter)(), double (*counterHiRes)()) noexcept
    {
        clockSource.store (counter, std::memory_order_release);
        clockSourceHiRes.store (counterHiRes, std::memory_order_release);
    }

    bool isKeyCurrentlyDown (int keyCode)
    {
        if (auto* source = keyStateSource.load (std::memory_order_acquire))
            return source (keyCode);

        return juce::KeyPress::isKeyCurrentlyDown (keyCode);
    }

    void setKeyStateSource (bool (*isDown) (int)) noexcept
    {
        keyStateSource.store (isDown, std::memory_order_release);
    }

    bool displayUserArea (const juce::Component* component, juce::Rectangle<int>& area)
    {
        // A test source ignores the component entirely and decides alone whether a display exists.
        if (auto* source = displayAreaSource.load (std::memory_order_acquire))
            return source (area);

        const auto& displays = juce::Desktop::getInstance().getDisplays();
        const juce::Displays::Display* display = nullptr;

        // A hidden or null component is not matched to a display, so it falls through to the
        // primary display.
        if (component != nullptr && component->isShowing())
            display = displays.getDisplayForRect (component->getScreenBounds());

        if (display == nullptr)
            display = displays.getPrimaryDisplay();

        if (display == nullptr)
            return false;

        area = display->userArea;
        return true;
    }

    void setDisplayAreaSource (bool (*source) (juce::Rectangle<int>&)) noexcept
    {
        displayAreaSource.store (source, std::memory_order_release);
    }

    juce::File settingsFolder()
    {
        // JUCE finds the application-data folder by reading the desktop's folder list, a file, at
        // every call; the answer changes only with the home folder. Every file operation asks, so
        // the folder is found once per home.
        static std::mutex lock;
        static std::string homeOfFolder;
        static juce::File folder;

        // HOME is read outside the lock; an unset HOME compares as the empty string, so it is
        // cached like any other value.
        const char* home = std::getenv ("HOME");
        const std::lock_guard<std::mutex> guard (lock);

        // A default File means nothing is cached yet, and a changed HOME forces a fresh lookup:
        // HOME moving from /a to /b rebuilds the folder, while repeated calls under /a reuse it.
        if (folder == juce::File() || homeOfFolder != (home != nullptr ? home : ""))
        {
            homeOfFolder = home != nullptr ? home : "";
            folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("BrevixPrefs");
        }

        return folder;
    }

    ModalDriver& modalDriver()
    {
        if (auto* driver = installedModalDriver.load (std::memory_order_acquire))
            return *driver;

        // Built on first use and kept for the program's life, so the returned reference stays
        // valid after a test driver is removed.
        static JuceModalDriver juceDriver;
        return juceDriver;
    }

    void setModalDriver (ModalDriver* driver) noexcept
    {
        // Only the pointer is stored, so the caller must keep the driver alive while it is
        // installed.
        installedModalDriver.store (driver, std::memory_order_release);
    }
}
