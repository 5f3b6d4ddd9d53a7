// The envelope graph (geometry, handles, drags) and the split-key indicator.

#include <gtest/gtest.h>

#include "support/PanelTestSupport.h"
#include "widgets/Envel.h"
#include "widgets/ZoneKeyClass.h"

using namespace brevix::test;

namespace
{
    struct Point { float x, y; };

    std::vector<Point> cornersOf (const Envel& e)
    {
        return { { e.x0, e.y0 }, { e.x1, e.y1 }, { e.x2, e.y2 }, { e.x3, e.y3 }, { e.x4, e.y4 } };
    }

    TEST (EnvelopeGraph, CornersFollowTheFourValues)
    {
        Envel graph;

        const Point expected[] = { { 5.0f, 72.0f }, { 19.65f, 4.0f }, { 34.29f, 57.35f }, { 92.87f, 57.35f }, { 107.52f, 72.0f } };
        const auto corners = cornersOf (graph);

        for (size_t i = 0; i < corners.size(); ++i)
        {
            EXPECT_NEAR (corners[i].x, expected[i].x, 0.01f) << i;
            EXPECT_NEAR (corners[i].y, expected[i].y, 0.01f) << i;
        }

        // The path is drawn at the graph's scale.
        graph.scale = 2.0f;
        graph.recompute();
        EXPECT_NEAR (graph.shape.getBounds().getRight(), 2.0f * 107.52f, 0.02f);
        EXPECT_NEAR (graph.shape.getBounds().getY(), 8.0f, 0.01f);

        // Parameter values: the times halved, the sustain level as it is.
        graph.setFromParameter (0, 127);
        graph.setFromParameter (1, 2);
        graph.setFromParameter (2, 127);
        graph.setFromParameter (3, 9);
        graph.setFromParameter (4, 50);       // no such value
        EXPECT_EQ (graph.attack, 63.0f);
        EXPECT_EQ (graph.decay, 1.0f);
        EXPECT_EQ (graph.sustain, 127.0f);
        EXPECT_EQ (graph.release, 4.0f);
        EXPECT_NEAR (graph.y2, 72.0f - 62.0f, 0.01f);
    }

    TEST (EnvelopeGraph, PressesOnHandlesStartDragsAndOthersDoNothing)
    {
        Envel graph;
        graph.setBounds (0, 0, 314, 76);
        ChangeCounter messages (graph);

        struct Case { float scale; int x, y; int handle; };
        const Case cases[] = {
            { 1.0f, 20, 4,  Envel::attackCorner },
            { 1.0f, 107, 70, Envel::releaseCorner },
            { 1.0f, 60, 57, Envel::sustainSegment },
            { 1.0f, 200, 40, Envel::none },
            { 1.0f, 27, 4, Envel::none },           // 7 pixels off counts as off
            // At 0.8 the boxes shrink with the graph: the same offsets from the scaled corners hit.
            { 0.8f, (int) (19.65f * 0.8f) + 5, (int) (4.0f * 0.8f) + 5, Envel::attackCorner },
            { 0.8f, (int) (107.52f * 0.8f) - 4, (int) (72.0f * 0.8f) - 4, Envel::releaseCorner },
            { 0.8f, (int) (107.52f * 0.8f) + 6, (int) (72.0f * 0.8f), Envel::none },
        };

        for (const auto& c : cases)
        {
            graph.scale = c.scale;
            graph.recompute();
            EXPECT_EQ (graph.hitTestHandle (c.x, c.y), c.handle) << c.scale << " (" << c.x << ", " << c.y << ")";

            graph.mouseDown (mouseAt (graph, c.x, c.y));
            EXPECT_EQ (graph.dragging, c.handle != Envel::none);
        }

        EXPECT_EQ (messages.deliver(), 0);

        // At scale 0.5, or with the right button, a press asks for the enlarged view.
        graph.scale = 0.5f;
        graph.recompute();
        graph.mouseDown (mouseAt (graph, 10, 2));
        EXPECT_FALSE (graph.dragging);
        EXPECT_EQ (graph.command, Envel::enlargeCommand);
        EXPECT_EQ (messages.deliver(), 1);

        graph.scale = 1.0f;
        graph.recompute();
        graph.mouseDown (rightMouseAt (graph, 20, 4));
        EXPECT_FALSE (graph.dragging);
        EXPECT_EQ (messages.deliver(), 2);
    }

    TEST (EnvelopeGraph, DragsMoveOneUnitPerPixelAndAHalf)
    {
        // Release corner 15 pixels right: +10 units.
        {
            Envel graph;
            ChangeCounter messages (graph);
            dragBy (graph, 107, 71, { { 15, 0 } });
            EXPECT_EQ (graph.release, 40.0f);
            EXPECT_EQ (graph.command, Envel::draggedCommand);
            EXPECT_EQ (messages.deliver(), 1);
        }

        // The sustain segment up and to the right moves sustain and decay in one message.
        {
            Envel graph;
            ChangeCounter messages (graph);
            graph.sustain = 30.0f;
            graph.recompute();
            const int y = (int) graph.y2;
            dragBy (graph, 60, y, { { 6, -9 } });

            EXPECT_EQ (graph.decay, 34.0f);
            EXPECT_EQ (graph.sustain, 36.0f);
            EXPECT_EQ (graph.attack, 30.0f);
            EXPECT_EQ (graph.release, 30.0f);
            EXPECT_EQ (messages.deliver(), 1);
        }

        // Limits: times 0..127 and the level 0..127; a move that changes nothing sends nothing.
        {
            Envel graph;
            ChangeCounter messages (graph);
            dragBy (graph, 20, 4, { { 400, 0 } });
            EXPECT_EQ (graph.attack, 127.0f);
            EXPECT_EQ (messages.deliver(), 1);

            dragBy (graph, (int) graph.x1, 4, { { 30, 0 } });     // already at the limit
            dragBy (graph, (int) graph.x1, 4, { { 0, 30 } });     // vertical moves do not touch the attack
            EXPECT_EQ (messages.deliver(), 1);
            EXPECT_EQ (graph.attack, 127.0f);

            dragBy (graph, (int) graph.x1, 4, { { -400, 0 } });
            EXPECT_EQ (graph.attack, 0.0f);
        }

        // A drag after a press beside every handle does nothing.
        {
            Envel graph;
            ChangeCounter messages (graph);
            dragBy (graph, 250, 30, { { 30, -30 } });
            EXPECT_EQ (messages.deliver(), 0);
            EXPECT_EQ (graph.attack, 30.0f);
        }
    }

    TEST (EnvelopeGraph, PaintsTheGridAndTheFilledShape)
    {
        Envel graph;
        graph.setBounds (0, 0, 314, 76);
        const auto picture = paintToImage (graph);

        // Inside the shape (under the sustain stretch) the light fill shows over the dark ground.
        const auto inside = picture.getPixelAt (60, 66);
        const auto outside = picture.getPixelAt (200, 66);
        EXPECT_GT (inside.getFloatBlue(), outside.getFloatBlue() + 0.1f);

        // The outline colour on the sustain stretch.
        EXPECT_TRUE (pixelIs (picture, 60, (int) graph.y2, juce::Colour (0xff9be1ff), 60));
    }

    //==========================================================================
    TEST (ZoneIndicator, NotesSitAt25PixelsPerOctave)
    {
        struct Case { int note, x; };
        const Case cases[] = { { 0, 0 }, { 1, 4 }, { 11, 26 }, { 12, 25 }, { 48, 100 }, { 60, 125 },
                               { 61, 129 }, { 64, 135 }, { 127, 266 }, { -1, 0 }, { -13, -25 } };

        for (const auto& c : cases)
            EXPECT_EQ (noteToZoneX (c.note), c.x) << c.note;
    }

    TEST (ZoneIndicator, ShadesFromTheSplitKeyUpward)
    {
        ZoneKeyClass zone;
        zone.keysImage = codedImage (269, 18, [] (int, int) { return juce::Colours::white; });
        EXPECT_EQ (zone.getBounds(), juce::Rectangle<int> (0, 0, 269, 18));

        const auto shadedFrom = [&zone] (int note)
        {
            zone.setSplitKey (note);
            const auto picture = paintToImage (zone);

            for (int x = 0; x < 269; ++x)
                if (picture.getPixelAt (x, 9).getBrightness() < 0.9f)
                    return x;

            return 269;
        };

        EXPECT_EQ (shadedFrom (0), 0);
        EXPECT_EQ (shadedFrom (60), 125);
        EXPECT_EQ (shadedFrom (61), 129);
        EXPECT_EQ (shadedFrom (48), 100);
        EXPECT_EQ (shadedFrom (127), 266);
    }
}
