/*
 * Assembles the write dialog: the WRITE and CANCEL buttons, the slot grid and the program display.
 * refresh() fills the display from the edit buffer, field by field, for whatever the user has not
 * yet chosen here. Choosing a grid row sets the display's program number, and clicks on the
 * display open the rename box or the category menu, each marking its field as chosen. writeSlot()
 * and programToWrite() read the result back from the display. layout() must run for the children
 * to get their places and transforms.
 */
#include "WriteSnd.h"

#include "../core/BrevixAudioProcessor.h"
#include "../core/ValueNames.h"
#include "../widgets/BlockFit.h"

WriteSnd::WriteSnd (BrevixAudioProcessor* owner)
    : processor (owner)
{
    writeButton = std::make_unique<GlsBut> ("WRITE", buttonId);
    cancelButton = std::make_unique<GlsBut> ("CANCEL", buttonId);
    addAndMakeVisible (writeButton.get());
    addAndMakeVisible (cancelButton.get());

    grid = std::make_unique<GlsGrid> (processor);
    addAndMakeVisible (grid.get());
    grid->addListener (this);
    // The grid is set to the dialog's row height, and layout() rounds the grid's height to whole
    // rows of this same height.
    grid->configure (GlsGrid::writeDialogRowHeight);

    display = std::make_unique<LCD_Comp> (processor, false);
    addAndMakeVisible (display.get());

    for (auto* button : { writeButton.get(), cancelButton.get() })
    {
        button->setButtonBounds (0, 0, 70, 18, true);
        button->setVisible (true);
    }

    // Fills the display at once, so it already shows the current program before the first layout.
    refresh();
}

// The rename box (declared last) goes first, then the display, the grid and the buttons.
WriteSnd::~WriteSnd() = default;

//==============================================================================
void WriteSnd::refresh()
{
    if (processor == nullptr)
        return;

    const auto& table = processor->model.parameterTable;
    // Each field comes from the display once the user has chosen it here, and otherwise from the
    // edit buffer. Parameter 12 is taken as the category, and programToWrite() writes the category
    // back to byte 12.
    const int number = slotChosen ? display->programNumber : (int) table.value[ParameterTable::programId];
    const int category = categoryChosen ? display->value : (int) table.value[12];
    const auto nameLine = nameChosen ? display->nameLine : table.currentProgramName();

    display->setContent (number, category, nameLine, categoryName (processor->model.secondModel, category),
                         {}, {}, {}, {}, {});
}

void WriteSnd::layout (int width, int height)
{
    // The grid, the display and the buttons keep their own places wherever the editor is wide
    // enough for them. A narrower editor gets the same block moved left just far enough, and one
    // narrower than the block itself gets it scaled down: WRITE and CANCEL always stay in reach.
    const auto fit = brevix::fitBlock ({ { blockLeft, 0, blockWidth, 0 }, edgeMargin,
                                         brevix::BlockFitRule::Scaled::withItsMargin }, width, height);
    const int dx = fit.shift.x;

    display->setScaledPosition (582 + dx, 14, 1.0f);
    display->setVisible (true);

    // Positions are in unscaled units. At scale 0.5, a height of 400 pixels gives 800 units of
    // room.
    const int rowSpace = (int) ((float) height / fit.scale);
    // Whole rows only, after 20 units of margin. With rows 24 high, for example, 505 units give
    // (485 / 24) × 24 = 480.
    const int rows = ((rowSpace - 20) / GlsGrid::writeDialogRowHeight) * GlsGrid::writeDialogRowHeight;
    grid->setBounds (202 + dx, 14, 350, juce::jmax (0, rows));
    grid->setVisible (true);

    // Both buttons follow the grid's height, which keeps them near its bottom however tall the
    // editor is.
    cancelButton->setButtonBounds (582 + dx, rows - 30, 70, 18, true);
    writeButton->setButtonBounds (582 + dx, rows - 2, 70, 18, true);

    // An open rename box follows the display, so it stays over the name after a relayout.
    if (renameBox != nullptr)
        renameBox->setTopLeftPosition (display->getX(), display->getY() + 10);

    contentPlacement = fit.placement;
    // Applies the same placement to every current child. A rename box opened later copies it in
    // openRenameBox().
    brevix::setChildTransforms (*this, contentPlacement);

    // The dialog always starts 100 pixels down, below the editor's top bar.
    setBounds (0, 100, width, height);
}

void WriteSnd::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff141414));
}

//==============================================================================
void WriteSnd::gridAction (GlsGrid* source)
{
    // Events from any other grid are ignored.
    if (source != grid.get())
        return;

    display->setProgramNumber (source->selectedProgram);
    slotChosen = true;
}

void WriteSnd::glsButtonClicked (GlsBut* button, int)
{
    // Only the rename box's buttons report here. WRITE and CANCEL are handled by the editor.
    if (! renameOpen || renameBox == nullptr)
        return;

    if (button == renameBox->okButton.get())
        closeRenameBox (true);
    else if (button == renameBox->cancelButton.get())
        closeRenameBox (false);
}

void WriteSnd::setName (const juce::String& text)
{
    // "Lead" becomes "Lead" followed by 12 blanks. A 20-character text keeps its first 16.
    name = text.substring (0, nameLength).paddedRight (' ', nameLength);
    display->setNameLine (text);
    nameChosen = true;
}

//==============================================================================
void WriteSnd::displayClicked()
{
    // Clicks that fall in neither half do nothing.
    if (display->clickedHalf == LCD_Comp::leftHalf)
        openRenameBox();
    else if (display->clickedHalf == LCD_Comp::rightHalf)
        chooseCategory();
}

bool WriteSnd::openRenameBox()
{
    // One box at a time: a second click on the name leaves the box that is open.
    if (renameOpen)
        return false;

    // The box gets the first 16 characters with surrounding blanks trimmed, so padding is not
    // edited.
    name = display->nameLine.substring (0, nameLength);
    renameBox = std::make_unique<RenameCnt> (display->getX(), display->getY() + 10, display->getWidth(), name.trim());
    // Without the dialog's placement, the box would land elsewhere than the display whenever the
    // content is shifted or scaled.
    renameBox->setTransform (contentPlacement);
    addAndMakeVisible (renameBox.get());
    renameBox->okButton->addListener (this);
    renameBox->cancelButton->addListener (this);
    renameOpen = true;

    // Focus is grabbed only when the box is on screen, since a hidden component cannot take it.
    if (renameBox->isShowing())
        renameBox->nameEditor->grabKeyboardFocus();

    return true;
}

void WriteSnd::closeRenameBox (bool accept)
{
    if (renameBox == nullptr)
        return;

    // The text is read before the box is destroyed below.
    if (accept)
        setName (renameBox->getText());

    // Called from the box's own button: the button stops reporting once its box is gone.
    renameBox->setVisible (false);
    renameBox.reset();
    renameOpen = false;
}

void WriteSnd::chooseCategory()
{
    const bool secondModel = processor != nullptr && processor->model.secondModel;
    // The menu's result is 1-based, and 0 or less means nothing was chosen.
    const int chosen = showCategoryMenu (secondModel, display.get());

    if (chosen > 0)
        setCategory (chosen - 1);
}

void WriteSnd::setCategory (int category)
{
    // Only categories 0 to 7 are accepted; anything else leaves the display and the flag
    // untouched.
    if (category < 0 || category > 7)
        return;

    const bool secondModel = processor != nullptr && processor->model.secondModel;
    display->setInfoLine (category, categoryName (secondModel, category));
    categoryChosen = true;
}

//==============================================================================
int WriteSnd::writeSlot() const noexcept
{
    return display->programNumber;
}

juce::MemoryBlock WriteSnd::programToWrite() const
{
    // Without a processor, this is a zero-filled program of programSize bytes.
    if (processor == nullptr)
        return juce::MemoryBlock ((size_t) Bank_Program::programSize, true);

    auto program = processor->model.parameterTable.getProgramData();
    auto* bytes = static_cast<juce::uint8*> (program.getData());

    if (nameChosen)
    {
        // Only 12 characters go into the program, although the rename box allows 16. "Lead" is
        // stored as "Lead" plus 8 blanks, each character converted by programNameCharCode.
        const auto twelve = display->nameLine.substring (0, 12).paddedRight (' ', 12);

        for (int i = 0; i < 12; ++i)
            bytes[i] = programNameCharCode (twelve[i]);
    }

    if (categoryChosen)
        bytes[12] = (juce::uint8) display->value;

    return program;
}
