/*
 * Builds the dialog's children once. The page then calls setup() for each use, which fills in the
 * texts, button captions, category and the two integers to report, and then lays out and repaints.
 * resized() centres a 280-wide field and places two or three buttons, lowering their row when the
 * category box shows. A press inside the category box opens the category menu, and a button press
 * calls every textmsgListener with the kind and step given to setup().
 */
#include "TextInputCont.h"

#include "../core/BrevixAudioProcessor.h"
#include "../core/ValueNames.h"
#include "../widgets/WidgetFonts.h"

TextInputCont::TextInputCont (BrevixAudioProcessor* p)
    : processor (p)
{
    acceptButton = std::make_unique<LibBut> ("OK", acceptId, 12.0f);
    cancelButton = std::make_unique<LibBut> ("Cancel", cancelId, 12.0f);
    declineButton = std::make_unique<LibBut> ("NO", declineId, 12.0f);

    for (auto* button : { acceptButton.get(), cancelButton.get(), declineButton.get() })
    {
        button->setSize (100, 34);
        // addChildComponent leaves all three buttons hidden. Only accept is shown until setup()
        // decides by caption.
        addChildComponent (button);
        button->addListener (this);
    }

    acceptButton->setVisible (true);

    textField = std::make_unique<juce::TextEditor>();
    textField->setMultiLine (false, false);
    textField->setReturnKeyStartsNewLine (false);
    textField->setScrollbarsShown (true);
    textField->setCaretVisible (true);
    textField->setPopupMenuEnabled (true);
    textField->setFont (brevix::arialFont (16.0f));
    addAndMakeVisible (*textField);

    title = std::make_unique<juce::Label>();
    title->setFont (brevix::arialFont (24.0f));
    title->setJustificationType (juce::Justification::centred);
    title->setColour (juce::Label::textColourId, juce::Colours::white);
    title->setEditable (false, false, false);
    // Notices name their file: long ones are narrowed before they are cut.
    title->setMinimumHorizontalScale (0.6f);
    addAndMakeVisible (*title);

    setSize (600, 400);
}

TextInputCont::~TextInputCont() = default;

bool TextInputCont::secondModel() const
{
    // With no processor, the first model's category names are used.
    return processor != nullptr && processor->model.secondModel;
}

void TextInputCont::setup (const juce::String& titleText, const juce::String& text, const juce::String& cancelCaption,
                           const juce::String& acceptCaption, const juce::String& declineCaption, int index,
                           int kindToReport, int stepToReport)
{
    title->setText (titleText, juce::dontSendNotification);
    textField->setText (text, false);

    kind = kindToReport;
    step = stepToReport;
    categoryIndex = index;

    // Any negative index hides the box. paint() and mouseDown() both check this flag, so a stale
    // categoryText from an earlier use is never drawn.
    categoryShown = index >= 0;

    if (categoryShown)
        categoryText = categoryName (secondModel(), index).toUpperCase();

    const std::pair<LibBut*, const juce::String*> captions[] = {
        { cancelButton.get(), &cancelCaption }, { acceptButton.get(), &acceptCaption }, { declineButton.get(), &declineCaption }
    };

    for (auto& [button, caption] : captions)
    {
        button->caption = *caption;
        // resized() chooses its layout from the decline button's visibility, so visibility must be
        // set here before the call below.
        button->setVisible (caption->isNotEmpty());
    }

    // Called by hand because reusing the dialog usually leaves its size unchanged, so JUCE would
    // not call resized() itself.
    resized();
    repaint();
}

void TextInputCont::hideDialog()
{
    setVisible (false);
    // Along with hiding, this shrinks the dialog to 50 by 50. Whoever shows it again has to give
    // it its bounds back.
    setBounds (-100, -100, 50, 50);
}

void TextInputCont::resized()
{
    const int w = getWidth();

    textField->setBounds ((w - 280) / 2, 64, 280, 24);
    title->setBounds (20, 24, w - 40, 30);

    if (categoryShown)
        categoryBox = { (w - 280) / 2, 94, 280, 30 };

    // The box spans 94 to 124, so the button row drops from 116 to 136 to clear it.
    const int top = categoryShown ? 136 : 116;

    auto place = [top] (LibBut& button, int x)
    {
        button.setBounds (x, top, 100, 34);
        button.repaint();
    };

    // Three buttons take 3 × 100 plus two 20-pixel gaps, which is 340. On a 600-wide dialog they
    // start at 130, 250 and 370. Two buttons take 220 and start at 190 and 310.
    if (declineButton->isVisible())
    {
        const int x0 = (w - 340) / 2;
        place (*acceptButton, x0);
        place (*declineButton, x0 + 120);
        place (*cancelButton, x0 + 240);
    }
    else
    {
        const int x0 = (w - 220) / 2;
        place (*acceptButton, x0);
        place (*cancelButton, x0 + 120);
    }
}

void TextInputCont::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));

    if (! categoryShown)
        return;

    // Recentres the box using its current width, so the drawing follows the width even if it
    // changed after resized().
    categoryBox.setX ((getWidth() - categoryBox.getWidth()) / 2);
    g.setColour (juce::Colour (categoryBoxColour));
    g.fillRect (categoryBox);
    g.setColour (juce::Colour (categoryTextColour));
    g.setFont (brevix::arialFont (categoryFontHeight));
    g.drawText (categoryText, categoryBox, juce::Justification::centred, true);
}

void TextInputCont::mouseDown (const juce::MouseEvent& e)
{
    const auto& box = categoryBox;

    // The comparisons are strict, so a press exactly on the box's border does not open the menu.
    if (! categoryShown || ! (box.getX() < e.x && e.x < box.getRight() && box.getY() < e.y && e.y < box.getBottom()))
        return;

    // The menu runs modally: the page (and this dialog) may be gone when it returns.
    const bool model = secondModel();
    juce::Component::SafePointer<TextInputCont> alive (this);
    const int chosen = showCategoryMenu (model, textField.get());

    // Menu results are 1-based: a result of 3 selects category 2, and anything below 1 means no
    // choice was made.
    if (alive == nullptr || chosen < 1)
        return;

    categoryIndex = chosen - 1;
    categoryText = categoryName (model, categoryIndex).toUpperCase();
    repaint (categoryBox);
}

void TextInputCont::libButtonClicked (LibBut*, int buttonId)
{
    // Copied before the calls so every listener gets the values the dialog was opened with, even
    // if one of them calls setup() again.
    const int a = kind, b = step;

    switch (buttonId)
    {
        case acceptId:  listeners.call (*this, [a, b] (textmsgListener& l) { l.textAccepted (a, b); });  break;
        case declineId: listeners.call (*this, [a, b] (textmsgListener& l) { l.textDeclined (a, b); });  break;
        case cancelId:  listeners.call (*this, [a, b] (textmsgListener& l) { l.textCancelled (a, b); }); break;
        default: break;
    }
}
