/*
 * Draws an LCD-style display with a fixed 258 x 71 design size. It shows a one-based program
 * number, a bold name line, a right-aligned info line and five coloured tags over a background
 * picture. The setters store text and repaint, and setContent replaces everything with a single
 * repaint. A click either posts displayClicked to the processor's model or records which half was
 * hit and sends a change message, so listeners can read clickedHalf.
 */
#include "LCD_Comp.h"
#include "../core/EmbeddedImages.h"
#include "WidgetFonts.h"
#include "../core/BrevixAudioProcessor.h"

LCD_Comp::LCD_Comp (BrevixAudioProcessor* owner, bool postsEvent)
    : processor (owner), clickPostsEvent (postsEvent), background (brevix::images::lcdBackground())
{
    setSize (258, 71);
}

LCD_Comp::~LCD_Comp() = default;

void LCD_Comp::setProgramNumber (int n)
{
    programNumber = n;
    // Shown one-based: program 0 is formatted from the number 1.
    programNumberText = formatThreeDigits (n + 1);
    repaint();
}

void LCD_Comp::setScaledPosition (int x, int y, float s)
{
    scale = s;
    // x and y are design coordinates scaled together with the size: (10, 20) at 2.0 gives a
    // position of (20, 40) and bounds of 516 x 142.
    setBounds ((int) ((float) x * s), (int) ((float) y * s), (int) (258.0f * s), (int) (71.0f * s));
    repaint();
}

void LCD_Comp::setContent (int newProgramNumber, int newValue, const juce::String& newNameLine,
                           const juce::String& newInfoLine, const juce::String& tag1, const juce::String& tag2,
                           const juce::String& tag3, const juce::String& tag4, const juce::String& tag5)
{
    // All fields are updated before the one repaint, so the display never paints a mix of old and
    // new content.
    programNumber = newProgramNumber;
    programNumberText = formatThreeDigits (newProgramNumber + 1);
    value = newValue;
    nameLine = newNameLine;
    infoLine = newInfoLine;
    tags[0] = tag1;
    tags[1] = tag2;
    tags[2] = tag3;
    tags[3] = tag4;
    tags[4] = tag5;
    repaint();
}

void LCD_Comp::setNameLine (const juce::String& text)
{
    nameLine = text;
    repaint();
}

void LCD_Comp::setInfoLine (int newValue, const juce::String& text)
{
    value = newValue;
    infoLine = text;
    repaint();
}

void LCD_Comp::paint (juce::Graphics& g)
{
    const float s = scale;
    const auto scaled = [s] (float v) { return (int) (v * s); };

    g.setColour (juce::Colour (0xff000000));
    // The background picture is 516 x 142, twice the design size, and is drawn down into the
    // scaled area.
    g.drawImage (background, 0, 0, scaled (258.0f), scaled (71.0f), 0, 0, 516, 142);

    g.setColour (juce::Colour (0xffeead4f));
    g.setFont (brevix::arialFont (16.0f * s));
    g.drawText (programNumberText, scaled (16.0f), scaled (11.0f), 200, scaled (20.0f),
                juce::Justification::topLeft, true);

    g.setColour (juce::Colour (0xffffffff));
    // The lower limit keeps the font height positive even at a scale of zero.
    g.setFont (brevix::arialFont (juce::jlimit (0.1f, 10000.0f, 18.0f * s), "Bold"));
    g.drawText (nameLine, scaled (50.0f), scaled (10.0f), 200, scaled (20.0f), juce::Justification::topLeft, true);

    g.setColour (juce::Colour (0xff4f95ee));
    g.setFont (brevix::arialFont (14.0f * s));
    // Right-aligned, so the info line ends at x = 236 whatever its length.
    g.drawText (infoLine, 0, scaled (28.0f), 236, scaled (20.0f), juce::Justification::topRight, true);

    static constexpr float tagX[5] = { 30.0f, 60.0f, 90.0f, 120.0f, 160.0f };
    static constexpr juce::uint32 tagColour[5] = { 0xffca9af5, 0xffe7f39c, 0xffd3a0ef, 0xffe18324, 0xff51c7ff };

    g.setFont (brevix::arialFont (10.0f));

    for (int i = 0; i < 5; ++i)
    {
        g.setColour (juce::Colour (tagColour[i]));
        g.drawSingleLineText (tags[i], scaled (tagX[i]), 54, juce::Justification::left);
    }
}

void LCD_Comp::mouseDown (const juce::MouseEvent& e)
{
    // With the flag set the click only posts the event; clickedHalf stays unchanged and no change
    // message is sent.
    if (clickPostsEvent)
    {
        if (processor != nullptr)
            processor->model.postEvent (StateEvents::displayClicked);

        return;
    }

    // The split at 160 design pixels scales with the zoom: at 1.5 a click at x = 200 counts as the
    // left half and one at x = 250 as the right.
    clickedHalf = (float) e.x < 160.0f * scale ? leftHalf : rightHalf;
    sendChangeMessage();
}
