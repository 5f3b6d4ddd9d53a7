/*
 * Shows the preset bank as a Plugin_File list on the left and a column of LOAD, SAVE, RENAME, SET
 * CURRENT and DONE buttons on the right. LOAD and SAVE open menus through the model's parameter
 * table and move whole program or bank chunks between files and the processor. readChunkFile
 * checks every loaded file before anything is applied. RENAME and SET CURRENT open full-page
 * dialogs, created on first use, whose callbacks write into the model and hide them again. Every
 * path that can outlive a menu, chooser or listener call checks a SafePointer before touching the
 * page again.
 */
#include "Plugin_Bank.h"

#include "FileMan.h"
#include "../core/BrevixAudioProcessor.h"
#include "../core/FileIO.h"

namespace
{
    struct ButtonDef { const char* caption; int id; const char* hint; };

    // The order must match ButtonIndex and the wanted flags in updateButtons, since both index
    // buttons by position.
    const ButtonDef buttonDefs[] = {
        { "LOAD", Plugin_Bank::loadId, "Load Preset or preset bank from files." },
        { "SAVE", Plugin_Bank::saveId, "Save the current preset or preset bank." },
        { "RENAME", Plugin_Bank::renameId, "Rename the current preset." },
        { "SET CURRENT", Plugin_Bank::setCurrentId, "Import current preset to the preset bank." },
        { "DONE", Plugin_Bank::doneId, "" },
    };

    enum ButtonIndex { loadIndex, saveIndex, renameIndex, setCurrentIndex, doneIndex };
}

Plugin_Bank::Plugin_Bank (BrevixAudioProcessor* p)
    : processor (p)
{
    presetList = std::make_unique<Plugin_File> (processor, juce::String());
    addAndMakeVisible (*presetList);
    presetList->addListener (this);

    // Only the first two columns count, as columnCount below sets.
    juce::Array<int> widths { 50, 180, 0, 0 };
    presetList->setColumns (widths);
    presetList->rowHeight = 34;
    presetList->numberFontHeight = 14;
    presetList->nameFontHeight = 15;
    presetList->categoryFontHeight = 12;
    presetList->columnCount = 2;
    presetList->backgroundColour = backgroundColour;
    presetList->numberColour = 0xffaaaaaa;
    presetList->nameColour = 0xffcccccc;
    presetList->categoryColour = 0xffbbbbbb;
    presetList->selectedNumberColour = 0xffeeeeee;
    presetList->selectedNameColour = 0xffffffff;
    presetList->selectedCategoryColour = 0xffffffff;
    presetList->setVisible (true);

    for (const auto& item : buttonDefs)
    {
        auto* button = buttons.add (std::make_unique<LibBut> (item.caption, item.id, 12.0f));
        button->setSize (100, 34);
        addAndMakeVisible (button);
        button->hintText = item.hint;
    }

    // Listeners are added only once all buttons exist.
    for (auto* button : buttons)
        button->addListener (this);

    setSize (500, 600);
    // Runs before statusLabel exists; resized tests the label for null.
    updateButtons();

    statusLabel = std::make_unique<juce::Label>();
    addAndMakeVisible (*statusLabel);
    statusLabel->setFont (juce::Font (15.0f));
    statusLabel->setJustificationType (juce::Justification::centredLeft);
    statusLabel->setEditable (false, false, false);
    statusLabel->setColour (juce::Label::textColourId, juce::Colour (0xffcebdbd));
    statusLabel->setSize (400, 24);
    resized();
}

Plugin_Bank::~Plugin_Bank() = default;

//==============================================================================
void Plugin_Bank::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
    g.setColour (juce::Colour (0xff0a0a0a));
    g.fillRect (0, 4, getWidth(), 2);
}

void Plugin_Bank::resized()
{
    const int w = getWidth(), h = getHeight();

    presetList->rowWidth = 302;
    // Fifteen 34-pixel rows make the list 510 pixels tall, with 302-pixel rows inside its
    // 334-pixel width.
    presetList->setBounds (20, 10, 334, 15 * presetList->rowHeight);

    auto place = [w] (LibBut* button, int y)
    {
        button->setBounds (w - 120, y, 100, 34);
        button->repaint();
    };

    // LOAD and SAVE hang from the top; DONE, RENAME and SET CURRENT hang from the bottom. On a
    // 528-pixel page those three sit at 488, 398 and 358, all at x = width - 120.
    place (buttons[loadIndex], 10);
    place (buttons[saveIndex], 50);
    place (buttons[doneIndex], h - 40);
    place (buttons[renameIndex], h - 130);
    place (buttons[setCurrentIndex], h - 170);

    updateButtons();

    if (statusLabel != nullptr)
        statusLabel->setBounds (400, h - 30, 400, 24);

    // An open dialog keeps covering the whole page.
    for (auto* panel : { static_cast<juce::Component*> (textInput.get()), static_cast<juce::Component*> (setCurrentPanel.get()) })
        if (panel != nullptr && panel->isVisible())
            panel->setBounds (getLocalBounds());
}

void Plugin_Bank::updateButtons()
{
    const bool hasRows = presetList->rowCount > 0;
    // One flag per button in buttonDefs order: SAVE needs rows, and RENAME needs rows and a
    // selected program; LOAD, SET CURRENT and DONE always show.
    const bool wanted[] = { true, hasRows, hasRows && presetList->selectedProgram >= 0, true, true };

    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isVisible() != wanted[i])
            buttons[i]->setVisible (wanted[i]);
}

//==============================================================================
void Plugin_Bank::libButtonClicked (LibBut* button, int)
{
    // Only this page's own buttons are handled.
    if (! buttons.contains (button))
        return;

    switch (button->buttonId)
    {
        case renameId:      renameSelected(); break;
        case saveId:        showSaveMenu(); break;
        case loadId:        showLoadMenu(); break;
        case setCurrentId:  openSetCurrentPanel(); break;
        default:            break;    // DONE: the window closes itself
    }
}

void Plugin_Bank::libButtonEntered (LibBut* button, int)
{
    if (statusLabel != nullptr && button != nullptr)
        statusLabel->setText (button->hintText, juce::dontSendNotification);
}

void Plugin_Bank::libButtonExited (LibBut*, int)
{
    if (statusLabel != nullptr)
        statusLabel->setText ({}, juce::dontSendNotification);
}

//==============================================================================
juce::String Plugin_Bank::editBufferName() const
{
    const auto name = processor->model.parameterTable.currentProgramName().trim();
    // Empty and whitespace-only names both become "Untitled", in the menu text and in the default
    // file name.
    return name.isEmpty() ? juce::String ("Untitled") : name;
}

void Plugin_Bank::showSaveMenu()
{
    auto& table = processor->model.parameterTable;
    table.clearMenuItems();
    table.addMenuItem (savePresetItem, "Save " + editBufferName() + " Preset as");
    table.addMenuItem (saveBankItem, "Save Preset Bank as");

    juce::Component::SafePointer<Plugin_Bank> alive (this);
    // The page may be gone once the menu returns its item id, so the SafePointer is checked before
    // anything of it is used.
    const int chosen = table.showMenuItems (buttons[saveIndex]);

    if (alive == nullptr)
        return;

    if (chosen == savePresetItem)
        savePresetFile();
    else if (chosen == saveBankItem)
        saveBankFile();

    // Checked again, since saving opens a file chooser and may show a notice.
    if (alive != nullptr)
        updateButtons();
}

void Plugin_Bank::showLoadMenu()
{
    auto& table = processor->model.parameterTable;
    table.clearMenuItems();
    table.addMenuItem (loadPresetItem, "Load Single Preset File");
    table.addMenuItem (loadBankItem, "Load Preset Bank File");
    table.addMenuItem (-1, {});
    table.addMenuItem (loadDataFileItem, "Load Program Bank from File");
    table.addMenuItem (-1, {});
    table.addMenuItem (loadDeviceBankItem, "Load All Zorvalin Data");

    juce::Component::SafePointer<Plugin_Bank> alive (this);
    const int chosen = table.showMenuItems (buttons[loadIndex]);

    if (alive == nullptr)
        return;

    switch (chosen)
    {
        case loadPresetItem:    loadPresetFile(); break;
        case loadBankItem:      loadBankFile(); break;

        case loadDataFileItem:
        {
            // On failure the list's lastLoadProblem is shown; an empty one shows nothing.
            const bool loaded = presetList->loadProgramBankFile();

            if (alive == nullptr)
                return;

            if (loaded)
                updateButtons();
            else if (presetList->lastLoadProblem.isNotEmpty())
                showNotice (presetList->lastLoadProblem);

            break;
        }

        case loadDeviceBankItem:
            // Copies all numPrograms programs from the device mirror into the list's bank.
            presetList->copyBankFrom (processor->model.copyMirrorPrograms (0, Bank_Program::numPrograms));
            updateButtons();
            break;

        default:
            break;
    }

    // The cases above can open choosers or dialogs, so the page is checked again before the final
    // refresh.
    if (alive == nullptr)
        return;

    presetList->repaint();
    updateButtons();
}

//==============================================================================
void Plugin_Bank::savePresetFile()
{
    // Taken before the chooser: what the menu named is what gets saved, and the write needs
    // nothing of the page or the processor if the window closes meanwhile.
    juce::MemoryBlock chunk;
    processor->getCurrentProgramStateInformation (chunk);
    // Kinds 111 here and 110 below go to FileMan::browse; the default name is made into a legal
    // file name first.
    saveChunk (chunk, 111, FileMan::legalFileName (editBufferName(), "Untitled"));
}

void Plugin_Bank::saveBankFile()
{
    juce::MemoryBlock chunk;
    processor->getStateInformation (chunk);
    saveChunk (chunk, 110, "Zorvalin Preset Bank");
}

void Plugin_Bank::saveChunk (const juce::MemoryBlock& chunk, int kind, const juce::String& defaultName)
{
    juce::Component::SafePointer<Plugin_Bank> alive (this);
    FileMan files;

    // A cancelled or failed browse returns false, and nothing is written.
    if (! files.browse (FileMan::saveMode, kind, defaultName))
        return;

    const juce::File target (files.chosenPath);

    // Written beside the target and renamed over it: a failed write leaves the old file whole.
    if (FileIO::replaceFileContent (target, chunk.getData(), chunk.getSize()))
        return;

    // The notice needs the page, so it is skipped if the page was deleted while the chooser was
    // open.
    if (alive != nullptr)
        showNotice ("Could not save " + target.getFileName() + ". An existing file of that name is kept.");
}

juce::MemoryBlock Plugin_Bank::readChunkFile (const juce::String& path, int size, const char* header, int headerSize,
                                              const juce::String& kindName, juce::String& problem)
{
    const juce::File file (path);
    const auto name = file.getFileName();

    // Checks run in order: existence, size limit, readability, exact size, header. The first
    // failure sets problem and returns an empty block, which is how callers detect it.
    if (! file.existsAsFile())
    {
        problem = name + " could not be found.";
        return {};
    }

    // Refused before a byte is read: no file of ours is anywhere near this.
    if (file.getSize() > FileMan::maxReadSize)
    {
        problem = name + " is not a " + kindName + ": it is larger than 1 MB.";
        return {};
    }

    FileMan reader;
    const auto bytes = reader.readFile (path);

    // An empty read of a non-empty file is a read failure. An empty file passes here and fails the
    // size check below, reported as holding 0 bytes.
    if (bytes.isEmpty() && file.getSize() > 0)
    {
        problem = name + " could not be read.";
        return {};
    }

    if (bytes.size() != size)
    {
        problem = name + " is not a " + kindName + ": it holds " + juce::String (bytes.size())
                  + " bytes, not " + juce::String (size) + ".";
        return {};
    }

    // The first headerSize bytes must equal the processor's header; the exact size was already
    // confirmed above.
    if (std::memcmp (bytes.getRawDataPointer(), header, (size_t) headerSize) != 0)
    {
        problem = name + " is not a " + kindName + ": its header is not this plug-in's.";
        return {};
    }

    return juce::MemoryBlock (bytes.getRawDataPointer(), (size_t) bytes.size());
}

void Plugin_Bank::loadPresetFile()
{
    juce::Component::SafePointer<Plugin_Bank> alive (this);
    FileMan files;

    // Kind 11 browses preset files, and kind 10 below bank files; nothing happens if the page died
    // while browsing.
    if (! files.browse (FileMan::openMode, 11, {}) || alive == nullptr)
        return;

    juce::String problem;
    const auto chunk = readChunkFile (files.chosenPath, BrevixAudioProcessor::programChunkSize,
                                      BrevixAudioProcessor::programChunkHeader(), BrevixAudioProcessor::programHeaderSize,
                                      "Zorvalin preset file", problem);

    if (chunk.isEmpty())
    {
        showNotice (problem);
        return;
    }

    // Applied only after every check passed; both load paths call forgetEditReadBack before
    // handing over the chunk.
    processor->model.forgetEditReadBack();
    processor->setCurrentProgramStateInformation (chunk.getData(), (int) chunk.getSize());
}

void Plugin_Bank::loadBankFile()
{
    juce::Component::SafePointer<Plugin_Bank> alive (this);
    FileMan files;

    if (! files.browse (FileMan::openMode, 10, {}) || alive == nullptr)
        return;

    juce::String problem;
    const auto chunk = readChunkFile (files.chosenPath, BrevixAudioProcessor::bankChunkSize,
                                      BrevixAudioProcessor::bankChunkHeader(), BrevixAudioProcessor::bankHeaderSize,
                                      "Zorvalin preset bank file", problem);

    if (chunk.isEmpty())
    {
        showNotice (problem);
        return;
    }

    processor->model.forgetEditReadBack();
    processor->loadBankChunk (chunk.getData(), (int) chunk.getSize());

    // The bank chunk sets the current program without a host-program event: follow it here.
    presetList->showRow (processor->getCurrentProgram());
    presetList->repaint();
    updateButtons();
}

//==============================================================================
void Plugin_Bank::openTextInput (bool withTextField)
{
    // Created hidden on first use and reused afterwards.
    if (textInput == nullptr)
    {
        textInput = std::make_unique<TextInputCont> (processor);
        addChildComponent (*textInput);
        textInput->addListener (this);
    }

    // Notices hide the text field; rename shows it.
    textInput->textField->setVisible (withTextField);
    textInput->setBounds (getLocalBounds());
    textInput->setVisible (true);
    // Raised above list and buttons without taking the focus.
    textInput->toFront (false);
}

void Plugin_Bank::showNotice (const juce::String& text)
{
    openTextInput (false);
    // With only an OK button and noticeKind, accepting runs textAccepted, which hides the panel
    // and stops because the kind is not renameId.
    textInput->setup (text.trimEnd(), {}, {}, {}, "OK", -1, noticeKind, -1);
}

void Plugin_Bank::renameSelected()
{
    // No rename without rows and a selected program.
    if (presetList->rowCount <= 0 || presetList->selectedProgram < 0)
        return;

    const int n = presetList->selectedProgram;
    const auto& model = processor->model;
    const auto name = model.presetProgramName (n);
    const int category = model.presetCategory (n);
    const auto title = "Rename " + name.trimEnd() + ":";

    openTextInput (true);
    // renameId and the program number n come back to textAccepted as kind and step, telling it
    // what to rename.
    textInput->setup (title.trimEnd(), name, "CANCEL", "OK", {}, category, renameId, n);
}

void Plugin_Bank::hidePanel (juce::Component& panel)
{
    panel.setVisible (false);
    // Also moved off the page; resized re-covers the page only with panels that are visible.
    panel.setBounds (-100, -100, 50, 50);
}

void Plugin_Bank::textAccepted (int kind, int step)
{
    hidePanel (*textInput);

    // Notices and step numbers outside the bank end here.
    if (kind != renameId || step < 0 || step >= Bank_Program::numPrograms)
        return;

    auto& model = processor->model;
    const auto text = textInput->textField->getText();

    // An emptied field keeps the old name, but the category is stored either way, cut to its low
    // byte.
    if (text.isNotEmpty())
        model.setPresetProgramName (step, text);

    model.setPresetCategory (step, textInput->categoryIndex & 0xFF);
    updateButtons();
    presetList->repaint();
}

void Plugin_Bank::textDeclined (int, int)
{
    hidePanel (*textInput);
}

void Plugin_Bank::textCancelled (int, int)
{
    hidePanel (*textInput);
}

//==============================================================================
void Plugin_Bank::openSetCurrentPanel()
{
    if (setCurrentPanel == nullptr)
    {
        setCurrentPanel = std::make_unique<TextSetCurCont> (processor);
        addChildComponent (*setCurrentPanel);
        setCurrentPanel->addListener (this);
    }

    setCurrentPanel->nameEditor->setVisible (true);
    setCurrentPanel->setBounds (getLocalBounds());
    setCurrentPanel->setVisible (true);
    setCurrentPanel->toFront (false);
    setCurrentPanel->refresh();
}

void Plugin_Bank::setCurrentAccepted (int slot)
{
    // The name is taken first; the panel is hidden on every path, including an out-of-range slot.
    const auto name = setCurrentPanel->nameEditor->getText();
    hidePanel (*setCurrentPanel);

    if (slot < 0 || slot >= Bank_Program::numPrograms)
        return;

    auto program = processor->model.parameterTable.getProgramData();
    // Names take exactly 12 characters: "Lead" becomes "Lead" plus 8 spaces, and longer names are
    // cut at 12. Each character is converted by programNameCharCode into the first 12 program
    // bytes.
    const auto padded = name.substring (0, 12).paddedRight (' ', 12);

    for (int i = 0; i < 12; ++i)
        program[(size_t) i] = (char) programNameCharCode (padded[i]);

    processor->model.setPresetProgram (slot, program);

    // Loads the stored preset back, so the edit buffer carries the new name too.
    processor->loadHostProgram (slot);
    // The list follows the slot just stored.
    presetList->showRow (slot);
    presetList->repaint();
    updateButtons();
}

void Plugin_Bank::setCurrentCancelled()
{
    hidePanel (*setCurrentPanel);
}

//==============================================================================
void Plugin_Bank::presetListEvent (int, int)
{
    // Every list event refreshes the buttons and, with a program selected, loads it into the host.
    updateButtons();

    if (presetList->rowCount > 0 && presetList->selectedProgram >= 0)
        processor->loadHostProgram (presetList->selectedProgram);
}

void Plugin_Bank::presetListActivated()
{
    // The click reaches Lib_Manager_Comp as doneId, which sends the close tool.
    doneButton()->sendClick();
}
