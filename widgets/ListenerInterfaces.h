/*
 * Declares the pure-virtual callback interfaces that widgets report through. A listener implements
 * every method of its interface and registers with the sender, which passes itself, integer codes
 * or both. Each interface has a virtual destructor, so a listener can be deleted through the
 * interface pointer. The sender classes are only forward-declared, so this header pulls in none of
 * their headers.
 */
#pragma once

#include "../core/StateListener.h"

// The system's own listener interfaces. Senders keep an array of listener pointers, add each
// listener at most once and call them from the last added to the first.

class GlsBut;
class GlsGrid;
class GlsList;
class LibBut;
class WinMovCan;

class glsbutListener
{
public:
    virtual ~glsbutListener() = default;
    virtual void glsButtonClicked (GlsBut* button, int buttonId) = 0;
};

class GridListener
{
public:
    virtual ~GridListener() = default;
    virtual void gridAction (GlsGrid* grid) = 0;
};

class msgListener
{
public:
    virtual ~msgListener() = default;
    virtual void messageClosed (int messageId, int buttonId) = 0;
};

class MIDI_SetupListener
{
public:
    virtual ~MIDI_SetupListener() = default;
    virtual void midiSetupChanged (int code, int value) = 0;
};

class KeyPlayListener
{
public:
    virtual ~KeyPlayListener() = default;
    virtual void keyPlayIdle() = 0;
    virtual bool keyPlayCommand (int contextId, int key, bool shift, bool alt, bool ctrl, bool command) = 0;
    virtual void keyPlayMouseDown (int x, int y) = 0;
    virtual void keyPlayMouseUp (int x, int y) = 0;
    virtual void keyPlayMouseDrag (int x, int y) = 0;
};

class winToolListener
{
public:
    virtual ~winToolListener() = default;
    // WinMovCan passes itself and the tool code, 122 for its close box, through
    // ListenerArray::call, so the handler may delete that window.
    virtual void windowToolClicked (WinMovCan* source, int tool) = 0;
};

class List_Listener
{
public:
    virtual ~List_Listener() = default;
    virtual void listItemChosen (GlsList* list) = 0;
};

class GlButListener
{
public:
    virtual ~GlButListener() = default;
    virtual void glButtonEvent (int code, int buttonId) = 0;
};

class LibButListener
{
public:
    virtual ~LibButListener() = default;
    virtual void libButtonClicked (LibBut* button, int buttonId) = 0;
    // Entered and exited come with clicked, so an implementer must define all three even if only
    // clicks matter.
    virtual void libButtonEntered (LibBut* button, int buttonId) = 0;
    virtual void libButtonExited (LibBut* button, int buttonId) = 0;
};

class PlugFileListener
{
public:
    virtual ~PlugFileListener() = default;
    virtual void presetListEvent (int code, int value) = 0;
    virtual void presetListActivated() = 0;
};

class textmsgListener
{
public:
    virtual ~textmsgListener() = default;
    virtual void textAccepted (int a, int b) = 0;
    virtual void textDeclined (int a, int b) = 0;
    virtual void textCancelled (int a, int b) = 0;
};

class textSetCurListener
{
public:
    virtual ~textSetCurListener() = default;
    // Acceptance reports the chosen slot; cancelling carries nothing.
    virtual void setCurrentAccepted (int slot) = 0;
    virtual void setCurrentCancelled() = 0;
};
