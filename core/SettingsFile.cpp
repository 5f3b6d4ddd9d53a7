#include "MidiCntrState.h"
#include "FileIO.h"
#include "Platform.h"
#include "../variant/BuildVariant.h"

namespace
{
    // The clock switch and the latency fields belong to the instrument deliverable: the control
    // deliverable never writes them into a file that holds a whole record, so an instrument
    // instance's choices survive whatever the control instance holds.
    struct FieldSpan { int from, to; };
    constexpr FieldSpan instrumentOnlyFields[] = { { 7, 7 }, { 68, 71 }, { 172, 203 } };

    bool isInstrumentOnly (int position) noexcept
    {
        for (const auto& span : instrumentOnlyFields)
            if (position >= span.from && position <= span.to)
                return true;

        return false;
    }

    bool mayWrite (int position) noexcept
    {
        return ! (brevix::isControlBuild && isInstrumentOnly (position));
    }

    // The latency list counts only behind its marker, which start-up puts into the record when the
    // file lacks it: a change anywhere in the block writes the whole block.
    constexpr FieldSpan latencyBlock[] = { { 68, 71 }, { 172, 203 } };

    bool isInLatencyBlock (int position) noexcept
    {
        for (const auto& span : latencyBlock)
            if (position >= span.from && position <= span.to)
                return true;

        return false;
    }
}

juce::File settingsFilePath()
{
    return brevix::settingsFolder().getChildFile ("Zorvalin_plugst.dat");
}

void MidiCntrState::loadSettings (int mode)
{
    const auto file = settingsFilePath();

    if (mode == 0)
    {
        if (! file.existsAsFile())
        {
            // First start (or the file was deleted): defaults, written at once.
            setDefaultSettings();
            keepSettingsAsStored();
            writeWholeSettings (file);
            return;
        }

        const auto bytes = FileIO::readWholeFile (file);

        if (bytes.getSize() >= (size_t) SettingsRecord::recordSize)
        {
            settings.replaceWith (bytes.getData(), bytes.getSize());

            if ((juce::int8) settings.getByte (222) < 20)
                settings.setByte (222, 100);
        }
        else
        {
            // Short, empty or unreadable: defaults in memory; the file is replaced at the next save.
            setDefaultSettings();
        }

        keepSettingsAsStored();
        return;
    }

    if (mode == 1)
        saveSettings (file);
}

void MidiCntrState::keepSettingsAsStored()
{
    settingsAsStored = settings.toMemoryBlock();
}

bool MidiCntrState::writeWholeSettings (const juce::File& file)
{
    const auto record = settings.toMemoryBlock();

    if (! FileIO::replaceFileContent (file, record.getData(), record.getSize(), FileIO::Sync::whenReplacing))
        return false;

    settingsAsStored = record;
    return true;
}

// Several instances share the file, and each keeps its own record in memory. A save writes only
// the bytes this instance changed since it last read or wrote them, into the file as it is now, so
// another instance's choices saved meanwhile stay. With nothing changed the file is not even read;
// a missing or cut-short file gets the whole record.
void MidiCntrState::saveSettings (const juce::File& file)
{
    const auto record = settings.toMemoryBlock();
    const auto* mine = static_cast<const juce::uint8*> (record.getData());
    const auto* stored = static_cast<const juce::uint8*> (settingsAsStored.getData());
    const int size = (int) record.getSize();

    juce::Array<int> changed;

    if (settingsAsStored.getSize() == record.getSize())
    {
        bool latencyChanged = false;

        for (int i = 0; i < size; ++i)
            if (mine[i] != stored[i] && mayWrite (i))
                latencyChanged = latencyChanged || isInLatencyBlock (i);

        for (int i = 0; i < size; ++i)
            if ((mine[i] != stored[i] || (latencyChanged && isInLatencyBlock (i))) && mayWrite (i))
                changed.add (i);
    }

    const bool fileIsWhole = file.existsAsFile() && file.getSize() >= SettingsRecord::recordSize;

    if (changed.isEmpty() && fileIsWhole)
    {
        settingsAsStored = record;
        return;
    }

    auto current = fileIsWhole ? FileIO::readWholeFile (file) : juce::MemoryBlock();

    if (current.getSize() < (size_t) SettingsRecord::recordSize)
    {
        // Nothing whole to keep: this instance's record is the file.
        if (FileIO::replaceFileContent (file, record.getData(), record.getSize(), FileIO::Sync::whenReplacing))
            settingsAsStored = record;

        return;
    }

    auto* merged = static_cast<juce::uint8*> (current.getData());
    bool differs = false;

    for (int i : changed)
    {
        if (i < (int) current.getSize() && merged[i] != mine[i])
        {
            merged[i] = mine[i];
            differs = true;
        }
    }

    if (! differs || FileIO::replaceFileContent (file, current.getData(), current.getSize(), FileIO::Sync::whenReplacing))
        settingsAsStored = record;
}

void MidiCntrState::setZoomFactor (float zoom)
{
    setSettingsInt (28, (juce::int32) (zoom * 1000.0f));
}

float MidiCntrState::getZoomFactor() const
{
    const float z = (float) getSettingsInt (28) / 1000.0f;
    return (z < 0.1f || z > maxZoom) ? maxZoom : z;
}

int MidiCntrState::getWindowWidth() const
{
    const int w = getSettingsInt (20);

    if (w > getMinWindowWidth() && w < monitorArea[2])
        return w;

    return monitorArea[2] > getMaxWindowWidth() ? getMaxWindowWidth() : 1000;
}

int MidiCntrState::getWindowHeight() const
{
    const int h = getSettingsInt (24);

    if (h > getMinWindowHeight() && h < monitorArea[3])
        return h;

    const int d = getDefaultWindowHeight();
    return monitorArea[3] > d ? d : 700;
}
