#include "MidiCntrState.h"
#include "FileIO.h"
#include "Platform.h"
#include "../variant/BuildVariant.h"

namespace
{
    // The record's fields as a save merges them: each is written whole or not at all, so two
    // instances never leave a value in the file that neither chose. Positions not listed here are
    // single bytes.
    enum FieldRule
    {
        plain = 0,
        // The clock switch and the latency fields belong to the instrument deliverable: the control
        // deliverable never writes them into a file that holds a whole record, so an instrument
        // instance's choices survive whatever the control instance holds.
        instrumentOnly = 1,
        // The latency list counts only behind its marker, which start-up puts into the record when
        // the file lacks it: a change anywhere in the block writes the whole block.
        latencyBlock = 2
    };

    struct Field { int position, length, rules; };

    constexpr Field listedFields[] = {
        { 7, 1, instrumentOnly },                   // clock output switch
        { 12, 4, plain }, { 16, 4, plain },         // window position
        { 20, 4, plain }, { 24, 4, plain },         // window width, height
        { 28, 4, plain }, { 32, 4, plain },         // zoom, always 0
        { 36, 4, plain }, { 40, 4, plain },         // page area width, height
        { 44, 4, plain },                           // always 0
        { 48, 4, plain }, { 52, 4, plain },         // keyboard strip top, width
        { 56, 4, plain }, { 60, 4, plain },         // keyboard strip height, scale
        { 68, 4, instrumentOnly | latencyBlock },   // latency marker
        { 172, 4, instrumentOnly | latencyBlock }, { 176, 4, instrumentOnly | latencyBlock },
        { 180, 4, instrumentOnly | latencyBlock }, { 184, 4, instrumentOnly | latencyBlock },
        { 188, 4, instrumentOnly | latencyBlock }, { 192, 4, instrumentOnly | latencyBlock },
        { 196, 4, instrumentOnly | latencyBlock },  // latency mode
        { 200, 4, instrumentOnly | latencyBlock },
    };

    // The field that starts at a position; a record cut short ends its last field early.
    Field fieldAt (int position, int recordSize) noexcept
    {
        Field field { position, 1, plain };

        for (const auto& listed : listedFields)
            if (listed.position == position)
                field = listed;

        field.length = juce::jmin (field.length, recordSize - position);
        return field;
    }

    template <typename Visit>
    void forEachField (int recordSize, Visit&& visit)
    {
        for (int position = 0; position < recordSize;)
        {
            const auto field = fieldAt (position, recordSize);
            visit (field);
            position += field.length;
        }
    }

    bool mayWrite (const Field& field) noexcept
    {
        return ! (brevix::isControlBuild && (field.rules & instrumentOnly) != 0);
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
// the fields this instance changed since it last read or wrote them, each whole, into the file as
// it is now, so another instance's choices saved meanwhile stay. With nothing changed the file is
// not even read; a missing or cut-short file gets the whole record.
void MidiCntrState::saveSettings (const juce::File& file)
{
    const auto record = settings.toMemoryBlock();
    const auto* mine = static_cast<const juce::uint8*> (record.getData());
    const auto* stored = static_cast<const juce::uint8*> (settingsAsStored.getData());
    const int size = (int) record.getSize();

    auto isChanged = [mine, stored] (const Field& field)
    {
        return std::memcmp (mine + field.position, stored + field.position, (size_t) field.length) != 0;
    };

    juce::Array<Field> changed;

    if (settingsAsStored.getSize() == record.getSize())
    {
        bool latencyChanged = false;

        forEachField (size, [&] (const Field& field)
        {
            if ((field.rules & latencyBlock) != 0 && mayWrite (field) && isChanged (field))
                latencyChanged = true;
        });

        forEachField (size, [&] (const Field& field)
        {
            if (mayWrite (field) && (isChanged (field) || (latencyChanged && (field.rules & latencyBlock) != 0)))
                changed.add (field);
        });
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
    const int currentSize = (int) current.getSize();
    bool differs = false;

    for (const auto& field : changed)
    {
        for (int i = field.position; i < field.position + field.length && i < currentSize; ++i)
        {
            if (merged[i] != mine[i])
            {
                merged[i] = mine[i];
                differs = true;
            }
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
