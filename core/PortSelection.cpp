#include "MidiCntrState.h"
#include "FileIO.h"
#include "Platform.h"

namespace
{
    constexpr juce::uint8 terminators[4] = { 0x0F, 0x10, 0x11, 0x12 };

    const char* const defaultPortSettings[4] = { "NONE", "NONE", "NONE", "0" };

    // Names are stored as UTF-8. A file whose bytes are not valid UTF-8 (one written with a byte
    // per character) reads one character per byte, so such a name still matches its device.
    juce::String textFromBytes (const juce::uint8* bytes, int count)
    {
        if (count <= 0)
            return {};

        if (juce::CharPointer_UTF8::isValidString (reinterpret_cast<const char*> (bytes), count))
            return juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes), count);

        juce::String text;

        for (int i = 0; i < count; ++i)
            text << juce::String::charToString ((juce::juce_wchar) bytes[i]);

        return text;
    }

    // The decimal number at the start of the span: blanks skipped, an optional sign, then digits up
    // to the first other character; 0 when there are none.
    int leadingNumber (const juce::uint8* bytes, int count)
    {
        int i = 0;

        while (i < count && (bytes[i] == ' ' || bytes[i] == '\t'))
            ++i;

        bool negative = false;

        if (i < count && (bytes[i] == '-' || bytes[i] == '+'))
            negative = bytes[i++] == '-';

        juce::int64 value = 0;

        for (; i < count && bytes[i] >= '0' && bytes[i] <= '9'; ++i)
            value = juce::jmin ((juce::int64) std::numeric_limits<int>::max(), value * 10 + (bytes[i] - '0'));

        return (int) (negative ? -value : value);
    }

    int findDeviceByName (bool isInput, const juce::String& name)
    {
        if (name.length() < 3)
            return 0;

        const auto devices = brevix::midiServices().getAvailableDevices (isInput);

        for (int i = 0; i < devices.size(); ++i)
            if (devices.getReference (i).name == name)
                return i + 1;

        return 0;
    }
}

int findInputDeviceByName (const juce::String& name)     { return findDeviceByName (true, name); }
int findOutputDeviceByName (const juce::String& name)    { return findDeviceByName (false, name); }

//==============================================================================
juce::File MidiCntrState::portFilePath()
{
    return brevix::settingsFolder().getChildFile ("zqplports.dat");
}

void MidiCntrState::loadPortSettings (int mode)
{
    if (mode == 0)
    {
        portSettings.clear();

        for (auto* text : defaultPortSettings)
            portSettings.add (text);
    }

    if (! portFilePath().existsAsFile())
        writePortFile();

    if (! portFilePath().existsAsFile())
        return;

    if (mode == 0)
        readPortFile();
    else if (mode == 1)
        writePortFile();
}

void MidiCntrState::readPortFile()
{
    while (portSettings.size() < 4)
        portSettings.add (defaultPortSettings[portSettings.size()]);

    const auto content = FileIO::readWholeFile (portFilePath());

    if (content.getSize() <= 2)
    {
        writePortFile();
        return;
    }

    const auto* bytes = static_cast<const juce::uint8*> (content.getData());
    const int size = (int) content.getSize();

    // The last occurrence of each terminator; position 0 counts as absent.
    int at[4] = {};

    for (int i = 1; i < size; ++i)
        for (int t = 0; t < 4; ++t)
            if (bytes[i] == terminators[t])
                at[t] = i;

    // The bytes after one terminator up to the next (an absent one stands at 0); empty when the
    // terminators are out of order.
    auto span = [bytes] (int from, int to)  { return to > from ? textFromBytes (bytes + from, to - from) : juce::String(); };

    if (at[0] > 0)
        portSettings.set (0, span (0, at[0]));

    if (at[2] > 0)
    {
        portSettings.set (1, span (at[0] + 1, at[1]));
        portSettings.set (2, span (at[1] + 1, at[2]));
    }

    portSettings.set (3, "0");

    if (at[3] > 0)
    {
        const int from = juce::jmin (at[2] + 1, at[3]);
        const int v = leadingNumber (bytes + from, at[3] - from);
        portSettings.set (3, juce::String (v));

        if (v != 0)
            portObject->sysexSizeFlag = v;
    }
}

void MidiCntrState::writePortFile()
{
    while (portSettings.size() < 4)
        portSettings.add (defaultPortSettings[portSettings.size()]);

    portSettings.set (3, juce::String ((int) portObject->sysexSizeFlag));

    juce::MemoryOutputStream text;

    for (int i = 0; i < 4; ++i)
    {
        text << portSettings[i];
        text.writeByte ((char) terminators[i]);
    }

    FileIO::replaceFileContent (portFilePath(), text.getData(), text.getDataSize(), FileIO::Sync::whenReplacing);
}

//==============================================================================
void MidiCntrState::openMidiPort (bool isInput, int index)
{
    portObject->openDevice (isInput, index, this);
}

void MidiCntrState::selectInputPort (int n)
{
    const auto devices = brevix::midiServices().getAvailableDevices (true);

    if (n == 0)
        portSettings.set (0, "NONE");
    else if (n >= 1 && n <= devices.size())
        portSettings.set (0, devices.getReference (n - 1).name);

    // Closed means unselected too, so the setup window shows "NONE" next time, not a dead name.
    if (portObject->selectedInput >= 0)
        portObject->closeDevice (true, portObject->selectedInput);

    portObject->selectedInput = -1;

    if (n >= 1)
    {
        portObject->updateDeviceList (true);
        openMidiPort (true, n - 1);
    }
}

void MidiCntrState::selectOutputPort (int n)
{
    const auto devices = brevix::midiServices().getAvailableDevices (false);

    if (n == 0)
        portSettings.set (1, "NONE");
    else if (n >= 1 && n <= devices.size())
        portSettings.set (1, devices.getReference (n - 1).name);

    // "NONE" closes the output at once, as it does the input, and leaves none selected.
    if (n == 0)
    {
        if (portObject->selectedOutput >= 0)
            portObject->closeDevice (false, portObject->selectedOutput);

        portObject->selectedOutput = -1;
    }

    if (n >= 1)
    {
        portObject->updateDeviceList (false);
        openMidiPort (false, n - 1);
    }
}

void MidiCntrState::reopenSavedPorts()
{
    // Senders on other threads hold no reference of their own: the port object, once made, stays
    // for the model's lifetime and only its devices change.
    if (portObject == nullptr)
    {
        portObject = std::make_unique<MIDI_PORTS_Control>();
        portObject->afterRealtimeHandOver = [this] { relayRealtimeValues(); };
    }

    loadPortSettings (0);

    // "NONE" is the port file's word for no port: nothing to look for, so the system's device lists
    // are not opened. A host that scans plug-ins loads every one of them, and on a machine without
    // a MIDI service opening the lists prints errors each time.
    auto savedPort = [this] (int entry, bool isInput)
    {
        const auto& name = portSettings[entry];
        return name == defaultPortSettings[0] ? 0 : findDeviceByName (isInput, name);
    };

    const int in = savedPort (0, true);

    if (portObject->selectedInput >= 0)
        portObject->closeDevice (true, portObject->selectedInput);

    if (in >= 1)
    {
        portObject->updateDeviceList (true);
        openMidiPort (true, in - 1);
    }

    const int out = savedPort (1, false);

    if (out >= 1)
    {
        portObject->updateDeviceList (false);
        openMidiPort (false, out - 1);
    }
}
