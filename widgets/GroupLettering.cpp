// The lettering every panel group paints over its background: the title in the top left corner, a
// caption under or over each control, and sub-titles with small bracket strokes. All black.

#include "GroupLettering.h"

#include "GlSOtherCont.h"
#include "GlsCont.h"
#include "../core/BrevixAudioProcessor.h"

using brevix::scaledInt;

namespace
{
    // Timbre B's groups show the parameters 80 ids further on.
    int timbreOffset (int groupId) noexcept    { return groupId >= 13 && groupId <= 24 ? 80 : 0; }
}

//==============================================================================
void GroupClass::writeTitle (LetteringSink& sink, const juce::String& text, int x)
{
    // A hidden group writes no title, while each label checks its own control's visibility
    // instead.
    if (! isVisible())
        return;

    const float s = scale;
    // Only x and height scale; the box is always 400 wide. For example, x 6 at scale 0.5 gives
    // left 3, height 10 and a 7-pixel bold font.
    sink.text ({ text, { scaledInt (x, s), 0, 400, scaledInt (20, s) }, 14.0f * s, true,
                 juce::Justification::left, true });
}

void GroupClass::writeLabel (LetteringSink& sink, int parameterId, int y)
{
    auto* control = controlFor (parameterId);

    // No caption is written for a parameter this group has no control for, or whose control is
    // hidden.
    if (control == nullptr || ! control->isVisible())
        return;

    const float s = scale;
    // The box reaches 100 unscaled pixels past each side of the control, so the text centres on
    // the control but may spill over its neighbours before the ellipsis cuts it. A control at x
    // 50, width 40 gives a box from -50, 240 wide, centred at 70.
    sink.text ({ model->model.parameterTable.getShortName (parameterId),
                 { control->getX() - 100, scaledInt (y, s), control->getWidth() + 200, scaledInt (20, s) },
                 11.0f * s, false, juce::Justification::centred, true });
}

void GroupClass::writeLongNameLabel (LetteringSink& sink, int parameterId, int controlX, int controlWidth)
{
    const float s = scale;
    // Same box rule as writeLabel, but at a fixed height of 60 scaled, at a position the caller
    // gives, and with no visibility check.
    sink.text ({ model->model.parameterTable.getLongName (parameterId),
                 { controlX - 100, scaledInt (60, s), controlWidth + 200, scaledInt (20, s) },
                 11.0f * s, false, juce::Justification::centred, true });
}

void GroupClass::drawTitle (juce::Graphics& g, const juce::String& text, int x)
{
    // Each draw call makes its own sink, whose constructor sets the colour to black before
    // anything is written.
    PaintingSink sink (g);
    writeTitle (sink, text, x);
}

void GroupClass::drawLabel (juce::Graphics& g, int parameterId, int y)
{
    PaintingSink sink (g);
    writeLabel (sink, parameterId, y);
}

void GroupClass::drawLongNameLabel (juce::Graphics& g, int parameterId, int controlX, int controlWidth)
{
    PaintingSink sink (g);
    writeLongNameLabel (sink, parameterId, controlX, controlWidth);
}

juce::Array<GroupClass::LetteringItem> GroupClass::letteringItems()
{
    RecordingSink sink;

    // Without a model nothing is recorded, because writeLettering reads the model's parameter
    // table.
    if (model != nullptr)
        writeLettering (sink);

    return sink.items;
}

//==============================================================================
void GroupClass::writeLettering (LetteringSink& sink)
{
    const auto& table = model->model.parameterTable;
    // t is added to every id passed through labels, so group 13 asks for 134..137 where group 1
    // asks for 54..57.
    const int t = timbreOffset (groupId);
    const float s = scale;

    const auto labels = [&] (std::initializer_list<int> ids, int y)
    {
        for (int id : ids)
            writeLabel (sink, id + t, y);
    };

    const auto title = [&] (int x) { writeTitle (sink, groupTitle (groupId), x); };

    switch (groupId)
    {
        case 0:
            // Group 0 writes no title. Its ids are used as they stand; t is 0 for it anyway.
            writeLabel (sink, 13, 60);
            labels ({ 15, 233, 14 }, 30);

            // The volume and pan knobs take their long names at their own position; a knob that
            // was not created is skipped.
            for (auto* knob : { volumeControl, panControl })
                if (knob != nullptr)
                    writeLongNameLabel (sink, knob->parameterId, knob->getX(), knob->getWidth());

            break;

        case 1: case 13:
            title (6);
            labels ({ 54, 55, 56, 57 }, 70);
            break;

        case 2: case 3: case 14: case 15:
        {
            title (6);
            // The envelope frame goes in before the labels, so with a painting sink the labels
            // land on top of it; a recording sink drops it.
            sink.picture (egFrameImage, { scaledInt (296, s), scaledInt (22, s), scaledInt (345, s), scaledInt (104, s) });

            // Groups 2 and 14 caption ids 58..62, and groups 3 and 15 ids 63..67, each plus t.
            const int first = (groupId == 2 || groupId == 14) ? 58 : 63;
            labels ({ first, first + 1, first + 2, first + 3, first + 4 }, 88);
            break;
        }

        case 4: case 16:
            title (6);
            labels ({ 46, 47, 48, 49, 52, 53, 50, 51 }, 70);
            break;

        case 5: case 17:
            title (6);
            labels ({ 71, 69 }, 110);
            labels ({ 72 }, 60);
            labels ({ 70 }, 110);
            break;

        case 6: case 18:
            title (6);
            labels ({ 76, 74 }, 110);
            labels ({ 77 }, 60);
            labels ({ 75 }, 110);
            break;

        case 7: case 8: case 9: case 19: case 20: case 21:
        {
            title (6);

            // The oscillator type gets no caption; the others only while their control is shown.
            const int oscillator = (groupId - 7) % 12;
            // (groupId - 7) % 12 maps groups 7..9 and 19..21 to oscillators 0..2. For example,
            // group 20 gives oscillator 1 and type id 33, so it captions 34..37 and 44, each plus
            // 80.
            const int typeId = 28 + 5 * oscillator;

            for (int id : { typeId + 1, typeId + 2, typeId + 3, typeId + 4, 43 + oscillator })
                if (table.shown[id + t] != 0)
                    writeLabel (sink, id + t, 70);

            break;
        }

        case 10: case 22:
            title (6);
            labels ({ 20, 21, 27, 24, 25, 26, 22, 23 }, 70);
            writeSubTitles (sink);
            break;

        case 11: case 23:
            title (30);
            labels ({ 16, 17, 19, 18 }, 70);
            writeSubTitles (sink);
            break;

        case 12: case 24:
            title (6);

            // Three rows with ids stepping by 3. For example, r = 1 writes 81 at 60, 82 and 83 at
            // 110, 90 at 195, and 91 and 92 at 245.
            for (int r = 0; r < 3; ++r)
            {
                labels ({ 78 + 3 * r }, 60);
                labels ({ 79 + 3 * r, 80 + 3 * r }, 110);
                labels ({ 87 + 3 * r }, 195);
                labels ({ 88 + 3 * r, 89 + 3 * r }, 245);
            }

            break;

        case 25:
            title (6);
            // Groups 25..27 place each row's captions relative to the table's y of one parameter
            // of that row, so they follow the layout; t is 0 for them.
            labels ({ 178, 181, 182, 185, 186 }, table.y[178] + 50);
            writeSubTitles (sink);
            break;

        case 26:
            title (6);
            labels ({ 226, 221, 227, 228, 229 }, table.y[221] + 50);
            labels ({ 222, 225 }, table.y[222] + 22);
            labels ({ 231, 223, 224 }, table.y[231] + 22);
            labels ({ 230 }, table.y[230] + 22);
            break;

        case 27:
            title (6);
            labels ({ 187, 188, 220, 219, 218, 217 }, table.y[188] + 50);
            labels ({ 190, 189, 191, 192, 194, 193 }, table.y[189] + 50);
            labels ({ 198, 195, 196, 197, 200, 199 }, table.y[195] + 50);
            labels ({ 201, 202, 203, 204, 205, 206, 207 }, table.y[201] + 50);
            labels ({ 209, 210, 211, 212, 213, 214, 215 }, table.y[209] + 50);
            labels ({ 208, 216 }, table.y[208] + 50);
            break;

        default:
            break;
    }
}

void GroupClass::writeSubTitles (LetteringSink& sink)
{
    const auto& table = model->model.parameterTable;
    const float s = scale;

    // All four edges are scaled, unlike the title and label boxes, whose widths stay unscaled.
    const auto box = [s] (int x, int y, int w, int h)
    {
        return juce::Rectangle<int> (scaledInt (x, s), scaledInt (y, s), scaledInt (w, s), scaledInt (h, s));
    };

    // Strokes of one pixel stay one pixel at every zoom.
    const auto stroke = [&] (int x, int y, int w, int h)
    {
        // For example, at scale 1.5 the stroke (100, 10, 15, 1) becomes (150, 15, 22, 1).
        sink.stroke ({ scaledInt (x, s), scaledInt (y, s), w == 1 ? 1 : scaledInt (w, s), h == 1 ? 1 : scaledInt (h, s) });
    };

    const auto subTitle = [&] (const juce::String& text, juce::Rectangle<int> where)
    {
        sink.text ({ text, where, 13.0f * s, false, juce::Justification::centred, true });
    };

    if (groupId == 10 || groupId == 22)
    {
        // Over the portamento switch and time; both timbres use the same places.
        const int X = table.x[105];
        subTitle ("PORTAMENTO", box (X, 2, 140, 20));
        // A bracket is formed by two 15-wide top edges, each with a 10-high leg down at its outer
        // end, at X and at X + 140.
        stroke (X, 10, 15, 1);
        stroke (X, 10, 1, 10);
        stroke (X + 125, 10, 15, 1);
        stroke (X + 140, 10, 1, 10);
    }
    else if (groupId == 11 || groupId == 23)
    {
        // Over the unison switch, spread and detune.
        const int X1 = table.x[97], W = table.width[97], X2 = table.x[98];
        subTitle ("UNISON", box (X1, 2, X2 + W - X1, 20));
        stroke (X1, 10, W, 1);
        stroke (X1, 10, 1, 10);
        stroke (X2, 10, W, 1);
        stroke (X2 + W, 10, 1, 10);
    }
    else if (groupId == 25)
    {
        // Each effect switch: its name on the left, "A" and "B" over its two lamps.
        const std::pair<int, const char*> switches[] = { { 177, "PRE FX" }, { 180, "MOD FX" }, { 184, "REV/DELAY" } };

        for (const auto& [n, name] : switches)
        {
            // The table's positions are unscaled and go through box, which scales them.
            const int x = table.x[n], y = table.y[n], w = table.width[n];

            // The name is right-aligned in a box ending 10 pixels left of the switch. "A" and "B"
            // sit 18 pixels above it, over its leftmost and rightmost 14 pixels.
            sink.text ({ name, box (x - 210, y - 3, 200, 20), 11.0f * s, true, juce::Justification::centredRight, true });
            sink.text ({ "A", box (x, y - 18, 14, 20), 11.0f * s, false, juce::Justification::centred, true });
            sink.text ({ "B", box (x + w - 14, y - 18, 14, 20), 11.0f * s, false, juce::Justification::centred, true });
        }
    }
}
