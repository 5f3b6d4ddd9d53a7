/*
 * Builds the library window's content and the frameless window around it. The content creates its
 * PRESET BANK button and close box, sizes itself and clicks the button, which creates the
 * preset-bank page once and shows it. Only after that are the keyboard grip and the hint line
 * added, which is why resized tests for them. DONE, Escape and the close box all end in the close
 * box's close tool. The title strip and the grip move the window through the window pointer that
 * the window sets after creating its content.
 */
#include "Lib_Manager_Win.h"

#include "../core/BrevixAudioProcessor.h"

Lib_Manager_Comp::Lib_Manager_Comp (BrevixAudioProcessor* p)
    : processor (p)
{
    presetBankButton = std::make_unique<LibBut> ("PRESET BANK", presetBankButtonId, 12.0f);
    addAndMakeVisible (*presetBankButton);
    presetBankButton->addListener (this);

    closeBox = std::make_unique<WinMovCan>();
    addAndMakeVisible (*closeBox);

    // The page's layout derives from this size: 500 by 620 gives it the area (0, 50, 500, 528).
    setSize (500, 620);

    // As if PRESET BANK were pressed: builds and shows the page.
    presetBankButton->sendClick();

    grip = std::make_unique<KeyPlayClass> (&processor->model, gripContext);
    grip->setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    addAndMakeVisible (*grip);
    grip->addListener (this);
    grip->backgroundColour = 0x000a0a0a;
    grip->textColour = 0xffffffff;
    grip->setBounds (100, 4, 200, 20);

    statusLabel = std::make_unique<juce::Label>();
    addAndMakeVisible (*statusLabel);
    statusLabel->setFont (juce::Font (15.0f));
    statusLabel->setJustificationType (juce::Justification::centredLeft);
    statusLabel->setEditable (false, false, false);
    statusLabel->setColour (juce::Label::textColourId, juce::Colour (0xffcebdbd));
    statusLabel->setSize (400, 24);
    // Places the hint line, which any layout before its creation skipped.
    resized();
}

Lib_Manager_Comp::~Lib_Manager_Comp() = default;

void Lib_Manager_Comp::showPresetBank()
{
    modeText = "PRESET BANK";

    if (presetBankPage == nullptr)
    {
        presetBankPage = std::make_unique<Plugin_Bank> (processor);
        addAndMakeVisible (*presetBankPage);
        // Registered after the page itself, so DONE reaches this content first.
        presetBankPage->doneButton()->addListener (this);
    }

    // Every showing moves the list to the host's current program, not only the first one.
    presetBankPage->presetList->showRow (processor->getCurrentProgram());
    presetBankPage->setVisible (true);
    resized();
    repaint();
}

//==============================================================================
void Lib_Manager_Comp::resized()
{
    const int w = getWidth(), h = getHeight();

    closeBox->setBounds (w - 20, 6, 18, 22);

    // A hidden or not yet created page keeps its old bounds.
    if (presetBankPage != nullptr && presetBankPage->isVisible())
        presetBankPage->setBounds (0, 50, w, h - 92);

    presetBankButton->setBounds (20, 20, 100, 34);
    presetBankButton->repaint();

    if (statusLabel != nullptr)
        statusLabel->setBounds (w - 400, h - 30, 400, 24);
}

void Lib_Manager_Comp::paint (juce::Graphics& g)
{
    const int w = getWidth();

    g.fillAll (juce::Colour (0xff373535));
    g.setColour (juce::Colour (0xff0a0a0a));
    g.fillRect (0, 4, w, 20);
    g.setColour (juce::Colour (0xffede9e9));
    g.setFont (juce::Font (15.0f));
    g.drawText ("Zorvalin : " + modeText, 0, 4, w, 20, juce::Justification::centred, true);
}

//==============================================================================
void Lib_Manager_Comp::libButtonClicked (LibBut*, int buttonId)
{
    // doneId comes from the page's DONE button, registered in showPresetBank; what closing means
    // is left to whoever handles the close box's tool.
    if (buttonId == doneId)
        closeBox->sendTool (WinMovCan::closeTool);
    else if (buttonId == presetBankButtonId)
        showPresetBank();
}

void Lib_Manager_Comp::libButtonEntered (LibBut* button, int)
{
    if (statusLabel != nullptr && button != nullptr)
        statusLabel->setText (button->hintText, juce::dontSendNotification);
}

void Lib_Manager_Comp::libButtonExited (LibBut*, int)
{
    if (statusLabel != nullptr)
        statusLabel->setText ({}, juce::dontSendNotification);
}

//==============================================================================
bool Lib_Manager_Comp::keyPlayCommand (int, int key, bool, bool, bool, bool)
{
    // Only Escape is taken; returning false passes every other key on.
    if (key != escapeKey)
        return false;

    closeBox->sendTool (WinMovCan::closeTool);
    return true;
}

bool Lib_Manager_Comp::keyPressed (const juce::KeyPress& key)
{
    // The grip's own unhandled keys climb up here too: offer each key to the listeners once.
    if (grip == nullptr || juce::Component::getCurrentlyFocusedComponent() == grip.get())
        return false;

    // With another component focused, the key goes to the grip's own key handling.
    return grip->translateKey (key);
}

bool Lib_Manager_Comp::keyStateChanged (bool isKeyDown)
{
    if (grip == nullptr || juce::Component::getCurrentlyFocusedComponent() == grip.get())
        return false;

    return grip->keyStateChanged (isKeyDown);
}

void Lib_Manager_Comp::keyPlayMouseDown (int x, int y)
{
    // The grip reports the press and drag points; each drag moves the window by the offset from
    // the press point.
    dragStartX = x;
    dragStartY = y;
    windowDragging = true;
}

void Lib_Manager_Comp::keyPlayMouseDrag (int x, int y)
{
    dragX = x;
    dragY = y;
    moveWindowBy (dragX - dragStartX, dragY - dragStartY);
}

void Lib_Manager_Comp::mouseMove (const juce::MouseEvent& e)
{
    // The hand cursor marks the top 21 pixels; a press above y 20 starts a window drag.
    setMouseCursor (e.y <= 21 ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor);
}

void Lib_Manager_Comp::mouseDown (const juce::MouseEvent& e)
{
    dragStartX = e.x;
    dragStartY = e.y;
    // Presses below the strip clear the flag, so their drags never move the window.
    windowDragging = e.y < 20;
}

void Lib_Manager_Comp::mouseDrag (const juce::MouseEvent& e)
{
    if (! windowDragging)
        return;

    dragX = e.x;
    dragY = e.y;
    moveWindowBy (dragX - dragStartX, dragY - dragStartY);
}

void Lib_Manager_Comp::moveWindowBy (int dx, int dy)
{
    // window stays null until Lib_Manager_Win's constructor sets it, so a drag before then does
    // nothing.
    if (window == nullptr)
        return;

    window->setBounds (window->getX() + dx, window->getY() + dy, window->getWidth(), window->getHeight());
}

//==============================================================================
Lib_Manager_Win::Lib_Manager_Win (BrevixAudioProcessor* processor)
    : juce::DocumentWindow ({}, juce::Colour (0xff000000), 0, true)
{
    setUsingNativeTitleBar (false);
    setTitleBarHeight (0);
    setResizable (false, false);

    content = std::make_unique<Lib_Manager_Comp> (processor);
    // Non-owned, because the content member owns it; true makes the window follow the content's
    // size.
    setContentNonOwned (content.get(), true);
    content->window = this;
}

Lib_Manager_Win::~Lib_Manager_Win()
{
    // Detaches the content before the member deletes it, so the window never holds a deleted
    // content.
    clearContentComponent();
}

bool Lib_Manager_Win::hitTest (int x, int y)
{
    // An unset isHeld counts as not held.
    return ! (isHeld != nullptr && isHeld()) && juce::DocumentWindow::hitTest (x, y);
}

void Lib_Manager_Win::placeCentred()
{
    // Replaces the content's own 500 by 620 with 1000 by 620.
    content->setSize (defaultWidth, defaultHeight);
    centreWithSize (defaultWidth, defaultHeight);
}

void Lib_Manager_Win::bringToFront()
{
    setAlwaysOnTop (false);
    setAlwaysOnTop (true);
    setVisible (true);
    toFront (true);
    setVisible (true);
}

void Lib_Manager_Win::applyWindowTool (int tool)
{
    switch (tool)
    {
        case WinMovCan::minimiseTool:   setMinimised (true); break;
        case WinMovCan::fullSizeTool:   setFullScreen (! isFullScreen()); break;
        // Closing only hides; content and page stay as they are.
        case WinMovCan::closeTool:      setVisible (false); break;
        default:                        break;
    }
}
