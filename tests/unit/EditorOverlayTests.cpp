// The editor's overlays on their own: the oscillator-type chooser, the message box, the progress
// box and the about panel (construction, layout for an editor size, painting, buttons, keys,
// listeners and change messages, modal state), and the bin that deletes a box closed from its own
// button once that button's listener walk is over.

#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "core/BrevixAudioProcessor.h"
#include "core/FileIO.h"
#include "core/ValueNames.h"
#include "editor/AboutPanel.h"
#include "editor/MsgCont.h"
#include "editor/OscSelect.h"
#include "editor/OverlayBin.h"
#include "editor/ProgBar.h"
#include "support/Markers.h"
#include "support/ModelChoice.h"
#include "support/MidiRig.h"
#include "support/PanelTestSupport.h"
#include "support/Studio.h"
#include "support/TestSupport.h"
#include "support/WidgetTestSupport.h"

using namespace brevix::test;

namespace
{
    // Builds a key press with no modifiers, so keyPressed sees the bare key code.
    juce::KeyPress key (int code)   { return juce::KeyPress (code); }

    //==========================================================================
    // Oscillator-type chooser

    TEST (OscillatorChooser, TitleNamesTheOscillator)
    {
        // Titles exist only for the six listed ids, five apart within a timbre and 80 apart
        // between timbres (28 and 108); a neighbour such as 29, zero, a negative id and a large
        // one all give an empty title.
        const std::pair<int, const char*> cases[] = {
            { 28, "Timbre A OSC 1" }, { 33, "Timbre A OSC 2" }, { 38, "Timbre A OSC 3" },
            { 108, "Timbre B OSC 1" }, { 113, "Timbre B OSC 2" }, { 118, "Timbre B OSC 3" },
            { 0, "" }, { 29, "" }, { 1000, "" }, { -1, "" },
        };

        for (const auto& [id, title] : cases)
            EXPECT_EQ (OscSelect::titleFor (id), juce::String (title)) << id;

        RecordingProcessor processor;
        OscSelect chooser (&processor, 113);
        EXPECT_EQ (chooser.title, "Timbre B OSC 2");
        EXPECT_EQ (chooser.parameterId, 113);
        // The chooser buffers its painting, so a cached component image exists right after
        // construction, before any layout.
        EXPECT_NE (chooser.getCachedComponentImage(), nullptr);      // buffered to an image
    }

    TEST (OscillatorChooser, ListHoldsEveryTypeOfTheModelWithNothingSelected)
    {
        struct Case { bool second; int rows; };

        // The first model offers 128 oscillator types and the second 139; in both, the list runs
        // from "OFF" at row 0 to "Mic In" at the last row.
        for (const auto c : { Case { false, 128 }, Case { true, 139 } })
        {
            RecordingProcessor processor;
            processor.model.secondModel = c.second;
            processor.model.parameterTable.secondModel = c.second;
            // Storing 50 before the chooser is built checks that the current value selects no row:
            // selectedRow stays -1 and nothing is handed to the processor.
            processor.store (28, 50);       // the current value does not preselect a row

            OscSelect chooser (&processor, 28);
            chooser.layout (0, 0, 1000, 802);
            const auto& list = *chooser.list;

            ASSERT_EQ (list.itemCount, c.rows) << c.second;
            ASSERT_EQ (list.items.size(), c.rows) << c.second;
            EXPECT_EQ (list.items[0], "OFF") << c.second;
            EXPECT_EQ (list.items[c.rows - 1], "Mic In") << c.second;

            // Every row is compared with the name function of the chosen model, not only the two
            // ends.
            for (int n = 0; n < c.rows; ++n)
                EXPECT_EQ (list.items[n], c.second ? oscTypeNameSecondModel (n) : oscTypeNameFirstModel (n)) << n;

            EXPECT_EQ (list.selectedRow, -1);
            EXPECT_EQ (list.firstVisibleRow, 0);
            EXPECT_EQ (list.rowHeight, 26);
            EXPECT_EQ (list.fontHeight, 14);
            EXPECT_EQ (list.scrollBarWidth, 32);
            EXPECT_EQ (list.columnWidths, (juce::Array<int> { 50, 140 }));
            EXPECT_EQ (list.selectedRowBackground, 0xff038fbeu);
            EXPECT_TRUE (processor.handed.empty());
        }
    }

    TEST (OscillatorChooser, LayoutFollowsTheEditorHeight)
    {
        // Editors at least 652 wide keep every child at its own place.
        struct Case { int width, height, listHeight; };
        // The list height is a whole number of 26-pixel rows in each case: 650 is 25 rows and 156
        // is 6 rows, so at 300 high the same 6 rows as at 298 are kept, and at 140 none remain.
        const Case cases[] = {
            { 1000, 802, 650 },     // 25 rows
            { 652, 298, 156 },      // the lowest editor: 6 rows
            { 1200, 300, 156 },     // a partial row is left out
            { 1000, 140, 0 },       // no room: an empty list
        };

        RecordingProcessor processor;

        for (const auto& c : cases)
        {
            OscSelect chooser (&processor, 38);
            chooser.layout (0, 0, c.width, c.height);

            EXPECT_EQ (chooser.getBounds(), juce::Rectangle<int> (0, 0, c.width, c.height)) << c.height;
            EXPECT_TRUE (chooser.contentPlacement.isIdentity()) << c.height;
            EXPECT_EQ (chooser.list->getBounds(), juce::Rectangle<int> (202, 100, 350, c.listHeight)) << c.height;
            // OFF and OK hang from the list's bottom, 56 and 84 pixels below its height; at 802
            // high that puts OFF at y 706 and OK at y 734.
            EXPECT_EQ (chooser.offButton->getBounds(), juce::Rectangle<int> (582, c.listHeight + 56, 70, 18)) << c.height;
            EXPECT_EQ (chooser.okButton->getBounds(), juce::Rectangle<int> (582, c.listHeight + 84, 70, 18)) << c.height;
            // The four family buttons stay in one row at y 70, 80 pixels apart from x 202,
            // whatever the height.
            EXPECT_EQ (chooser.analogButton->getBounds(), juce::Rectangle<int> (202, 70, 70, 18));
            EXPECT_EQ (chooser.rqwtButton->getBounds(), juce::Rectangle<int> (282, 70, 70, 18));
            EXPECT_EQ (chooser.pcmButton->getBounds(), juce::Rectangle<int> (362, 70, 70, 18));
            EXPECT_EQ (chooser.micButton->getBounds(), juce::Rectangle<int> (442, 70, 70, 18));

            // A later resize lays it out again.
            chooser.setSize (c.width, 402);
            // setSize alone lays the chooser out again: 402 high gives a list of 260, ten rows,
            // and moves OK to y 344.
            EXPECT_EQ (chooser.list->getHeight(), 260) << c.height;
            EXPECT_EQ (chooser.okButton->getY(), 260 + 84) << c.height;
        }

        // Every button has the chooser's one id and the caption of its family.
        OscSelect chooser (&processor, 28);
        // All six buttons carry the same id 999 and differ only by caption, and each is a visible
        // direct child of the chooser.
        const std::pair<GlsBut*, const char*> buttons[] = {
            { chooser.okButton.get(), "OK" }, { chooser.offButton.get(), "OFF" }, { chooser.analogButton.get(), "ANALOG" },
            { chooser.rqwtButton.get(), "RQWT" }, { chooser.pcmButton.get(), "PCM" }, { chooser.micButton.get(), "MIC" },
        };

        for (const auto& [b, caption] : buttons)
        {
            EXPECT_EQ (b->caption, caption);
            EXPECT_EQ (b->buttonId, 999);
            EXPECT_TRUE (b->isVisible());
            EXPECT_EQ (b->getParentComponent(), &chooser);
        }
    }

    // A click made through the component's own window: it reaches whatever lies under the point.
    void clickThroughWindow (juce::Component& window, juce::Point<int> at)
    {
        // The component must already be on the desktop, or it has no peer and the helper stops. A
        // left press and a release 20 ms later go through the peer at the same point, so the hit
        // test picks the child that gets them, which matters once contentPlacement moves or scales
        // the children.
        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr);
        const auto time = juce::Time::currentTimeMillis();
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at.toFloat(),
                                juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, time);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at.toFloat(),
                                juce::ModifierKeys(), 0.0f, 0.0f, time + 20);
    }

    // Editors narrower than 652 (the smallest is 454 wide) or too low for the chooser's block get
    // the block moved, or scaled, into the overlay: every control stays inside, clear of the
    // others, and answers a click at its place.
    TEST (OscillatorChooser, EveryControlStaysInsideSmallEditors)
    {
        struct Case { int width, height, rows; bool scaled; };
        // rows is the expected list height in 26-pixel rows, and scaled tells whether
        // contentPlacement is a real transform; widths from 454 to 651 keep the block at full size
        // and only move it, while 300 wide and 100 high need scaling.
        const Case cases[] = {
            { 454, 298, 6, false },     // the smallest size the shell allows
            { 454, 482, 13, false },
            { 600, 330, 7, false },
            { 651, 902, 29, false },
            { 300, 500, 23, true },     // a stored width below the shell's limit: two thirds
            { 1000, 100, 0, true },     // lower than the block with an empty list
        };

        for (const auto& c : cases)
        {
            const auto what = juce::String (c.width) + " x " + juce::String (c.height);
            RecordingProcessor processor;
            processor.model.secondModel = false;
            OscSelect chooser (&processor, 33);
            chooser.layout (0, 0, c.width, c.height);
            const auto area = chooser.getLocalBounds();

            EXPECT_EQ (chooser.list->getHeight(), c.rows * 26) << what;
            EXPECT_EQ (chooser.contentPlacement.isIdentity(), ! c.scaled) << what;

            // Sizes, and the places relative to the list, are those of the wide layout.
            const auto list = chooser.list->getBounds();
            EXPECT_EQ (list.getWidth(), 350) << what;
            // Places are measured from the list, as in the wide layout: OFF and OK 380 pixels
            // right of its left edge, MIC 240; with the list at x 202 that gives 582 and 442, the
            // values of the wide test.
            EXPECT_EQ (chooser.offButton->getBounds(), juce::Rectangle<int> (list.getX() + 380, list.getHeight() + 56, 70, 18)) << what;
            EXPECT_EQ (chooser.okButton->getBounds(), juce::Rectangle<int> (list.getX() + 380, list.getHeight() + 84, 70, 18)) << what;
            EXPECT_EQ (chooser.micButton->getBounds(), juce::Rectangle<int> (list.getX() + 240, 70, 70, 18)) << what;

            // Inside the overlay (the list's scroll bar is its right edge), the titles too.
            std::vector<juce::Rectangle<int>> placed;

            // Each child's shown bounds, transform included, must lie inside the overlay and miss
            // every child checked before it, which covers every pair of children once.
            for (auto* child : chooser.getChildren())
            {
                const auto shown = child->getBoundsInParent();
                EXPECT_TRUE (area.contains (shown)) << what << ": " << shown.toString();

                for (const auto& other : placed)
                    EXPECT_FALSE (shown.intersects (other)) << what << ": " << shown.toString();

                placed.push_back (shown);
            }

            // The heading and title lines sit in a 300 x 40 strip 80 pixels above the list (y 20
            // to 60 in the wide layout); they are painted, not children, so the strip is mapped
            // through contentPlacement here.
            const auto titles = juce::Rectangle<int> (list.getX(), list.getY() - 80, 300, 40)
                                    .transformedBy (chooser.contentPlacement);
            EXPECT_TRUE (area.contains (titles)) << what << ": " << titles.toString();

            // Real clicks at the controls' places: MIC, the scroll bar, OK, OFF.
            chooser.addToDesktop (0);
            chooser.setVisible (true);
            ChangeCounter closes (chooser);
            const auto centre = [&] (juce::Component& child) { return child.getBoundsInParent().getCentre(); };

            // MIC selects row 127, the last row of the first model, at every size, without closing
            // or writing.
            clickThroughWindow (chooser, centre (*chooser.micButton));
            EXPECT_EQ (chooser.list->selectedRow, 127) << what;

            // An empty list has no scroll bar to click; otherwise the point 16 pixels in from the
            // list's right edge and 5 below its top is mapped through the placement like any
            // child.
            if (c.rows > 0)
            {
                const auto scrollBar = juce::Rectangle<int> (list.getRight() - 16, list.getY() + 5, 1, 1)
                                           .transformedBy (chooser.contentPlacement);
                clickThroughWindow (chooser, scrollBar.getPosition());
            }

            // Neither the MIC click nor the scroll-bar click may close the chooser; closes are
            // counted as delivered change messages, and the count keeps growing through the case.
            EXPECT_EQ (closes.deliver(), 0) << what;

            clickThroughWindow (chooser, centre (*chooser.okButton));
            EXPECT_EQ (closes.deliver(), 1) << what;
            EXPECT_TRUE (processor.handed.empty()) << what;

            // OFF both closes and writes 0 for parameter 33, whereas OK before it closed without
            // writing.
            clickThroughWindow (chooser, centre (*chooser.offButton));
            EXPECT_EQ (closes.deliver(), 2) << what;
            EXPECT_EQ (processor.handed, (std::vector<std::pair<int, int>> { { 33, 0 } })) << what;

            chooser.removeFromDesktop();
        }
    }

    TEST (OscillatorChooser, FamilyButtonsSelectAndShowTheFirstRowOfTheirFamily)
    {
        struct Case { bool second; int height; OscSelect::Family family; int row, firstVisible; };
        // The first visible row equals the family's first row unless that row falls on the last
        // page, which stays full: with 25 rows shown, the first model's last page starts at 128 -
        // 25 = 103 and the second's at 139 - 25 = 114; with 6 rows shown they start at 122 and
        // 133.
        const Case cases[] = {
            // 25 visible rows
            { false, 802, OscSelect::analog, 1, 1 },
            { false, 802, OscSelect::rqwt, 33, 33 },
            { false, 802, OscSelect::pcm, 93, 93 },
            { false, 802, OscSelect::mic, 127, 103 },      // the last page stays full
            { true, 802, OscSelect::analog, 1, 1 },
            { true, 802, OscSelect::rqwt, 33, 33 },
            { true, 802, OscSelect::pcm, 73, 73 },
            { true, 802, OscSelect::mic, 138, 114 },
            // 6 visible rows
            { false, 298, OscSelect::pcm, 93, 93 },
            { false, 298, OscSelect::mic, 127, 122 },
            { true, 298, OscSelect::pcm, 73, 73 },
            { true, 298, OscSelect::mic, 138, 133 },
        };

        for (const auto& c : cases)
        {
            RecordingProcessor processor;
            processor.model.secondModel = c.second;
            OscSelect chooser (&processor, 108);
            chooser.layout (0, 0, 1000, c.height);
            ChangeCounter closes (chooser);

            // The array is indexed by the Family value, so its order must follow analog, rqwt,
            // pcm, mic.
            GlsBut* const buttons[] = { chooser.analogButton.get(), chooser.rqwtButton.get(),
                                        chooser.pcmButton.get(), chooser.micButton.get() };
            clickAt (*buttons[c.family], 5, 5);

            const auto what = juce::String (c.second ? "second " : "first ") + juce::String (c.height) + " " + buttons[c.family]->caption;
            // familyFirstRow is checked against the same row, so the static lookup and the row the
            // button selected agree.
            EXPECT_EQ (OscSelect::familyFirstRow (c.second, c.family), c.row) << what;
            EXPECT_EQ (chooser.list->selectedRow, c.row) << what;
            EXPECT_EQ (chooser.list->firstVisibleRow, c.firstVisible) << what;
            EXPECT_EQ (chooser.list->scrollPosition, c.firstVisible) << what;
            EXPECT_TRUE (processor.handed.empty()) << what;      // nothing is written
            EXPECT_EQ (closes.deliver(), 0) << what;            // and the chooser stays open
        }
    }

    // After MIC shows rows from 103, one wheel step up gives 102; after ANALOG shows rows from 1,
    // one step down gives 2. So the wheel starts from the position a family button set.
    TEST (OscillatorChooser, WheelGoesOnFromTheRowsAFamilyButtonShowed)
    {
        RecordingProcessor processor;
        processor.model.secondModel = false;
        OscSelect chooser (&processor, 28);
        chooser.layout (0, 0, 1000, 802);

        clickAt (*chooser.micButton, 5, 5);
        ASSERT_EQ (chooser.list->firstVisibleRow, 103);

        wheelAt (*chooser.list, 20, 20, 1.0f);      // one row up
        EXPECT_EQ (chooser.list->firstVisibleRow, 102);

        clickAt (*chooser.analogButton, 5, 5);
        wheelAt (*chooser.list, 20, 20, -1.0f);     // one row down
        EXPECT_EQ (chooser.list->firstVisibleRow, 2);
    }

    TEST (OscillatorChooser, ClicksWriteOrCloseAsTheirPartAsks)
    {
        struct Case
        {
            const char* what;
            std::function<void (OscSelect&)> act;
            std::vector<std::pair<int, int>> written;
            int closes;
        };

        // Row clicks use y = row * 26 + 5, so y 135 is also row 5 and 7 * 26 + 1 is row 7; after
        // PCM the list shows row 93 first, so y 5 writes 93. Row clicks, left or right, write at
        // once and leave the chooser open; x 340 of the 350-wide list is the scroll bar.
        const Case cases[] = {
            { "row 5",                  [] (OscSelect& c) { clickAt (*c.list, 60, 5 * 26 + 5); },           { { 33, 5 } }, 0 },
            { "row 5 right-clicked",    [] (OscSelect& c) { c.list->mouseDown (rightMouseAt (*c.list, 60, 5 * 26 + 5)); },
                                                                                                             { { 33, 5 } }, 0 },
            { "rows 5 then 7",          [] (OscSelect& c) { clickAt (*c.list, 60, 135); clickAt (*c.list, 60, 7 * 26 + 1); },
                                                                                                             { { 33, 5 }, { 33, 7 } }, 0 },
            { "PCM then its row",       [] (OscSelect& c) { clickAt (*c.pcmButton, 5, 5); clickAt (*c.list, 60, 5); },
                                                                                                             { { 33, 93 } }, 0 },
            { "the scroll bar",         [] (OscSelect& c) { clickAt (*c.list, 340, 5); },                   {}, 0 },
            { "OK",                     [] (OscSelect& c) { clickAt (*c.okButton, 5, 5); },                  {}, 1 },
            { "OFF",                    [] (OscSelect& c) { clickAt (*c.offButton, 5, 5); },                 { { 33, 0 } }, 1 },
            { "OK pressed, released outside", [] (OscSelect& c) { c.okButton->mouseDown (mouseAt (*c.okButton, 5, 5));
                                                                   // x 90 lies past the 70-wide button, so releasing
                                                                   // there cancels the press.
                                                                   c.okButton->mouseUp (mouseAt (*c.okButton, 90, 5)); },
                                                                                                             {}, 0 },
            { "the dimmed layer",       [] (OscSelect& c) { clickAt (c, 20, 700); },                         {}, 1 },
            { "the dimmed layer by the list", [] (OscSelect& c) { clickAt (c, 600, 300); },                  {}, 1 },
            { "Escape",                 [] (OscSelect& c) { EXPECT_TRUE (c.keyPressed (key (juce::KeyPress::escapeKey))); },
                                                                                                             {}, 1 },
            { "another key",            [] (OscSelect& c) { EXPECT_FALSE (c.keyPressed (key ('a'))); },     {}, 0 },
            { "row 5, then OK",         [] (OscSelect& c) { clickAt (*c.list, 60, 135); clickAt (*c.okButton, 5, 5); },
                                                                                                             { { 33, 5 } }, 1 },
        };

        for (const auto& c : cases)
        {
            // Everything is built anew for each case, so handed and the close count start empty.
            RecordingProcessor processor;
            processor.model.secondModel = false;
            OscSelect chooser (&processor, 33);
            chooser.layout (0, 0, 1000, 802);
            ChangeCounter closes (chooser);

            c.act (chooser);

            EXPECT_EQ (processor.handed, c.written) << c.what;
            EXPECT_EQ (closes.deliver(), c.closes) << c.what;
        }
    }

    TEST (OscillatorChooser, PaintsTheDimmedLayerTheHeadingAndTheList)
    {
        RecordingProcessor processor;
        OscSelect chooser (&processor, 113);
        chooser.layout (0, 0, 1000, 802);
        const auto image = paintToImage (chooser);

        // The dimmed layer covers the whole chooser, checked at two opposite corners.
        EXPECT_TRUE (pixelIs (image, 5, 5, juce::Colour (0xdd000000)));
        EXPECT_TRUE (pixelIs (image, 990, 790, juce::Colour (0xdd000000)));

        // White lettering in the heading line and the title line, nothing between the lines' gap
        // and the family buttons.
        auto whiteIn = [&image] (juce::Rectangle<int> area)
        {
            // Counts pixels brighter than 0.8 inside the area; the heading line is y 20 to 40, the
            // title y 40 to 60, and the strip from 60 to 69 stops just above the family buttons at
            // y 70.
            int n = 0;

            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    if (image.getPixelAt (x, y).getBrightness() > 0.8f)
                        ++n;

            return n;
        };

        EXPECT_GT (whiteIn ({ 202, 20, 300, 20 }), 60);
        EXPECT_GT (whiteIn ({ 202, 40, 300, 20 }), 40);
        EXPECT_EQ (whiteIn ({ 202, 60, 300, 9 }), 0);

        // Row 0 stands on the list's black row fill, not selected.
        EXPECT_TRUE (pixelIs (image, 202 + 45, 100 + 3, juce::Colours::black));
    }

    //==========================================================================
    // The chooser with the simulated synthesizer on the cable.

    struct Heard
    {
        // Keeps the messages the simulated synthesizer received that are longer than six bytes,
        // start with 0xF0 and have 0x41 at index 6, the kind a choice in the chooser is expected
        // to send.
        static std::vector<Bytes> parameterChanges (Studio& studio)
        {
            std::vector<Bytes> result;

            for (const auto& m : studio.synth->received())
                if (m.size() > 6 && m[0] == 0xF0 && m[6] == 0x41)
                    result.push_back (m);

            return result;
        }
    };

    TEST (OscillatorChooser, AChoiceSendsOneParameterChangeToTheSynthesizer)
    {
        struct Case { bool second; int id; std::function<void (OscSelect&)> choose; int value; };
        // With MIC the list shows rows from 114 (second model) or 103 (first model), so the target
        // row sits at visible position 24 in both and is clicked at y = 24 * 26 + 5.
        const Case cases[] = {
            { false, 28,  [] (OscSelect& c) { clickAt (*c.list, 60, 5 * 26 + 5); }, 5 },
            { true,  113, [] (OscSelect& c) { clickAt (*c.list, 60, 5 * 26 + 5); }, 5 },
            // the last type of the second model, beyond the first model's range
            { true,  118, [] (OscSelect& c) { clickAt (*c.micButton, 5, 5); clickAt (*c.list, 60, (138 - 114) * 26 + 5); }, 138 },
            { false, 108, [] (OscSelect& c) { clickAt (*c.micButton, 5, 5); clickAt (*c.list, 60, (127 - 103) * 26 + 5); }, 127 },
            { true,  38,  [] (OscSelect& c) { clickAt (*c.offButton, 5, 5); }, 0 },
        };

        for (const auto& c : cases)
        {
            // The model is chosen before the processor exists because the processor takes it at
            // start, as the ASSERT_EQ just after checks.
            chooseModelForNextStart (c.second);
            Studio studio;
            BrevixAudioProcessor processor;
            ASSERT_EQ (processor.model.secondModel, c.second);
            // The stored 3 differs from every chosen value (5, 138, 127 and 0), so the later check
            // on the table shows that the choice was written.
            processor.model.parameterTable.setValue (c.id, 3);

            OscSelect chooser (&processor, c.id);
            chooser.layout (0, 0, 1000, 802);
            c.choose (chooser);

            // The test waits for the first change, then for the port's output to drain, so the
            // count of exactly one also rules out a second message arriving later.
            ASSERT_TRUE (waitUntil ([&] { return Heard::parameterChanges (studio).size() >= 1; })) << c.id;
            ASSERT_TRUE (outputFlushed (studio.backend, *processor.model.portObject)) << "nothing else follows";
            const auto changes = Heard::parameterChanges (studio);
            ASSERT_EQ (changes.size(), 1u) << c.id;

            const auto& m = changes[0];
            ASSERT_EQ (m.size(), 15u) << c.id;
            EXPECT_EQ (m[14], 0xF7);
            // Page, index and value are 7-bit groups, lowest first; 138, for instance, arrives as
            // 10, 1, 0 in bytes 11 to 13, since 1 * 128 + 10 = 138.
            const int page = m[7] | (m[8] << 7);
            const int index = m[9] | (m[10] << 7);
            EXPECT_EQ (page, processor.model.addressTable.addressPage[c.id]) << c.id;
            EXPECT_EQ (index, processor.model.addressTable.addressIndex[c.id]) << c.id;
            EXPECT_EQ (m[11] | (m[12] << 7) | (m[13] << 14), c.value) << c.id;

            int synthValue = -1;
            // The synthesizer's own value at that address and the processor's parameter table must
            // both hold the chosen value.
            EXPECT_TRUE (studio.synth->parameterValue (page, index, synthValue)) << c.id;
            EXPECT_EQ (synthValue, c.value) << c.id;
            EXPECT_EQ ((int) processor.model.parameterTable.value[c.id], c.value) << c.id;
        }
    }

    //==========================================================================
    // The bin

    TEST (OverlayBin, TakesAnOverlayOutAtOnceAndDeletesItOnTheNextTurn)
    {
        juce::Component editor;
        editor.setSize (400, 300);
        OverlayBin bin;

        auto overlay = std::make_unique<juce::Component>();
        editor.addAndMakeVisible (*overlay);
        brevix::overlays::enterModalState (*overlay);
        ASSERT_TRUE (brevix::overlays::isModal (*overlay));
        // The SafePointer turns null when the component is deleted, which is how the test sees
        // when the bin deletes it.
        juce::Component::SafePointer<juce::Component> watch (overlay.get());

        // retire takes the owning pointer by reference and empties it; at once it hides the
        // overlay, ends its modal state and takes it out of its parent, while the deletion waits.
        bin.retire (overlay);
        EXPECT_EQ (overlay, nullptr);
        ASSERT_NE (watch, nullptr);
        EXPECT_FALSE (watch->isVisible());
        EXPECT_FALSE (brevix::overlays::isModal (*watch));
        EXPECT_EQ (watch->getParentComponent(), nullptr);
        EXPECT_EQ (editor.getNumChildComponents(), 0);
        EXPECT_TRUE (bin.holds (watch.getComponent()));

        // Deletion happens on a later turn of the message loop, after which the bin holds nothing.
        EXPECT_TRUE (runMessageLoopUntil ([&] { return watch == nullptr; }));
        EXPECT_EQ (bin.size(), 0);

        std::unique_ptr<juce::Component> none;
        // Retiring an empty pointer adds nothing to the bin.
        bin.retire (none);
        EXPECT_EQ (bin.size(), 0);

        // What is still waiting goes with the bin.
        auto lateOne = std::make_unique<juce::Component>();
        watch = lateOne.get();
        {
            // Destroying the bin at the end of this inner scope deletes what it still holds,
            // without any message-loop turn.
            OverlayBin shortLived;
            shortLived.retire (lateOne);
            EXPECT_NE (watch, nullptr);
        }
        EXPECT_EQ (watch, nullptr);
    }

    //==========================================================================
    // Message box

    struct ClosedLog final : public msgListener
    {
        // Records each close with its message and button ids and appends its tag to a log that
        // listeners can share, so the call order can be checked; then it runs onClosed, from which
        // an owner may retire or delete the box.
        ClosedLog (std::vector<int>* order = nullptr, int tag = 0) : log (order), tag (tag) {}

        void messageClosed (int messageId, int buttonId) override
        {
            calls.emplace_back (messageId, buttonId);

            if (log != nullptr)
                log->push_back (tag);

            if (onClosed)
                onClosed();
        }

        std::vector<int>* log;
        int tag;
        std::vector<std::pair<int, int>> calls;
        std::function<void()> onClosed;
    };

    TEST (MessageBox, GeometryFollowsTheEditorSize)
    {
        struct Case { int width, height, boxX, boxY; };
        // The box is 460 x 100 and centred with integer halves: (1000 - 460) / 2 = 270 and (802 -
        // 100) / 2 = 351; at 454 wide it starts at -3, and at 461 x 101 both halves round down to
        // 0.
        const Case cases[] = {
            { 1000, 802, 270, 351 },
            { 454, 298, -3, 99 },
            { 1920, 1040, 730, 470 },
            { 461, 101, 0, 0 },
            { 2760, 1317, 1150, 608 },
        };

        for (const auto& c : cases)
        {
            MsgCont box ("Nothing to write", c.width, c.height);

            EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (0, 0, c.width, c.height)) << c.width;
            EXPECT_EQ (box.boxX, c.boxX) << c.width;
            EXPECT_EQ (box.boxY, c.boxY) << c.width;
            EXPECT_EQ (box.boxWidth, 460);
            EXPECT_EQ (box.boxHeight, 100);
            EXPECT_EQ (box.textLabel->getBounds(), juce::Rectangle<int> (c.boxX, c.boxY + 10, 460, 24)) << c.width;
            // OK sits 368 right of and 64 below the box's corner, and the text label spans the box
            // width 10 below its top.
            EXPECT_EQ (box.okButton->getBounds(), juce::Rectangle<int> (c.boxX + 368, c.boxY + 64, 60, 24)) << c.width;
            EXPECT_EQ (box.getText(), "Nothing to write");
            EXPECT_EQ (box.okButton->caption, "OK");
            EXPECT_EQ (box.okButton->buttonId, 1201);
            EXPECT_EQ (box.messageId, 0);
            EXPECT_TRUE (box.isVisible());
            EXPECT_TRUE (box.modal);
            EXPECT_TRUE (brevix::overlays::isModal (box));
            EXPECT_TRUE (box.isAlwaysOnTop());
            EXPECT_FALSE (box.textLabel->isEditableOnSingleClick() || box.textLabel->isEditableOnDoubleClick());
        }

        // The editor resized under the box: it centres again.
        MsgCont box ("x", 1000, 802);
        // layoutInArea centres the box again: at 454 x 298 it starts at (-3, 99), which puts OK at
        // (365, 163).
        box.layoutInArea (454, 298);
        EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (0, 0, 454, 298));
        EXPECT_EQ (box.okButton->getPosition(), juce::Point<int> (365, 163));
    }

    TEST (MessageBox, OkReleasedInsideTellsEveryListenerLastFirst)
    {
        struct Case { const char* what; std::function<void (MsgCont&)> act; int calls; };
        // A release at (60, 24), the far corner of the 60 x 24 button, still counts, while (30,
        // 40) lies below the button. Of the other ways in, only Return and Escape close the box.
        const Case cases[] = {
            { "OK clicked",             [] (MsgCont& b) { clickAt (*b.okButton, 30, 12); },                       1 },
            { "OK released at its edge", [] (MsgCont& b) { b.okButton->mouseDown (mouseAt (*b.okButton, 30, 12));
                                                            b.okButton->mouseUp (mouseAt (*b.okButton, 60, 24)); }, 1 },
            { "OK released outside",    [] (MsgCont& b) { b.okButton->mouseDown (mouseAt (*b.okButton, 30, 12));
                                                          b.okButton->mouseUp (mouseAt (*b.okButton, 30, 40)); },  0 },
            { "OK only pressed",        [] (MsgCont& b) { b.okButton->mouseDown (mouseAt (*b.okButton, 30, 12)); }, 0 },
            { "press code alone",       [] (MsgCont& b) { b.glButtonEvent (1215, 1201); },                        0 },
            { "Return",                 [] (MsgCont& b) { EXPECT_TRUE (b.keyPressed (key (juce::KeyPress::returnKey))); }, 1 },
            { "Escape",                 [] (MsgCont& b) { EXPECT_TRUE (b.keyPressed (key (juce::KeyPress::escapeKey))); }, 1 },
            { "another key",            [] (MsgCont& b) { EXPECT_FALSE (b.keyPressed (key ('x'))); },             0 },
            { "a click on the layer",   [] (MsgCont& b) { clickAt (b, 5, 5); },                                   0 },
        };

        for (const auto& c : cases)
        {
            std::vector<int> order;
            ClosedLog first (&order, 1), second (&order, 2);
            MsgCont box ("Bank written", 1000, 802);
            box.addListener (&first);
            box.addListener (&second);
            // Adding a listener a second time is ignored, so first is told once, not twice.
            box.addListener (&first);       // once only

            c.act (box);

            EXPECT_EQ (first.calls.size(), (size_t) c.calls) << c.what;
            EXPECT_EQ (second.calls.size(), (size_t) c.calls) << c.what;

            if (c.calls > 0)
            {
                EXPECT_EQ (first.calls[0], std::make_pair (0, 1201)) << c.what;
                // The walk runs from the last listener added to the first, so second (tag 2) hears
                // before first (tag 1); messageId is 0, the default, and buttonId is OK's 1201
                // even when a key closed the box.
                EXPECT_EQ (order, (std::vector<int> { 2, 1 })) << c.what;
            }
        }
    }

    TEST (MessageBox, SurvivesItsOwnCallbackAndIsDeletedWhenTheWalkIsOver)
    {
        // The owner as it should be written: modal state left, the box handed to the bin.
        juce::Component editor;
        editor.setSize (1000, 802);
        OverlayBin bin;
        std::vector<int> order;
        // owner is added first, so it is told last, after other has heard the close.
        ClosedLog owner (&order, 1), other (&order, 2);

        auto box = std::make_unique<MsgCont> ("Done", 1000, 802);
        editor.addChildComponent (*box);
        box->addListener (&owner);
        box->addListener (&other);
        juce::Component::SafePointer<MsgCont> watch (box.get());
        bool aliveInCallback = false;

        owner.onClosed = [&]
        {
            // Retiring empties box, but the component must live until the button's listener walk
            // returns, which aliveInCallback and the check after the click show.
            bin.retire (box);
            aliveInCallback = watch != nullptr;
        };

        clickAt (*watch->okButton, 30, 12);

        EXPECT_EQ (order, (std::vector<int> { 2, 1 }));
        EXPECT_TRUE (aliveInCallback);
        ASSERT_NE (watch, nullptr);               // survived the button's walk
        EXPECT_EQ (box, nullptr);
        EXPECT_FALSE (watch->isVisible());
        EXPECT_FALSE (brevix::overlays::isModal (*watch));
        EXPECT_EQ (editor.getNumChildComponents(), 0);

        EXPECT_TRUE (runMessageLoopUntil ([&] { return watch == nullptr; }));
    }

    TEST (MessageBox, DeletingItFromItsOwnCallbackIsSafe)
    {
        // An owner that deletes at once: the walk stops, nothing touches the dead box.
        struct Case { const char* what; std::function<void (MsgCont&)> dismiss; };
        const Case cases[] = {
            { "OK",     [] (MsgCont& b) { clickAt (*b.okButton, 30, 12); } },
            { "Return", [] (MsgCont& b) { b.keyPressed (key (juce::KeyPress::returnKey)); } },
        };

        for (const auto& c : cases)
        {
            juce::Component editor;
            editor.setSize (1000, 802);
            ClosedLog owner;
            auto box = std::make_unique<MsgCont> ("Done", 1000, 802);
            editor.addChildComponent (*box);
            box->addListener (&owner);
            // Resetting here deletes the box in the middle of its own close handling; the case
            // passes only if nothing uses the box after that.
            owner.onClosed = [&] { box.reset(); };

            // A raw pointer is taken because box is emptied inside the callback while dismiss is
            // still running on the box.
            auto* raw = box.get();
            c.dismiss (*raw);

            EXPECT_EQ (box, nullptr) << c.what;
            EXPECT_EQ (owner.calls.size(), 1u) << c.what;
            // The box's destructor has already taken it out of the editor.
            EXPECT_EQ (editor.getNumChildComponents(), 0) << c.what;
        }
    }

    TEST (MessageBox, PaintsLayerShadowBoxAndOutline)
    {
        MsgCont box ("Bank written", 1000, 802);
        const auto image = paintToImage (box);

        // The sample points are the layer at a corner, the box's black inside at its centre, and
        // the outline on its top edge within a tolerance of 40. At x 465, 5 pixels past the
        // 460-wide box, the shadow is drawn over the layer.
        EXPECT_TRUE (pixelIs (image, 5, 5, juce::Colour (0x55000000)));
        EXPECT_TRUE (pixelIs (image, 270 + 200, 351 + 50, juce::Colours::black));            // the box
        EXPECT_TRUE (pixelIs (image, 270 + 200, 351, juce::Colour (0xff777777), 40));         // its outline
        EXPECT_TRUE (pixelIs (image, 270 + 465, 351 + 60, juce::Colour (0x55000000).overlaidWith (juce::Colour (0x22000000)), 3));   // its shadow

        int light = 0;      // the text, in near white

        // y 361 to 385 is the label row, 10 below the box top at 351 and 24 high.
        for (int y = 361; y < 385; ++y)
            for (int x = 270; x < 730; ++x)
                if (image.getPixelAt (x, y).getBrightness() > 0.8f)
                    ++light;

        EXPECT_GT (light, 50);

        box.setVisible (false);
        const auto hidden = paintToImage (box);
        // Hidden, the box paints nothing, so the corner pixel has alpha 0.
        EXPECT_EQ (hidden.getPixelAt (5, 5).getAlpha(), 0);
    }

    //==========================================================================
    // Progress box

    struct CancelLog final : public glsbutListener
    {
        // Records which button was clicked and its id, then runs onCancel, from which the owner
        // may hide, retire or delete the bar.
        void glsButtonClicked (GlsBut* button, int id) override
        {
            calls.emplace_back (button, id);

            if (onCancel)
                onCancel();
        }

        std::vector<std::pair<GlsBut*, int>> calls;
        std::function<void()> onCancel;
    };

    TEST (ProgressBox, GeometryFollowsTheEditorSize)
    {
        struct Case { int width, height, boxX, boxY; };
        // The positions fit centring a 400 x 40 area with integer halves: (1000 - 400) / 2 = 300,
        // (802 - 40) / 2 = 381, (454 - 400) / 2 = 27 and (298 - 40) / 2 = 129.
        const Case cases[] = {
            { 1000, 802, 300, 381 },
            { 454, 298, 27, 129 },
            { 1920, 1040, 760, 500 },
        };

        for (const auto& c : cases)
        {
            ProgBar bar (100, c.width, c.height);

            EXPECT_EQ (bar.getBounds(), juce::Rectangle<int> (0, 0, c.width, c.height)) << c.width;
            EXPECT_EQ (bar.boxX, c.boxX) << c.width;
            EXPECT_EQ (bar.boxY, c.boxY) << c.width;
            // The track is 384 wide from the box corner, and the fill starts there with width 0;
            // the status text and CANCEL share the row 40 below.
            EXPECT_EQ (bar.track->getBounds(), juce::Rectangle<int> (c.boxX, c.boxY, 384, 24)) << c.width;
            EXPECT_EQ (bar.fill->getBounds(), juce::Rectangle<int> (c.boxX, c.boxY, 0, 24)) << c.width;
            EXPECT_EQ (bar.statusLabel->getBounds(), juce::Rectangle<int> (c.boxX, c.boxY + 40, 200, 24)) << c.width;
            EXPECT_EQ (bar.cancelButton->getBounds(), juce::Rectangle<int> (c.boxX + 319, c.boxY + 40, 60, 24)) << c.width;
        }

        ProgBar bar (300, 1000, 802);
        EXPECT_EQ (bar.value, 0);
        EXPECT_EQ (bar.minimum, 0);
        EXPECT_EQ (bar.maximum, 300);
        EXPECT_EQ (bar.getStatusText(), "-");
        EXPECT_EQ (bar.cancelButton->caption, "CANCEL");
        EXPECT_EQ (bar.cancelButton->buttonId, 999);
        EXPECT_EQ (bar.getCancelButton(), bar.cancelButton.get());
        EXPECT_EQ (bar.track->getName(), "new button");
        EXPECT_EQ (bar.fill->getName(), "new button");
        EXPECT_TRUE (bar.fill->isConnectedOnRight());
        EXPECT_EQ (bar.fill->findColour (juce::TextButton::buttonColourId), juce::Colour (0xff37a6c8));
        EXPECT_EQ (bar.track->findColour (juce::TextButton::buttonColourId), juce::Colour (0xff767681));
        EXPECT_FALSE (brevix::overlays::isModal (bar));

        // Resized during a transfer: centred again, the fill kept.
        bar.setValue (120, "121 Strings");
        bar.layoutInArea (454, 298);
        EXPECT_EQ (bar.fill->getBounds(), juce::Rectangle<int> (27, 129, 120, 24));
    }

    TEST (ProgressBox, FillGrowsByStepAndStaysInsideTheTrack)
    {
        struct Case { int maximum, step, value, fill; };
        // The cases fit a fill of step * (384 / (maximum - 1)) pixels in integers, held to the
        // 384-pixel track, with the value clamped to 0 to maximum. 384 / 99 = 3 gives 297 at step
        // 99 and 300 at step 100, and 384 / 299 = 1. With a maximum of 2 a step is 384, with a
        // maximum of 1 the one step fills the track, and a maximum of 0 or less keeps everything
        // at 0.
        const Case cases[] = {
            { 100, 0, 0, 0 },
            { 100, 1, 1, 3 },
            { 100, 99, 99, 297 },
            { 100, 100, 100, 300 },     // 300 pixels, not 384
            { 100, 150, 100, 300 },
            { 100, -5, 0, 0 },
            { 300, 1, 1, 1 },
            { 300, 299, 299, 299 },
            { 300, 300, 300, 300 },
            { 300, 350, 300, 300 },
            { 2, 1, 1, 384 },
            { 2, 2, 2, 384 },           // 768 by the step rule: held inside the track
            { 1, 0, 0, 0 },             // one step: no division by zero
            { 1, 1, 1, 384 },
            { 1, 7, 1, 384 },
            { 0, 0, 0, 0 },
            { 0, 5, 0, 0 },
            { -4, 3, 0, 0 },
        };

        for (const auto& c : cases)
        {
            ProgBar bar (c.maximum, 1000, 802);
            bar.setValue (c.step, "042 Big Pad");

            const auto what = juce::String (c.maximum) + "/" + juce::String (c.step);
            EXPECT_EQ (bar.value, c.value) << what;
            // Every case is laid out for 1000 x 802, so the fill always starts at (300, 381).
            EXPECT_EQ (bar.fill->getBounds(), juce::Rectangle<int> (300, 381, c.fill, 24)) << what;
            EXPECT_EQ (bar.getStatusText(), "042 Big Pad") << what;
        }
    }

    TEST (ProgressBox, ModalWhileShownAndHiddenAtTheEnd)
    {
        juce::Component editor;
        editor.setSize (1000, 802);
        auto bar = std::make_unique<ProgBar> (100, 1000, 802);
        editor.addChildComponent (*bar);

        // showModal makes the bar visible, always on top and last among the editor's children, and
        // marks it modal in brevix::overlays only, so JUCE's own count stays 0.
        bar->showModal();
        EXPECT_TRUE (bar->isVisible());
        EXPECT_TRUE (bar->isAlwaysOnTop());
        EXPECT_TRUE (brevix::overlays::isModal (*bar));
        EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0) << "JUCE's modal state is every instance's";
        EXPECT_EQ (editor.getChildComponent (editor.getNumChildComponents() - 1), bar.get());

        bar->hide();
        EXPECT_FALSE (bar->isVisible());
        EXPECT_FALSE (brevix::overlays::isModal (*bar));

        // Deleted while modal, it leaves the modal state on the way.
        bar->showModal();
        // Destroying a bar that is still shown modal ends its modal state.
        bar.reset();
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    }

    TEST (ProgressBox, CancelReachesTheOwnerWhichMayRetireOrDeleteTheBox)
    {
        // There are two owners: one hides the bar and hands it to the bin from inside the click,
        // the other deletes it at once.
        for (const bool deleteAtOnce : { false, true })
        {
            juce::Component editor;
            editor.setSize (1000, 802);
            OverlayBin bin;
            CancelLog owner;

            auto bar = std::make_unique<ProgBar> (300, 1000, 802);
            editor.addChildComponent (*bar);
            bar->addCancelListener (&owner);
            // The second add is ignored, so the cancel arrives once.
            bar->addCancelListener (&owner);
            bar->showModal();

            juce::Component::SafePointer<ProgBar> watch (bar.get());
            // The button pointer is kept before the click, since the bar and its button may be
            // gone by the time the call record is compared with it.
            GlsBut* const cancel = bar->getCancelButton();
            bool aliveInCallback = false;

            owner.onCancel = [&]
            {
                if (deleteAtOnce)
                {
                    bar.reset();
                }
                else
                {
                    bar->hide();
                    bin.retire (bar);
                    aliveInCallback = watch != nullptr;
                }
            };

            // A click on the bar itself is not a cancel.
            clickAt (*watch, 310, 390);
            // The click at (310, 390) falls on the track, 10 right of and 9 below the box corner,
            // and does not count as a cancel.
            EXPECT_TRUE (owner.calls.empty());

            clickAt (*cancel, 30, 12);

            ASSERT_EQ (owner.calls.size(), 1u) << deleteAtOnce;
            EXPECT_EQ (owner.calls[0], std::make_pair (cancel, 999)) << deleteAtOnce;
            EXPECT_EQ (bar, nullptr);
            EXPECT_EQ (editor.getNumChildComponents(), 0);

            if (! deleteAtOnce)
            {
                // In the bin path the bar outlives the callback and is deleted on a later
                // message-loop turn.
                EXPECT_TRUE (aliveInCallback);
                ASSERT_NE (watch, nullptr);
                EXPECT_FALSE (brevix::overlays::isModal (*watch));
                EXPECT_TRUE (runMessageLoopUntil ([&] { return watch == nullptr; }));
            }
            else
            {
                EXPECT_EQ (watch, nullptr);
            }
        }
    }

    TEST (ProgressBox, PaintsTheLayerAndTheFill)
    {
        ProgBar bar (100, 1000, 802);
        // With a maximum of 100 each step is 3 pixels, so 50 steps give a 150-pixel fill.
        bar.setValue (50, "051 Analog Brass");
        const auto image = paintToImage (bar);

        EXPECT_TRUE (pixelIs (image, 5, 5, juce::Colour (0xaa000000)));
        // (495, 433) lies inside the status label, 40 below the box and 200 wide, where the dark
        // background shows.
        EXPECT_TRUE (pixelIs (image, 300 + 195, 421 + 12, juce::Colour (0xff050606), 3));       // behind the status line

        // The fill's blue inside its 150 pixels, the grey track after them.
        const auto inFill = image.getPixelAt (300 + 75, 381 + 12);
        // x 375 is inside the fill, and x 600 is past it but still on the 384-pixel track; blue
        // outweighing red marks the fill, and a near balance marks the grey track.
        const auto inTrack = image.getPixelAt (300 + 300, 381 + 12);
        EXPECT_GT (inFill.getBlue(), inFill.getRed() + 60);
        EXPECT_LT (std::abs ((int) inTrack.getBlue() - (int) inTrack.getRed()), 40);
    }

    //==========================================================================
    // About panel

    TEST (AboutPanel, LayoutInTheEditorArea)
    {
        struct Case { int width, height, left, top; };
        // boxLeft fits (width - 600) / 2 with truncation toward zero, so 454 gives -73 and 455
        // gives -72. boxTop fits (height - 460) / 3 held at 0 or above: (802 - 460) / 3 = 114 and
        // (1317 - 460) / 3 = 285.
        const Case cases[] = {
            { 1000, 802, 200, 114 },
            { 454, 802, -73, 114 },     // the picture starts left of the panel
            { 455, 802, -72, 114 },
            { 1000, 298, 200, 0 },      // (298 - 460) / 3 is negative
            { 1000, 460, 200, 0 },
            { 2760, 1317, 1080, 285 },
        };

        for (const auto& c : cases)
        {
            juce::Component editor;
            editor.setSize (c.width, c.height);
            juce::Component sibling;
            AboutPanel panel ("1.0.0");
            editor.addAndMakeVisible (panel);
            editor.addAndMakeVisible (sibling);

            panel.layoutInArea (c.width, c.height);

            EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, c.width, c.height)) << c.width << "x" << c.height;
            EXPECT_EQ (panel.boxLeft, c.left) << c.width << "x" << c.height;
            EXPECT_EQ (panel.boxTop, c.top) << c.width << "x" << c.height;
            // The version text sits in a 300 x 30 area, 400 right of and 210 below the box corner.
            EXPECT_EQ (panel.versionArea(), juce::Rectangle<int> (c.left + 400, c.top + 210, 300, 30));
            // The panel was added before the sibling, so finding it as child 1 shows that
            // layoutInArea brings it to the front.
            EXPECT_EQ (editor.getChildComponent (1), &panel);      // in front
        }

        AboutPanel panel ("1.0.0");
        EXPECT_EQ (panel.boxWidth, 600);
        EXPECT_EQ (panel.boxHeight, 460);
        // The picture keeps its own 733 x 363 size, wider than the 600-wide box.
        EXPECT_EQ (panel.picture.getWidth(), 733);
        EXPECT_EQ (panel.picture.getHeight(), 363);
        EXPECT_EQ (panel.versionLine(), "Version 1.0.0  - March 25, 2025 ");

        // Decoded once: a second panel shares the pixels.
        AboutPanel again ("1.0.0");
        // Equal pixel-data pointers show that the two panels hold the same decoded image.
        EXPECT_EQ (again.picture.getPixelData(), panel.picture.getPixelData());
    }

    TEST (AboutPanel, AnyClickOrEscapeAsksToBeClosed)
    {
        struct Case { const char* what; std::function<void (AboutPanel&)> act; int closes; };
        // Any mouse press, left or right, inside the box or outside it, asks to close; among keys
        // only Escape does, and it counts as handled.
        const Case cases[] = {
            { "on the picture",     [] (AboutPanel& p) { clickAt (p, 300, 200); },  1 },
            { "on the version",     [] (AboutPanel& p) { clickAt (p, 700, 335); },  1 },
            { "outside the box",    [] (AboutPanel& p) { clickAt (p, 5, 790); },    1 },
            { "right click",        [] (AboutPanel& p) { p.mouseDown (rightMouseAt (p, 300, 200)); }, 1 },
            { "Escape",             [] (AboutPanel& p) { EXPECT_TRUE (p.keyPressed (key (juce::KeyPress::escapeKey))); }, 1 },
            { "another key",        [] (AboutPanel& p) { EXPECT_FALSE (p.keyPressed (key ('a'))); }, 0 },
        };

        for (const auto& c : cases)
        {
            AboutPanel panel ("1.0.0");
            panel.layoutInArea (1000, 802);
            // Closing is asked for by a change message, which ChangeCounter counts when it is
            // delivered.
            ChangeCounter closes (panel);
            c.act (panel);
            EXPECT_EQ (closes.deliver(), c.closes) << c.what;
        }
    }

    TEST (AboutPanel, ModalUntilItGoes)
    {
        juce::Component editor;
        editor.setSize (1000, 802);
        auto panel = std::make_unique<AboutPanel> ("1.0.0");
        editor.addChildComponent (*panel);
        panel->layoutInArea (1000, 802);
        panel->showModal();

        EXPECT_TRUE (panel->isVisible());
        EXPECT_TRUE (brevix::overlays::isModal (*panel));
        EXPECT_EQ (juce::Component::getNumCurrentlyModalComponents(), 0) << "JUCE's modal state is every instance's";
        EXPECT_FALSE (panel->isAlwaysOnTop());      // a message box still goes above it

        // Destroying the panel while it is modal leaves no modal component behind.
        panel.reset();
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    }

    TEST (AboutPanel, PaintsThePictureAndTheVersionLine)
    {
        struct Case { int width, height; };

        for (const auto c : { Case { 1000, 802 }, Case { 454, 298 } })
        {
            AboutPanel panel ("1.0.0");
            panel.layoutInArea (c.width, c.height);
            const auto image = paintToImage (panel);
            const auto& picture = panel.picture;

            // Left of and above the box: the dark layer only.
            if (panel.boxLeft > 0)
                EXPECT_TRUE (pixelIs (image, panel.boxLeft - 1, panel.boxTop + 100, juce::Colour (0xcc000000)));

            // The picture at its own size from (box left, box top), clipped on the left when negative.
            for (const auto& [px, py] : { std::pair { 100, 100 }, std::pair { 200, 300 }, std::pair { 320, 60 } })
            {
                // Sample points are picture coordinates shifted by the box corner; those outside
                // the image, such as left of 0 when boxLeft is -73, are skipped.
                const int x = panel.boxLeft + px, y = panel.boxTop + py;

                if (x >= 0 && x < c.width && y < c.height)
                    EXPECT_TRUE (pixelIs (image, x, y, picture.getPixelAt (px, py), 3)) << c.width << " " << px << "," << py;
            }

            // The version line: white lettering in its rectangle, where the picture itself has none.
            const auto area = panel.versionArea().getIntersection (image.getBounds());
            // The white count comes from the image and the second count from the picture at the
            // same place; since the picture has no white there, the white in the image is the
            // version text.
            int white = 0, whiteInPicture = 0;

            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                {
                    if (image.getPixelAt (x, y).getBrightness() > 0.85f)
                        ++white;

                    // Subtracting the box corner maps an image point back into picture
                    // coordinates.
                    if (picture.getPixelAt (x - panel.boxLeft, y - panel.boxTop).getBrightness() > 0.85f)
                        ++whiteInPicture;
                }

            // On the 454-wide editor the version area is partly cut off by the image edge, so
            // fewer white pixels are required.
            EXPECT_GT (white, c.width >= 1000 ? 100 : 30) << c.width;      // partly clipped on the small one
            EXPECT_EQ (whiteInPicture, 0) << c.width;
        }
    }
}
