#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "../widgets/ListenerArray.h"
#include "../widgets/ListenerInterfaces.h"

class BrevixAudioProcessor;
class Bank_Program;

// The scrolling list of the 300 presets of the preset bank (the host's program list): number,
// name and category per row, read from the bank at every paint. A press selects a row and tells
// the PlugFileListeners (65, then 88 or 90 for a right press); showRow follows the host without
// telling anyone. Also refills the whole preset bank from another bank or a data file.
class Plugin_File : public juce::Component,
                    public juce::Timer
{
public:
    static constexpr int selectedCode = 65;
    static constexpr int rightPressCategoryCode = 88;
    static constexpr int rightPressOtherCode = 90;
    static constexpr int timerMs = 200;

    Plugin_File (BrevixAudioProcessor* processor, const juce::String& name);
    ~Plugin_File() override;

    void addListener (PlugFileListener* listener)   { listeners.add (listener); }

    // Column widths (the list is consumed); 300 rows in slot order, nothing selected, at the top.
    void setColumns (juce::Array<int>& widths);

    // Makes row r the selected one without telling the listeners (following the host).
    void showRow (int r);

    // Selects row r, scrolls it into view and tells the listeners (65).
    void selectRow (int r);

    void scrollTo (int position);
    void notifyListeners (int code);

    int visibleRows() const noexcept                { return rowHeight > 0 ? height / rowHeight : 0; }

    // All 300 presets from another bank's image (missing bytes as 0); names, categories, everything.
    // The bank is one of the caller's own: the model's banks are shared with other threads, so the
    // device bank comes as its locked copy (MidiCntrState::copyMirrorPrograms).
    void copyBankFrom (const Bank_Program& bank);
    void copyBankFrom (const juce::MemoryBlock& programs);

    // Asks for a data file and, when it yields 300 programs, replaces all presets with them. False
    // when cancelled or refused; a refused file leaves a reason in lastLoadProblem.
    bool loadProgramBankFile();

    //==========================================================================
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress&) override    { return false; }
    void resized() override;
    void timerCallback() override;

    // What row r shows: its number (1..300), the preset's name and its category's name.
    struct RowTexts { juce::String number, name, category; };
    RowTexts rowTexts (int row) const;

    // One row's picture ((rowWidth - 4) x rowHeight), plain or selected.
    juce::Image renderRow (int row, bool selected) const;

    //==========================================================================
    BrevixAudioProcessor* processor = nullptr;
    juce::Array<int> programOfRow;
    int rowCount = 0;
    int selectedRow = -1;
    int selectedProgram = -1;
    int topRow = 0;
    int scrollPosition = 0;
    int lastScrollRequest = -1;
    int scrollStep = 0;
    juce::Array<int> columnWidths;
    int columnCount = 0;
    int rowHeight = 20;
    int rowWidth = 242;
    int numberFontHeight = 14, nameFontHeight = 15, categoryFontHeight = 12;
    int scrollBarWidth = 36;
    int thumbLength = 43;
    float rowsPerPixel = 0.0f;
    int thumbTop = 0;
    bool rowDragActive = false, thumbDragActive = false;
    int pressX = 0, pressY = 0;
    int width = 0, height = 0;

    juce::uint32 backgroundColour = 0xff373535;
    juce::uint32 numberColour = 0xffaaaaaa, nameColour = 0xffcccccc, categoryColour = 0xffbbbbbb;
    juce::uint32 selectedNumberColour = 0xffeeeeee, selectedNameColour = 0xffffffff, selectedCategoryColour = 0xffffffff;
    juce::Image thumbImage;

    juce::String lastLoadProblem;

private:
    // topRow for a row that is to be shown: the first page for the rows before its last row,
    // otherwise the row itself, never past the last page.
    int topRowShowing (int row) const noexcept;
    void setTopRow (int row);
    void updateThumb();
    void paintScrollBar (juce::Graphics& g);
    int lastTopRow() const noexcept                 { return juce::jmax (0, rowCount - visibleRows()); }

    ListenerArray<PlugFileListener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Plugin_File)
};
