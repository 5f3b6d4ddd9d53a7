#include "MidiCntrState.h"
#include "FileIO.h"
#include "Platform.h"
#include "../variant/BuildVariant.h"

namespace
{
    // The clock switch and the latency fields belong to the instrument deliverable. The control
    // deliverable shares the file and writes them back exactly as the file holds them now, so an
    // instrument instance that saved while this one was open keeps what it saved.
    struct FieldSpan { int from, to; };
    constexpr FieldSpan instrumentOnlyFields[] = { { 7, 7 }, { 68, 71 }, { 172, 203 } };

    void keepInstrumentFieldsOfFile (SettingsRecord& record, const juce::File& file)
    {
        const auto stored = FileIO::readWholeFile (file);

        if (stored.getSize() < (size_t) SettingsRecord::recordSize)
            return;

        const auto* bytes = static_cast<const juce::uint8*> (stored.getData());

        for (const auto& span : instrumentOnlyFields)
            for (int i = span.from; i <= span.to; ++i)
                record.setByte (i, bytes[i]);
    }
}

juce::File settingsFilePath()
{
    return brevix::settingsFolder().getChildFile ("Zorvalin_plugst.dat");
}

void MidiCntrState::loadSettings (int mode)
{
    const auto file = settingsFilePath();

    // Written only when the record differs from what the file holds.
    auto writeRecord = [this, &file]
    {
        const auto bytes = settings.toMemoryBlock();
        FileIO::replaceFileContentIfChanged (file, bytes.getData(), bytes.getSize(), settingsOnDisk);
    };

    if (mode == 0)
    {
        if (! file.existsAsFile())
        {
            // First start (or the file was deleted): defaults, written at once.
            setDefaultSettings();
            writeRecord();
            return;
        }

        const auto bytes = FileIO::readWholeFile (file);
        settingsOnDisk.replaceAll (bytes.getData(), bytes.getSize());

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

        return;
    }

    // A save writes the record as it stands; it never resets or reallocates it.
    if (mode == 1)
    {
        if constexpr (brevix::isControlBuild)
            keepInstrumentFieldsOfFile (settings, file);

        writeRecord();
    }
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
