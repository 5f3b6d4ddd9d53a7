/*
 * Edits one byte of the device model's global settings table through one of three looks. Look 0 is
 * a value bar whose top strip opens a menu of value texts on click, look 3 is a knob dragged from
 * the stored value, and look 515 is a switch toggled by a press on its left part. Every edit ends
 * in store, which clamps the pending value to 0..maximum and writes it only when bound and
 * different, then repaints. The shown value is read back from the byte each time.
 */
#include "GlbCont.h"

#include "GlsCont.h"
#include "WidgetFonts.h"
#include "../core/GlobalSettings.h"
#include "../core/MidiCntrState.h"
#include "../core/ValueNames.h"

GlbCont::GlbCont (MidiCntrState* m)
    : model (m)
{
    // Zero size until setGlobalIndex binds it, so an unbound control has no area to click or draw.
    setSize (0, 0);
}

GlbCont::~GlbCont() = default;

bool GlbCont::isBound() const noexcept
{
    return juce::isPositiveAndBelow (settingIndex, numGlobalSettings);
}

void GlbCont::setGlobalIndex (int index)
{
    settingIndex = index;

    GlobalSettingLayout layout;

    if (isBound())
        layout = globalSettingLayout (index);
    else
        layout.height = 0;      // unbound: no box at all

    baseX = (float) layout.x;
    baseY = (float) layout.y;
    baseWidth = (float) layout.width;
    baseHeight = (float) layout.height;
    width = layout.width;
    height = layout.height;
    look = layout.look;
    minimum = 0;
    maximum = layout.maximum;
    displayKind = layout.kind;
    pendingValue = storedValue();
    setBounds (layout.x, layout.y, layout.width, layout.height);
}

int GlbCont::storedValue() const
{
    if (model == nullptr || ! isBound())
        return 0;

    // The byte is reinterpreted as signed, so a stored 0xFF reads as -1.
    return (int) (juce::int8) model->globalValues[settingIndex];
}

void GlbCont::store()
{
    const int v = clampToRange (pendingValue);
    pendingValue = v;

    if (model == nullptr || ! isBound() || v == storedValue())
        return;

    model->globalValues[settingIndex] = (juce::uint8) (juce::int8) v;
    repaint();
}

void GlbCont::applyCommand (int code)
{
    command = code;

    if (code == menuCommand)
    {
        // The menu runs before showValueMenu returns, and the control may be deleted meanwhile;
        // the SafePointer is null then, and no member may be touched.
        juce::Component::SafePointer<GlbCont> alive (this);
        const int chosen = showValueMenu();

        if (alive == nullptr || chosen < 0)
            return;

        pendingValue = chosen;
        store();
        return;
    }

    // Codes 1 and 64 both store; any other code is only recorded in command.
    if (code == storeCommand || code == storeCommandAlt)
        store();
}

void GlbCont::setPendingValue (int value)
{
    pendingValue = clampToRange (value);

    if (pendingValue != storedValue())
        applyCommand (storeCommand);
}

void GlbCont::toggle()
{
    // Any nonzero stored value counts as on, so 5 toggles to 0 and 0 toggles to 1.
    pendingValue = storedValue() == 0 ? 1 : 0;
    applyCommand (storeCommand);
}

int GlbCont::showValueMenu()
{
    juce::PopupMenu menu;

    for (int i = 0; i <= maximum; ++i)
    {
        const auto text = formatGlobalValue (displayKind, i);

        if (text != "*/*")
            menu.addItem (i + 1, text, true, false);
    }

    return showSystemMenu (menu, this) - 1;
}

//==============================================================================
void GlbCont::mouseDown (const juce::MouseEvent& e)
{
    downX = e.x;
    downY = e.y;

    switch (look)
    {
        case 0:
            // Only a press on the top 18 scaled pixels arms the menu; mouseUp opens it if the
            // release is there too.
            if ((float) e.y < 18.0f * scale)
                clickArmed = true;
            break;

        case 3:
            dragging = true;
            dragStartValue = storedValue();
            break;

        case 515:
            // Look 515 acts at once on press, and only on its left 25 scaled pixels.
            if ((float) e.x < 25.0f * scale)
                toggle();
            break;

        default:
            break;
    }
}

void GlbCont::mouseDrag (const juce::MouseEvent& e)
{
    if (look != 3 || ! dragging)
        return;

    // Small ranges take 6 px per step, so a short drag does not skip values: with maximum 12,
    // moving 12 px up adds 2; from maximum 25 it is 1.5 px per step, so 12 px adds 8.
    const float b = maximum >= 25 ? 1.5f : 6.0f;
    setPendingValue (dragValue (dragStartValue, e.x - downX, e.y - downY, b));
}

void GlbCont::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    // Only look 0 acts on release; the other looks just end any drag here.
    if (look != 0)
    {
        dragging = false;
        clickArmed = false;
        return;
    }

    if (clickArmed && (float) e.y < 18.0f * scale)
    {
        juce::Component::SafePointer<GlbCont> alive (this);
        applyCommand (menuCommand);

        if (alive == nullptr)
            return;
    }

    clickArmed = false;
}

void GlbCont::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaY == 0.0f)
        return;

    pendingValue = clampToRange (storedValue() + (wheel.deltaY > 0.0f ? 1 : -1));

    if (pendingValue != storedValue())
        applyCommand (storeCommand);
}

//==============================================================================
void GlbCont::paint (juce::Graphics& g)
{
    if (look != 0 || model == nullptr || ! isBound())
        return;

    const float s = scale;
    drawValueBar (model->imageSet, g, width, s);

    g.setColour (juce::Colour (0xfff7d8d2));
    g.setFont (brevix::arialFont (12.0f * s));
    g.drawText (formatGlobalValue (displayKind, storedValue()),
                juce::Rectangle<int> (0, 0, (int) ((float) width * s), (int) (18.0f * s)),
                juce::Justification::centred, false);
}

void GlbCont::paintLabel (juce::Graphics& g, int dx, int dy)
{
    const float s = scale;
    g.setColour (juce::Colour (0xffffffff));
    g.setFont (brevix::arialFont (12.0f * s));
    // The base position is offset by dx and dy and truncated before scaling, while the 200-pixel
    // width is not scaled.
    g.drawText (globalParameterName (settingIndex),
                juce::Rectangle<int> ((int) ((float) (int) (baseX - (float) dx) * s),
                                      (int) ((float) (int) (baseY - (float) dy + 1.0f) * s),
                                      200, (int) (18.0f * s)),
                juce::Justification::left, false);
}
