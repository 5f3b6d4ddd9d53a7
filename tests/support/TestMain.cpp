// Test entry point: JUCE's GUI services for the whole run, and a fresh, empty home folder for every
// test so nothing ever touches the real user's files.

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

#include "TestSupport.h"
#include "core/MidiServices.h"

namespace
{
    // Unit tests see no platform MIDI devices unless they install virtual ones.
    class NoMidiDevices final : public brevix::MidiServices
    {
    public:
        juce::Array<juce::MidiDeviceInfo> getAvailableDevices (bool) override                     { return {}; }
        std::unique_ptr<brevix::MidiInputDevice> openInput (const juce::String&, juce::MidiInputCallback*) override { return nullptr; }
        std::unique_ptr<brevix::MidiOutputDevice> openOutput (const juce::String&) override          { return nullptr; }
    };

    class FreshHomePerTest final : public testing::EmptyTestEventListener
    {
    public:
        void OnTestStart (const testing::TestInfo&) override
        {
            char pattern[] = "/tmp/brevix-test-home-XXXXXX";

            if (auto* made = mkdtemp (pattern))
            {
                home = made;
                setenv ("HOME", made, 1);
            }
            else
            {
                ADD_FAILURE() << "cannot create a temporary home folder";
            }

            unsetenv ("XDG_CONFIG_HOME");
        }

        void OnTestEnd (const testing::TestInfo&) override
        {
            if (home.isNotEmpty())
                juce::File (home).deleteRecursively();

            home.clear();
        }

    private:
        juce::String home;
    };
}

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    // Listing the tests needs nothing else.
    if (testing::GTEST_FLAG (list_tests))
        return RUN_ALL_TESTS();

    // Until the first test starts, HOME is a throwaway folder too.
    char pattern[] = "/tmp/brevix-test-home-XXXXXX";
    const juce::String startupHome (mkdtemp (pattern));
    setenv ("HOME", startupHome.toRawUTF8(), 1);
    unsetenv ("XDG_CONFIG_HOME");

    int result = 0;

    {
        juce::ScopedJuceInitialiser_GUI juce;
        brevix::test::TestLookAndFeel look;
        juce::LookAndFeel::setDefaultLookAndFeel (&look);

        testing::UnitTest::GetInstance()->listeners().Append (new FreshHomePerTest());

        NoMidiDevices noDevices;
        brevix::setMidiServices (&noDevices);
        result = RUN_ALL_TESTS();
        brevix::setMidiServices (nullptr);

        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    juce::File (startupHome).deleteRecursively();
    return result;
}
