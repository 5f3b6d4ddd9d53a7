#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ListenerArray.h"
#include "ListenerInterfaces.h"

// The scrolling list box: numbered text rows over a background picture, a slim scroll bar at the
// right. A choice goes to the List_Listeners, which read chosenRow, actionCode and clickedColumn.
// It keeps fixed pixel sizes (no zoom). The owner configures the numbers before showing it; until
// then (row height, count or size still 0) it paints and takes clicks without dividing by zero.
class GlsList : public juce::Component,
                public juce::ChangeListener
{
public:
    static constexpr int rowChosen = 91;
    static constexpr int rightClickInColumn2 = 88;
    static constexpr int rightClickElsewhere = 90;

    explicit GlsList (void* owner);
    ~GlsList() override;

    void addListener (List_Listener* listener)      { listeners.add (listener); }
    void removeListener (List_Listener* listener)   { listeners.remove (listener); }

    void setColumnWidths (const juce::Array<int>& widths);
    void setLayoutDefaults();
    void setDefaultColours();

    void setSelectedRow (int row);
    void scrollToRow (int row);
    void chooseRow (int row);
    void reportColumnAction (int column);
    void setScrollPosition (int position);
    void dragScrollThumb (int y);

    // height / rowHeight, or 0 while no row height is set.
    int visibleRows() const noexcept;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    void* owner;
    int width = 0, height = 0;
    int selectedRow = 0;
    int clickedColumn = 0;
    int itemCount = 0;
    int columnCount = 0;
    int chosenRow = 0;
    int actionCode = 0;
    juce::StringArray items;
    int thumbHeight = 31;
    int scrollBarWidth = 18;
    juce::uint32 rowBackground = 0;
    juce::uint32 selectedRowBackground = 0;
    juce::Image rowImage;           // 240 x 62
    juce::Image thumbImage;         // 14 x 31
    juce::uint32 numberColour = 0, itemColour = 0;
    juce::uint32 selectedNumberColour = 0, selectedItemColour = 0;
    int firstVisibleRow = 0;
    int rowHeight = 0;
    float rowsPerPixel = 0.0f;
    int lastRequestedPosition = 0;
    int scrollPosition = 0;
    int fontHeight = 0;
    juce::Array<int> columnWidths;
    bool draggingRows = false;
    bool draggingThumb = false;

private:
    // The first row limited to itemCount - 1 and itemCount - visible rows, never below 0.
    int limitFirstRow (int row) const noexcept;
    // Rows per pixel of thumb travel, 0 when the list has no travel.
    float computeRowsPerPixel() const noexcept;
    void notifyListeners();
    // The row picture scaled once to the row size (drawn every row of every paint).
    const juce::Image& rowPictureAt (int w, int h);

    ListenerArray<List_Listener> listeners;
    juce::Image scaledRowPicture;
    juce::Image scaledRowSource;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlsList)
};
