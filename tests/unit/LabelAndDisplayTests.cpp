// The status label, the plain label and the LCD-style display.

#include <gtest/gtest.h>

#include "core/BrevixAudioProcessor.h"
#include "support/RecordingStateListener.h"
#include "support/WidgetTestSupport.h"
#include "widgets/LCD_Comp.h"
#include "widgets/Labels.h"

using namespace brevix::test;

namespace
{
    // Counts the pixels in area whose red, green and blue each lie within tolerance of colour and
    // whose alpha exceeds 150. With white and the default tolerance 60, any pixel with every
    // channel at 195 or above counts.
    int inkIn (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 60)
    {
        int n = 0;
        // Clipping the area to the image first keeps getPixelAt inside the image, so a rectangle
        // that overhangs the edge counts only its visible part.
        area = area.getIntersection (image.getBounds());

        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                // The alpha test above 150 leaves out faint, mostly transparent anti-aliased edge
                // pixels.
                n += (std::abs (c.getRed() - colour.getRed()) <= tolerance
                      && std::abs (c.getGreen() - colour.getGreen()) <= tolerance
                      && std::abs (c.getBlue() - colour.getBlue()) <= tolerance
                      && c.getAlpha() > 150) ? 1 : 0;
            }
        }

        return n;
    }

    //==========================================================================
    TEST (GlsLabel, PaintsAndTakesClicksBeforeSetup)
    {
        // Text is set directly without setup, so this checks that a fresh label already draws
        // white text and answers clicks.
        GlsLabel label;
        label.setBounds (0, 0, 60, 14);
        label.text = "256";
        ChangeCounter changes (label);

        const auto image = paintToImage (label);
        EXPECT_GT (inkIn (image, { 0, 0, 60, 14 }, juce::Colours::white), 5);

        label.mouseDown (mouseAt (label, 10, 5));
        // deliver dispatches the pending change messages and returns how many reached the counter;
        // one click gives exactly one.
        EXPECT_EQ (changes.deliver(), 1);
    }

    TEST (GlsLabel, SetupAndFrames)
    {
        GlsLabel label;
        label.setBounds (0, 0, 60, 14);
        label.textColour = 0xff00ff00;
        label.justification = juce::Justification::left;
        // setup resets the preset green colour and left justification: the label ends white, with
        // justification 36 (JUCE's centred flags), plain style and frame mode 0, which leaves the
        // background transparent.
        label.setup ("", "Arial", 12.0f);

        EXPECT_EQ (label.textColour, 0xffffffffu);
        EXPECT_EQ (label.justification, 36);
        EXPECT_EQ (label.fontStyle, 0);
        EXPECT_EQ (label.frameMode, 0);
        EXPECT_TRUE (pixelIs (paintToImage (label), 30, 7, juce::Colours::transparentBlack));

        // setColours switches to frame mode 2 and makes the label opaque: the centre takes the
        // first colour, while column 0 and the bottom row 13 take the second colour as a border.
        label.setColours (0xff282828, 0xff575757);
        EXPECT_EQ (label.frameMode, 2);
        EXPECT_TRUE (label.isOpaque());
        auto image = paintToImage (label);
        EXPECT_TRUE (pixelIs (image, 30, 7, juce::Colour (0xff282828)));
        EXPECT_TRUE (pixelIs (image, 0, 7, juce::Colour (0xff575757)));
        EXPECT_TRUE (pixelIs (image, 30, 13, juce::Colour (0xff575757)));

        // In mode 1 the background colour reaches the edge pixels (0, 7) and (59, 0) as well.
        label.frameMode = 1;        // background only: no border
        image = paintToImage (label);
        EXPECT_TRUE (pixelIs (image, 0, 7, juce::Colour (0xff282828)));
        EXPECT_TRUE (pixelIs (image, 59, 0, juce::Colour (0xff282828)));
    }

    TEST (GlsLabel, SameTextDoesNotRepaint)
    {
        GlsLabel label;
        label.setBounds (0, 0, 60, 14);
        label.setup ("OFF-LINE", "Arial", 12.0f);
        // RepaintProbe counts repaint requests. Identical text requests none, but the comparison
        // is case-sensitive, so the lower-case text repaints once and is stored.
        RepaintProbe probe (label);

        label.setText ("OFF-LINE");
        EXPECT_EQ (probe.count(), 0);
        label.setText ("off-line");         // case matters
        EXPECT_EQ (probe.count(), 1);
        EXPECT_EQ (label.text, "off-line");
    }

    TEST (GlsLabel, ClicksOnTheLeftColumnOrTopRowSendNothing)
    {
        struct Case { int x, y; bool sends; };
        // The hit zone is the 60 by 14 bounds minus column 0 and row 0. (59, 13) is the last pixel
        // inside, while x 60 and y 14 fall outside.
        const Case cases[] = { { 0, 5, false }, { 1, 5, true }, { 10, 0, false }, { 10, 1, true },
                               { 59, 13, true }, { 60, 5, false }, { 10, 14, false } };

        for (const auto& c : cases)
        {
            GlsLabel label;
            label.setBounds (0, 0, 60, 14);
            ChangeCounter changes (label);
            label.mouseDown (mouseAt (label, c.x, c.y));
            EXPECT_EQ (changes.deliver(), c.sends ? 1 : 0) << c.x << ", " << c.y;
        }
    }

    TEST (GlsLabel, LongTextIsCutWithoutEllipsis)
    {
        GlsLabel label;
        label.setBounds (0, 0, 40, 14);
        // Sixteen W's at 12 points are far wider than the 40-pixel box, so the text must be cut.
        label.setup ("WWWWWWWWWWWWWWWW", "Arial", 12.0f);
        label.justification = juce::Justification::centredLeft;
        const auto cut = paintToImage (label);

        // The same text drawn with JUCE's ellipsis differs from the label's rendering.
        juce::Image ellipsised (juce::Image::ARGB, 40, 14, true);
        {
            juce::Graphics g (ellipsised);
            g.setColour (juce::Colours::white);
            // The reference is drawn by JUCE's drawText with the ellipsis flag set, so at least
            // one differing pixel shows that the label drew the text some other way.
            g.setFont (juce::Font ("Liberation Sans", 12.0f, juce::Font::plain));
            g.drawText (label.text, 0, 0, 40, 14, juce::Justification::centredLeft, true);
        }

        int differing = 0;

        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 40; ++x)
                differing += cut.getPixelAt (x, y) != ellipsised.getPixelAt (x, y) ? 1 : 0;

        EXPECT_GT (differing, 0);
        // Ink in columns 30 to 39 shows the cut text runs to the right edge instead of ending in
        // dots.
        EXPECT_GT (inkIn (cut, { 30, 0, 10, 14 }, juce::Colours::white), 3);   // ink up to the right edge
    }

    //==========================================================================
    TEST (SimpleLabel, EmptyTextPaintsOnlyTheBackground)
    {
        // The constructor gives the label default bounds of 100 by 20. Resizing to 120 by 40 then
        // shows that the text box keeps its 20-pixel height.
        SimpleLabel label (16.0f, (int) 0xff202830, juce::Font::bold, juce::Justification::left);
        EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (0, 0, 100, 20));
        label.setSize (120, 40);

        auto image = paintToImage (label);
        EXPECT_EQ (inkIn (image, { 0, 0, 120, 40 }, juce::Colours::white), 0);
        // (60, 30) lies below the text box yet holds the background colour, so the fill covers the
        // whole component.
        EXPECT_TRUE (pixelIs (image, 60, 30, juce::Colour (0xff202830)));

        label.text = "LIBRARY";
        image = paintToImage (label);
        EXPECT_GT (inkIn (image, { 0, 0, 120, 20 }, juce::Colours::white), 20);
        EXPECT_EQ (inkIn (image, { 0, 20, 120, 20 }, juce::Colours::white), 0);     // text box is 20 high
    }

    //==========================================================================
    TEST (LCD_Comp, ProgramNumberHasThreeDigits)
    {
        // The text shown is n + 1, padded with leading zeros to at least three characters. 999
        // gives "1000", so longer numbers are not cut.
        const std::pair<int, const char*> cases[] = { { 0, "001" }, { 8, "009" }, { 9, "010" }, { 98, "099" },
                                                      { 99, "100" }, { 299, "300" }, { 999, "1000" },
                                                      { -5, "00-4" } };

        for (auto [n, text] : cases)
        {
            LCD_Comp display (nullptr, false);
            display.setProgramNumber (n);
            EXPECT_EQ (display.programNumberText, text) << n;
        }

        LCD_Comp display (nullptr, false);
        // setContent sends its first number through the same rule (41 gives "042"), stores the
        // second as value and puts the last of its five trailing strings into tags[4].
        display.setContent (41, 7, "PROGRAM NAME", "SYNTH  HALL", "DEC", "FLAN", "HALL", "ARP", "120 BPM");
        EXPECT_EQ (display.programNumberText, "042");
        EXPECT_EQ (display.value, 7);
        EXPECT_EQ (display.tags[4], "120 BPM");
    }

    TEST (LCD_Comp, ScaledPositionAndFixedTagRow)
    {
        LCD_Comp display (nullptr, false);
        // The default size is 258 by 71. At scale 0.75 each number is multiplied and truncated: 10
        // gives 7, 258 gives 193 and 71 gives 53.
        EXPECT_EQ (display.getBounds(), juce::Rectangle<int> (0, 0, 258, 71));

        display.setScaledPosition (10, 10, 0.75f);
        EXPECT_EQ (display.getBounds(), juce::Rectangle<int> (7, 7, 193, 53));

        // The tags keep their 10-pixel font on baseline 54 whatever the scale.
        display.background = juce::Image();
        display.setContent (0, 0, "", "", "ABC", "", "", "", "");
        const auto image = paintToImage (display);
        const auto tagColour = juce::Colour (0xffca9af5);
        // The tag ink sits in rows 46 to 54, and no tag colour appears anywhere above row 44.
        EXPECT_GT (inkIn (image, { 22, 46, 30, 9 }, tagColour), 5);
        EXPECT_EQ (inkIn (image, { 0, 0, 193, 44 }, tagColour), 0);
    }

    TEST (LCD_Comp, TextsLandInTheirBoxes)
    {
        LCD_Comp display (nullptr, false);
        // The all-black 516 by 142 background is twice the default size. Every coloured pixel
        // counted below therefore comes from text.
        display.background = codedImage (516, 142, [] (int, int) { return juce::Colour (0xff000000); });
        display.setContent (0, 0, "NAME", "INFO", "", "", "", "", "");
        const auto image = paintToImage (display);

        EXPECT_TRUE (pixelIs (image, 250, 68, juce::Colours::black));
        // With program 0 the display shows "001", in its orange colour, in the top-left box.
        EXPECT_GT (inkIn (image, { 16, 11, 34, 20 }, juce::Colour (0xffeead4f)), 10);     // "001"
        EXPECT_GT (inkIn (image, { 50, 10, 80, 20 }, juce::Colours::white), 10);          // bold name
        EXPECT_GT (inkIn (image, { 150, 28, 86, 20 }, juce::Colour (0xff4f95ee)), 10);    // right-aligned info
        // No info colour in the left 150 columns shows that the info text is right-aligned.
        EXPECT_EQ (inkIn (image, { 0, 28, 150, 20 }, juce::Colour (0xff4f95ee)), 0);
    }

    TEST (LCD_Comp, ClickTellsTheHalfOrPostsTheEvent)
    {
        // the write dialog's display: the half, by the scaled boundary 160
        struct Case { float scale; int x; int half; };
        // The dividing x is 160 times the scale: at 0.75 it becomes 120, so 120 reports half 3 and
        // 119 reports half 2. Every click also posts one change message.
        const Case cases[] = { { 0.75f, 120, 3 }, { 0.75f, 119, 2 }, { 1.0f, 159, 2 }, { 1.0f, 160, 3 } };

        for (const auto& c : cases)
        {
            LCD_Comp display (nullptr, false);
            display.setScaledPosition (0, 0, c.scale);
            ChangeCounter changes (display);
            display.mouseDown (mouseAt (display, c.x, 10));
            EXPECT_EQ (display.clickedHalf, c.half) << c.scale << " " << c.x;
            EXPECT_EQ (changes.deliver(), 1);
        }

        // the top bar's display: the state event, and no change message
        BrevixAudioProcessor processor;
        RecordingStateListener listener (processor.model);
        // With a processor and the flag set, a click sends one state event to the model's listener
        // and posts no change message.
        LCD_Comp display (&processor, true);
        ChangeCounter changes (display);

        display.mouseDown (mouseAt (display, 200, 30));
        EXPECT_EQ (listener.take(), (std::vector<StateEvent> { 0x42300000 }));
        EXPECT_EQ (changes.deliver(), 0);
    }
}
