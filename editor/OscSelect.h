#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "../widgets/Buttons.h"
#include "../widgets/GlsList.h"
#include "../widgets/ListenerInterfaces.h"

class BrevixAudioProcessor;

// The oscillator-type chooser: a dimmed layer over the whole editor with a list of every
// oscillator type of the current model, four buttons that jump to the start of a type family, OFF
// and OK. A click on a row writes that type at once through the processor's Cable_Listener and
// leaves the chooser open; OK, OFF (which writes type 0 first), Escape or a click on the dimmed
// layer ask to be closed with a change message.
class OscSelect : public juce::Component,
                  public juce::ChangeListener,
                  public glsbutListener,
                  public List_Listener,
                  public juce::ChangeBroadcaster
{
public:
    static constexpr int buttonId = 999;
    static constexpr int rowHeight = 26;

    // The buttons that jump to a family, in the order they stand.
    enum Family { analog, rqwt, pcm, mic };

    // parameterId: one of the six oscillator-type ids 28, 33, 38, 108, 113, 118.
    OscSelect (BrevixAudioProcessor* processor, int parameterId);
    ~OscSelect() override;

    // Places the children for an overlay of that size and takes the bounds. The children keep
    // their own places where those fit; otherwise they are moved, or scaled by contentPlacement,
    // into the overlay.
    void layout (int x, int y, int width, int height);

    // "Timbre A OSC 1" .. "Timbre B OSC 3"; empty for any other id.
    static juce::String titleFor (int parameterId);

    // The first row of a family on a model.
    static int familyFirstRow (bool secondModel, Family family);

    // The list height for an overlay height: whole 26-pixel rows, never below 0.
    static int listHeightFor (int overlayHeight);

    void changeListenerCallback (juce::ChangeBroadcaster*) override {}
    void glsButtonClicked (GlsBut* button, int id) override;
    void listItemChosen (GlsList* source) override;

    void mouseDown (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    BrevixAudioProcessor* processor;
    std::unique_ptr<GlsList> list;
    std::unique_ptr<GlsBut> okButton;
    std::unique_ptr<GlsBut> offButton;
    std::unique_ptr<GlsBut> analogButton;
    std::unique_ptr<GlsBut> rqwtButton;
    std::unique_ptr<GlsBut> pcmButton;
    std::unique_ptr<GlsBut> micButton;
    int parameterId;
    juce::String title;
    juce::AffineTransform contentPlacement;     // identity unless the overlay is too small

private:
    bool isSecondModel() const;
    void jumpToFamily (Family family);
    void write (int type);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscSelect)
};
