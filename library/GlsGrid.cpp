/*
 * Draws and drives the program grid. rowIndex maps each shown row to a program number: setFilter
 * rebuilds it, and paint fills each visible row with texts read fresh from the device model's
 * mirror. topRow and scrollPosition hold the scroll state together, and setTopRow and
 * setScrollPosition keep both within 0..maxTopRow. That bound depends on the width and height that
 * resized caches. Presses and arrow steps set selectedRow, selectedProgram and actionCode before
 * notifyListeners, and each caller checks afterwards that the grid still exists before repainting.
 */
#include "GlsGrid.h"

#include "../core/BrevixAudioProcessor.h"
#include "../core/EmbeddedImages.h"
#include "../core/ValueNames.h"
#include "../widgets/WidgetFonts.h"

namespace
{
    // Left and top edge, in pixels, of the area of rowTexture that every row slot is cut from.
    constexpr int textureLeft = 40;
    constexpr int textureTop = 40;
}

GlsGrid::GlsGrid (BrevixAudioProcessor* owner)
    : processor (owner),
      rowTexture (brevix::images::gridRowTexture()),
      thumbImage (brevix::images::listThumb()),
      programCopy (std::make_unique<Bank_Program> (juce::String(), false)),
      programBuffer ((size_t) Bank_Program::programSize)
{
    // Identity mapping until setFilter runs, so row n shows program n.
    for (int n = 0; n < programSlots; ++n)
        rowIndex.add (n);
}

GlsGrid::~GlsGrid() = default;

//==============================================================================
void GlsGrid::configure (int newRowHeight)
{
    // Four widths are given, but setRowMetrics then sets columnCount to 2, so only 50 and 140
    // count for right presses.
    setColumns ({ 50, 140, 100, 0 });
    setRowMetrics (newRowHeight);
    setDefaultColours();
    scrollBarWidth = 32;
    setFilter (0, 0);
}

void GlsGrid::setColumns (const juce::Array<int>& widths)
{
    columnWidths = widths;
    columnCount = widths.size();
    selectedRow = -1;
    topRow = 0;
    scrollPosition = 0;
}

void GlsGrid::setRowMetrics (int newRowHeight)
{
    rowCount = programSlots;
    rowHeight = newRowHeight;
    fontSize = 14;
    columnCount = 2;
}

void GlsGrid::setDefaultColours()
{
    rowFillColour = 0;
    highlightSelection = true;
}

int GlsGrid::visibleRows() const noexcept
{
    // Whole rows only: a 340-pixel grid with 34-pixel rows shows 10, and so does a 350-pixel one;
    // a zero row height gives 0 instead of dividing by zero.
    return rowHeight > 0 ? juce::jmax (0, height / rowHeight) : 0;
}

int GlsGrid::rowWidth() const noexcept
{
    return width - scrollBarWidth - 21;
}

int GlsGrid::maxTopRow() const noexcept
{
    // The last first row that still fills the view: 300 rows with 10 visible give 290, and fewer
    // rows than fit give 0.
    return juce::jmax (0, rowCount - visibleRows());
}

int GlsGrid::rowOfProgram (int programNumber) const noexcept
{
    return rowIndex.indexOf (programNumber);
}

float GlsGrid::computeRowsPerPixel() const noexcept
{
    // Rows scrolled per pixel of thumb travel. With 300 rows, 10 visible and height 340, the track
    // is 309 pixels and the ratio 290 / 309, about 0.94. A track of zero or less gives 0, which
    // paint reads as no thumb.
    const int track = height - thumbLength;
    return track > 0 ? (float) (rowCount - visibleRows()) / (float) track : 0.0f;
}

// The thumb shows topRow, so every road that moves the first row carries the scroll position
// along; a wheel step after a drag past the edge or a selection then starts where the view is.
void GlsGrid::setTopRow (int row)
{
    topRow = juce::jlimit (0, maxTopRow(), row);
    scrollPosition = topRow;
}

//==============================================================================
void GlsGrid::setFilter (int mode, int category)
{
    filterMode = mode;
    filterCategory = category;
    topRow = 0;
    scrollPosition = 0;
    selectedRow = -1;
    rowIndex.clearQuick();

    if (mode == 0)
    {
        for (int n = 0; n < programSlots; ++n)
            rowIndex.add (n);
    }
    else if (mode == 1)
    {
        // Zero-filled, so without a processor every program reads as category 0: category 0 then
        // lists all 300, and any other category none.
        juce::uint8 categories[programSlots] {};

        if (processor != nullptr)
            processor->model.copyMirrorCategories (categories);

        for (int n = 0; n < programSlots; ++n)
            if (categories[n] == category)
                rowIndex.add (n);
    }

    // rowCount follows the rebuilt index, so paint, selection and scrolling stay within the
    // filtered rows.
    rowCount = rowIndex.size();
    repaint();
}

void GlsGrid::moveSelection (int step)
{
    const int row = selectedRow + step;

    // Steps that would leave the list are dropped: from no selection, -1 does nothing while +1
    // selects row 0.
    if (row < 0 || row >= rowCount)
        return;

    selectedRow = row;
    selectedProgram = rowIndex[row];
    actionCode = rowSelected;

    // The selection never walks out of sight: the list scrolls just enough to show it.
    if (row < topRow)
        setTopRow (row);
    else if (row >= topRow + visibleRows())
        setTopRow (row - visibleRows() + 1);

    // A listener may delete the grid inside notifyListeners; the SafePointer then reads null and
    // the repaint is skipped.
    juce::Component::SafePointer<GlsGrid> alive (this);
    notifyListeners();

    if (alive != nullptr)
        repaint();
}

void GlsGrid::selectRow (int row)
{
    selectedRow = (row >= 0 && row < rowCount) ? row : -1;

    // Puts the selected row at the top unless that would leave empty slots below. With 300 rows
    // and 10 visible, row 295 gives top row 290. When all rows fit the bound is negative, and
    // setTopRow lifts it to 0.
    if (selectedRow >= 0)
        setTopRow (juce::jmin (selectedRow, rowCount - 1, rowCount - visibleRows()));

    repaint();
}

void GlsGrid::setScrollPosition (int position)
{
    // Out-of-range positions are clamped: 400 becomes 290 for 300 rows with 10 visible.
    const int limited = juce::jlimit (0, maxTopRow(), position);

    // The thumb sends the same position many times over while it is dragged.
    if (limited == topRow && limited == scrollPosition)
        return;

    scrollPosition = limited;
    topRow = limited;
    repaint();
}

void GlsGrid::notifyListeners()
{
    // Every GridListener gets this grid; they read actionCode and selectedProgram, so both are set
    // before each call.
    listeners.call (*this, [this] (GridListener& l) { l.gridAction (this); });
}

//==============================================================================
void GlsGrid::mouseDown (const juce::MouseEvent& e)
{
    // Both drag modes are decided afresh on each press; a press exactly at x 0 or on the scroll
    // bar's left edge starts neither.
    draggingList = false;
    draggingThumb = false;

    // Keys go on to the enclosing components; the grid handles none itself.
    if (isShowing())
        grabKeyboardFocus();

    const int x = e.x;

    if (x > 0 && x < width - scrollBarWidth)
    {
        draggingList = true;

        // A press below the last row takes the last row; with no rows there is nothing to take,
        // and then nothing is reported at all: no menu may act on a program the user cannot see.
        if (rowCount <= 0 || rowHeight <= 0)
            return;

        // The pressed row, clamped into the list: with 34-pixel rows and top row 10, y 80 gives
        // row 12, and a press below the last row gives rowCount - 1.
        const int row = juce::jlimit (0, rowCount - 1, e.y / rowHeight + topRow);

        selectedRow = row;
        selectedProgram = rowIndex[row];
        actionCode = rowSelected;

        juce::Component::SafePointer<GlsGrid> alive (this);
        notifyListeners();

        if (alive == nullptr)
            return;

        repaint();

        if (e.mods.isRightButtonDown())
        {
            // After the row-selected report, a second report gives the press kind. Widths are
            // summed from x 0 over the first columnCount columns. With 50 and 140 counted, x below
            // 190 reports 90, and any x from 190 to the scroll bar reports 88.
            bool inCountedColumn = false;
            int start = 0;

            for (int c = 0; c < juce::jmin (columnCount, columnWidths.size()); ++c)
            {
                const int w = columnWidths.getUnchecked (c);

                if (x >= start && x < start + w)
                    inCountedColumn = true;

                start += w;
            }

            actionCode = inCountedColumn ? rightPressElsewhere : rightPressOnCategory;
            notifyListeners();
        }

        return;
    }

    if (x > width - scrollBarWidth)
        draggingThumb = true;
}

void GlsGrid::mouseDrag (const juce::MouseEvent& e)
{
    if (draggingThumb)
    {
        const int track = height - thumbLength;

        if (track <= 0)
            return;

        rowsPerPixel = computeRowsPerPixel();
        // The thumb top follows the mouse less the thumb length. On a 309-pixel track with ratio
        // 290 / 309, y 200 gives 169 pixels and first row 158. Past the track end t becomes track
        // + 1, which setScrollPosition clamps to maxTopRow.
        int t = juce::jmax (0, e.y - thumbLength);

        if (t > track)
            t = track + 1;

        setScrollPosition ((int) ((float) t * rowsPerPixel));
        return;
    }

    if (draggingList)
    {
        const int before = topRow;

        // Holding the mouse beyond the top or bottom edge scrolls one row per drag event;
        // setTopRow stops at either end.
        if (e.y > height)
            setTopRow (topRow + 1);
        else if (e.y < 0 && topRow >= 1)
            setTopRow (topRow - 1);

        if (topRow != before)
            repaint();
    }
}

void GlsGrid::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (e.y < 0)
        return;

    // Only the sign of deltaY counts: one row per wheel event, up for positive and down for
    // negative.
    const int step = wheel.deltaY > 0.0f ? -1 : (wheel.deltaY < 0.0f ? 1 : 0);
    setScrollPosition (scrollPosition + step);
}

void GlsGrid::resized()
{
    // Cached for visibleRows, rowWidth, the mouse tests and paint, which read these fields rather
    // than the component's size.
    width = getWidth();
    height = getHeight();

    // A taller grid shows whole rows up to the last program instead of empty slots past it.
    setTopRow (topRow);
}

//==============================================================================
void GlsGrid::paint (juce::Graphics& g)
{
    const int visible = visibleRows();
    const int rw = rowWidth();

    // 1. every slot, also below the last row: its piece of the texture and an outline
    if (rw > 0 && rowHeight > 0)
    {
        // The source is clipped to what the texture holds right of and below (40, 40), and each
        // slot stretches it to rw by rowHeight.
        const int sourceWidth = juce::jmin (rw, rowTexture.getWidth() - textureLeft);
        const int sourceHeight = juce::jmin (rowHeight, rowTexture.getHeight() - textureTop);

        for (int i = 0; i < visible; ++i)
        {
            const int y = i * rowHeight;

            if (rowTexture.isValid() && sourceWidth > 0 && sourceHeight > 0)
            {
                g.setOpacity (1.0f);
                g.drawImage (rowTexture, 0, y, rw, rowHeight, textureLeft, textureTop, sourceWidth, sourceHeight);
            }

            g.setColour (juce::Colour (0xff7a7a7a));
            g.drawRect (0, y, rw, rowHeight + 1, 1);
        }
    }

    // 2. the rows' texts
    const int shown = juce::jmax (0, juce::jmin (visible, rowCount - topRow));

    // Only the rows left below topRow get text, so slots past the last row keep just their texture
    // and outline.
    for (int i = 0; i < shown; ++i)
    {
        const int row = topRow + i;
        paintRowTexts (g, i, rowTexts (row), row == selectedRow);
    }

    // 3. the scroll bar
    rowsPerPixel = computeRowsPerPixel();
    const juce::Rectangle<float> bar ((float) (width - scrollBarWidth), 0.0f,
                                      (float) (scrollBarWidth - 2), (float) (visible * rowHeight));

    if (rowFillColour != 0)
    {
        g.setColour (juce::Colour (rowFillColour));
        g.fillRect (bar);
    }

    // Track and thumb appear only while some rows do not fit.
    if (rowCount > visible && visible > 0)
    {
        g.setColour (juce::Colour (0xff1f2224));
        g.fillRoundedRectangle (bar, 2.0f);
        g.setColour (juce::Colour (0x55808040));
        g.drawRoundedRectangle (bar, 2.0f, 1.0f);

        if (rowsPerPixel > 0.0f && thumbImage.isValid())
        {
            // The inverse of the drag mapping: first row 290 at ratio 290 / 309 puts the thumb top
            // at 309 and its bottom at the grid's 340.
            const int thumbTop = (int) ((float) scrollPosition / rowsPerPixel);
            // Width scales the image against an 18-pixel bar: a 14-pixel image in a 32-pixel bar
            // gives 25 pixels, inset by 32 / 18 = 1.
            const int thumbWidth = juce::roundToInt ((float) thumbImage.getWidth() * (float) scrollBarWidth / 18.0f);
            g.setOpacity (0.8f);
            g.drawImage (thumbImage, width - scrollBarWidth + scrollBarWidth / 18, thumbTop, thumbWidth, thumbLength,
                         0, 0, thumbImage.getWidth(), thumbImage.getHeight());
            g.setOpacity (1.0f);
        }
    }
}

GlsGrid::RowTexts GlsGrid::rowTexts (int row)
{
    RowTexts texts;

    // Rows outside rowIndex, or a grid without processor, get all-empty texts, which draw nothing.
    if (row < 0 || row >= rowIndex.size() || processor == nullptr)
        return texts;

    const int program = rowIndex.getUnchecked (row);
    // Every row reuses the one buffer and programCopy; the texts are taken out before the next row
    // overwrites them.
    processor->model.copyMirrorProgram (program, programBuffer.get());
    programCopy->setProgramBytes (0, programBuffer.get(), Bank_Program::programSize);

    const auto& stored = *programCopy;
    // Numbers count from 1: program 0 is labelled with 1.
    texts.number = formatThreeDigits (program + 1);
    texts.name = stored.getProgramName (0);
    texts.category = categoryName (processor->model.secondModel, stored.getCategory (0));
    texts.revDelay = stored.revDelayShortName (0);
    texts.modFx = stored.modFxShortName (0);
    texts.preFx = stored.preFxShortName (0);
    texts.arp = stored.arpText (0);
    texts.tempo = stored.tempoText (0);
    return texts;
}

void GlsGrid::paintRowTexts (juce::Graphics& g, int slot, const RowTexts& texts, bool isSelected)
{
    const int y = slot * rowHeight;

    // Selected rows get a white band with a black outline. Unselected rows get the fill colour
    // only over the first three columns plus 4 pixels: 4 + 50 + 140 + 100 = 294 with the
    // configured widths.
    if (isSelected && highlightSelection)
    {
        g.setColour (juce::Colour (0xeeffffff));
        g.fillRect (0, y, rowWidth(), rowHeight + 1);
        g.setColour (juce::Colour (0xee000000));
        g.drawRect (0, y, rowWidth(), rowHeight + 1, 1);
    }
    else if (! isSelected && rowFillColour != 0)
    {
        int span = 4;

        for (int c = 0; c < juce::jmin (3, columnWidths.size()); ++c)
            span += columnWidths.getUnchecked (c);

        g.setColour (juce::Colour (rowFillColour));
        g.fillRect (0, y, span, rowHeight - 1);
    }

    // Fonts are rebuilt only when fontSize changes; fontsForSize starts at -1, so the first paint
    // builds them. Size 14 gives 16 for number and name, 14 for category and 10 for the second
    // line.
    if (fontsForSize != fontSize)
    {
        fontsForSize = fontSize;
        numberFont = brevix::arialFont ((float) (fontSize + 2), "Regular");
        numberFontBold = brevix::arialFont ((float) (fontSize + 2), "Bold");
        nameFont = numberFontBold;
        categoryFont = brevix::arialFont ((float) fontSize, "Regular");
        categoryFontBold = brevix::arialFont ((float) fontSize, "Bold");
        smallFont = brevix::arialFont ((float) (fontSize - 4), "Regular");
        smallFontBold = brevix::arialFont ((float) (fontSize - 4), "Bold");
    }

    // Baselines: with 34-pixel rows and font 14, slot 1 puts the first line at 34 + 16 = 50 and
    // the second at 64.
    const int firstLine = y + fontSize + 2;
    const int secondLine = firstLine + 14;

    const auto text = [&g] (const juce::String& s, const juce::Font& font, juce::uint32 colour, int x, int baseline)
    {
        if (s.isEmpty())
            return;

        g.setColour (juce::Colour (colour));
        g.setFont (font);
        g.drawSingleLineText (s, x, baseline);
    };

    const auto& small = isSelected ? smallFontBold : smallFont;
    const juce::uint32 selectedSmall = 0xff6a6a6a;

    text (texts.number, isSelected ? numberFontBold : numberFont, isSelected ? 0xff893b08 : 0xffecb613, 7, firstLine);
    text (texts.name, nameFont, isSelected ? 0xff000000 : 0xffffffff, 36, firstLine);
    text (texts.category, isSelected ? categoryFontBold : categoryFont, isSelected ? 0xff002d66 : 0xff8bb5e2, 210, firstLine);
    text (texts.revDelay, small, isSelected ? selectedSmall : 0xffca9af5, 40, secondLine);
    text (texts.modFx, small, isSelected ? selectedSmall : 0xffe7f39c, 80, secondLine);
    text (texts.preFx, small, isSelected ? selectedSmall : 0xffd3a0ef, 120, secondLine);
    text (texts.arp, small, isSelected ? selectedSmall : 0xffe18324, 160, secondLine);
    text (texts.tempo, small, isSelected ? selectedSmall : 0xff51c7ff, 220, secondLine);
}
