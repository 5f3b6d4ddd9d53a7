#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "Plugin_File.h"
#include "TextInputCont.h"
#include "TextSetCurCont.h"
#include "../widgets/Buttons.h"
#include "../widgets/ListenerInterfaces.h"

class BrevixAudioProcessor;
class FileMan;

// The PRESET BANK page of the library window: the 300 presets of the host's program list, with
// LOAD and SAVE (preset and preset-bank files, a data file, the device-bank mirror), RENAME, SET
// CURRENT and DONE. Selecting a row loads that preset. Preset files (.fxp) and preset-bank files
// (.fxb) are exactly the processor's program and bank chunks; anything else is refused with a
// notice and changes nothing.
class Plugin_Bank : public juce::Component,
                    public LibButListener,
                    public textmsgListener,
                    public PlugFileListener,
                    public juce::ChangeBroadcaster,
                    public textSetCurListener
{
public:
    // Buttons, in list order.
    static constexpr int loadId = 1211;
    static constexpr int saveId = 1209;
    static constexpr int renameId = 1203;
    static constexpr int setCurrentId = 1316;
    static constexpr int doneId = 1201;

    // Menu items.
    static constexpr int savePresetItem = 21;
    static constexpr int saveBankItem = 20;
    static constexpr int loadPresetItem = 11;
    static constexpr int loadBankItem = 10;
    static constexpr int loadDataFileItem = 14;
    static constexpr int loadDeviceBankItem = 1000;

    // The text dialog's kind for notices (RENAME uses renameId).
    static constexpr int noticeKind = 0;

    static constexpr juce::uint32 backgroundColour = 0xff373535;

    explicit Plugin_Bank (BrevixAudioProcessor* processor);
    ~Plugin_Bank() override;

    // Lays the set-current panel over the page, proposing the edit buffer for the current slot.
    void openSetCurrentPanel();

    // Shows SAVE and RENAME only when they have something to act on.
    void updateButtons();

    void showSaveMenu();
    void showLoadMenu();
    void savePresetFile();
    void saveBankFile();
    void loadPresetFile();
    void loadBankFile();
    void renameSelected();

    // Lays the text dialog over the page (with or without its text field).
    void openTextInput (bool withTextField);

    // A notice in the text dialog, with one OK button.
    void showNotice (const juce::String& text);

    // The edit buffer's name (what a preset file holds), "Untitled" when it has none.
    juce::String editBufferName() const;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void libButtonClicked (LibBut* button, int buttonId) override;
    void libButtonEntered (LibBut* button, int buttonId) override;
    void libButtonExited (LibBut* button, int buttonId) override;

    void textAccepted (int kind, int step) override;
    void textDeclined (int kind, int step) override;
    void textCancelled (int kind, int step) override;

    void presetListEvent (int code, int value) override;
    void presetListActivated() override;

    void setCurrentAccepted (int slot) override;
    void setCurrentCancelled() override;

    BrevixAudioProcessor* processor = nullptr;
    std::unique_ptr<Plugin_File> presetList;
    juce::OwnedArray<LibBut> buttons;
    std::unique_ptr<TextInputCont> textInput;
    std::unique_ptr<TextSetCurCont> setCurrentPanel;
    std::unique_ptr<juce::Label> statusLabel;

    LibBut* doneButton() const noexcept             { return buttons.getLast(); }

private:
    void saveChunk (const juce::MemoryBlock& chunk, int kind, const juce::String& defaultName);

    // The chosen file's bytes when it holds exactly one chunk of the given size and header;
    // otherwise empty, with the reason in problem.
    static juce::MemoryBlock readChunkFile (const juce::String& path, int size, const char* header,
                                            int headerSize, const juce::String& kindName, juce::String& problem);

    void hidePanel (juce::Component& panel);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Plugin_Bank)
};
