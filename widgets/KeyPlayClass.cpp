#include "KeyPlayClass.h"
#include "WidgetFonts.h"
#include "../core/MidiCntrState.h"

namespace
{
    // The keys that always reach the listeners, with their 8-bit codes; -1 for any other key.
    int commandCodeOf (int keyCode)
    {
        using K = juce::KeyPress;

        struct Entry { int keyCode, code; };
        const Entry table[] = {
            { K::spaceKey, 32 },    { K::escapeKey, 27 },   { K::returnKey, 13 },   { K::tabKey, 9 },
            { K::backspaceKey, 8 }, { K::deleteKey, 127 },  { K::insertKey, 5 },    { K::homeKey, 1 },
            { K::endKey, 4 },       { K::pageUpKey, 11 },   { K::pageDownKey, 12 }, { K::leftKey, 28 },
            { K::rightKey, 29 },    { K::upKey, 30 },       { K::downKey, 31 },
            { K::F1Key, 200 },      { K::F2Key, 201 },      { K::F3Key, 202 },      { K::F4Key, 203 },
            { K::F5Key, 204 },      { K::F6Key, 205 },      { K::F7Key, 206 },      { K::F8Key, 207 },
            { K::F9Key, 208 },      { K::F10Key, 209 },     { K::F11Key, 210 },     { K::F12Key, 211 },
        };

        for (const auto& entry : table)
            if (entry.keyCode == keyCode)
                return entry.code;

        return -1;
    }
}

//==============================================================================
KeyPlayClass::KeyPlayClass (MidiCntrState* m, int context)
    : model (m), contextId (context)
{
    setWantsKeyboardFocus (true);
    setSize (10, 10);
}

KeyPlayClass::~KeyPlayClass()
{
    // The key-ups of notes still held would go nowhere once the grip is gone.
    if (hasKeyboardFocus (false))
        releaseHeldComputerKeys();
}

bool KeyPlayClass::sendKeyCommand (int key, bool shift, bool alt, bool ctrl, bool cmd)
{
    bool used = false;

    listeners.call (*this, [&] (KeyPlayListener& l)
    {
        if (l.keyPlayCommand (contextId, key & 0xFF, shift, alt, ctrl, cmd))
            used = true;
    });

    return used;
}

bool KeyPlayClass::translateKey (const juce::KeyPress& key)
{
    if (model != nullptr)
        model->setKeyboardInfoText ({});

    const auto mods = key.getModifiers();
    const bool shift = mods.isShiftDown();
    const bool ctrl = mods.isCtrlDown();
    const bool alt = mods.isAltDown();
    const bool cmd = ctrl;
    const int keyCode = key.getKeyCode();

    // A listener may close the window that holds this grip.
    juce::Component::SafePointer<KeyPlayClass> alive (this);
    const int command = commandCodeOf (keyCode);

    if (command >= 0)
    {
        if (sendKeyCommand (command, shift, alt, ctrl, cmd))
            return true;

        // Shift+Space that nobody took is the piano's release-all key; the other named keys end here.
        if (alive == nullptr || keyCode != juce::KeyPress::spaceKey)
            return false;
    }
    else if (shift || alt || ctrl)
    {
        if (sendKeyCommand (keyCode, shift, alt, ctrl, cmd))
            return true;

        if (alive == nullptr)
            return false;
    }

    // Shift gives the upper-case letter's code; the piano takes lower-case characters.
    if (keyCode <= 255 && shift && model != nullptr && model->getSettingsByte (220) == 1)
        return model->computerKeyPressed (keyCode + 32);

    return false;
}

void KeyPlayClass::showText (const juce::String& text)
{
    shownText = text;
    repaint();
    startTimer (textShowMs);
}

bool KeyPlayClass::keyPressed (const juce::KeyPress& key)
{
    juce::Component::SafePointer<KeyPlayClass> alive (this);

    if (! translateKey (key))
        return false;

    if (alive != nullptr)
        showText (model != nullptr ? model->keyboardText : juce::String());

    return true;
}

bool KeyPlayClass::keyStateChanged (bool)
{
    if (model == nullptr)
        return false;

    // Every note whose letter is up ends now, not one per key event: a key-up that reaches us
    // late or merged with another never leaves a note sounding.
    bool released = false;

    while (model->scanComputerKeys())
        released = true;

    return released;
}

void KeyPlayClass::focusLost (FocusChangeType)
{
    // The key-ups now go elsewhere: end the computer-key notes rather than leave them sounding.
    releaseHeldComputerKeys();
}

void KeyPlayClass::parentHierarchyChanged()
{
    // Owners build the grip before their window is on screen: it takes the focus when it gets
    // there, unless something else already holds it.
    if (isShowing() && juce::Component::getCurrentlyFocusedComponent() == nullptr)
        grabKeyboardFocus();
}

void KeyPlayClass::releaseHeldComputerKeys()
{
    if (model != nullptr)
        model->releaseComputerKeyNotes();
}

void KeyPlayClass::mouseDown (const juce::MouseEvent& e)
{
    const int x = getX() + e.x, y = getY() + e.y;
    listeners.call (*this, [x, y] (KeyPlayListener& l) { l.keyPlayMouseDown (x, y); });
}

void KeyPlayClass::mouseDrag (const juce::MouseEvent& e)
{
    const int x = getX() + e.x, y = getY() + e.y;
    listeners.call (*this, [x, y] (KeyPlayListener& l) { l.keyPlayMouseDrag (x, y); });
}

void KeyPlayClass::mouseUp (const juce::MouseEvent& e)
{
    const int x = getX() + e.x, y = getY() + e.y;
    listeners.call (*this, [x, y] (KeyPlayListener& l) { l.keyPlayMouseUp (x, y); });
}

void KeyPlayClass::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
    g.setColour (juce::Colour (textColour));
    g.setFont (brevix::arialFont (fontHeight));
    g.drawText (shownText, 0, 0, 400, getHeight(), juce::Justification::centredLeft, true);
}

void KeyPlayClass::timerCallback()
{
    stopTimer();
    shownText.clear();
    repaint();
}
