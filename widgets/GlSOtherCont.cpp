/*
 * Drives one fixed-size knob bound to a processor parameter slot. bind places it at an unscaled
 * position and setScale rescales that box. The mouse handlers turn drags and wheel steps into
 * values clamped to 0..127 and handed to the processor's Cable_Listener. A press that cannot edit
 * sets command to 100 and broadcasts a change instead. Painting reads the value back from the
 * parameter table, so displayValue only records the last value set here.
 */
#include "GlSOtherCont.h"

#include "GlsCont.h"
#include "GroupClass.h"
#include "WidgetFonts.h"
#include "../core/BrevixAudioProcessor.h"

GlSOtherCont::GlSOtherCont (BrevixAudioProcessor* m, GroupClass* o)
    : model (m), owner (o)
{
}

GlSOtherCont::~GlSOtherCont() = default;

void GlSOtherCont::bind (int id, int newX)
{
    parameterId = id;
    groupId = owner != nullptr ? owner->groupId : 0;
    minimum = 0;
    maximum = 127;
    x = newX;
    y = 8;
    width = 64;
    height = 52;
    look = 3;
    displayKind = 0;
    displayValue = currentValue();
    setBounds (x, y, width, height);
}

void GlSOtherCont::setScale (float factor)
{
    scale = factor;
    // The box is 64 by 52 units scaled, whatever width and height hold; x and y stay unscaled, so
    // repeated zooms do not compound.
    setBounds ((int) ((float) x * factor), (int) ((float) y * factor),
               (int) (64.0f * factor), (int) (52.0f * factor));
}

int GlSOtherCont::currentValue() const
{
    if (model == nullptr || ! ParameterTable::isValidId (parameterId))
        return 0;

    return model->model.parameterTable.value[parameterId];
}

void GlSOtherCont::setValue (int v)
{
    const int c = clampToRange (v);
    displayValue = c;

    if (model != nullptr && c != currentValue())
        static_cast<Cable_Listener&> (*model).parameterValueChanged (parameterId, c);
}

void GlSOtherCont::mouseDown (const juce::MouseEvent& e)
{
    if (model == nullptr)
        return;

    if (e.mods.isRightButtonDown() || scale < model->model.minEditScale)
    {
        dragging = false;
        command = enlargeCommand;
        sendChangeMessage();
        return;
    }

    downX = e.x;
    downY = e.y;
    dragging = true;
    dragStartValue = currentValue();
}

void GlSOtherCont::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging || model == nullptr || scale < model->model.minEditScale)
        return;

    // With maximum 127, knobPixelsPerStep gives 1.5 px per step: dragging 15 px up or right from
    // the press adds 10, and 15 px down or left subtracts 10.
    setValue (dragValue (dragStartValue, e.x - downX, e.y - downY, knobPixelsPerStep ((float) maximum)));
}

void GlSOtherCont::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;

    dragging = false;
    clickArmed = false;
}

void GlSOtherCont::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (model == nullptr || wheel.deltaY == 0.0f)
        return;

    // One step per wheel event, whatever its size; unlike setValue, this hands the value over even
    // when clamping leaves it unchanged at an end of the range.
    const int c = clampToRange (currentValue() + (wheel.deltaY > 0.0f ? 1 : -1));
    displayValue = c;
    static_cast<Cable_Listener&> (*model).parameterValueChanged (parameterId, c);
}

void GlSOtherCont::paint (juce::Graphics& g)
{
    if (model == nullptr)
        return;

    const float s = scale;
    auto& images = model->model.imageSet;

    g.setColour (juce::Colour (0xff000000));

    if (owner != nullptr)
        owner->paintPicturePiece (g, getBounds());

    const int value = currentValue();
    drawKnob (images, g, 32, knobFrameFor (value, minimum, (float) maximum), s);

    g.setColour (juce::Colour (0xff000000));
    g.setFont (brevix::arialFont (11.0f * s));
    g.drawText (model->model.parameterTable.formatParameterValue (displayKind, value),
                juce::Rectangle<int> (0, (int) (36.0f * s), (int) (64.0f * s), (int) (18.0f * s)),
                juce::Justification::centred, false);
}
