#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class BrevixAudioProcessor;
class GlsResor;
class GroupClass;

//==============================================================================
// The control that shows and edits one program parameter (ids 0..233). It keeps no value that
// matters: every paint reads value, range, display kind and the shown flag from the parameter
// table, and every edit is clamped to the range and handed to the processor's Cable_Listener, then
// counted with the device model (whose edit timer later asks for the whole program).
//
// The look number of the parameter picks the appearance and the mouse behaviour. On the knob,
// selector, switch and step-pattern looks a right-button press, or any press while the control is
// drawn below the model's minimum edit scale, does not edit: it sets command 100 and sends a change
// message, and the owning group asks the editor to enlarge itself.
//
// A hidden parameter (shown flag 0) draws nothing and takes no mouse or wheel input at all: the
// events fall through to the group underneath, so nothing the user cannot see is ever changed.
class GlsCont : public juce::Component,
                public juce::ChangeBroadcaster
{
public:
    static constexpr int enlargeCommand = 100;

    GlsCont (BrevixAudioProcessor* model, GroupClass* owner);
    ~GlsCont() override;

    // Takes the parameter's group, size, look and display kind from the table and its bounds at zoom 1.0.
    void bind (int id);
    void setScale (float factor);

    // The one way an edit leaves the control: clamps, repaints when the value changes, hands the
    // value to the processor (also when unchanged) and counts the edit.
    void setValue (int value);

    // Clamps and hands over only when the value differs from the parameter's current one (drags).
    void setValueClamped (int value);

    // The value menu (0 .. maximum, skipping values without a text). The chosen value, or -1 when
    // dismissed. Shown modally: the control may be gone when it returns (see mouseUp).
    int showValueMenu();

    // Step pattern: column 0..7 shows bit 7 - column of the value; other columns give 0.
    int getBit (int column) const;
    int withBit (int column, int bit) const;

    int clampToRange (int value) const;
    int currentValue() const;
    bool isParameterShown() const;

    //==========================================================================
    void paint (juce::Graphics& g) override;
    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

    //==========================================================================
    BrevixAudioProcessor* model = nullptr;
    int parameterId = 0;
    int displayValue = 0;
    int dragStartValue = 0;
    int groupId = 0;
    bool drivesOthers = false;
    int command = 0;
    GroupClass* owner = nullptr;
    int displayKind = 0;
    int width = 0, height = 0;
    int look = 0;
    bool dragging = false;
    bool clickArmed = false;
    int downY = 0, downX = 0;
    float scale = 1.0f;

private:
    void askForEnlargement();
    void paintBackground (juce::Graphics& g);
    void paintKnob (juce::Graphics& g, int value);
    void paintSelector (juce::Graphics& g, int value);
    void paintDisplayFrame (juce::Graphics& g);
    void paintMenuBox (juce::Graphics& g, int value);
    void paintOscillatorBox (juce::Graphics& g, int value);
    void paintStepPattern (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlsCont)
};

//==============================================================================
// Texts of the menu box and the oscillator box: the number shown for a value ("01", "17"), and the
// oscillator family of a type on a model ("ANALOG", "RQWT", "PCM", "MIC IN"; empty for type 0 and
// for types the model does not have).
juce::String menuBoxNumber (int value);
juce::String oscillatorFamilyName (bool secondModel, int type);

//==============================================================================
// Drawing shared with the volume, pan and global-settings controls.

// Knob frame 0..54 of a value in minimum..maximum; a range without width gives frame 0.
int knobFrameFor (int value, int minimum, float maximum);

// The knob's shadow and frame, centred on halfWidth (pixels at zoom 1.0).
void drawKnob (GlsResor& images, juce::Graphics& g, int halfWidth, int frame, float scale);

// The dark value bar of a value field of the given width at zoom 1.0.
void drawValueBar (GlsResor& images, juce::Graphics& g, int width, float scale);

// Pixels of mouse travel per value step of a knob with this maximum.
float knobPixelsPerStep (float maximum);

// The value a drag makes: moving up or right raises it; single precision, truncated toward zero.
int dragValue (int startValue, int dx, int dy, float pixelsPerStep);
