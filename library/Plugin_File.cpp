/*
 * Implements the preset list: a row-to-program map (slots 0..299 in order), a top row and a scroll
 * position that setTopRow keeps in step, and rows drawn fresh from the processor's model at each
 * paint. Presses in the row area select through selectRow and notify the listeners. Presses in the
 * strip at the right drag the thumb or step-scroll, and the timer repeats a step until mouseUp.
 * The height cached by resized drives visibleRows, so nothing scrolls until the component has been
 * laid out. Bulk replacement goes through copyBankFrom into the model's preset programs.
 */
#include "Plugin_File.h"

#include "FileMan.h"
#include "../core/BrevixAudioProcessor.h"
#include "../core/EmbeddedImages.h"
#include "../core/ValueNames.h"
#include "../widgets/WidgetFonts.h"

Plugin_File::Plugin_File (BrevixAudioProcessor* p, const juce::String& name)
    : juce::Component (name), processor (p), thumbImage (brevix::images::presetListThumb())
{
    setOpaque (true);
}

Plugin_File::~Plugin_File()
{
    stopTimer();
}

//==============================================================================
void Plugin_File::setColumns (juce::Array<int>& widths)
{
    // Resets the selection and takes the widths; the caller's array is cleared, so each list of
    // widths is used once.
    selectedRow = -1;
    columnCount = widths.size();
    columnWidths = widths;
    widths.clear();

    programOfRow.clearQuick();

    for (int i = 0; i < 300; ++i)
        programOfRow.add (i);

    rowCount = programOfRow.size();
    setTopRow (0);
}

// With height 200 and rowHeight 20 (v = 10): row 5 gives 0, row 150 gives 150, and row 295 gives
// 290, the last full page.
int Plugin_File::topRowShowing (int row) const noexcept
{
    const int v = visibleRows();

    if (row < v - 1)
        return 0;

    return juce::jmin (juce::jmin (row, rowCount - 1), lastTopRow());
}

void Plugin_File::setTopRow (int row)
{
    topRow = row;

    // The thumb and the next scroll step carry on from what is shown.
    scrollPosition = row;
    // Syncing lastScrollRequest here lets scrollTo skip requests for the position already shown.
    lastScrollRequest = row;
    updateThumb();
    repaint();
}

void Plugin_File::updateThumb()
{
    const int v = visibleRows();

    // With no track or every row fitting, thumbTop keeps its previous value.
    if (height - thumbLength <= 0 || v >= rowCount)
        return;

    // 300 rows, v 10, height 200, thumb 43: rowsPerPixel = 290 / 157 ≈ 1.85, so scrollPosition 100
    // puts thumbTop at 54.
    rowsPerPixel = (float) (rowCount - v) / (float) (height - thumbLength);

    if (rowsPerPixel > 0.0f)
        thumbTop = (int) ((float) scrollPosition / rowsPerPixel);
}

void Plugin_File::showRow (int r)
{
    // Returning on the already selected row means following the host never scrolls that row back
    // into view.
    if (r >= rowCount || r < 0 || rowCount <= 0 || r == selectedRow)
        return;

    selectedRow = r;
    // An unmapped row falls back to program 0.
    selectedProgram = juce::isPositiveAndBelow (r, programOfRow.size()) ? programOfRow[r] : 0;
    setTopRow (topRowShowing (r));
}

void Plugin_File::selectRow (int r)
{
    if (r < 0 || r >= rowCount)
        return;

    selectedRow = r;
    selectedProgram = juce::isPositiveAndBelow (r, programOfRow.size()) ? programOfRow[r] : 0;

    const int v = visibleRows();
    int top = topRow;

    if (r < top)
        top = topRowShowing (r);

    // A row below the window moves it down by one row.
    if (r > top + v - 1 && top + 1 >= 0)
        top = r < v - 1 ? 0 : juce::jmin (juce::jmin (top + 1, rowCount - 1), lastTopRow());

    setTopRow (top);
    // Listeners hear of the selection only after the view has moved.
    notifyListeners (selectedCode);
}

void Plugin_File::scrollTo (int position)
{
    // Clamped to 0..lastTopRow, e.g. 0..290 for 300 rows and 10 visible.
    const int p = juce::jlimit (0, lastTopRow(), position);
    scrollPosition = p;

    if (p == lastScrollRequest && p == topRow)
        return;

    setTopRow (juce::jmin (p, juce::jmax (0, rowCount - 1)));
}

void Plugin_File::notifyListeners (int code)
{
    // Only the code is passed on; the value is always 0.
    listeners.call (*this, [code] (PlugFileListener& l) { l.presetListEvent (code, 0); });
}

//==============================================================================
void Plugin_File::copyBankFrom (const Bank_Program& bank)
{
    juce::HeapBlock<juce::uint8> programs ((size_t) Bank_Program::imageSize);
    bank.copyImageTo (programs);
    processor->model.replacePresetPrograms (programs);
    repaint();
}

void Plugin_File::copyBankFrom (const juce::MemoryBlock& programs)
{
    // The block is zero-filled, so a short input leaves the remaining bytes 0; a longer one is cut
    // at imageSize.
    juce::HeapBlock<juce::uint8> image ((size_t) Bank_Program::imageSize, true);
    std::memcpy (image, programs.getData(), juce::jmin (programs.getSize(), (size_t) Bank_Program::imageSize));
    processor->model.replacePresetPrograms (image);
    repaint();
}

bool Plugin_File::loadProgramBankFile()
{
    // Cleared first, so a cancelled chooser leaves no stale reason.
    lastLoadProblem.clear();

    FileMan files;
    juce::Component::SafePointer<Plugin_File> alive (this);
    const auto programs = files.loadAllProgramsFile();

    // The chooser ran modally: the window may have closed meanwhile.
    if (alive == nullptr)
        return false;

    // A cancel leaves chosenPath empty, so it returns false without a reason.
    if (programs.size() != Bank_Program::imageSize)
    {
        if (files.chosenPath.isNotEmpty())
            lastLoadProblem = juce::File (files.chosenPath).getFileName() + " is not a Zorvalin data file.";

        return false;
    }

    Bank_Program loaded ({}, processor->model.secondModel);
    loaded.importAllPrograms (juce::MemoryBlock (programs.getRawDataPointer(), (size_t) programs.size()));
    copyBankFrom (loaded);
    return true;
}

//==============================================================================
void Plugin_File::mouseDown (const juce::MouseEvent& e)
{
    // Both flags are reset on each press; mouseDrag acts only on the one this press sets.
    rowDragActive = false;
    thumbDragActive = false;

    if (isShowing())
        grabKeyboardFocus();
    pressX = e.x;
    pressY = e.y;

    const int x = e.x, y = e.y;

    // The rightmost 30 pixels of rowWidth belong to the scroll strip; x exactly at rowWidth - 30
    // hits neither part.
    if (x > 0 && x < rowWidth - 30)
    {
        if (rowCount <= 0)
            return;

        rowDragActive = true;
        // rowHeight 20, y 45, topRow 10: row 2 + 10 = 12, clamped to the list.
        const int row = juce::jlimit (0, rowCount - 1, (rowHeight > 0 ? y / rowHeight : 0) + topRow);
        selectedRow = row;

        // selectRow notifies listeners, which may delete this component; the SafePointer detects
        // that before members are touched again.
        juce::Component::SafePointer<Plugin_File> alive (this);
        selectRow (row);

        if (alive == nullptr || ! e.mods.isRightButtonDown())
            return;

        // Column i is taken when x lies strictly between start (the sum of the widths before i)
        // and start plus the width at i + 1; with no match the column stays columnCount. Only
        // column 2 sends the category code.
        int column = columnCount;
        int start = 0;

        for (int i = 0; i < columnCount; ++i)
        {
            const int next = i + 1 < columnWidths.size() ? columnWidths[i + 1] : 0;

            if (start < x && x < start + next)
            {
                column = i;
                break;
            }

            start += columnWidths[i];
        }

        notifyListeners (column == 2 ? rightPressCategoryCode : rightPressOtherCode);
        return;
    }

    // The strip responds only when the rows do not all fit.
    if (x > rowWidth - 30 && visibleRows() < rowCount)
    {
        // A press on the thumb starts a drag. Above it, scrollStep 1 steps up; below it,
        // scrollStep 0 steps down. The timer repeats the step every 200 ms until mouseUp.
        if (thumbTop < y && y < thumbTop + thumbLength)
        {
            thumbDragActive = true;
        }
        else if (y < thumbTop)
        {
            scrollStep = 1;
            scrollTo (scrollPosition - 1);
            startTimer (timerMs);
        }

        if (y > thumbTop + thumbLength)
        {
            scrollStep = 0;
            scrollTo (scrollPosition + 1);
            startTimer (timerMs);
        }
    }
}

void Plugin_File::mouseDrag (const juce::MouseEvent& e)
{
    const int y = e.y;
    const int v = visibleRows();

    if (thumbDragActive)
    {
        // v 10, rowHeight 20, thumb 43: track 157; y 100 gives q 77 and position 77 × 290 / 157 ≈
        // 142.
        const int track = rowHeight * v - thumbLength;

        if (track > 0)
        {
            rowsPerPixel = (float) (rowCount - v) / (float) track;
            int q = juce::jmax (0, y + 20 - thumbLength);

            if (q > track)
                q = track + 1;

            scrollTo ((int) ((float) q * rowsPerPixel));
        }
    }

    if (rowDragActive)
    {
        // Dragging a row past the bottom or top edge scrolls by one row per drag event.
        if (y > height && topRow + 1 >= 0)
            setTopRow (selectedRow < v - 1 ? 0 : juce::jmin (juce::jmin (topRow + 1, rowCount - 1), lastTopRow()));
        else if (y < 0 && topRow - 1 >= 0)
            setTopRow (juce::jmin (juce::jmin (topRow - 1, rowCount - 1), lastTopRow()));
    }
}

void Plugin_File::mouseUp (const juce::MouseEvent&)
{
    stopTimer();
}

void Plugin_File::mouseDoubleClick (const juce::MouseEvent&)
{
    // No row is picked here, so listeners act on whatever the preceding press selected.
    listeners.call (*this, [] (PlugFileListener& l) { l.presetListActivated(); });
}

void Plugin_File::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (visibleRows() >= rowCount)
        return;

    // Negative deltaY (wheel toward the user) moves one row down.
    if (wheel.deltaY < 0.0f)
        scrollTo (scrollPosition + 1);
    else if (wheel.deltaY > 0.0f)
        scrollTo (scrollPosition - 1);
}

void Plugin_File::timerCallback()
{
    // Repeats the step chosen by the strip press that started the timer.
    if (scrollStep == 1)
        scrollTo (scrollPosition - 1);
    else if (scrollStep == 0)
        scrollTo (scrollPosition + 1);
}

void Plugin_File::resized()
{
    // visibleRows and updateThumb read these cached sizes, not the component's bounds.
    width = getWidth();
    height = getHeight();
    updateThumb();
}

//==============================================================================
Plugin_File::RowTexts Plugin_File::rowTexts (int r) const
{
    // An unmapped row shows the program of its own index; the number shown is 1-based.
    const int p = juce::isPositiveAndBelow (r, programOfRow.size()) ? programOfRow[r] : r;
    const auto& model = processor->model;
    return { juce::String (r + 1), model.presetProgramName (p).trimEnd(),
             categoryName (model.secondModel, model.presetCategory (p)) };
}

juce::Image Plugin_File::renderRow (int r, bool selected) const
{
    // The picture is 4 pixels narrower than rowWidth and at least 1 × 1.
    const int w = juce::jmax (1, rowWidth - 4);
    const int h = juce::jmax (1, rowHeight);
    juce::Image picture (juce::Image::RGB, w, h, true);
    juce::Graphics g (picture);
    g.fillAll (juce::Colour (backgroundColour));

    const auto texts = rowTexts (r);
    const int f = numberFontHeight;

    const juce::Rectangle<float> plate (0.0f, 4.0f, (float) w, (float) (rowHeight - 8));
    g.setColour (juce::Colour (selected ? 0xff7b7f95 : 0xff3b3b43));
    g.fillRoundedRectangle (plate, 4.0f);
    g.setColour (juce::Colour (0xff000000));
    g.drawRoundedRectangle (plate, 4.0f, 2.0f);

    auto font = [selected] (int fontHeight)
    {
        return selected ? brevix::arialFont ((float) fontHeight, "Bold") : brevix::arialFont ((float) fontHeight);
    };

    g.setFont (font (f));
    g.setColour (juce::Colour (selected ? selectedNumberColour : numberColour));
    g.drawSingleLineText (texts.number, 7, f + 4);

    g.setFont (font (nameFontHeight));
    g.setColour (juce::Colour (selected ? selectedNameColour : nameColour));
    g.drawSingleLineText (texts.name, 44, f + 8);

    g.setFont (font (categoryFontHeight));
    g.setColour (juce::Colour (selected ? selectedCategoryColour : categoryColour));
    // The category is right-aligned in a box that ends 20 pixels before rowWidth.
    g.drawText (texts.category, 0, f - 8, rowWidth - 20, 20, juce::Justification::bottomRight, true);

    return picture;
}

void Plugin_File::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));

    const int v = visibleRows();

    // At most v rows are drawn from topRow, each rendered again at every paint, so a rename shows
    // at the next repaint.
    for (int i = 0; i < juce::jmin (rowCount, v); ++i)
    {
        const int r = topRow + i;

        if (r < rowCount)
            g.drawImageAt (renderRow (r, r == selectedRow), 0, i * rowHeight);
    }

    if (v < rowCount)
        paintScrollBar (g);
}

void Plugin_File::paintScrollBar (juce::Graphics& g)
{
    const int v = visibleRows();
    // The strip starts scrollBarWidth / 18 past the rows, which is 2 pixels at width 36.
    const int x0 = rowWidth + scrollBarWidth / 18;
    const juce::Rectangle<float> track ((float) (x0 + 1), 0.0f, (float) (scrollBarWidth - 12), (float) height);

    g.setColour (juce::Colour (0x50323030));
    g.fillRoundedRectangle (track, 3.0f);
    g.setColour (juce::Colour (0x5a4b4f57));
    g.drawRoundedRectangle (track, 3.0f, 2.1f);

    // With rowHeight above 0 this is v < rowCount; updateThumb refreshes thumbTop before the
    // picture is drawn.
    if (rowHeight * v < rowCount * rowHeight && height - thumbLength > 0)
    {
        updateThumb();
        // The picture is narrower than the strip and shows at its own size.
        g.drawImageAt (thumbImage, x0, thumbTop);
    }
}
