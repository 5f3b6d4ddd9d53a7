/*
 * Builds the OK and CANCEL buttons and the name field once. refresh() must run before each
 * showing: it takes the name from the edit buffer and proposes the host's current program as the
 * slot to replace. paint() draws the labels and the framed replace box. A press in that box offers
 * all 300 slots, and OK reports whichever slot is then the target.
 */
#include "TextSetCurCont.h"

#include "../core/BrevixAudioProcessor.h"
#include "../core/ValueNames.h"
#include "../widgets/WidgetFonts.h"

TextSetCurCont::TextSetCurCont (BrevixAudioProcessor* p)
    : processor (p)
{
    okButton = std::make_unique<LibBut> ("OK", acceptId, 12.0f);
    cancelButton = std::make_unique<LibBut> ("CANCEL", cancelId, 12.0f);

    for (auto* button : { okButton.get(), cancelButton.get() })
    {
        button->setSize (100, 34);
        addAndMakeVisible (button);
        button->addListener (this);
    }

    nameEditor = std::make_unique<juce::TextEditor> (juce::String());
    nameEditor->setMultiLine (false, false);
    nameEditor->setReturnKeyStartsNewLine (false);
    nameEditor->setReadOnly (false);
    nameEditor->setFont (brevix::arialFont (16.0f));
    addAndMakeVisible (*nameEditor);

    setSize (600, 400);
}

TextSetCurCont::~TextSetCurCont() = default;

juce::String TextSetCurCont::slotText (int slot) const
{
    // Slots are 0-based inside and 1-based on screen: slot 0 reads "1", four blanks, then that
    // preset's name.
    return juce::String (slot + 1) + "    " + processor->model.presetProgramName (slot);
}

void TextSetCurCont::refresh()
{
    auto name = processor->model.parameterTable.currentProgramName();

    // An initialised program's "---" name and an empty one are no names to keep.
    if (name.startsWith ("---") || name.isEmpty())
        name = "Untitled";

    nameEditor->setText (name.trimEnd(), false);

    // This is only the default target. A choice from the replace box's menu overrides it until the
    // next refresh().
    targetSlot = processor->getCurrentProgram();
    replaceText = slotText (targetSlot);

    resized();
    repaint();
}

void TextSetCurCont::resized()
{
    const int w = getWidth();

    nameEditor->setBounds ((w - 280) / 2, 64, 280, 24);
    // Only x is recentred. The box keeps its y of 140 and its 280 by 30 size.
    replaceBox.setX ((w - replaceBox.getWidth()) / 2);

    okButton->setBounds ((w - 220) / 2, 256, 100, 34);
    okButton->repaint();
    cancelButton->setBounds ((w - 220) / 2 + 120, 256, 100, 34);
    cancelButton->repaint();
}

void TextSetCurCont::paint (juce::Graphics& g)
{
    const auto& box = replaceBox;
    const int w = getWidth();

    g.fillAll (juce::Colour (backgroundColour));

    // The black frame reaches one pixel past the box on the left, right and top, and three pixels
    // below it.
    const juce::Rectangle<int> frame (box.getX() - 1, box.getY() - 1, box.getWidth() + 2, box.getHeight() + 4);
    g.setColour (juce::Colour (0xff000000));
    g.fillRect (frame);
    g.setColour (juce::Colour (0xffffffff));
    g.drawRect (frame, 1);

    g.setFont (brevix::arialFont (20.0f));
    g.drawText (replaceText, box, juce::Justification::centred, true);

    g.setFont (brevix::arialFont (24.0f));
    g.drawText ("Preset name:", 20, 24, w - 40, 30, juce::Justification::centred, true);
    // Centred in a 180-high area starting at y 24, so this label sits around y 114, just above the
    // replace box at 140.
    g.drawText ("Replace:", 20, 24, w - 40, 180, juce::Justification::centred, true);
}

void TextSetCurCont::mouseDown (const juce::MouseEvent& e)
{
    const auto& box = replaceBox;

    if (! (box.getX() < e.x && e.x < box.getRight() && box.getY() < e.y && e.y < box.getBottom()))
        return;

    juce::PopupMenu menu;

    // Each slot i gets item id 1000 + i. A dismissed menu's 0 falls outside that range and is
    // ignored below.
    for (int i = 0; i < 300; ++i)
        menu.addItem (firstSlotItemId + i, slotText (i), true, false);

    // Modal: the page (and this panel) may be gone when the menu returns.
    juce::Component::SafePointer<TextSetCurCont> alive (this);
    const int chosen = showSystemMenu (menu, nullptr);

    // A SafePointer check comes first, because no member may be touched if the panel was deleted
    // while the menu ran.
    if (alive == nullptr || chosen < firstSlotItemId || chosen >= firstSlotItemId + 300)
        return;

    targetSlot = chosen - firstSlotItemId;
    replaceText = slotText (targetSlot);
    repaint();
}

void TextSetCurCont::libButtonClicked (LibBut*, int buttonId)
{
    // The slot is copied by value into the call, so each listener sees the same slot.
    const int slot = targetSlot;

    if (buttonId == acceptId)
        listeners.call (*this, [slot] (textSetCurListener& l) { l.setCurrentAccepted (slot); });
    else if (buttonId == cancelId)
        listeners.call (*this, [] (textSetCurListener& l) { l.setCurrentCancelled(); });
}
