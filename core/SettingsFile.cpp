#include "MidiCntrState.h"

// TODO: the settings file. Until it is read and written the record keeps its defaults in memory.
void MidiCntrState::loadSettings (int mode)
{
    if (mode == 0)
        setDefaultSettings();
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
