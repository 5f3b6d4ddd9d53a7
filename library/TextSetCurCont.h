#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "../widgets/Buttons.h"
#include "../widgets/ListenerArray.h"
#include "../widgets/ListenerInterfaces.h"

class BrevixAudioProcessor;

// SET CURRENT's panel, laid over the preset-bank page: the name under which the edit buffer is to
// be stored and the preset slot it replaces (a press in the replace box pops up all 300 presets).
// OK hands the slot to the textSetCurListeners, which read the name and store; CANCEL only tells
// them. The panel neither stores nor hides itself.
class TextSetCurCont : public juce::Component,
                       public LibButListener,
                       public juce::ChangeBroadcaster
{
public:
    static constexpr int acceptId = 1201;
    static constexpr int cancelId = 1202;
    static constexpr int firstSlotItemId = 1000;
    static constexpr juce::uint32 backgroundColour = 0xff191919;

    explicit TextSetCurCont (BrevixAudioProcessor* processor);
    ~TextSetCurCont() override;

    void addListener (textSetCurListener* listener)     { listeners.add (listener); }

    // Proposes the edit buffer's name and the host's current program as the slot to replace.
    void refresh();

    // "n    name" of a preset slot, as the replace box and the pop-up show it.
    juce::String slotText (int slot) const;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent&) override {}
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress&) override    { return false; }
    void resized() override;

    void libButtonClicked (LibBut* button, int buttonId) override;
    void libButtonEntered (LibBut*, int) override {}
    void libButtonExited (LibBut*, int) override {}

    BrevixAudioProcessor* processor = nullptr;
    std::unique_ptr<LibBut> okButton, cancelButton;
    std::unique_ptr<juce::TextEditor> nameEditor;
    juce::Rectangle<int> replaceBox { 0, 140, 280, 30 };
    int targetSlot = 0;
    juce::String replaceText;

private:
    ListenerArray<textSetCurListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextSetCurCont)
};
