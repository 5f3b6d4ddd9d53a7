#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class AppSetBarBut;
class BrevixAudioProcessor;
class GlsBut;
class GlsLabel;
class GroupClass;
class LCD_Comp;

// The 100-pixel strip across the top of the editor: the menu buttons, the page buttons, the
// program display, the channel label, the program-wide controls (panel group 0), the preset-manager
// button and a plaque. It decides nothing itself: MainComp registers with its children and acts on
// their ids. It does not zoom; only its width follows the window.
class AppBar : public juce::Component,
               public juce::ChangeBroadcaster
{
public:
    static constexpr int barHeight = 100;

    // The menu-button list's order, and the ids every button carries.
    enum MenuIndex { banksIndex, fileIndex, editIndex, midiIndex, sendIndex, recvIndex, writeIndex,
                     keysIndex, modelIndex, numMenuButtons };

    static constexpr int banksId = 99, fileId = 75, editId = 73, midiId = 77, sendId = 701, recvId = 71,
                         writeId = 969, keysId = 967, modelId = 977, viewId = 808;

    AppBar (int height, BrevixAudioProcessor* processor);
    ~AppBar() override;

    void paint (juce::Graphics& g) override;
    void resized() override {}

    // The current program in the display, and every program-wide control.
    void refreshDisplay();

    // Repaints the program-wide control of one parameter of panel group 0; other ids are ignored.
    void parameterChanged (int id);

    AppSetBarBut& presetManagerButton() const noexcept  { return *presetButton; }
    LCD_Comp& programDisplay() const noexcept           { return *display; }
    GlsLabel& channelLabel() const noexcept             { return *channel; }
    GlsBut& viewButton() const noexcept                 { return *view; }
    GroupClass& programGroup() const noexcept           { return *group; }
    const juce::OwnedArray<GlsBut>& menuButtons() const noexcept  { return menuList; }
    const juce::OwnedArray<GlsBut>& pageButtons() const noexcept  { return pageList; }

    BrevixAudioProcessor* processor = nullptr;
    int nextX = 640;
    const int sendButtonIndex = sendIndex, fileButtonIndex = fileIndex, editButtonIndex = editIndex;
    const int modelButtonIndex = modelIndex;
    juce::Image plaque;         // 200 x 67

private:
    std::unique_ptr<AppSetBarBut> presetButton;
    std::unique_ptr<LCD_Comp> display;
    std::unique_ptr<GroupClass> group;
    std::unique_ptr<GlsBut> view;
    juce::OwnedArray<GlsBut> menuList;
    juce::OwnedArray<GlsBut> pageList;
    std::unique_ptr<GlsLabel> channel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppBar)
};
