/*
 * Draws and edits one program parameter slot of the processor's parameter table in the look stored
 * for that slot: knob, six-position selector, toggle, two lamps, step pattern, value field, menu
 * box or oscillator box. bind copies the slot's geometry, look and display kind, and setScale
 * rescales from the table's position. Presses, drags, wheel steps and menu choices become values
 * that setValue clamps, hands to the processor's Cable_Listener and marks as a program edit.
 * Painting reads the value back from the table. The free helpers serve the other control classes
 * too.
 */
#include "GlsCont.h"

#include <cmath>

#include "GroupClass.h"
#include "ScaledImageCache.h"
#include "SelectorNames.h"
#include "WidgetFonts.h"
#include "../core/BrevixAudioProcessor.h"
#include "../core/ParameterPlacement.h"
#include "../core/ValueNames.h"

namespace
{
    namespace Look = PanelPlacement::Look;

    // Truncates toward zero, so 37 units at scale 0.75 give 27 pixels, not 28.
    int scaled (float v, float s) noexcept     { return (int) (v * s); }

    constexpr int maxSteps = 8;
}

//==============================================================================
juce::String oscillatorFamilyName (bool secondModel, int type)
{
    // The bounds move with the model. On the first model, types 1..32 are ANALOG, 33..96 RQWT,
    // 97..126 PCM and 127 MIC IN. On the second, RQWT ends at 72, PCM runs 73..137 and MIC IN is
    // 138. Type 0 and types past MIC IN have no family.
    const int rqwtFrom = 33, pcmFrom = secondModel ? 73 : 97, micIn = secondModel ? 138 : 127;

    if (type >= 1 && type < rqwtFrom)           return "ANALOG";
    if (type >= rqwtFrom && type < pcmFrom)     return "RQWT";
    if (type >= pcmFrom && type < micIn)        return "PCM";
    if (type == micIn)                          return "MIC IN";

    return {};
}

juce::String menuBoxNumber (int value)
{
    // Shown one-based with at least two digits: 4 gives 05, 9 gives 10 and 99 gives 100.
    const int number = value + 1;
    return (number < 10 ? "0" : "") + juce::String (number);
}

int knobFrameFor (int value, int minimum, float maximum)
{
    const int range = (int) (maximum - (float) minimum);

    // A parameter without a range (a hidden oscillator control can have 0..0) sits at the start.
    if (range <= 0)
        return 0;

    const double r = (double) range;
    // This reduces to (value - minimum) / range * 290 / 5.3, about 54.7 frames across the range.
    // For 0..127, a value of 64 gives 27.6, rounded to 28; the top value clamps to frame 54 and
    // values below the minimum to 0.
    const double frame = (290.0 - (r - (double) (value - minimum)) * (290.0 / r)) / 5.3;
    return (int) std::nearbyint (juce::jlimit (0.0, 54.0, frame));
}

void drawKnob (GlsResor& images, juce::Graphics& g, int halfWidth, int frame, float s)
{
    g.setColour (juce::Colour (0xff000000));
    // The knob's left edge sits 18 scaled units left of the given half width, roughly centring the
    // 38-unit knob; the shadow starts at the same point.
    const int kx = (int) ((float) halfWidth * s - 18.0f * s);
    brevix::drawFrameScaled (g, images.knobShadowImage, 0, 0, 0, 110, 110, kx, 0, scaled (55.0f, s), scaled (55.0f, s));
    brevix::drawFrameScaled (g, images.smallKnobImage, frame, 75, 0, 76, 76, kx, 0, scaled (38.0f, s), scaled (38.0f, s));
}

void drawValueBar (GlsResor& images, juce::Graphics& g, int width, float s)
{
    g.setColour (juce::Colour (0xff000000));
    // The left 200 by 33 source pixels form the body. The rightmost four source columns are then
    // drawn as an end cap against the control's right edge, 18 scaled units high.
    g.drawImage (images.barImage, 0, 0, scaled (200.0f, s), scaled (33.0f, s), 0, 0, 200, 33);

    const int barWidth = images.barImage.isValid() ? images.barImage.getWidth() : 239;
    g.drawImage (images.barImage, scaled ((float) (width - 4), s), 0, scaled (4.0f, s), scaled (18.0f, s),
                 barWidth - 4, 0, 4, 33);
}

float knobPixelsPerStep (float maximum)
{
    // Small ranges need more pixels per step: maximum 7 takes 15 px per step, 127 takes 1.5, 1000
    // takes 1, and anything larger 0.1, so 10 px then spans 100 steps.
    if (maximum < 15.0f)    return 15.0f;
    if (maximum <= 200.0f)  return 1.5f;
    if (maximum <= 1000.0f) return 1.0f;
    return 0.1f;
}

int dragValue (int startValue, int dx, int dy, float b)
{
    // Up and right both raise the value: with b 1.5, moving 5 px right and 10 px up gives travel
    // -10 and a result of start + 10. The result is truncated toward zero and not clamped; callers
    // clamp it.
    const float travel = (float) dy / b - (float) dx / b;
    return (int) ((float) startValue - travel);
}

//==============================================================================
GlsCont::GlsCont (BrevixAudioProcessor* m, GroupClass* o)
    : model (m), owner (o)
{
}

GlsCont::~GlsCont() = default;

void GlsCont::bind (int id)
{
    parameterId = id;

    // An id outside the table keeps parameterId but leaves the geometry and value fields as they
    // were.
    if (model == nullptr || ! juce::isPositiveAndBelow (id, ParameterTable::numSlots))
        return;

    const auto& table = model->model.parameterTable;
    groupId = table.group[id];
    width = table.width[id];
    height = table.height[id];
    look = table.look[id];
    displayKind = table.displayKind[id];
    displayValue = table.value[id];
    setBounds (table.x[id], table.y[id], width, height);
}

void GlsCont::setScale (float factor)
{
    scale = factor;

    if (model == nullptr || ! juce::isPositiveAndBelow (parameterId, ParameterTable::numSlots))
        return;

    const auto& table = model->model.parameterTable;
    // Position comes from the table each time and size from the stored width and height, so
    // repeated zooms do not compound.
    setBounds (scaled ((float) table.x[parameterId], factor), scaled ((float) table.y[parameterId], factor),
               scaled ((float) width, factor), scaled ((float) height, factor));
}

int GlsCont::currentValue() const
{
    return model != nullptr ? (int) model->model.parameterTable.value[parameterId] : 0;
}

bool GlsCont::isParameterShown() const
{
    return model != nullptr && model->model.parameterTable.shown[parameterId] != 0;
}

int GlsCont::clampToRange (int v) const
{
    if (model == nullptr)
        return v;

    const auto& table = model->model.parameterTable;
    // The table holds the maximum as a float: the value is capped at it truncated, then raised to
    // the minimum.
    const float maximum = table.maximum[parameterId];

    if ((float) v > maximum)
        return (int) maximum;

    return juce::jmax (v, (int) table.minimum[parameterId]);
}

//==============================================================================
void GlsCont::setValue (int v)
{
    if (model == nullptr)
        return;

    const int c = clampToRange (v);

    // Only displayValue and the repaint depend on a change; the listener call and noteEdit below
    // run even when the clamped value equals the stored one.
    if (c != currentValue())
    {
        displayValue = c;
        repaint();
    }

    auto* processor = model;
    static_cast<Cable_Listener&> (*processor).parameterValueChanged (parameterId, c);
    processor->model.noteEdit();
}

void GlsCont::setValueClamped (int v)
{
    const int c = clampToRange (v);
    displayValue = c;

    // Unlike setValue, this skips the listener and the edit mark when nothing changed, so drag
    // events that stay on one step report nothing more.
    if (c != currentValue())
        setValue (c);
}

int GlsCont::showValueMenu()
{
    if (model == nullptr)
        return -1;

    const auto& table = model->model.parameterTable;
    const int top = (int) (float) table.maximum[parameterId];

    juce::PopupMenu menu;

    for (int i = 0; i <= top; ++i)
    {
        const auto text = table.formatParameterValue (displayKind, i);

        if (text != "*/*")
            menu.addItem (i + 1, text, true, false);
    }

    return showSystemMenu (menu, this) - 1;
}

int GlsCont::getBit (int column) const
{
    if (column < 0 || column >= maxSteps)
        return 0;

    // Column 0 is the highest of the low eight bits: for 160 (binary 10100000), columns 0 and 2
    // read 1 and the rest read 0.
    return (currentValue() >> (7 - column)) & 1;
}

int GlsCont::withBit (int column, int bit) const
{
    if (column < 0 || column >= maxSteps)
        return 0;

    const int mask = 1 << (7 - column);
    // Returns the whole current value with only that column's bit changed: setting column 3 on 160
    // gives 176.
    return (currentValue() & ~mask) | (bit != 0 ? mask : 0);
}

//==============================================================================
bool GlsCont::hitTest (int, int)
{
    // A hidden slot answers false, so JUCE passes its clicks to whatever lies beneath.
    return isParameterShown();
}

void GlsCont::askForEnlargement()
{
    dragging = false;
    command = enlargeCommand;
    // Listeners read command to tell that this change message asks for the group to be enlarged.
    sendChangeMessage();
}

void GlsCont::mouseDown (const juce::MouseEvent& e)
{
    if (! isParameterShown())
        return;

    // These looks only arm and return before the enlargement test, so a left click on them still
    // acts on release at a scale below the minimum.
    if (look == Look::valueField || look == Look::menuBox || look == Look::oscillatorBox)
    {
        clickArmed = true;
        return;
    }

    if (e.mods.isRightButtonDown() || scale < model->model.minEditScale)
    {
        askForEnlargement();
        return;
    }

    downX = e.x;
    downY = e.y;

    const int v = currentValue();
    int newValue = 0;
    bool made = false;

    switch (look)
    {
        case Look::knob:
        case Look::effectSelector:
            dragging = true;
            dragStartValue = v;
            break;

        case Look::toggle:
            // Any nonzero value toggles to 0.
            newValue = v == 0 ? 1 : 0;
            made = true;
            break;

        case Look::twoLamps:
        {
            // The left lamp flips bit 0 and the right lamp bit 1: from 2, a left press gives 3 and
            // a right press gives 0. Presses between 20 and 26 scaled units fall in the gap and
            // change nothing. A stored value outside 0..3 is replaced by displayValue.
            static constexpr int leftPart[] = { 1, 0, 3, 2 };
            static constexpr int rightPart[] = { 2, 3, 0, 1 };
            const bool inRange = juce::isPositiveAndBelow (v, 4);

            if ((float) e.x < 20.0f * scale)
            {
                newValue = inRange ? leftPart[v] : displayValue;
                made = true;
            }
            else if ((float) e.x > 26.0f * scale)
            {
                newValue = inRange ? rightPart[v] : displayValue;
                made = true;
            }

            break;
        }

        case Look::stepPattern:
        {
            // Steps are 40 scaled units apart: at scale 1, a press at x 95 hits column 2 and flips
            // bit 5 (mask 32).
            const int column = (int) std::floor ((float) e.x / (40.0f * scale));

            if (juce::isPositiveAndBelow (column, maxSteps))
            {
                newValue = withBit (column, 1 - getBit (column));
                made = true;
            }

            break;
        }

        default:
            break;
    }

    if (made)
    {
        displayValue = newValue;
        setValue (newValue);
    }
}

void GlsCont::mouseDrag (const juce::MouseEvent& e)
{
    // A scale dropping below the minimum mid-drag stops further edits without ending the drag.
    if (! dragging || ! isParameterShown() || scale < model->model.minEditScale)
        return;

    float b;

    if (look == Look::knob)
        b = knobPixelsPerStep (model->model.parameterTable.maximum[parameterId]);
    else if (look == Look::effectSelector)
        b = 15.0f;
    else
        return;

    setValueClamped (dragValue (dragStartValue, e.x - downX, e.y - downY, b));
}

void GlsCont::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    if (! isParameterShown())
    {
        dragging = false;
        clickArmed = false;
        return;
    }

    if (look == Look::valueField || look == Look::menuBox)
    {
        if (clickArmed)
        {
            // The host may close the editor while the menu is up: nothing of this control may be
            // touched once it is gone.
            juce::Component::SafePointer<GlsCont> alive (this);
            const int chosen = showValueMenu();

            if (alive == nullptr)
                return;

            if (chosen >= 0)
            {
                displayValue = chosen;
                setValue (chosen);
            }
        }

        clickArmed = false;
        return;
    }

    if (look == Look::oscillatorBox)
        model->model.postEvent (StateEvents::openOscillatorChooser + (StateEvent) parameterId);

    dragging = false;
    clickArmed = false;
}

void GlsCont::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (! isParameterShown() || wheel.deltaY == 0.0f)
        return;

    const int c = clampToRange (currentValue() + (wheel.deltaY > 0.0f ? 1 : -1));
    displayValue = c;
    setValue (c);
}

//==============================================================================
void GlsCont::paintBackground (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff000000));

    if (owner != nullptr)
    {
        // With an owner, the owner paints its piece of the background for this box. Without one,
        // the page background under the component is copied 1:1, unscaled.
        owner->paintPicturePiece (g, getBounds());
        return;
    }

    const auto& page = model->model.imageSet.pageBackground;
    g.drawImage (page, 0, 0, getWidth(), getHeight(), getX(), getY(), getWidth(), getHeight());
}

void GlsCont::paint (juce::Graphics& g)
{
    if (model == nullptr || ! isParameterShown())
        return;

    paintBackground (g);

    const auto& table = model->model.parameterTable;
    const int value = table.value[parameterId];
    auto& images = model->model.imageSet;
    const float s = scale;

    switch (look)
    {
        case Look::valueField:
            drawValueBar (images, g, width, s);
            g.setColour (juce::Colour (0xff9be1ff));
            g.setFont (brevix::arialFont (11.0f * s));
            g.drawText (table.formatParameterValue (displayKind, value), getLocalBounds(),
                        juce::Justification::centred, false);
            break;

        case Look::knob:           paintKnob (g, value); break;
        case Look::effectSelector: paintSelector (g, value); break;
        case Look::menuBox:        paintDisplayFrame (g); paintMenuBox (g, value); break;
        case Look::oscillatorBox:  paintDisplayFrame (g); paintOscillatorBox (g, value); break;

        case Look::toggle:
        {
            g.setColour (juce::Colour (0xff000000));
            // A value of 1 or more shows the on picture; the 74 by 29 source is drawn at 37 by 14
            // scaled units and centred across the width.
            const auto& picture = value >= 1 ? images.switchOnImage : images.switchOffImage;
            brevix::drawFrameScaled (g, picture, 0, 0, 0, 74, 29,
                                     (int) (((float) getWidth() - 37.0f * s) * 0.5f), 0, scaled (37.0f, s), scaled (14.0f, s));
            break;
        }

        case Look::twoLamps:
        {
            g.setColour (juce::Colour (0xff000000));
            // Rows of the lamp strip are 28 source pixels apart: values 0, 1 and 2 use rows 0, 28
            // and 56, and any other value uses the fourth row at 84. Each 80 by 26 source is drawn
            // at 40 by 13 scaled units.
            const int sourceY = juce::isPositiveAndBelow (value, 3) ? value * 28 : 84;
            g.drawImage (images.fourStateImage, 0, 0, scaled (40.0f, s), scaled (13.0f, s), 0, sourceY, 80, 26);
            break;
        }

        case Look::stepPattern:
            paintStepPattern (g);
            break;

        default:
            break;
    }
}

void GlsCont::paintKnob (juce::Graphics& g, int value)
{
    const auto& table = model->model.parameterTable;
    const float s = scale;
    const int frame = knobFrameFor (value, table.minimum[parameterId], table.maximum[parameterId]);

    drawKnob (model->model.imageSet, g, width / 2, frame, s);

    g.setColour (juce::Colour (0xff000000));
    g.setFont (brevix::arialFont (11.0f * s));
    g.drawText (table.formatParameterValue (displayKind, value),
                juce::Rectangle<int> (0, scaled (36.0f, s), scaled ((float) width, s), scaled (18.0f, s)),
                juce::Justification::centred, false);
}

void GlsCont::paintSelector (juce::Graphics& g, int value)
{
    auto& images = model->model.imageSet;
    const float s = scale;
    // The inset centres the 100-unit knob at any control width; the shadow sits 20 units right of
    // the knob and 10 lower.
    const int inset = (int) (((float) getWidth() - 100.0f * s) * 0.5f);

    // A stored type outside the six positions shows the nearest one rather than no knob.
    const int frame = juce::jlimit (0, 5, value);

    g.setColour (juce::Colour (0xff000000));
    brevix::drawFrameScaled (g, images.knobShadowImage, 0, 0, 0, 110, 110,
                             (int) (20.0f * s + (float) inset), scaled (30.0f, s), scaled (90.0f, s), scaled (90.0f, s));
    brevix::drawFrameScaled (g, images.selectorKnobImage, frame, 200, 0, 200, 200,
                             inset, scaled (20.0f, s), scaled (100.0f, s), scaled (100.0f, s));

    // Each name sits where the knob points for its value (one knob picture serves all three).
    g.setFont (brevix::arialFont (10.0f * s));
    g.setColour (juce::Colour (0xff000000));

    for (int v = 0; v < 6; ++v)
    {
        // Names depend on the slot id, so one knob picture is labelled differently for each
        // selector slot; an empty name leaves that position unlabelled.
        const auto name = brevix::selectorTypeName (parameterId, v);

        if (name.isEmpty())
            continue;

        const auto place = brevix::selectorNamePlace (v);
        g.drawText (name, juce::Rectangle<float> ((float) place.x * s, (float) place.y * s, 100.0f * s, 20.0f * s),
                    place.rightAligned ? juce::Justification::centredRight : juce::Justification::centredLeft, true);
    }
}

void GlsCont::paintDisplayFrame (juce::Graphics& g)
{
    auto& images = model->model.imageSet;
    const float s = scale;
    const int W = getWidth(), H = getHeight();

    g.setColour (juce::Colour (0xff060606));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) W, (float) H, 5.0f * s);

    // Source pixels are taken at twice the drawn size: a body 2 * (width - 30) source pixels wide
    // is stretched over width - 30 units, then a 40-pixel cap from source x 172 is placed 30
    // scaled units from the right edge.
    g.drawImage (images.displayFrameImage, scaled (10.0f, s), scaled (6.0f, s), scaled ((float) (width - 30), s), scaled (41.0f, s),
                 0, 0, 2 * (width - 30), 82);
    g.drawImage (images.displayFrameImage, (int) ((float) W - 30.0f * s), scaled (6.0f, s), scaled (20.0f, s), scaled (41.0f, s),
                 172, 0, 40, 82);
}

void GlsCont::paintMenuBox (juce::Graphics& g, int value)
{
    const auto& table = model->model.parameterTable;
    const float s = scale;
    const int W = getWidth();

    g.setColour (juce::Colour (0xff9be1ff));
    g.setFont (brevix::arialFont (11.0f * s));
    g.drawText (menuBoxNumber (value),
                juce::Rectangle<int> (0, scaled (14.0f, s), W, scaled (15.0f, s)), juce::Justification::centred, true);
    g.drawText (table.formatParameterValue (displayKind, value),
                juce::Rectangle<int> (0, scaled (25.0f, s), W, scaled (15.0f, s)), juce::Justification::centred, true);
}

void GlsCont::paintOscillatorBox (juce::Graphics& g, int value)
{
    const auto& table = model->model.parameterTable;
    const float s = scale;
    const int W = getWidth();

    const auto family = oscillatorFamilyName (table.secondModel, value);
    // A value outside every family shows an empty family line and no number, only the value text.
    const auto number = family.isNotEmpty() ? formatThreeDigits (value) : juce::String();

    g.setColour (juce::Colour (0xffff1e1e));
    g.setFont (brevix::arialFont (10.0f * s, "Bold"));
    g.drawText (family, juce::Rectangle<int> (0, scaled (48.0f, s), W, scaled (15.0f, s)), juce::Justification::centred, true);

    g.setColour (juce::Colour (0xff9be1ff));
    g.setFont (brevix::arialFont (11.0f * s));
    g.drawText (number, juce::Rectangle<int> (0, scaled (14.0f, s), W, scaled (15.0f, s)), juce::Justification::centred, true);
    g.drawText (table.formatParameterValue (displayKind, value),
                juce::Rectangle<int> (0, scaled (25.0f, s), W, scaled (15.0f, s)), juce::Justification::centred, true);
}

void GlsCont::paintStepPattern (juce::Graphics& g)
{
    auto& images = model->model.imageSet;
    const float s = scale;

    // LAST STEP says how many steps there are; a stored value beyond the eight bits shows eight.
    const int steps = juce::jlimit (0, maxSteps, (int) model->model.parameterTable.value[230]);

    g.setColour (juce::Colour (0xff000000));

    // With a step count of 0 nothing is drawn; each step is a switch picture at a 40-unit pitch,
    // with its one-based number in the row above.
    for (int i = 0; i < steps; ++i)
    {
        const auto& picture = getBit (i) == 1 ? images.switchOnImage : images.switchOffImage;
        brevix::drawFrameScaled (g, picture, 0, 0, 0, 74, 29,
                                 scaled (40.0f * (float) i, s), scaled (14.0f, s), scaled (37.0f, s), scaled (14.0f, s));
    }

    g.setFont (brevix::arialFont (11.0f * s, "Regular"));

    for (int i = 0; i < steps; ++i)
        g.drawText (juce::String (i + 1),
                    juce::Rectangle<int> (scaled (40.0f * (float) i, s), 0, scaled (40.0f, s), scaled (14.0f, s)),
                    juce::Justification::centred, true);
}
