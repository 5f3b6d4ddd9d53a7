#include "OscSelect.h"
#include "../core/BrevixAudioProcessor.h"
#include "../core/ValueNames.h"
#include "../widgets/BlockFit.h"
#include "../widgets/WidgetFonts.h"

namespace
{
    constexpr int listX = 202;
    constexpr int listY = 100;
    constexpr int listWidth = 350;
    constexpr int sideX = 582;
    constexpr int buttonWidth = 70;

    // The block of title, family buttons, list, OFF and OK: x 202 to 652 at its own place; at
    // least 102 high (OK's bottom edge with an empty list).
    constexpr int blockLeft = listX;
    constexpr int blockRight = sideX + buttonWidth;
    constexpr int blockWidth = blockRight - blockLeft;
    constexpr int smallestBlockHeight = 104;
    constexpr int edgeMargin = 8;
}

OscSelect::OscSelect (BrevixAudioProcessor* owner, int id)
    : processor (owner), parameterId (id)
{
    setBufferedToImage (true);
    setWantsKeyboardFocus (true);
    title = titleFor (parameterId);

    okButton = std::make_unique<GlsBut> ("OK", buttonId);
    offButton = std::make_unique<GlsBut> ("OFF", buttonId);
    analogButton = std::make_unique<GlsBut> ("ANALOG", buttonId);
    rqwtButton = std::make_unique<GlsBut> ("RQWT", buttonId);
    pcmButton = std::make_unique<GlsBut> ("PCM", buttonId);
    micButton = std::make_unique<GlsBut> ("MIC", buttonId);

    for (auto* b : { okButton.get(), offButton.get(), analogButton.get(), rqwtButton.get(), pcmButton.get(), micButton.get() })
        addChildComponent (b);

    list = std::make_unique<GlsList> (processor);
    addAndMakeVisible (*list);
    list->addListener (this);

    list->setColumnWidths ({ 50, 140 });       // also: no row selected, row 0 at the top
    list->selectedRow = -1;
    list->firstVisibleRow = 0;
    list->rowHeight = rowHeight;
    list->fontHeight = 14;
    list->scrollBarWidth = 32;
    list->rowBackground = 0xff000000;
    list->selectedRowBackground = 0xff038fbe;
    list->numberColour = 0xffd6d6d6;
    list->itemColour = 0xffd6d6d6;
    list->selectedNumberColour = 0xffffffff;
    list->selectedItemColour = 0xffffffff;

    for (auto* b : { okButton.get(), offButton.get(), analogButton.get(), rqwtButton.get(), pcmButton.get(), micButton.get() })
    {
        b->setButtonBounds (0, 0, 70, 18, true);
        b->setVisible (true);
        b->addListener (this);
    }

    // Row n is oscillator type n.
    const bool second = isSecondModel();
    const int count = second ? 139 : 128;

    for (int type = 0; type < count; ++type)
        list->items.add (second ? oscTypeNameSecondModel (type) : oscTypeNameFirstModel (type));

    list->itemCount = list->items.size();
}

OscSelect::~OscSelect()
{
    list.reset();
    micButton.reset();
    pcmButton.reset();
    rqwtButton.reset();
    analogButton.reset();
    offButton.reset();
    okButton.reset();
}

//==============================================================================
juce::String OscSelect::titleFor (int id)
{
    switch (id)
    {
        case 28:    return "Timbre A OSC 1";
        case 33:    return "Timbre A OSC 2";
        case 38:    return "Timbre A OSC 3";
        case 108:   return "Timbre B OSC 1";
        case 113:   return "Timbre B OSC 2";
        case 118:   return "Timbre B OSC 3";
        default:    return {};
    }
}

int OscSelect::familyFirstRow (bool secondModel, Family family)
{
    switch (family)
    {
        case analog:    return 1;
        case rqwt:      return 33;
        case pcm:       return secondModel ? 73 : 93;
        case mic:       return secondModel ? 138 : 127;
    }

    return 0;
}

int OscSelect::listHeightFor (int overlayHeight)
{
    return juce::jmax (0, (overlayHeight - 140) / rowHeight * rowHeight);
}

bool OscSelect::isSecondModel() const
{
    return processor != nullptr && processor->model.secondModel;
}

//==============================================================================
void OscSelect::layout (int x, int y, int width, int height)
{
    // The block keeps its own place whenever the overlay is wide enough for it. A narrower editor
    // gets the same block moved left just far enough, and one narrower (or lower) than the block
    // itself gets it scaled down: OFF, OK, the list's scroll bar and every family button always
    // stay where they can be seen and clicked.
    const auto fit = brevix::fitBlock ({ { blockLeft, 0, blockWidth, smallestBlockHeight }, edgeMargin,
                                         brevix::BlockFitRule::Scaled::centredAcross }, width, height);
    const int dx = fit.shift.x;
    const int h = listHeightFor ((int) ((float) height / fit.scale));

    list->setBounds (listX + dx, listY, listWidth, h);
    offButton->setPosition (sideX + dx, h + 56);
    okButton->setPosition (sideX + dx, h + 84);
    analogButton->setPosition (202 + dx, 70);
    rqwtButton->setPosition (282 + dx, 70);
    pcmButton->setPosition (362 + dx, 70);
    micButton->setPosition (442 + dx, 70);

    contentPlacement = fit.placement;
    brevix::setChildTransforms (*this, contentPlacement);

    setBounds (x, y, width, height);
}

void OscSelect::resized()
{
    layout (getX(), getY(), getWidth(), getHeight());
}

//==============================================================================
void OscSelect::write (int type)
{
    if (processor != nullptr)
        static_cast<Cable_Listener*> (processor)->parameterValueChanged (parameterId, type);
}

void OscSelect::listItemChosen (GlsList* source)
{
    // A right click reports its row a second time with another action code; the type is written
    // once, for the choice itself.
    if (source != list.get() || source->actionCode != GlsList::rowChosen)
        return;

    write (source->chosenRow);
}

void OscSelect::glsButtonClicked (GlsBut* button, int)
{
    if (button == okButton.get())
    {
        sendChangeMessage();
    }
    else if (button == offButton.get())
    {
        write (0);
        sendChangeMessage();
    }
    else if (button == analogButton.get())  jumpToFamily (analog);
    else if (button == rqwtButton.get())    jumpToFamily (rqwt);
    else if (button == pcmButton.get())     jumpToFamily (pcm);
    else if (button == micButton.get())     jumpToFamily (mic);
}

void OscSelect::jumpToFamily (Family family)
{
    // Selected and scrolled into view (the last page stays full); nothing is written.
    list->setSelectedRow (familyFirstRow (isSecondModel(), family));

    // The thumb and the wheel go on from the rows now shown.
    list->scrollPosition = list->firstVisibleRow;
    list->lastRequestedPosition = list->firstVisibleRow;
    list->repaint();
}

//==============================================================================
void OscSelect::mouseDown (const juce::MouseEvent&)
{
    sendChangeMessage();
}

bool OscSelect::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        sendChangeMessage();
        return true;
    }

    return false;
}

void OscSelect::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xdd000000));

    g.addTransform (contentPlacement);
    g.setColour (juce::Colours::white);
    g.setFont (brevix::arialFont (16.0f));
    g.drawText ("Select Oscillator Type: ", list->getX(), list->getY() - 80, 300, 20, juce::Justification::centredLeft, false);
    g.drawText (title, list->getX(), list->getY() - 60, 300, 20, juce::Justification::centredLeft, false);
}
