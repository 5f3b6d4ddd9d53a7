// The buttons, the close box and the menu button: what they report, to whom and in which order,
// and what they paint (checked against frame-coded pictures, not the art).

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "support/WidgetTestSupport.h"
#include "widgets/Buttons.h"
#include "widgets/WindowTools.h"

using namespace brevix::test;

namespace
{
    // Listens to every kind of button and writes what it hears into a shared log.
    struct Recorder final : public glsbutListener,
                            public GlButListener,
                            public LibButListener,
                            public winToolListener
    {
        // Holds the log by reference, so the vector must outlive the recorder; several recorders
        // sharing one vector show the order across listeners as one sequence.
        Recorder (std::vector<std::string>& l, std::string n) : log (l), name (std::move (n)) {}

        // Besides logging, keeps the sender pointer so a test can check that the button passes
        // itself.
        void glsButtonClicked (GlsBut* b, int id) override          { note ("click", id); lastGlsBut = b; }
        // The event code goes into the middle field, so a press and a release from the same button
        // id log as different entries.
        void glButtonEvent (int code, int id) override              { note (std::to_string (code), id); }
        void libButtonClicked (LibBut*, int id) override            { note ("click", id); }
        void libButtonEntered (LibBut*, int id) override            { note ("enter", id); }
        void libButtonExited (LibBut*, int id) override             { note ("exit", id); }
        void windowToolClicked (WinMovCan*, int tool) override      { note ("tool", tool); }

        // Every callback ends here, and each entry reads name:what:id, for example A:click:71.
        void note (const std::string& what, int id)
        {
            log.push_back (name + ":" + what + ":" + std::to_string (id));

            // Runs after the entry is written, so a test that deletes the button from here still
            // sees which listener was told last.
            if (onCall)
                onCall();
        }

        std::vector<std::string>& log;
        std::string name;
        // Empty by default; tests set it to destroy the sender from inside a notification.
        std::function<void()> onCall;
        GlsBut* lastGlsBut = nullptr;
    };

    // Column k of the picture in its own colour (red channel = k), so a pixel tells its source column.
    juce::Image columnCoded (int width, int height)
    {
        // The red channel is x cast to a byte, so column numbers stay distinct only below 256;
        // every picture built here is 100 wide.
        return codedImage (width, height, [] (int x, int) { return juce::Colour ((juce::uint8) x, 40, 200); });
    }

    //==========================================================================
    TEST (GlsBut, ReportsAReleaseInsideAfterAPressToEveryListenerLastFirst)
    {
        std::vector<std::string> log;
        // All three share one log, so its order is the order in which the button told them.
        Recorder a (log, "A"), b (log, "B"), c (log, "C");

        GlsBut button ("OK", 71);
        button.setButtonBounds (0, 0, 60, 18, true);
        button.addListener (&a);
        button.addListener (&b);
        button.addListener (&c);
        // In the expected logs below, A keeps the place of its first registration.
        button.addListener (&a);        // a second registration changes nothing

        clickAt (button, 30, 9);
        // Told last-added first (c, b, a), each with the button's id 71.
        EXPECT_EQ (log, (std::vector<std::string> { "C:click:71", "B:click:71", "A:click:71" }));
        EXPECT_EQ (a.lastGlsBut, &button);

        log.clear();
        // Removing the middle listener leaves the others in their order.
        button.removeListener (&b);
        clickAt (button, 30, 9);
        EXPECT_EQ (log, (std::vector<std::string> { "C:click:71", "A:click:71" }));
    }

    TEST (GlsBut, ReleasePointDecidesTheReport)
    {
        struct Case { int x, y; bool reports; };
        // Each case presses at (10, 9) on a 60 x 18 button and releases at (x, y); the edges x =
        // 60 and y = 18 still count as inside, while one pixel past them or below zero does not.
        const Case cases[] = {
            { 60, 9, true },    // exactly on x = width
            { 61, 9, false },   // one pixel outside the right edge
            { 0, 18, true },    // exactly on y = height
            { 30, 19, false },
            { -1, 9, false },
            { 30, -1, false },
        };

        for (const auto& c : cases)
        {
            std::vector<std::string> log;
            Recorder listener (log, "L");
            GlsBut button ("Go", 5);
            button.setButtonBounds (0, 0, 60, 18, true);
            button.addListener (&listener);

            button.mouseDown (mouseAt (button, 10, 9));
            // Created after the press, so it counts only repaints caused by the release.
            RepaintProbe probe (button);
            button.mouseUp (mouseAt (button, c.x, c.y));

            EXPECT_EQ (log.size(), c.reports ? 1u : 0u) << c.x << ", " << c.y;
            EXPECT_EQ (probe.count() > 0, c.reports) << "repaint on release at " << c.x << ", " << c.y;
            // Cleared whether or not the release reported.
            EXPECT_FALSE (button.pressed);
        }

        // A release without a press on the button reports nothing.
        std::vector<std::string> log;
        Recorder listener (log, "L");
        GlsBut button ("Go", 5);
        button.setButtonBounds (0, 0, 60, 18, true);
        button.addListener (&listener);
        button.mouseUp (mouseAt (button, 10, 9));
        EXPECT_TRUE (log.empty());
    }

    TEST (GlsBut, AListenerMayDeleteTheButtonWhileBeingTold)
    {
        std::vector<std::string> log;
        Recorder first (log, "first"), deleter (log, "deleter");

        auto button = std::make_unique<GlsBut> ("OK", 1111);
        button->setButtonBounds (0, 0, 80, 20, true);
        button->addListener (&first);
        button->addListener (&deleter);      // told first
        // Destroying the unique_ptr inside the callback ends the button while it is still
        // notifying.
        deleter.onCall = [&button] { button.reset(); };

        clickAt (*button, 10, 10);

        // The button is gone: nobody else is handed the dead pointer, and nothing touched it.
        EXPECT_EQ (button, nullptr);
        EXPECT_EQ (log, (std::vector<std::string> { "deleter:click:1111" }));
    }

    TEST (GlsBut, HeightPicksTheBackgroundPicture)
    {
        // Pairs of requested height and picture height: up to 16 gives 16, 17 and 18 give 18, 19
        // and 20 give 20, and anything from 21 gives 22, so 30 still picks the 22-high picture.
        const std::pair<int, int> cases[] = { { 14, 16 }, { 16, 16 }, { 17, 18 }, { 18, 18 },
                                              { 19, 20 }, { 20, 20 }, { 21, 22 }, { 30, 22 } };

        for (auto [height, pictureHeight] : cases)
        {
            GlsBut button ("X", 1);
            // Set to other values first, so the checks below show that setButtonBounds overwrites
            // them.
            button.textColour = 0xff123456;
            button.fontHeight = 9.0f;
            button.setButtonBounds (5, 6, 70, height, false);

            EXPECT_EQ (button.backgroundImage.getHeight(), pictureHeight) << height;
            // Holds the requested height, not the picture's: 14 stays 14 though the picture is 16
            // high.
            EXPECT_EQ (button.imageHeight, height);
            EXPECT_EQ (button.textColour, 0xff000000u);
            EXPECT_EQ (button.downTextColour, 0xffffffffu);
            EXPECT_EQ (button.fontHeight, 12.0f);
            EXPECT_EQ (button.getBounds(), juce::Rectangle<int>());     // apply was false
        }

        GlsBut button ("X", 1);
        button.setButtonBounds (5, 6, 70, 18, true);
        EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (5, 6, 70, 18));
        // Moves the button without changing the 70 x 18 size set above.
        button.setPosition (40, 50);
        EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (40, 50, 70, 18));
    }

    TEST (GlsBut, PictureIsStretchedOrCutAtTheWidth)
    {
        GlsBut narrow ("", 1);
        narrow.setButtonBounds (0, 0, 60, 18, true);
        // Replaced after setButtonBounds, so the paint uses this coded picture instead of the one
        // chosen by height.
        narrow.backgroundImage = columnCoded (100, 18);
        const auto small = paintToImage (narrow);

        // below 100 pixels: the picture's left 58 columns as they are, then its 2-pixel right edge
        for (int x : { 0, 1, 2, 30, 57 })
            EXPECT_TRUE (pixelIs (small, x, 9, juce::Colour ((juce::uint8) x, 40, 200))) << x;

        // Columns 98 and 99 of the 100-wide picture fill the last two pixels of the 60-wide
        // button.
        EXPECT_TRUE (pixelIs (small, 58, 9, juce::Colour ((juce::uint8) 98, 40, 200)));
        EXPECT_TRUE (pixelIs (small, 59, 9, juce::Colour ((juce::uint8) 99, 40, 200)));

        GlsBut wide ("", 1);
        wide.setButtonBounds (0, 0, 150, 18, true);
        wide.backgroundImage = columnCoded (100, 18);
        const auto large = paintToImage (wide);

        // from 100 pixels: left edge, the stretched column from x 2 (columns 2..11), right edge
        EXPECT_TRUE (pixelIs (large, 0, 9, juce::Colour ((juce::uint8) 0, 40, 200)));
        // At width 150 the last two button columns, 148 and 149, show picture columns 98 and 99.
        EXPECT_TRUE (pixelIs (large, 1, 9, juce::Colour ((juce::uint8) 1, 40, 200)));
        EXPECT_TRUE (pixelIs (large, 148, 9, juce::Colour ((juce::uint8) 98, 40, 200)));
        EXPECT_TRUE (pixelIs (large, 149, 9, juce::Colour ((juce::uint8) 99, 40, 200)));

        // Stretching may blend neighbouring columns, so the middle is checked only for a red value
        // inside the stretched range.
        for (int x : { 3, 40, 75, 110, 146 })
        {
            const int red = large.getPixelAt (x, 9).getRed();
            EXPECT_GE (red, 2) << x;
            EXPECT_LE (red, 11) << x;
        }
    }

    TEST (GlsBut, HoverAndPressDarkenThePicture)
    {
        const auto face = juce::Colour (0xffc0c0c0);
        GlsBut button ("", 1);
        button.setButtonBounds (0, 0, 60, 18, true);
        button.backgroundImage = codedImage (100, 18, [face] (int, int) { return face; });

        EXPECT_TRUE (pixelIs (paintToImage (button), 30, 9, face));

        button.mouseEnter (mouseAt (button, 30, 9));
        // Hover lays a black overlay with alpha 0x11 over the face.
        const auto hovered = face.overlaidWith (juce::Colour (0x11000000));
        EXPECT_TRUE (pixelIs (paintToImage (button), 30, 9, hovered));

        button.mouseDown (mouseAt (button, 30, 9));
        // Pressing adds a second overlay of alpha 0x22 on top of the hover one, so a pressed
        // button under the mouse is darker than a hovered one.
        EXPECT_TRUE (pixelIs (paintToImage (button), 30, 9, hovered.overlaidWith (juce::Colour (0x22000000))));

        button.mouseUp (mouseAt (button, 30, 9));
        button.mouseExit (mouseAt (button, 70, 9));
        // After release and exit the paint is back to the plain face with no overlay.
        EXPECT_TRUE (pixelIs (paintToImage (button), 30, 9, face));
    }

    TEST (GlsBut, SetOnActsOnlyOnIndicatorsAndToggles)
    {
        GlsBut plain ("", 1);
        plain.setButtonBounds (0, 0, 60, 18, true);
        {
            RepaintProbe probe (plain);
            // Style 0 is a plain button: setOn neither stores the state nor repaints.
            plain.setOn (true);
            EXPECT_FALSE (plain.on);
            EXPECT_EQ (probe.count(), 0);
        }

        GlsBut toggle ("", 1);
        // The style is set before setButtonBounds.
        toggle.style = 1;
        toggle.setButtonBounds (0, 0, 60, 18, true);
        {
            RepaintProbe probe (toggle);
            toggle.setOn (true);
            EXPECT_TRUE (toggle.on);
            EXPECT_EQ (probe.count(), 1);
            toggle.setOn (true);
            EXPECT_EQ (probe.count(), 1);       // unchanged: no repaint
        }

        GlsBut lamp ("", 1);
        lamp.indicatorMode = true;
        // The indicator is sized with setBounds, not setButtonBounds.
        lamp.setBounds (0, 0, 28, 53);
        {
            RepaintProbe probe (lamp);
            lamp.setOn (true);
            lamp.setOn (true);
            EXPECT_TRUE (lamp.on);
            // Unlike the toggle, an indicator repaints on every setOn call even when the state is
            // unchanged, so two calls give two repaints.
            EXPECT_EQ (probe.count(), 2);
        }
    }

    TEST (GlsBut, IndicatorShowsItsPictureAndARedOutlineWhenOn)
    {
        GlsBut lamp ("SYNTH", 0);
        lamp.indicatorMode = true;
        lamp.setBounds (0, 0, 28, 53);
        // Both pictures are 54 x 100 while the component is 28 x 53.
        lamp.onImage = codedImage (54, 100, [] (int, int) { return codeColour (1); });
        lamp.offImage = codedImage (54, 100, [] (int, int) { return codeColour (2); });

        auto image = paintToImage (lamp);
        // Off, the centre shows the off picture.
        EXPECT_TRUE (pixelIs (image, 13, 25, codeColour (2)));
        // The outline is sampled at x = 1 with a tolerance of 40 and is black while off.
        EXPECT_TRUE (pixelIs (image, 1, 25, juce::Colours::black, 40));

        lamp.setOn (true);
        image = paintToImage (lamp);
        EXPECT_TRUE (pixelIs (image, 13, 25, codeColour (1)));
        // Once on, the same outline pixel is red.
        EXPECT_TRUE (pixelIs (image, 1, 25, juce::Colour (0xffdf1a1a), 40));
        EXPECT_TRUE (pixelIs (image, 27, 51, juce::Colours::transparentBlack));     // outside the 27 x 50 picture
    }

    TEST (GlsBut, FlatLookIsRaisedOrSunken)
    {
        GlsBut button ("", 1);
        // Style 2 draws from the four colours set below, not from a picture.
        button.style = 2;
        button.setButtonBounds (0, 0, 40, 20, true);
        button.lightColour = 0xffe0e0e0;
        button.shadowColour = 0xff202020;
        button.faceColour = 0xff606060;
        button.downFaceColour = 0xff303090;

        auto image = paintToImage (button);
        // Off: face in the middle, light along the top and left edges, shadow along the bottom and
        // right, which reads as raised.
        EXPECT_TRUE (pixelIs (image, 20, 10, juce::Colour (button.faceColour)));
        EXPECT_TRUE (pixelIs (image, 20, 0, juce::Colour (button.lightColour)));
        EXPECT_TRUE (pixelIs (image, 0, 10, juce::Colour (button.lightColour)));
        EXPECT_TRUE (pixelIs (image, 20, 19, juce::Colour (button.shadowColour)));
        EXPECT_TRUE (pixelIs (image, 39, 10, juce::Colour (button.shadowColour)));

        // Writes the field directly without setOn; the explicit paint below still reflects it.
        button.on = true;       // lit: sunken, whatever the style
        image = paintToImage (button);
        EXPECT_TRUE (pixelIs (image, 20, 10, juce::Colour (button.downFaceColour)));
        // On, light and shadow swap edges and the face becomes downFaceColour.
        EXPECT_TRUE (pixelIs (image, 20, 0, juce::Colour (button.shadowColour)));
        EXPECT_TRUE (pixelIs (image, 20, 19, juce::Colour (button.lightColour)));
    }

    //==========================================================================
    TEST (GlBut, PressAndReleaseReachEveryListenerWithTheirCodes)
    {
        std::vector<std::string> log;
        Recorder a (log, "A"), b (log, "B");
        GlBut button ("OK", 3);
        button.setButtonBounds (0, 0, 80, 20);
        button.addListener (&a);
        button.addListener (&b);
        // Counts the change messages the button posts; deliver() below returns the running total.
        ChangeCounter changes (button);

        button.mouseDown (mouseAt (button, 5, 5));
        // The press alone reports code 1215 to both listeners, last-added first.
        EXPECT_EQ (log, (std::vector<std::string> { "B:1215:3", "A:1215:3" }));
        EXPECT_TRUE (button.pressed);

        // (80, 20) is the far corner of the 80 x 20 button and counts as inside.
        button.mouseUp (mouseAt (button, 80, 20));
        EXPECT_EQ (log, (std::vector<std::string> { "B:1215:3", "A:1215:3", "B:1216:3", "A:1216:3" }));
        // One change message for the one release inside.
        EXPECT_EQ (changes.deliver(), 1);

        // a release outside reports nothing, neither change message nor 1216
        log.clear();
        button.mouseDown (mouseAt (button, 5, 5));
        // x = 81 is one past the right edge.
        button.mouseUp (mouseAt (button, 81, 5));
        EXPECT_EQ (log, (std::vector<std::string> { "B:1215:3", "A:1215:3" }));
        EXPECT_EQ (changes.deliver(), 1);
    }

    TEST (GlBut, TheMessageBoxMayCloseOnEitherEvent)
    {
        // Runs once with deletion on the press and once with deletion on the release.
        for (int closingCode : { GlBut::pressCode, GlBut::releaseCode })
        {
            std::vector<std::string> log;
            Recorder other (log, "other"), box (log, "box");
            auto button = std::make_unique<GlBut> ("OK", 1);
            button->setButtonBounds (0, 0, 80, 20);
            button->addListener (&other);
            // box is added last, so it is told first.
            button->addListener (&box);
            // Deletes only when the entry just logged carries the chosen code, so the button
            // survives the other event.
            box.onCall = [&] { if (log.back() == "box:" + std::to_string (closingCode) + ":1") button.reset(); };

            button->mouseDown (mouseAt (*button, 5, 5));

            // After a deletion on press there is no button left to release.
            if (button != nullptr)
                button->mouseUp (mouseAt (*button, 5, 5));

            EXPECT_EQ (button, nullptr);
            // The last entry is box's: other, which comes after it, was never told about the event
            // that deleted the button.
            EXPECT_EQ (log.back(), "box:" + std::to_string (closingCode) + ":1");
        }
    }

    TEST (GlBut, ListRowKeepsItsFontAndFillsBySelection)
    {
        GlBut row ("Row", 9);
        // Mode 2 is set before setButtonBounds, which then keeps font 11 and loads no picture.
        row.mode = 2;
        row.setButtonBounds (0, 0, 120, 20);
        EXPECT_EQ (row.fontHeight, 11.0f);
        EXPECT_FALSE (row.backgroundImage.isValid());

        auto image = paintToImage (row);
        // Unselected fill, with a grey 0xffaaaaaa line on the left and top edges.
        EXPECT_TRUE (pixelIs (image, 110, 10, juce::Colour (0xff1c1f1d)));
        EXPECT_TRUE (pixelIs (image, 0, 10, juce::Colour (0xffaaaaaa)));
        EXPECT_TRUE (pixelIs (image, 60, 0, juce::Colour (0xffaaaaaa)));

        row.selected = true;
        image = paintToImage (row);
        // Selection changes only the fill colour.
        EXPECT_TRUE (pixelIs (image, 110, 10, juce::Colour (0xff424dcc)));
    }

    TEST (GlBut, ImageLookUsesTheUpperHalfOfThePicture)
    {
        GlBut button ("", 1);
        button.setButtonBounds (0, 0, 60, 20);
        // setButtonBounds loads a picture as tall as the button, 20 here.
        EXPECT_EQ (button.backgroundImage.getHeight(), 20);
        // Top 10 rows are colour 0, bottom 10 rows colour 1.
        button.backgroundImage = codedImage (100, 20, [] (int, int y) { return codeColour (y < 10 ? 0 : 1); });

        const auto image = paintToImage (button);

        // Rows 1, 10 and 18 all show colour 0 within tolerance 4: only the upper half is drawn,
        // stretched to the full height.
        for (int y : { 1, 10, 18 })
            EXPECT_TRUE (pixelIs (image, 30, y, codeColour (0), 4)) << y;
    }

    //==========================================================================
    TEST (LibBut, ReportsPressEnterAndExit)
    {
        std::vector<std::string> log;
        Recorder a (log, "A"), b (log, "B");
        LibBut button ("Load", 42, 12.0f);
        // Construction gives a 60 x 40 box at the origin; setPosition then sets the 100 x 34 size
        // as well as the position.
        EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (0, 0, 60, 40));
        button.setPosition (10, 20);
        EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (10, 20, 100, 34));

        button.addListener (&a);
        button.addListener (&b);

        // Enter, click and exit each reach both listeners, last-added first; the click comes from
        // mouseDown, and the mouseUp adds no entry.
        button.mouseEnter (mouseAt (button, 5, 5));
        button.mouseDown (mouseAt (button, 5, 5));
        button.mouseUp (mouseAt (button, 5, 5));
        button.mouseExit (mouseAt (button, 200, 5));

        EXPECT_EQ (log, (std::vector<std::string> { "B:enter:42", "A:enter:42", "B:click:42", "A:click:42",
                                                    "B:exit:42", "A:exit:42" }));
    }

    TEST (LibBut, ADialogClosedByItsButtonLeavesNothingBehind)
    {
        std::vector<std::string> log;
        Recorder dialog (log, "dialog");
        auto button = std::make_unique<LibBut> ("Cancel", 7, 12.0f);
        button->addListener (&dialog);
        // The button is deleted at its click.
        dialog.onCall = [&button] { button.reset(); };

        // The click is reported on mouseDown, so the button is gone before any mouseUp.
        button->mouseDown (mouseAt (*button, 5, 5));
        EXPECT_EQ (button, nullptr);
        EXPECT_EQ (log, (std::vector<std::string> { "dialog:click:7" }));
    }

    TEST (LibBut, PaintsBodyAndCapAndOnlyThemWithoutCaption)
    {
        LibBut button ("", 1, 12.0f);
        button.setPosition (0, 0);
        button.bodyImage = codedImage (200, 48, [] (int, int) { return codeColour (0); });
        button.capImage = codedImage (10, 48, [] (int, int) { return codeColour (1); });
        button.highlightBodyImage = codedImage (200, 48, [] (int, int) { return codeColour (2); });
        button.highlightCapImage = codedImage (10, 48, [] (int, int) { return codeColour (3); });

        auto image = paintToImage (button);         // 100 x 34: the pictures at y = 5, 24 high
        // Body colour 0 at x 50 and cap colour 1 at x 97 near the right end; rows 3 and 30 fall
        // outside the picture strip.
        EXPECT_TRUE (pixelIs (image, 50, 17, codeColour (0)));
        EXPECT_TRUE (pixelIs (image, 97, 17, codeColour (1)));
        EXPECT_TRUE (pixelIs (image, 50, 3, juce::Colours::transparentBlack));
        EXPECT_TRUE (pixelIs (image, 50, 30, juce::Colours::transparentBlack));

        // Highlight swaps both body and cap to their highlight pictures.
        button.highlighted = true;
        image = paintToImage (button);
        EXPECT_TRUE (pixelIs (image, 50, 17, codeColour (2)));
        EXPECT_TRUE (pixelIs (image, 97, 17, codeColour (3)));
    }

    //==========================================================================
    TEST (SwitchLED, OnlyAPressOnTheLedToggles)
    {
        SwitchLED led ("Clock ON/OFF", 12.0f);
        // The constructor sets fixed bounds of 54, 21, 100 x 15.
        EXPECT_EQ (led.getBounds(), juce::Rectangle<int> (54, 21, 100, 15));
        ChangeCounter changes (led);

        // x 19 is on the LED: the press switches it on and posts one change message.
        led.mouseDown (mouseAt (led, 19, 7));
        EXPECT_TRUE (led.on);
        EXPECT_EQ (changes.deliver(), 1);

        // x 20 is past the LED, so state and change count stay the same.
        led.mouseDown (mouseAt (led, 20, 7));
        EXPECT_TRUE (led.on);
        EXPECT_EQ (changes.deliver(), 1);

        // A second press on the LED switches it off again; the running total is 2.
        led.mouseDown (mouseAt (led, 0, 7));
        EXPECT_FALSE (led.on);
        EXPECT_EQ (changes.deliver(), 2);
    }

    TEST (SwitchLED, ShowsTheDarkOrTheLitFrame)
    {
        SwitchLED led ("", 12.0f);
        // 28 x 9 strip: columns 0 to 13 in colour 0 are the dark frame, 15 to 27 in colour 1 the
        // lit frame, and column 14 in colour 5 is read by neither check.
        led.ledImage = codedImage (28, 9, [] (int x, int) { return codeColour (x < 14 ? 0 : x == 14 ? 5 : 1); });

        // Off shows the left frame at (7, 9).
        EXPECT_TRUE (pixelIs (paintToImage (led), 7, 9, codeColour (0)));
        led.on = true;
        EXPECT_TRUE (pixelIs (paintToImage (led), 7, 9, codeColour (1)));
        // Row 2 is above where the frame is drawn.
        EXPECT_TRUE (pixelIs (paintToImage (led), 7, 2, juce::Colours::transparentBlack));
    }

    //==========================================================================
    TEST (Check_But, PressTogglesReleaseUnpresses)
    {
        Check_But box;
        // Fixed 30 x 30 bounds; the three 20 x 11 pictures are sampled at (12, 7).
        EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (0, 0, 30, 30));
        box.checkedImage = codedImage (20, 11, [] (int, int) { return codeColour (0); });
        box.uncheckedImage = codedImage (20, 11, [] (int, int) { return codeColour (1); });
        box.pressedImage = codedImage (20, 11, [] (int, int) { return codeColour (2); });
        ChangeCounter changes (box);

        EXPECT_TRUE (pixelIs (paintToImage (box), 12, 7, codeColour (1)));

        // mouseDown flips checked, sets pressed, posts one change message and shows the pressed
        // picture while held.
        box.mouseDown (mouseAt (box, 5, 5));
        EXPECT_TRUE (box.checked);
        EXPECT_TRUE (box.pressed);
        EXPECT_EQ (changes.deliver(), 1);
        EXPECT_TRUE (pixelIs (paintToImage (box), 12, 7, codeColour (2)));

        // Release clears pressed and shows the picture for the new checked state.
        box.mouseUp (mouseAt (box, 5, 5));
        EXPECT_FALSE (box.pressed);
        EXPECT_TRUE (pixelIs (paintToImage (box), 12, 7, codeColour (0)));
        // (1, 1) lies outside the drawn picture.
        EXPECT_TRUE (pixelIs (paintToImage (box), 1, 1, juce::Colours::transparentBlack));

        // setChecked shows the unchecked picture at once.
        box.setChecked (false);
        EXPECT_TRUE (pixelIs (paintToImage (box), 12, 7, codeColour (1)));
        EXPECT_EQ (changes.deliver(), 1);       // setting it is not a click
    }

    TEST (Check_But, OwnerDrawsTheCaptionBesideTheBox)
    {
        Check_But box;
        // Arguments are caption, y, width and font height.
        box.setCaption ("Play Notes Using Computer Keys", 40, 200, 14.0f);
        // The box lands at x 20 and the given y 40, with the given width 200 and a height of 15.
        EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (20, 40, 200, 15));
        EXPECT_EQ (box.captionColour, 0xffffffffu);
        EXPECT_FALSE (box.captionInside);

        // Counts pixels with alpha above 100 in the area, as a measure of drawn ink.
        const auto inkIn = [] (const juce::Image& image, juce::Rectangle<int> area)
        {
            int n = 0;

            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    n += image.getPixelAt (x, y).getAlpha() > 100 ? 1 : 0;

            return n;
        };

        // The caption is drawn by paintLabel into the owner's graphics, not by the box's own
        // paint.
        juce::Image owner (juce::Image::ARGB, 400, 80, true);
        {
            juce::Graphics g (owner);
            box.paintLabel (g);
        }

        // Ink lies in the strip from x 50, y 40, 300 wide and 15 high; none falls left of x 50 and
        // none from y 56 down.
        EXPECT_GT (inkIn (owner, { 50, 40, 300, 15 }), 30);
        EXPECT_EQ (inkIn (owner, { 0, 0, 50, 80 }), 0);
        EXPECT_EQ (inkIn (owner, { 0, 56, 400, 24 }), 0);

        // With the caption drawn inside, paintLabel draws nothing for the owner.
        box.captionInside = true;
        juce::Image untouched (juce::Image::ARGB, 400, 80, true);
        {
            juce::Graphics g (untouched);
            box.paintLabel (g);
        }
        EXPECT_EQ (inkIn (untouched, { 0, 0, 400, 80 }), 0);
    }

    //==========================================================================
    TEST (WinMovCan, AnyReleaseAfterAPressClosesAndEscapeDoesTheSame)
    {
        std::vector<std::string> log;
        Recorder editor (log, "editor"), other (log, "other");
        WinMovCan box;
        // Fixed 17 x 30 bounds.
        EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (0, 0, 17, 30));
        box.addListener (&other);
        // other, then editor, then other again: the log below holds one entry per listener per
        // event with editor first, so the repeat is ignored and the last distinct listener is told
        // first.
        box.addListener (&editor);
        box.addListener (&other);

        box.mouseDown (mouseAt (box, 5, 5));
        // Though far outside, the release reports the close tool, logged as 122, exactly as
        // sendTool does.
        box.mouseUp (mouseAt (box, 300, -40));      // released far outside
        box.sendTool (WinMovCan::closeTool);        // the library window's Escape key

        EXPECT_EQ (log, (std::vector<std::string> { "editor:tool:122", "other:tool:122",
                                                    "editor:tool:122", "other:tool:122" }));
    }

    TEST (WinMovCan, TheWindowItClosesMayDeleteIt)
    {
        std::vector<std::string> log;
        Recorder editor (log, "editor");
        auto box = std::make_unique<WinMovCan>();
        box->addListener (&editor);
        editor.onCall = [&box] { box.reset(); };

        // A mouseUp with no press before it still reports, and the listener deletes the box inside
        // the call.
        box->mouseUp (mouseAt (*box, 5, 5));
        EXPECT_EQ (box, nullptr);
        // One entry: nothing else ran on the deleted box.
        EXPECT_EQ (log.size(), 1u);
    }

    TEST (WinMovCan, DrawsTheCloseGlyphUnscaled)
    {
        WinMovCan box;
        // 54 x 30 picture: three 18-column cells of colour 0, 1 and 2 in the top 15 rows, colour 3
        // below.
        box.toolsImage = codedImage (54, 30, [] (int x, int y) { return codeColour (y >= 15 ? 3 : x / 18); });

        const auto image = paintToImage (box);
        // Corners (0, 0) and (16, 14) show the third cell, copied one to one into the 17-wide box.
        EXPECT_TRUE (pixelIs (image, 0, 0, codeColour (2)));
        EXPECT_TRUE (pixelIs (image, 16, 14, codeColour (2)));
        // (8, 20) stays transparent, so the picture's lower half is not drawn.
        EXPECT_TRUE (pixelIs (image, 8, 20, juce::Colours::transparentBlack));
    }

    TEST (AppSetBarBut, EveryReleaseSendsOneChangeMessage)
    {
        // Constructed with a null argument; the box has a fixed 36 x 36 size.
        AppSetBarBut button (nullptr);
        EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (0, 0, 36, 36));
        ChangeCounter changes (button);

        // A mouseUp alone, with no press, sets clickCode to 128 and posts a change message.
        button.mouseUp (mouseAt (button, 10, 10));
        EXPECT_EQ (button.clickCode, 128);
        EXPECT_EQ (changes.deliver(), 1);
        // A release far outside posts another one.
        button.mouseUp (mouseAt (button, 100, 100));
        EXPECT_EQ (changes.deliver(), 2);

        const auto image = paintToImage (button);
        // At x 10, rows 5, 11 and 17 are dark 0xff111111 and rows 8, 14 and 20 between them are
        // empty: three bars 6 rows apart.
        for (int y : { 5, 11, 17 })
            EXPECT_TRUE (pixelIs (image, 10, y, juce::Colour (0xff111111))) << y;
        for (int y : { 8, 14, 20 })
            EXPECT_TRUE (pixelIs (image, 10, y, juce::Colours::transparentBlack)) << y;
    }
}
