#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "../widgets/Buttons.h"
#include "../widgets/LCD_Comp.h"
#include "../widgets/ListenerInterfaces.h"
#include "GlsGrid.h"
#include "RenameCnt.h"

class BrevixAudioProcessor;

// The write dialog ("Write to"): a grid of the 300 slots, the program display showing the program
// to write (number, name, category) and the buttons CANCEL and WRITE. A row shows that slot in the
// display; the display's name can be edited in a rename box and its category picked from the
// category menu. The editor handles WRITE and CANCEL (both carry id 999; tell them apart by
// pointer) and forwards the display's clicks to displayClicked().
class WriteSnd : public juce::Component,
                 public juce::ChangeListener,
                 public glsbutListener,
                 public GridListener,
                 public juce::ChangeBroadcaster
{
public:
    static constexpr int buttonId = 999;
    static constexpr int nameLength = 16;
    static constexpr int minimumEditorHeight = 500;

    // The grid's left edge to the display's right edge, at the dialog's own places.
    static constexpr int blockLeft = 202, blockRight = 582 + 258, blockWidth = blockRight - blockLeft;
    static constexpr int edgeMargin = 8;

    explicit WriteSnd (BrevixAudioProcessor* processor);
    ~WriteSnd() override;

    // Shows the current program in the display; what the user already chose here (a slot, a name,
    // a category) stays, so a late answer to the opening request cannot undo it.
    void refresh();

    // Places the children for the editor's width and its height below the top bar (moved left, or
    // scaled down, in an editor too narrow for them), and the dialog at (0, 100, width, height).
    void layout (int width, int height);

    void gridAction (GlsGrid* grid) override;
    void glsButtonClicked (GlsBut* button, int id) override;

    // The name: cut to 16 characters and padded with blanks to 16; the display shows the text as
    // given.
    void setName (const juce::String& text);

    // A click on the display: its left part opens the rename box, its right part the category menu.
    void displayClicked();

    // Opens the rename box over the display with the display's name; false (and nothing opens)
    // while one is open already.
    bool openRenameBox();

    // Closes the rename box; with accept, its text becomes the name first.
    void closeRenameBox (bool accept);

    // Shows the category menu at the display; a choice becomes the display's category.
    void chooseCategory();
    void setCategory (int category);

    // What WRITE stores: the slot shown in the display, and the edit buffer with the name and
    // category chosen here (unchanged where the user chose none). Always 316 bytes.
    int writeSlot() const noexcept;
    juce::MemoryBlock programToWrite() const;

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    GlsGrid& getGrid() noexcept                     { return *grid; }

    BrevixAudioProcessor* processor;
    std::unique_ptr<GlsBut> writeButton;
    std::unique_ptr<GlsBut> cancelButton;
    std::unique_ptr<GlsGrid> grid;
    std::unique_ptr<LCD_Comp> display;
    bool renameOpen = false;
    std::unique_ptr<RenameCnt> renameBox;
    juce::String name;

    bool slotChosen = false;
    bool nameChosen = false;
    bool categoryChosen = false;

    juce::AffineTransform contentPlacement;     // identity unless the editor is too narrow

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WriteSnd)
};
