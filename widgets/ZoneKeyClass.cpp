/*
 * Paints the key strip and shades it from the split key's scaled x position to the right edge.
 */
#include "ZoneKeyClass.h"
#include "../core/EmbeddedImages.h"

int noteToZoneX (int note)
{
    // The x offset of each semitone within a 25-pixel octave; note 61 gives 5 x 25 + 4 = 129.
    static constexpr int offsets[12] = { 0, 4, 6, 9, 10, 11, 14, 16, 20, 22, 23, 26 };
    const int remainder = note % 12;
    // A negative note leaves a negative remainder, which takes offset 0.
    return (note / 12) * 25 + (remainder >= 0 ? offsets[remainder] : 0);
}

ZoneKeyClass::ZoneKeyClass()
    : keysImage (brevix::images::zoneKeys())
{
    setSize (269, 18);
}

ZoneKeyClass::~ZoneKeyClass() = default;

void ZoneKeyClass::setSplitKey (int note)
{
    splitKey = note;
    repaint();
}

void ZoneKeyClass::paint (juce::Graphics& g)
{
    const float s = scale;
    g.setColour (juce::Colour (0xff000000));
    g.drawImage (keysImage, 0, 0, (int) (269.0f * s), (int) (18.0f * s), 0, 0, 269, 18);

    const int shadeLeft = (int) ((float) noteToZoneX (splitKey) * s);
    g.setColour (juce::Colour (0x66000000));
    g.fillRect (juce::Rectangle<int> (shadeLeft, 0, juce::jmax (0, getWidth() - shadeLeft), (int) (18.0f * s)));
}
