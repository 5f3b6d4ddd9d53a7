#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "../widgets/ListenerArray.h"
#include "../widgets/ListenerInterfaces.h"

class BrevixAudioProcessor;
class Bank_Program;

// The scrolling grid of the 300 programs of the device-bank mirror, two text lines a row: number,
// name and category; effect marks, arpeggiator mark and tempo. It shows all programs or those of
// one category, selects rows on presses (and on the editor's arrow keys), scrolls by wheel, thumb
// and drags past its edges, and reports every selection and right press to its GridListeners,
// which read actionCode and selectedProgram. Message thread only; it reads the mirror through the
// device model's locked copies, so a bank arriving on the MIDI input thread never tears a row.
class GlsGrid : public juce::Component,
                public juce::ChangeListener
{
public:
    static constexpr int rowSelected = 91;
    static constexpr int rightPressOnCategory = 88;
    static constexpr int rightPressElsewhere = 90;

    static constexpr int programSlots = 300;
    static constexpr int bankViewRowHeight = 34;
    static constexpr int writeDialogRowHeight = 38;

    explicit GlsGrid (BrevixAudioProcessor* processor);
    ~GlsGrid() override;

    void addListener (GridListener* listener)       { listeners.add (listener); }
    void removeListener (GridListener* listener)    { listeners.remove (listener); }

    // The settings both owners use (columns 50, 140, 100, 0; 300 rows, font 14, two counted
    // columns; default colours; a 32-pixel scroll bar; all programs), with their own row height.
    void configure (int newRowHeight);

    void setColumns (const juce::Array<int>& widths);
    void setRowMetrics (int newRowHeight);
    void setDefaultColours();

    // Mode 0 all programs, 1 the programs whose category byte is `category`; any other mode shows
    // none. Back to the top, no row selected; selectedProgram stays.
    void setFilter (int mode, int category);

    // Steps the selection by one row and reports 91; nothing when that leaves the rows.
    void moveSelection (int step);

    // Selects a row (-1 none) and scrolls it into view, without reporting.
    void selectRow (int row);

    // Scrolls to a first row, kept within the rows.
    void setScrollPosition (int position);

    void notifyListeners();

    int visibleRows() const noexcept;
    int rowWidth() const noexcept;
    int maxTopRow() const noexcept;
    // The row that shows a program, -1 when the filter hides it.
    int rowOfProgram (int programNumber) const noexcept;

    // What a row shows, read from the mirror now (all empty for a row outside the list).
    struct RowTexts
    {
        juce::String number, name, category;            // first line
        juce::String revDelay, modFx, preFx, arp, tempo; // second line
    };

    RowTexts rowTexts (int row);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    BrevixAudioProcessor* processor;
    int selectedProgram = 0;
    int actionCode = 0;
    juce::Array<int> rowIndex;
    int filterMode = 0;
    int filterCategory = 0;
    int selectedRow = -1;
    int rowCount = programSlots;
    juce::Array<int> columnWidths;
    int columnCount = 0;
    int topRow = 0;
    int scrollPosition = 0;
    int rowHeight = 0;
    int fontSize = 14;
    int scrollBarWidth = 18;
    int thumbLength = 31;
    float rowsPerPixel = 0.0f;
    juce::uint32 rowFillColour = 0;
    bool highlightSelection = false;
    juce::Image rowTexture;         // 516 x 142, rows cut from (40, 40)
    juce::Image thumbImage;         // 14 x 31
    bool draggingList = false;
    bool draggingThumb = false;
    int width = 0, height = 0;

private:
    void setTopRow (int row);
    float computeRowsPerPixel() const noexcept;
    void paintRowTexts (juce::Graphics& g, int slot, const RowTexts& texts, bool isSelected);

    ListenerArray<GridListener> listeners;

    // One program copied from the mirror under its lock, read here without it.
    std::unique_ptr<Bank_Program> programCopy;
    juce::HeapBlock<juce::uint8> programBuffer;
    juce::Font numberFont, numberFontBold, nameFont, categoryFont, categoryFontBold, smallFont, smallFontBold;
    int fontsForSize = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlsGrid)
};
