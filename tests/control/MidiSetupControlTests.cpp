// The control build's MIDI setup window (no clock switch, no latency panel, never code 206) and
// its rule for the settings file it shares with the instrument.

#include <gtest/gtest.h>

#include "core/BrevixAudioProcessor.h"
#include "support/MidiSetupRig.h"
#include "variant/BuildVariant.h"

using namespace brevix::test;

namespace
{
    static_assert (brevix::isControlBuild, "these tests run against the control build");

    juce::File settingsFile()
    {
        return testSettingsFolder().getChildFile ("Zorvalin_plugst.dat");
    }

    Bytes readSettingsFile()
    {
        juce::MemoryBlock block;
        settingsFile().loadFileAsData (block);
        return bytesOf (block);
    }

    void writeSettingsFile (const Bytes& bytes)
    {
        testSettingsFolder().createDirectory();
        settingsFile().replaceWithData (bytes.data(), bytes.size());
    }

    void putInt (Bytes& bytes, int at, juce::uint32 value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[(size_t) (at + i)] = (juce::uint8) (value >> (24 - 8 * i));
    }

    juce::uint32 intAt (const Bytes& bytes, int at)
    {
        juce::uint32 v = 0;

        for (int i = 0; i < 4; ++i)
            v = (v << 8) | bytes[(size_t) (at + i)];

        return v;
    }

    // What an instrument instance leaves in the file when it saves with the clock on and its own
    // delays: byte 7, the marker at 68..71 and the list at 172..203.
    void instrumentSaves (Bytes& file, juce::uint8 clock, std::initializer_list<juce::uint32> delays, juce::uint32 mode)
    {
        file[7] = clock;
        putInt (file, 68, 333);
        int i = 0;

        for (const auto d : delays)
        {
            putInt (file, i < 6 ? 172 + 4 * i : 200, d);
            ++i;
        }

        putInt (file, 196, mode);
    }

    bool sameInstrumentFields (const Bytes& a, const Bytes& b)
    {
        if (a.size() < 400 || b.size() < 400)
            return false;

        return a[7] == b[7] && std::equal (a.begin() + 68, a.begin() + 72, b.begin() + 68)
               && std::equal (a.begin() + 172, a.begin() + 204, b.begin() + 172);
    }

    //==========================================================================
    TEST (ControlMidiSetup, NoClockBoxNoLatencyPanelNoCode206)
    {
        MidiCntrState model;
        model.setSettingsByte (220, 0);
        MIDI_Setup window (&model);
        SetupListener listener (window);
        window.addListener (&listener);

        // Status, SysEx size, OK, the instructions and two check boxes: nothing else.
        EXPECT_EQ (window.getNumChildComponents(), 6);

        for (auto* child : window.getChildren())
            if (auto* check = dynamic_cast<Check_But*> (child))
                EXPECT_TRUE (check->caption == "Control Program Change with Automation"
                             || check->caption == "Play Notes Using Computer Keys") << check->caption;

        EXPECT_EQ (window.automationCheck->getBounds(), juce::Rectangle<int> (374, 52, 300, 18));
        EXPECT_EQ (window.playNotesCheck->getBounds(), juce::Rectangle<int> (374, 92, 300, 18));
        EXPECT_EQ (window.okButton->getBounds(), juce::Rectangle<int> (666, 240, 70, 18));
        EXPECT_EQ (window.instructionLabel->getBounds(), juce::Rectangle<int> (20, 270, 360, 160));
        EXPECT_EQ (window.instructionLabel->getText(), MIDI_Setup::globalSettingsText());

        // The editor's calls for the clock and the latency do nothing here.
        window.setClockChecked (true);
        window.setLatencyState (0, 1, { 0, 50, 0, 0, 0, 0, 0 });
        int mode = -5;
        juce::Array<int> delays { 1 };
        EXPECT_FALSE (window.getLatencySettings (mode, delays));
        EXPECT_EQ (mode, -5);
        EXPECT_FALSE (window.isLatencyPanel (nullptr));

        for (auto* child : window.getChildren())
            EXPECT_FALSE (window.isLatencyPanel (dynamic_cast<juce::ChangeBroadcaster*> (child)));

        // Every switch and OK: only 212 and 203 come out.
        toggle (*window.automationCheck);
        toggle (*window.playNotesCheck);
        toggle (*window.automationCheck);
        clickAt (*window.okButton, 30, 9);

        EXPECT_EQ (listener.codes(), (std::vector<int> { 212, 212, 203 }));
        EXPECT_EQ (model.getSettingsByte (220), 1);

        // Nothing of the latency panel's text is painted: the area where it stands in the
        // instrument build shows the plain box.
        window.setBounds (0, 0, 1000, 802);
        const auto image = paintToImage (window);
        const auto box = image.getPixelAt (500, 200);

        for (int y = 182; y < 258; y += 3)
            for (int x = 342; x < 648; x += 3)
                ASSERT_EQ (image.getPixelAt (x, y), box) << x << ", " << y;
    }

    TEST (ControlMidiSetup, PortsWorkAsInTheInstrument)
    {
        VirtualMidiBackend backend;
        backend.addInput ("In A");
        backend.addOutput ("Out A");
        backend.addOutput ("Broken Out", false);
        ScriptedModal modal;
        MidiCntrState model;
        MIDI_Setup window (&model);
        SetupListener listener (window, &model);
        window.addListener (&listener);
        fillFromModel (window, model);

        modal.answerMenu (2);
        window.mouseDown (mouseAt (window, 200, 82));
        modal.answerMenu (3);
        window.mouseDown (mouseAt (window, 200, 132));

        EXPECT_TRUE (backend.isInputOpen ("In A"));
        EXPECT_FALSE (model.portObject->isOutputOpen());
        EXPECT_EQ (window.statusLabel->text, "MIDI Out \"Broken Out\" could not be opened");
        EXPECT_EQ (listener.codes(), (std::vector<int> { 300, 302 }));
    }

    //==========================================================================
    // An instrument instance changes clock and latency and saves while a control instance is open;
    // the control instance's own saves (its editor's codes, its closing) keep what the instrument
    // wrote, and write everything else of their own.
    TEST (ControlSettingsFile, InstrumentClockAndLatencySurviveTheControlSave)
    {
        auto control = std::make_unique<BrevixAudioProcessor>();
        auto& model = control->model;
        auto file = readSettingsFile();
        ASSERT_EQ (file.size(), 400u);

        instrumentSaves (file, 1, { 0, 50, 0, 0, 0, 0, 0 }, 0);
        writeSettingsFile (file);

        // Whatever the control instance holds for those fields stays out of the file.
        model.setSettingsByte (7, 0);
        juce::Array<int> own { 9, 9, 9, 9, 9, 9, 9 };
        model.setLatencySettings (77, own);
        model.setSettingsInt (20, 1234);        // window width: the control instance's own
        model.setSettingsByte (220, 1);

        model.loadSettings (1);
        auto saved = readSettingsFile();
        EXPECT_TRUE (sameInstrumentFields (saved, file));
        EXPECT_EQ (saved[7], 1);
        EXPECT_EQ (intAt (saved, 68), 333u);
        EXPECT_EQ (intAt (saved, 176), 50u);
        EXPECT_EQ (intAt (saved, 20), 1234u);
        EXPECT_EQ (saved[220], 1);

        // The instrument saves again (clock off, other delays, its own window width); the control
        // instance, which changed nothing since its save, closes and leaves all of that.
        instrumentSaves (file, 0, { 1, 2, 3, 4, 5, 6, 7 }, 402);
        putInt (file, 20, 0);
        writeSettingsFile (file);
        control.reset();

        saved = readSettingsFile();
        EXPECT_TRUE (sameInstrumentFields (saved, file));
        EXPECT_EQ (intAt (saved, 196), 402u);
        EXPECT_EQ (intAt (saved, 200), 7u);
        EXPECT_EQ (intAt (saved, 20), 0u);
        EXPECT_EQ (saved, file);
    }

    // An instrument instance picks channel 5 and switches the clock on while a control instance is
    // open; the control instance closes having changed nothing, and the file stays as the
    // instrument left it. One that changed its window writes just that.
    TEST (ControlSettingsFile, AControlCloseKeepsWhatTheInstrumentSaved)
    {
        for (const bool controlMovedItsWindow : { false, true })
        {
            SCOPED_TRACE (controlMovedItsWindow ? "window moved" : "nothing changed");
            testSettingsFolder().deleteRecursively();

            auto control = std::make_unique<BrevixAudioProcessor>();
            auto file = readSettingsFile();
            ASSERT_EQ (file.size(), 400u);

            {
                auto instrumentChoices = file;
                instrumentChoices[6] = 5;
                instrumentSaves (instrumentChoices, 1, { 0, 20, 0, 0, 0, 0, 0 }, 0);
                writeSettingsFile (instrumentChoices);
                file = instrumentChoices;
            }

            if (controlMovedItsWindow)
            {
                control->model.setSettingsInt (20, 900);
                putInt (file, 20, 900);
            }

            control.reset();
            EXPECT_EQ (readSettingsFile(), file);
        }
    }

    TEST (ControlSettingsFile, WithoutAFullFileTheControlWritesWhatItLoaded)
    {
        Bytes original;

        {
            MidiCntrState first;
            original = readSettingsFile();
        }

        instrumentSaves (original, 1, { 3, 4, 5, 6, 7, 8, 9 }, 0);

        struct FileCase { const char* name; int size; };
        const FileCase cases[] = { { "deleted meanwhile", -1 }, { "cut short meanwhile", 120 } };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            writeSettingsFile (original);
            MidiCntrState model;

            if (c.size < 0)
                settingsFile().deleteFile();
            else
                writeSettingsFile (Bytes (original.begin(), original.begin() + c.size));

            model.loadSettings (1);
            const auto saved = readSettingsFile();
            ASSERT_EQ (saved.size(), 400u);
            EXPECT_TRUE (sameInstrumentFields (saved, original));
        }
    }

    //==========================================================================
    TEST (ControlMidiSetupGallery, ControlWindowAtEditorSize)
    {
        VirtualMidiBackend backend;
        backend.addInput ("Other In");
        backend.addInput ("Zorvalin In");
        backend.addOutput ("Zorvalin Out");
        backend.addOutput ("Other Out");
        writePortFile (portFileBytes ("Zorvalin In", "Zorvalin Out"));

        MidiCntrState model;
        model.setSettingsByte (220, 1);
        model.portObject->sysexSizeFlag = 1;

        MIDI_Setup window (&model);
        fillFromModel (window, model);
        window.setStatusText ("Zorvalin ON-LINE");

        const auto picture = pictureOf (window);
        ASSERT_TRUE (writeGalleryPicture (picture, "midi-setup-control.png"));
        EXPECT_TRUE (pixelIs (picture, 315, 82, juce::Colour (0xffff0000)));
    }
}
