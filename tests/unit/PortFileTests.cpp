// The port choice: the file that remembers it, and reopening the devices by name.

#include <gtest/gtest.h>

#include "support/MidiRig.h"
#include "support/Waits.h"

using namespace brevix::test;

namespace
{
    // Three inputs and two outputs, in list order. "AB" is a two-character name, and "NONE" is an
    // input that happens to share the port file's word for no port.
    struct Devices
    {
        Devices()
        {
            backend.addInput ("Zorvalin In");
            backend.addInput ("AB");
            backend.addInput ("NONE");
            backend.addOutput ("Zorvalin Out");
            backend.addOutput ("AB");
        }

        VirtualMidiBackend backend;
    };

    Bytes asBytes (const char* text)
    {
        // Copies the text without its terminating zero.
        return Bytes (text, text + std::strlen (text));
    }

    TEST (PortFile, FreshInstallWritesTheDefaultsAndOpensNothing)
    {
        VirtualMidiBackend backend;
        backend.addInput ("Zorvalin In");
        backend.addOutput ("Zorvalin Out");
        MidiCntrState model;

        // The bytes a missing or too-short file is replaced with. Constructing the model writes
        // them and opens neither device.
        EXPECT_EQ (hex (readPortFile()), "4E 4F 4E 45 0F 4E 4F 4E 45 10 4E 4F 4E 45 11 30 12");
        EXPECT_EQ (model.portSettings, juce::StringArray ({ "NONE", "NONE", "NONE", "0" }));
        EXPECT_EQ (backend.timesOpened ("Zorvalin In"), 0);
        EXPECT_EQ (backend.timesOpened ("Zorvalin Out"), 0);
        EXPECT_FALSE (model.portObject->isOutputOpen());
        EXPECT_FALSE (model.portObject->isInputOpen());
    }

    TEST (PortFile, SavedDevicesReopenAtStartUp)
    {
        Devices devices;
        // The entries are input, output, a third entry and the size flag, in the order the model
        // reads them back into portSettings.
        writePortFile (portFileBytes ("Zorvalin In", "Zorvalin Out", "NONE", "1"));
        MidiCntrState model;

        EXPECT_TRUE (devices.backend.isInputOpen ("Zorvalin In"));
        EXPECT_TRUE (devices.backend.isOutputOpen ("Zorvalin Out"));
        EXPECT_EQ ((int) model.portObject->selectedInput, 0);
        EXPECT_EQ ((int) model.portObject->selectedOutput, 0);
        // The fourth entry "1" is read into sysexSizeFlag.
        EXPECT_EQ ((int) model.portObject->sysexSizeFlag, 1);
        ASSERT_TRUE (sendsSettled (devices.backend));
        // sendsSettled waits for pending sends first, so an empty handover means nothing was
        // queued at all.
        EXPECT_TRUE (devices.backend.handedOver().empty()) << "nothing is sent at start-up";
    }

    TEST (PortFile, MissingDeviceKeepsItsName)
    {
        Devices devices;
        const auto saved = portFileBytes ("Gone Away", "Zorvalin Out", "Third", "0");
        writePortFile (saved);

        {
            MidiCntrState model;
            // A saved name with no matching device leaves that port closed but keeps the name in
            // portSettings.
            EXPECT_FALSE (model.portObject->isInputOpen());
            EXPECT_TRUE (model.portObject->isOutputOpen());
            EXPECT_EQ (model.portSettings, juce::StringArray ({ "Gone Away", "Zorvalin Out", "Third", "0" }));

            // Saving with the unmatched name still in place leaves the file byte-identical to what
            // was read.
            model.loadPortSettings (1);
            EXPECT_EQ (readPortFile(), saved);
        }

        EXPECT_EQ (readPortFile(), saved) << "the model's end does not rewrite the port file";
    }

    TEST (PortFile, ShortNamesNeverMatchAndASavedNoneOpensNothing)
    {
        Devices devices;

        // Lookups return the device's 1-based list index, or 0 for no match. "AB" never matches
        // even though a device has that name, while "NONE" is found as input 3.
        EXPECT_EQ (findInputDeviceByName ("AB"), 0);
        EXPECT_EQ (findOutputDeviceByName ("AB"), 0);
        EXPECT_EQ (findInputDeviceByName (""), 0);
        EXPECT_EQ (findInputDeviceByName ("NONE"), 3);
        EXPECT_EQ (findInputDeviceByName ("zorvalin in"), 0) << "names compare exactly";
        EXPECT_EQ (findOutputDeviceByName ("Zorvalin Out"), 1);

        // At start-up a saved "NONE" is the port file's word for no port, even with a device of
        // that name present: nothing is looked up.
        writePortFile (portFileBytes ("NONE", "AB"));
        MidiCntrState model;
        EXPECT_FALSE (devices.backend.isInputOpen ("NONE"));
        EXPECT_FALSE (model.portObject->isInputOpen());
        EXPECT_FALSE (model.portObject->isOutputOpen());
    }

    // A host that scans plug-ins loads each one: without saved ports the system's device lists
    // stay unopened (on a machine without a MIDI service opening them prints errors every time).
    TEST (PortFile, StartUpOpensTheDeviceListsOnlyToFindASavedPort)
    {
        struct Case { const char* name; Bytes file; bool asks; };

        // asks says whether start-up should enumerate the device lists. Only a saved name that
        // could match, on either side, leads to enumeration.
        const Case cases[] = {
            { "fresh install", {}, false },
            { "both NONE", portFileBytes ("NONE", "NONE"), false },
            { "short names", portFileBytes ("AB", "NONE"), false },
            { "saved input", portFileBytes ("Zorvalin In", "NONE"), true },
            { "saved output", portFileBytes ("NONE", "Zorvalin Out"), true },
        };

        for (const auto& c : cases)
        {
            Devices devices;
            // Each case starts with no port file, so the fresh-install case really has none.
            portFile().deleteFile();

            if (! c.file.empty())
                writePortFile (c.file);

            // Counting from just before construction, so only the model's start-up is measured.
            const int before = devices.backend.timesEnumerated();
            MidiCntrState model;

            EXPECT_EQ (devices.backend.timesEnumerated() > before, c.asks) << c.name;
        }
    }

    struct ReadCase { const char* name; Bytes file; juce::StringArray entries; int sizeFlag; };

    TEST (PortFile, Reading)
    {
        // The number after the third terminator skips leading blanks and ignores trailing text, so
        // "  -7xyz" gives -7 and "zz" gives 0. If the third terminator is missing, only the first
        // entry is taken. An empty first entry becomes NONE, while empty second and third entries
        // stay empty. A byte that is not valid UTF-8 is read as one character, so 0xE9 becomes é.
        const ReadCase cases[] = {
            { "all four", portFileBytes ("In X", "Out Y", "Z", "1"), { "In X", "Out Y", "Z", "1" }, 1 },
            { "size 0 leaves the flag", portFileBytes ("In X", "Out Y", "Z", "0"), { "In X", "Out Y", "Z", "0" }, 0 },
            { "no 0x11 keeps entries 1 and 2", asBytes ("In X\x0fOut Y\x10Z\x12"), { "In X", "NONE", "NONE", "0" }, 0 },
            { "number with blanks and trailing text", asBytes ("A\x0f" "B\x10" "C\x11  -7xyz\x12"), { "A", "B", "C", "-7" }, -7 },
            { "no digits", asBytes ("A\x0f" "B\x10" "C\x11zz\x12"), { "A", "B", "C", "0" }, 0 },
            { "empty names", asBytes ("\x0f\x10\x11\x12"), { "NONE", "", "", "0" }, 0 },
            { "no terminators", asBytes ("garbage"), { "NONE", "NONE", "NONE", "0" }, 0 },
            { "UTF-8 name", portFileBytes (juce::String::fromUTF8 ("Caf\xc3\xa9 In"), "B"), { juce::String::fromUTF8 ("Caf\xc3\xa9 In"), "B", "NONE", "0" }, 0 },
            { "a byte per character", asBytes ("Caf\xe9\x0f" "B\x10" "C\x11" "0\x12"), { juce::String::fromUTF8 ("Caf\xc3\xa9"), "B", "C", "0" }, 0 },
        };

        for (const auto& c : cases)
        {
            writePortFile (c.file);
            MidiCntrState model;
            EXPECT_EQ (model.portSettings, c.entries) << c.name;
            EXPECT_EQ ((int) model.portObject->sysexSizeFlag, c.sizeFlag) << c.name;
        }
    }

    TEST (PortFile, TooShortOrMissingFileIsRewritten)
    {
        // An empty file, a lone terminator and a single character plus terminator are all too
        // short and are replaced by the defaults.
        for (const Bytes& content : { Bytes {}, Bytes { 0x0F }, Bytes { 'A', 0x0F } })
        {
            writePortFile (content);
            MidiCntrState model;
            EXPECT_EQ (hex (readPortFile()), "4E 4F 4E 45 0F 4E 4F 4E 45 10 4E 4F 4E 45 11 30 12");
        }

        // A folder where the file should be: no file, nothing opened, no crash.
        portFile().deleteFile();
        // A directory now sits at the file's path, so the file can be neither read nor written.
        portFile().createDirectory();
        MidiCntrState model;
        EXPECT_EQ (model.portSettings, juce::StringArray ({ "NONE", "NONE", "NONE", "0" }));
    }

    TEST (PortFile, ChoicesRoundTripThroughTheFile)
    {
        Devices devices;

        {
            MidiCntrState model;
            // Indexes are 1-based with 0 meaning NONE, so input 1 is the first input and output 2
            // is "AB".
            model.selectInputPort (1);
            model.selectOutputPort (2);
            model.portObject->sysexSizeFlag = 1;
            EXPECT_TRUE (devices.backend.isInputOpen ("Zorvalin In"));
            EXPECT_TRUE (devices.backend.isOutputOpen ("AB"));
            // After this the file holds the current choices, including the size flag set just
            // above.
            model.loadPortSettings (1);
        }

        EXPECT_EQ (readPortFile(), portFileBytes ("Zorvalin In", "AB", "NONE", "1"));

        // A name of two characters is kept in the file but never reopens.
        MidiCntrState model;
        EXPECT_TRUE (devices.backend.isInputOpen ("Zorvalin In"));
        EXPECT_FALSE (devices.backend.isOutputOpen ("AB"));
        EXPECT_EQ (model.portSettings[1], "AB");
        EXPECT_EQ ((int) model.portObject->sysexSizeFlag, 1);
    }

    TEST (PortFile, SelectingByListIndex)
    {
        Devices devices;
        MidiCntrState model;

        model.selectInputPort (1);
        model.selectOutputPort (1);
        EXPECT_EQ (model.portSettings[0], "Zorvalin In");

        // An index past the list keeps the name, closes the input and opens nothing.
        model.selectInputPort (4);
        EXPECT_EQ (model.portSettings[0], "Zorvalin In");
        EXPECT_FALSE (model.portObject->isInputOpen());
        // -1 marks that no input is selected, while the stored name is kept for the file.
        EXPECT_EQ ((int) model.portObject->selectedInput, -1);
        EXPECT_FALSE (devices.backend.isInputOpen ("Zorvalin In"));

        // "NONE" closes either port at once.
        model.selectInputPort (2);
        EXPECT_TRUE (devices.backend.isInputOpen ("AB"));
        model.selectInputPort (0);
        model.selectOutputPort (0);
        EXPECT_EQ (model.portSettings[0], "NONE");
        EXPECT_EQ (model.portSettings[1], "NONE");
        EXPECT_FALSE (devices.backend.isInputOpen ("AB"));
        EXPECT_FALSE (devices.backend.isOutputOpen ("Zorvalin Out"));
        EXPECT_FALSE (model.portObject->isOutputOpen());

        // Choosing does not write the file; closing the setup window does.
        EXPECT_EQ (hex (readPortFile()), "4E 4F 4E 45 0F 4E 4F 4E 45 10 4E 4F 4E 45 11 30 12");
    }
}
