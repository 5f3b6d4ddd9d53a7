#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "../widgets/Buttons.h"
#include "../widgets/ListenerArray.h"
#include "../widgets/ListenerInterfaces.h"

class BrevixAudioProcessor;

// The preset-bank page's question and name dialog, laid over the page: a title, an optional text
// field, an optional category box (a press opens the category menu) and up to three buttons. It
// reports the pressed button with the two integers it was opened with and leaves the rest to its
// textmsgListeners. The page also uses it, with only a NO button captioned "OK", for notices.
class TextInputCont : public juce::Component,
                      public LibButListener,
                      public juce::ChangeBroadcaster
{
public:
    static constexpr int declineId = 1200;
    static constexpr int acceptId = 1201;
    static constexpr int cancelId = 1202;
    static constexpr juce::uint32 backgroundColour = 0xff191919;
    static constexpr juce::uint32 categoryBoxColour = 0xff272527;
    static constexpr juce::uint32 categoryTextColour = 0xfff2f0f0;

    explicit TextInputCont (BrevixAudioProcessor* processor);
    ~TextInputCont() override;

    void addListener (textmsgListener* listener)    { listeners.add (listener); }

    // Prepares one use: texts, button captions (an empty caption hides its button), the category
    // to show (-1 none) and the two integers handed back with the answer.
    void setup (const juce::String& titleText, const juce::String& text, const juce::String& cancelCaption,
                const juce::String& acceptCaption, const juce::String& declineCaption, int index,
                int kindToReport, int stepToReport);

    // Hides the dialog off the page.
    void hideDialog();

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent&) override {}
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress&) override    { return false; }
    void resized() override;

    void libButtonClicked (LibBut* button, int buttonId) override;
    void libButtonEntered (LibBut*, int) override {}
    void libButtonExited (LibBut*, int) override {}

    BrevixAudioProcessor* processor = nullptr;
    std::unique_ptr<LibBut> acceptButton, cancelButton, declineButton;
    std::unique_ptr<juce::TextEditor> textField;
    std::unique_ptr<juce::Label> title;

    juce::Rectangle<int> categoryBox { 0, 0, 150, 30 };
    bool categoryShown = false;
    juce::String categoryText;
    int categoryIndex = -1;
    float categoryFontHeight = 15.0f;
    int kind = 0, step = 0;

private:
    bool secondModel() const;

    ListenerArray<textmsgListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextInputCont)
};
