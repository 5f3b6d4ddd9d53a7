// Paints every widget of the kit in its states into one picture, build folder/tests/gallery/widgets.png,
// so a person can look at the kit with the real art at zoom 1.0 and 0.5.

#include <gtest/gtest.h>

#include "support/WidgetTestSupport.h"
#include "widgets/Buttons.h"
#include "core/EmbeddedImages.h"
#include "widgets/GlsList.h"
#include "core/GlsResor.h"
#include "widgets/LCD_Comp.h"
#include "widgets/Labels.h"
#include "widgets/SelectorNames.h"
#include "widgets/WidgetFonts.h"
#include "widgets/WindowTools.h"
#include "widgets/ZoomAndScroll.h"

using namespace brevix::test;

namespace
{
    class Gallery final : public juce::Component
    {
    public:
        Gallery()
        {
            // The size has to hold everything build places and paintArt draws. The half-scale art
            // row starts at 960, its second line at 960 + 85 = 1045, and the envelope frame there
            // is 52 high, so the lowest drawing ends near y 1097.
            setSize (1400, 1150);
            // paintArt draws straight from the image members, so both loads have to finish before
            // the first paint.
            images.loadImages();
            images.loadKeyboardImage();
            build();
        }

        ~Gallery() override
        {
            // Every child is created with new inside build and handed to place, so
            // deleteAllChildren frees them. checkBoxes holds pointers to some of the same children
            // and owns none of them.
            deleteAllChildren();
        }

        void paint (juce::Graphics& g) override
        {
            // JUCE paints a component before its children, so the background, the captions and the
            // art all sit underneath the live widgets.
            g.fillAll (juce::Colour (0xff15171a));
            g.setColour (juce::Colour (0xffb8c0c8));
            g.setFont (brevix::arialFont (13.0f, "Bold"));

            // Each caption gets a box 600 wide and 16 high at its stored position. The last
            // argument ends text that does not fit with an ellipsis rather than letting it run on.
            for (auto& caption : captions)
                g.drawText (caption.text, caption.x, caption.y, 600, 16, juce::Justification::left, true);

            paintArt (g);
        }

        // Check boxes leave their captions to the owner.
        void paintOverChildren (juce::Graphics& g) override
        {
            // paintOverChildren runs after every child has painted, so each label is drawn on top.
            // Only the boxes build added to checkBoxes get this call.
            for (auto* box : checkBoxes)
                box->paintLabel (g);
        }

    private:
        // x and y are the top-left of the caption's text box, in gallery coordinates.
        struct Caption { juce::String text; int x, y; };

        // Returns the same pointer with its own type, so the caller can set state fields right
        // after creation. The destructor deletes the widget.
        template <typename WidgetType>
        WidgetType* place (WidgetType* w)
        {
            addAndMakeVisible (w);
            return w;
        }

        // Only records the caption. paint draws it on every repaint.
        void caption (const juce::String& text, int x, int y)     { captions.add ({ text, x, y }); }

        void build()
        {
            // Status and text buttons: the four picture heights, hovered and pressed, flat, lamps
            caption ("GlsBut: picture look (heights 16, 18, 20, 22; normal, hovered, pressed), flat, indicator", 10, 8);
            // Row i sits at y 28 + 26 * i with height heights[i]. For example, i = 3 gives a
            // button at y 106, 22 high.
            const int heights[] = { 16, 18, 20, 22 };

            for (int i = 0; i < 4; ++i)
            {
                for (int state = 0; state < 3; ++state)
                {
                    // State 0 is normal, 1 is hovered and 2 is pressed. The pressed button is 120
                    // wide at x 190, so it ends at 310, just before the toggles at 320.
                    auto* b = place (new GlsBut (state == 0 ? "Receive" : state == 1 ? "Hovered" : "Pressed", 1));
                    b->setButtonBounds (10 + state * 90, 28 + i * 26, state == 2 ? 120 : 80, heights[i], true);
                    // The hovered and pressed fields are set directly, with no mouse events. The
                    // pressed button is also marked hovered.
                    b->hovered = state >= 1;
                    b->pressed = state == 2;
                }
            }

            for (int i = 0; i < 4; ++i)
            {
                auto* b = place (new GlsBut (i < 2 ? "Toggle" : "Flat", 2));
                // i 0 and 1 are style 1 "Toggle", and only i 1 is on. i 2 and 3 are style 2
                // "Flat", and only i 3 is pressed. The grid is two columns by i % 2 and two rows
                // by i / 2, so i 3 lands at (400, 54).
                b->style = i < 2 ? 1 : 2;
                b->on = i == 1;
                b->pressed = i == 3;
                b->setButtonBounds (320 + (i % 2) * 80, 28 + (i / 2) * 26, 70, 20, true);
                b->textColour = 0xffe0e0e0;
                b->downTextColour = 0xffffffff;
            }

            // Eight lamps step 46 pixels apart from x 500, and only the third is lit. The caption
            // string on the next call is spaced so its words fall over them.
            for (int i = 0; i < 8; ++i)
            {
                auto* lamp = place (new GlsBut ("", 0));
                lamp->indicatorMode = true;
                lamp->offImage = brevix::images::categoryOff();
                lamp->onImage = brevix::images::categoryOn();
                lamp->on = i == 2;
                lamp->setBounds (500 + 46 * i, 40, 28, 53);
            }

            caption ("SYNTH    LEAD    BASS    BRASS    STRINGS  PIANO    KEY      SE/VOC", 496, 22);

            // Push buttons, library buttons, LED switches, check boxes
            caption ("GlBut: picture, flat (selected), list row (selected)     LibBut: normal, highlighted, no caption", 10, 140);

            // Three modes times two selection states give six buttons. Each pair is 68 apart
            // inside a 140-wide column, and only the selected button in mode 0 is also pressed.
            // Mode 2 rows are 22 high.
            for (int mode = 0; mode < 3; ++mode)
            {
                for (int sel = 0; sel < 2; ++sel)
                {
                    auto* b = place (new GlBut (mode == 0 ? (sel ? "Pressed" : "OK") : mode == 1 ? "Flat" : "Row item", 3));
                    b->mode = mode;
                    b->setButtonBounds (10 + mode * 140 + sel * 68, 160, 64, mode == 2 ? 22 : 18);
                    b->selected = sel == 1;
                    b->pressed = mode == 0 && sel == 1;
                    // Only the flat mode overrides the text colour. The other modes keep the
                    // colour the button already had.
                    b->textColour = mode == 1 ? 0xffe0e0e0 : b->textColour;
                }
            }

            for (int i = 0; i < 3; ++i)
            {
                // The third library button gets an empty string, which is the "no caption" case in
                // the caption above.
                auto* b = place (new LibBut (i == 2 ? "" : "Load Library", 4, 12.0f));
                b->setPosition (440 + i * 110, 152);
                b->highlighted = i == 1;
            }

            caption ("SwitchLED off / on        Check_But unchecked / checked / pressed", 10, 196);

            for (int i = 0; i < 2; ++i)
            {
                auto* led = place (new SwitchLED ("Clock ON/OFF", 12.0f));
                led->on = i == 1;
                led->setTopLeftPosition (10 + i * 130, 218);
            }

            // Each box is also added to checkBoxes, so paintOverChildren draws its label. The
            // boxes are spaced 250 apart to leave room for that label.
            for (int i = 0; i < 3; ++i)
            {
                auto* box = place (new Check_But());
                box->setCaption (i == 0 ? "Play Notes Using Computer Keys" : i == 1 ? "Checked" : "Pressed", 0, 30, 13.0f);
                box->setTopLeftPosition (280 + i * 250, 218);
                box->checked = i == 1;
                box->pressed = i == 2;
                checkBoxes.add (box);
            }

            // Labels
            caption ("GlsLabel text / background / framed       SimpleLabel", 10, 248);

            // frameMode follows the loop index: 0 shows plain text, while 1 and 2 also get
            // explicit colours for the background and framed cases.
            for (int mode = 0; mode < 3; ++mode)
            {
                auto* label = place (new GlsLabel());
                label->setup (mode == 0 ? "------" : mode == 1 ? "Channel: 1" : "SySex Size", "Arial", 12.0f);

                if (mode > 0)
                    label->setColours (0xff000000, 0xff9f9f9f);

                label->frameMode = mode;
                label->setBounds (10 + mode * 110, 268, 100, 16);
            }

            // SimpleLabel takes its colour as an int, so the ARGB literal is cast.
            auto* heading = place (new SimpleLabel (16.0f, (int) 0xff2a3440, juce::Font::bold, juce::Justification::left));
            heading->text = "LIBRARY";
            heading->setBounds (360, 266, 160, 20);

            auto* category = place (new SimpleLabel (13.0f, (int) 0xff3a1c1c, juce::Font::plain, juce::Justification::centred));
            category->text = "PAD/AIRY";
            category->setBounds (530, 266, 120, 20);

            // Displays
            caption ("LCD_Comp at zoom 1.0 and 0.5", 10, 296);
            // One display at full scale at x 10 and one at half scale at x 280.
            const float scales[] = { 1.0f, 0.5f };
            const int xs[] = { 10, 280 };

            for (int i = 0; i < 2; ++i)
            {
                auto* lcd = place (new LCD_Comp (nullptr, false));
                lcd->setContent (41, 0, "Glass Harp", "STRINGS  HALL 2", "DEC", "FLAN", "HALL", "ARP", "120 BPM");
                // The scale is applied with a 0,0 origin first. setTopLeftPosition then moves the
                // display into its column and keeps the size the scaled call gave it.
                lcd->setScaledPosition (0, 0, scales[i]);
                lcd->setTopLeftPosition (xs[i], 316);
            }

            // List box
            caption ("GlsList (row 3 selected, scrolled)", 10, 400);
            auto* list = place (new GlsList (nullptr));
            list->setLayoutDefaults();
            list->setColumnWidths ({ 30, 140 });
            list->setDefaultColours();

            // The prefix cycles with i % 3. Item 0 is "ANALOG 0", item 1 is "RQWT 1", item 2 is
            // "PCM 2" and item 3 is "ANALOG 3".
            for (int i = 0; i < 40; ++i)
                list->items.add (juce::String (i % 3 == 0 ? "ANALOG " : i % 3 == 1 ? "RQWT " : "PCM ") + juce::String (i));

            // itemCount is set separately to match the 40 added items.
            list->itemCount = list->items.size();
            list->setBounds (10, 420, 260, 208);
            // The scroll position and the selected row are both set, so the picture shows a list
            // that is scrolled and has a selection.
            list->setScrollPosition (2);
            list->selectedRow = 3;

            // Zoom button, scroll bar, close box, menu button
            caption ("CorButton, HorScrollClass, WinMovCan, AppSetBarBut", 300, 400);
            auto* zoom = place (new CorButton());
            zoom->setBounds (300, 424, 50, 14);
            zoom->percent = 75;

            auto* bar = place (new HorScrollClass (1150));
            bar->setBounds (360, 424, 400, 14);
            bar->position = 420;

            auto* close = place (new WinMovCan());
            close->setTopLeftPosition (780, 424);

            auto* menu = place (new AppSetBarBut (nullptr));
            menu->setTopLeftPosition (820, 416);
            // Non-opaque tells JUCE the gallery must paint behind this button, so the dark
            // background shows through any transparent parts.
            menu->setOpaque (false);
        }

        // The shared pictures, drawn with the same rectangles the controls use, at 1.0 and 0.5.
        void paintArt (juce::Graphics& g)
        {
            g.setColour (juce::Colour (0xffb8c0c8));
            g.setFont (brevix::arialFont (13.0f, "Bold"));
            // The heading sits at y 646, below the list box, which ends at 420 + 208 = 628.
            g.drawText ("Shared pictures at zoom 1.0 (above) and 0.5: knob frames 0, 13, 27, 40, 54; selector; switches; "
                        "lamps; display frame; value bar; keys; wheel; keyboards; envelope frame",
                        10, 646, 1380, 16, juce::Justification::left, true);

            // Every size and offset in a row is multiplied by s and truncated to int. At s = 0.5 a
            // 55-pixel shadow becomes 27 and a 60-pixel step becomes 30.
            for (int row = 0; row < 2; ++row)
            {
                const float s = row == 0 ? 1.0f : 0.5f;
                int top = row == 0 ? 668 : 960;
                int x = 10;
                g.setColour (juce::Colours::black);

                // Each knob frame is a 76-wide slice starting at 75 * frame in the knob strip, so
                // frame 54 starts at source x 4050. A shadow scaled from 110 to 55 is drawn under
                // it.
                for (int frame : { 0, 13, 27, 40, 54 })
                {
                    g.drawImage (images.knobShadowImage, x, top, (int) (55 * s), (int) (55 * s), 0, 0, 110, 110);
                    g.drawImage (images.smallKnobImage, x, top, (int) (38 * s), (int) (38 * s), 75 * frame, 0, 76, 76);
                    x += (int) (60 * s);
                }

                // v takes only 0 and 5, giving two selector knobs whose 200-pixel source frames
                // start at 0 and 1000. Each block advances x by 250 * s.
                for (int v = 0; v < 6; v += 5)
                {
                    // The knob is offset by brevix::selectorKnobX, but the names below are placed
                    // from the block's left edge x.
                    const int knobX = x + (int) (brevix::selectorKnobX * s);
                    g.setColour (juce::Colours::black);
                    g.drawImage (images.knobShadowImage, (int) (20 * s) + knobX, top + (int) (10 * s),
                                 (int) (90 * s), (int) (90 * s), 0, 0, 110, 110);
                    g.drawImage (images.selectorKnobImage, knobX, top, (int) (100 * s), (int) (100 * s), 200 * v, 0, 200, 200);

                    g.setColour (juce::Colour (0xffd0d0d0));
                    g.setFont (brevix::arialFont (10.0f * s));

                    for (int name = 0; name < 6; ++name)
                    {
                        // This local place hides the member template for the rest of the loop
                        // body. Each name's box is 20 * s high and starts 20 above place.y, so
                        // place.y marks the bottom of the text. rightAligned names are aligned
                        // right against that box.
                        const auto place = brevix::selectorNamePlace (name);
                        g.drawText (brevix::selectorTypeName (176, name),
                                    juce::Rectangle<float> ((float) x + (float) place.x * s, (float) top + (float) (place.y - 20) * s,
                                                            100.0f * s, 20.0f * s),
                                    place.rightAligned ? juce::Justification::centredRight : juce::Justification::centredLeft,
                                    true);
                    }

                    x += (int) (250 * s);
                }

                g.setColour (juce::Colours::black);
                // Both switch pictures are 74 by 29 in the source, drawn at 37 by 14, so even the
                // full-scale row shows them at half size.
                g.drawImage (images.switchOffImage, x, top, (int) (37 * s), (int) (14 * s), 0, 0, 74, 29);
                g.drawImage (images.switchOnImage, x, top + (int) (20 * s), (int) (37 * s), (int) (14 * s), 0, 0, 74, 29);

                // The four states are stacked 28 pixels apart in the source, and 26 rows of each
                // are taken. They are drawn 18 * s apart.
                for (int state = 0; state < 4; ++state)
                    g.drawImage (images.fourStateImage, x + (int) (50 * s), top + (int) (state * 18 * s),
                                 (int) (40 * s), (int) (13 * s), 0, state * 28, 80, 26);

                x += (int) (110 * s);
                // The display frame is built from two slices: the left 140 source columns, then a
                // 40-wide slice from column 172 placed right after it. The value bar below is
                // joined the same way from a 152-wide piece and a 4-wide piece at column 235.
                g.drawImage (images.displayFrameImage, x, top, (int) (70 * s), (int) (41 * s), 0, 0, 140, 82);
                g.drawImage (images.displayFrameImage, x + (int) (70 * s), top, (int) (20 * s), (int) (41 * s), 172, 0, 40, 82);
                g.drawImage (images.barImage, x, top + (int) (50 * s), (int) (76 * s), (int) (18 * s), 0, 0, 152, 18);
                g.drawImage (images.barImage, x + (int) (76 * s), top + (int) (50 * s), (int) (4 * s), (int) (18 * s), 235, 0, 4, 33);
                x += (int) (110 * s);

                for (int key = 0; key < 4; ++key)
                {
                    const bool white = key < 2;
                    // Keys 0 and 1 are white up and down, and keys 2 and 3 are black up and down.
                    // Each uses its whole picture as the source and advances x by 30 * s.
                    const auto& picture = white ? (key == 0 ? images.whiteKeyUpImage : images.whiteKeyDownImage)
                                                : (key == 2 ? images.blackKeyUpImage : images.blackKeyDownImage);
                    g.drawImage (picture, x, top, (int) ((white ? 25 : 16) * s), (int) ((white ? 152 : 100) * s),
                                 0, 0, picture.getWidth(), picture.getHeight());
                    x += (int) (30 * s);
                }

                const auto wheel = brevix::images::wheelStrip();
                const auto wheelFrame = brevix::images::wheelFrame();
                g.drawImage (wheelFrame, x, top, (int) (43 * s), (int) (116 * s), 0, 0, 81, 206);
                // Only the 55-wide slice starting at 17 * 54 = 918 of the wheel strip is drawn,
                // inset 1 and 2 pixels inside the frame.
                g.drawImage (wheel, x + (int) (1 * s), top + (int) (2 * s), (int) (31 * s), (int) (112 * s), 17 * 54, 0, 55, 200);
                // The rest of the row starts a second line: x goes back to 10 and top drops by 170
                // * s, so 960 becomes 1045 at half scale.
                x = 10;
                top += (int) (170 * s);

                g.drawImage (brevix::images::octaveKeys(), x, top, (int) (269 * s), (int) (18 * s), 0, 0, 269, 18);
                g.drawImage (brevix::images::zoneKeys(), x, top + (int) (24 * s), (int) (269 * s), (int) (18 * s), 0, 0, 269, 18);
                g.drawImage (brevix::images::numberBox(), x, top + (int) (50 * s), (int) (27 * s), (int) (13 * s), 0, 0, 27, 13);
                g.drawImage (brevix::images::envelopeFrame(), x + (int) (300 * s), top, (int) (345 * s), (int) (104 * s), 0, 0, 690, 208);
            }
        }

        GlsResor images;
        juce::Array<Caption> captions;
        juce::Array<Check_But*> checkBoxes;
    };

    TEST (WidgetGallery, PaintsEveryWidgetIntoOnePicture)
    {
        Gallery gallery;
        // paintToImage renders the whole gallery, children and paintOverChildren included, into
        // one image.
        const auto picture = paintToImage (gallery);

        // The folder is made next to the test executable. createDirectory also succeeds when the
        // folder already exists, so reruns pass.
        const auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                                .getParentDirectory().getChildFile ("gallery");
        ASSERT_TRUE (folder.createDirectory());
        const auto file = folder.getChildFile ("widgets.png");
        // juce::FileOutputStream appends to an existing file, so the old picture is deleted first.
        file.deleteFile();

        {
            // The stream lives in its own block so it is flushed and closed before the file size
            // is read.
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk());
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
        }

        // More than 10000 bytes is a rough sign that a full picture was encoded, not a blank one.
        EXPECT_GT (file.getSize(), 10000);

        // the text was drawn: the caption of the first button is dark ink on its light face
        int ink = 0;

        // The scan covers x 20 to 79 and y 28 to 43, inside the first "Receive" button at (10,
        // 28), 80 by 16. It counts pixels with brightness below 0.25, and more than 20 of the 960
        // means caption text was drawn.
        for (int y = 28; y < 44; ++y)
            for (int x = 20; x < 80; ++x)
                ink += picture.getPixelAt (x, y).getBrightness() < 0.25f ? 1 : 0;

        EXPECT_GT (ink, 20);
    }
}
