/*
 * Shows a scrolling list of numbered text rows over a scaled row picture and reports choices to
 * its List_Listeners. A click or a setter changes selectedRow, firstVisibleRow and scrollPosition.
 * Every change goes through limitFirstRow, so the first row shown stays within the item count.
 * paint reads the same fields together with rowsPerPixel, and it stores rowsPerPixel again on each
 * call. Mouse, wheel and thumb drags end in chooseRow, setScrollPosition or a direct change of
 * firstVisibleRow. A choice fills chosenRow, actionCode and clickedColumn before the listeners are
 * called, so the listeners can read all three.
 */
#include "GlsList.h"
#include "../core/EmbeddedImages.h"
#include "WidgetFonts.h"

GlsList::GlsList (void* ownerPointer)
    : owner (ownerPointer),
      rowImage (brevix::images::listRow()),
      thumbImage (brevix::images::listThumb())
{
    // Keyboard focus is wanted because mouseDown grabs it on every click.
    setWantsKeyboardFocus (true);
}

GlsList::~GlsList()
{
    // The list owns its children: each one still attached is deleted here, last first.
    for (int i = getNumChildComponents(); --i >= 0;)
        delete getChildComponent (i);
}

//==============================================================================
void GlsList::setColumnWidths (const juce::Array<int>& widths)
{
    // New columns reset the selection to none (-1) and scroll back to the top.
    selectedRow = -1;
    firstVisibleRow = 0;
    scrollPosition = 0;
    columnCount = widths.size();
    columnWidths = widths;
}

void GlsList::setLayoutDefaults()
{
    itemCount = 128;
    rowHeight = 26;
    fontHeight = 14;
    columnCount = 2;
}

void GlsList::setDefaultColours()
{
    rowBackground = 0xff000000;
    selectedRowBackground = 0xff038fbe;
    numberColour = 0xffd6d6d6;
    itemColour = 0xffd6d6d6;
    selectedNumberColour = 0xffffffff;
    selectedItemColour = 0xffffffff;
}

int GlsList::visibleRows() const noexcept
{
    // Partial rows do not count. For example, height 260 and row height 26 give 10 rows, and
    // height 259 gives 9.
    return rowHeight > 0 ? height / rowHeight : 0;
}

int GlsList::limitFirstRow (int row) const noexcept
{
    // The end limit is applied after the last-item limit. With 128 items and 10 visible rows, a
    // request for row 125 gives 118, so the last page stays full. With 5 items and 10 rows, the
    // second limit goes negative and the result is 0.
    row = juce::jmin (row, itemCount - 1);
    row = juce::jmin (row, itemCount - visibleRows());
    return juce::jmax (0, row);
}

float GlsList::computeRowsPerPixel() const noexcept
{
    // The thumb moves within the height minus its own height.
    const int travel = height - thumbHeight;

    if (travel <= 0)
        return 0.0f;

    return (float) (itemCount - visibleRows()) / (float) travel;
}

const juce::Image& GlsList::rowPictureAt (int w, int h)
{
    // The picture is scaled again only when the size changes or rowImage now holds different pixel
    // data. The cached image starts empty (width 0), so the first call always builds it.
    if (scaledRowPicture.getWidth() != w || scaledRowPicture.getHeight() != h
        || scaledRowSource.getPixelData() != rowImage.getPixelData())
    {
        scaledRowSource = rowImage;
        scaledRowPicture = juce::Image (juce::Image::ARGB, w, h, true);
        juce::Graphics g (scaledRowPicture);
        g.drawImage (rowImage, 0, 0, w, h, 0, 0, rowImage.getWidth(), rowImage.getHeight());
    }

    return scaledRowPicture;
}

void GlsList::notifyListeners()
{
    // Listeners may delete the list during this call, so callers check a SafePointer afterwards.
    listeners.call (*this, [this] (List_Listener& l) { l.listItemChosen (this); });
}

//==============================================================================
void GlsList::setSelectedRow (int row)
{
    selectedRow = row;
    scrollToRow (row);
}

void GlsList::scrollToRow (int row)
{
    // A negative row (no selection) leaves the scroll as it is.
    if (row >= 0)
        firstVisibleRow = limitFirstRow (row);
}

void GlsList::chooseRow (int row)
{
    // Rows outside 0..itemCount-1 are ignored, so listeners are never told about a row that does
    // not exist.
    if (row < 0 || row >= itemCount)
        return;

    selectedRow = row;
    chosenRow = row;
    actionCode = rowChosen;

    // A listener may delete the list, so the repaint waits until it is known to be still alive.
    juce::Component::SafePointer<GlsList> alive (this);
    notifyListeners();

    if (alive != nullptr)
        repaint();
}

void GlsList::reportColumnAction (int column)
{
    // This overwrites the rowChosen code that a preceding chooseRow set, and the listeners are
    // called a second time.
    actionCode = column == 2 ? rightClickInColumn2 : rightClickElsewhere;
    notifyListeners();
}

void GlsList::setScrollPosition (int position)
{
    // The position is stored before the check. A request equal to the last request returns here
    // without clamping or repainting.
    scrollPosition = position;

    if (position == lastRequestedPosition)
        return;

    lastRequestedPosition = position;
    // The position is clamped to 0..itemCount - visible rows. For example, a request of 119 with
    // 128 items and 10 rows gives 118.
    scrollPosition = juce::jmax (0, juce::jmin (scrollPosition, itemCount - visibleRows()));
    firstVisibleRow = limitFirstRow (scrollPosition);
    repaint();
}

void GlsList::dragScrollThumb (int y)
{
    const float travel = (float) (height - thumbHeight);

    if (travel <= 0.0f)
        return;

    // Worked example: height 260, thumb 31, 128 items and 10 rows give a travel of 229 and 118/229
    // ≈ 0.515 rows per pixel.
    rowsPerPixel = (float) (itemCount - visibleRows()) / travel;

    // The thumb is held by its bottom, so the first thumb height of pixels counts as 0. With the
    // numbers above, y 100 gives d 69, which makes position 35.
    float d = (float) juce::jmax (0, y - thumbHeight);

    // Past the end, d is limited to just beyond the travel, and setScrollPosition clamps the
    // result to the last page.
    if (d > travel)
        d = (float) (int) (travel + 1.0f);

    setScrollPosition ((int) (d * rowsPerPixel));
}

//==============================================================================
void GlsList::paint (juce::Graphics& g)
{
    const int visible = visibleRows();

    const int n = juce::jmin (visible, itemCount);
    // The row fill's width is 12 pixels plus the first three column widths.
    int span = 12;

    for (int c = 0; c < juce::jmin (3, columnWidths.size()); ++c)
        span += columnWidths.getUnchecked (c);

    // the row pictures, at a quarter opacity; where an opaque row fill will cover the picture it
    // is not drawn at all (the result is the same, the list just paints faster)
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x40));

    const int rowPictureWidth = width - scrollBarWidth - 15;

    if (rowImage.isValid() && rowPictureWidth > 0 && rowHeight > 0)
    {
        const auto& picture = rowPictureAt (rowPictureWidth, rowHeight);

        for (int i = 0; i < visible; ++i)
        {
            const auto fill = juce::Colour (firstVisibleRow + i == selectedRow ? selectedRowBackground : rowBackground);
            // A row with an opaque fill has the picture drawn only to the right of the fill. Rows
            // past the item count, or with a transparent fill such as colour 0, show the whole
            // picture.
            const int covered = (i < n && fill.isOpaque()) ? juce::jlimit (0, rowPictureWidth, span) : 0;

            if (covered == 0)
                g.drawImageAt (picture, 0, i * rowHeight);
            else if (covered < rowPictureWidth)
                g.drawImage (picture, covered, i * rowHeight, rowPictureWidth - covered, rowHeight,
                             covered, 0, rowPictureWidth - covered, rowHeight);

            if (covered > 0)    // the fill leaves the row's last line uncovered
                g.drawImage (picture, 0, i * rowHeight + rowHeight - 1, covered, 1, 0, rowHeight - 1, covered, 1);
        }
    }

    // the rows

    const auto numberFontSelected = brevix::arialFont ((float) fontHeight, "Bold");
    const auto numberFont = brevix::arialFont ((float) fontHeight, "Regular");
    const auto itemFont = brevix::arialFont ((float) (fontHeight + 2), "Bold");

    for (int i = 0; i < n; ++i)
    {
        // The row number is padded to three digits, so row 7 shows "007". items[r] gives an empty
        // string for a row without a text.
        const int r = firstVisibleRow + i;
        const int top = i * rowHeight;
        const int baseline = top + fontHeight + 4;
        const bool isSelected = r == selectedRow;

        const auto background = isSelected ? selectedRowBackground : rowBackground;

        // Colour 0 means no fill: the row picture stays visible behind the text.
        if (background != 0)
        {
            g.setColour (juce::Colour (background));
            g.fillRect (0, top, span, rowHeight - 1);
        }

        g.setColour (juce::Colour (isSelected ? selectedNumberColour : numberColour));
        g.setFont (isSelected ? numberFontSelected : numberFont);
        g.drawSingleLineText (juce::String (r).paddedLeft ('0', 3), 7, baseline);

        g.setColour (juce::Colour (isSelected ? selectedItemColour : itemColour));
        g.setFont (itemFont);
        g.drawSingleLineText (items[r], 40, baseline);
    }

    // the scroll bar
    const int x0 = width - scrollBarWidth;
    const int track = visible * rowHeight;
    // This is stored on every paint, so later thumb maths uses the current size and count.
    rowsPerPixel = computeRowsPerPixel();

    g.setColour (juce::Colour (rowBackground));
    g.fillRect (x0, 0, scrollBarWidth - 2, track);

    // The track and thumb are drawn only when the items are taller than the visible rows.
    if (itemCount * rowHeight > track)
    {
        const juce::Rectangle<float> bar ((float) x0, 0.0f, (float) (scrollBarWidth - 2), (float) track);
        g.setColour (juce::Colour (0xff1f2224));
        g.fillRoundedRectangle (bar, 2.0f);
        g.setColour (juce::Colour (0x55808040));
        g.drawRoundedRectangle (bar, 2.0f, 1.0f);

        // This is the thumb's pixel position for the scroll position. The bound keeps the
        // float-to-int conversion in range when the rows per pixel are tiny.
        const int thumbY = rowsPerPixel > 0.0f
                               ? (int) juce::jlimit (-1.0e6f, 1.0e6f, (float) scrollPosition / rowsPerPixel)
                               : 0;

        g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0xcc));
        g.drawImage (thumbImage, x0 + scrollBarWidth / 18, thumbY, scrollBarWidth, thumbHeight, 0, 0, 18, 31);
    }
}

void GlsList::resized()
{
    width = getWidth();
    height = getHeight();
}

void GlsList::mouseDown (const juce::MouseEvent& e)
{
    draggingRows = false;
    draggingThumb = false;
    grabKeyboardFocus();

    clickedColumn = 0;
    int left = 0;

    for (int c = 0; c < columnCount; ++c)
    {
        const int w = c < columnWidths.size() ? columnWidths.getUnchecked (c) : 0;

        // Column edges are exclusive, so a click on a boundary pixel keeps the default column 0.
        if (left < e.x && e.x < left + w)
            clickedColumn = c;

        left += w;
    }

    // Clicks left of the scroll bar select a row and start a row drag. Clicks inside the bar start
    // a thumb drag. A click on x 0 or on the bar's left edge does neither.
    if (e.x > 0 && e.x < width - scrollBarWidth)
    {
        draggingRows = true;

        juce::Component::SafePointer<GlsList> alive (this);

        if (rowHeight > 0 && itemCount > 0)
        {
            // The row under the pointer, limited to the items. With row height 26, y 60 and first
            // row 10, this gives row 12.
            const int row = juce::jlimit (0, itemCount - 1, e.y / rowHeight + firstVisibleRow);
            chooseRow (row);

            // chooseRow calls listeners that may delete the list, so the function stops here if it
            // is gone.
            if (alive == nullptr)
                return;
        }

        repaint();

        // A right click reports its column after the choice, so listeners see the chosen row
        // first.
        if (e.mods.isRightButtonDown())
            reportColumnAction (clickedColumn);
    }
    else if (e.x > width - scrollBarWidth)
    {
        draggingThumb = true;
    }
}

void GlsList::mouseDrag (const juce::MouseEvent& e)
{
    if (draggingThumb)
        dragScrollThumb (e.y);

    if (draggingRows)
    {
        int row = firstVisibleRow;

        // While the pointer is held above or below the list, each drag event scrolls by one row.
        if (e.y > height)
            row = firstVisibleRow + 1;
        else if (e.y < 0)
            row = firstVisibleRow - 1;

        if (row != firstVisibleRow && row >= 0)
        {
            firstVisibleRow = limitFirstRow (row);
            repaint();
        }
    }
}

void GlsList::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Wheel events whose position lies above the list are ignored.
    if (e.y < 0)
        return;

    // Turning the wheel down (negative deltaY) moves one row further down the list.
    if (wheel.deltaY < 0.0f)
        setScrollPosition (scrollPosition + 1);
    else if (wheel.deltaY > 0.0f)
        setScrollPosition (scrollPosition - 1);
    else
        setScrollPosition (scrollPosition);
}
