/*
 * Builds the bank view's and program slots' pop-up menus and carries out the chosen item:
 * restoring factory programs, receiving or transmitting banks, loading and saving data files, copy
 * and paste of one program, and choosing a category. Item ids carry both action and bank:
 * 1000..1002 and 100..102 name a bank through addBankItems, while 1003 and 103 mean all of them.
 * Whenever the mirror changes, refilterBankGrid lists it again under the grid's filter.
 */
#include "MainComp.h"

#include "../core/Bank_Program.h"
#include "../core/BrevixAudioProcessor.h"
#include "../core/ValueNames.h"
#include "../library/BankComp.h"
#include "../library/FileMan.h"
#include "../library/WriteSnd.h"

// The editor's pop-up menus. Every menu and file chooser runs modally: the host may close the
// editor meanwhile, so nothing of this component is touched after one returns unless it is still
// alive. The file choosers run on a local FileMan for the same reason: it must outlive the editor.

namespace
{
    // Index order is the bank number, so bank * 100 is the bank's first program slot; the same
    // text names a saved bank file.
    const char* const bankNames[3] = { "FACTORY 001-100", "FACTORY 101-200", "USER 201-300" };

    // Items get ids firstId, firstId + 1 and firstId + 2, so with firstId 1000 the chosen id minus
    // 1000 is the bank index 0..2.
    void addBankItems (juce::PopupMenu& menu, int firstId)
    {
        for (int b = 0; b < 3; ++b)
            menu.addItem (firstId + b, bankNames[b]);
    }

    // Copies exactly bytes.size() bytes; an empty array gives an empty block.
    juce::MemoryBlock blockOf (const juce::Array<juce::uint8>& bytes)
    {
        return juce::MemoryBlock (bytes.getRawDataPointer(), (size_t) bytes.size());
    }
}

void MainComp::reportFailedWrite()
{
    showMessage ("The file could not be written");
}

//==============================================================================
void MainComp::showRestoreFactoryMenu()
{
    auto& model = processor->model;

    // The mirror is restored from the factory programs of the model it holds, and says so.
    const bool mirrorModel = model.deviceBank->secondModel;
    juce::PopupMenu banks;
    addBankItems (banks, 1000);

    juce::PopupMenu menu;
    menu.addSubMenu (mirrorModel ? "Restore Zorvalin YOQ Factory Presets from Bank: "
                                 : "Restore Zorvalin Factory Presets from Bank: ", banks);

    juce::Component::SafePointer<MainComp> alive (this);
    const int chosen = showSystemMenu (menu, bankView != nullptr ? bankView->midiButton.get() : nullptr);

    // A dismissed menu returns 0, which ends here along with any id outside the bank submenu.
    if (alive == nullptr || chosen < 1000 || chosen > 1002)
        return;

    if (model.restoreMirrorBankFromFactory (chosen - 1000))
        refilterBankGrid();
}

void MainComp::showBankTransferMenu()
{
    juce::PopupMenu receive, transmit;
    addBankItems (receive, 1000);
    addBankItems (transmit, 100);

    juce::PopupMenu menu;
    menu.addSubMenu ("Receive Program Bank ", receive);
    menu.addItem (1003, "Receive All Banks");
    menu.addSeparator();
    menu.addSubMenu ("Transmit Bank to:", transmit);
    menu.addItem (103, "Transmit All Programs");

    juce::Component::SafePointer<MainComp> alive (this);
    const int chosen = showSystemMenu (menu, bankView != nullptr ? bankView->midiButton.get() : nullptr);

    // Any nonzero id goes on unchanged: 1000..1002 receive bank 0..2, 1003 receives all, 100..102
    // transmit bank 0..2 and 103 transmits all.
    if (alive != nullptr && chosen > 0)
        startBankTransfer (chosen);
}

void MainComp::showDataMenu()
{
    auto& model = processor->model;

    juce::PopupMenu loadBank, saveBank;
    addBankItems (loadBank, 1000);
    addBankItems (saveBank, 100);

    juce::PopupMenu menu;
    menu.addItem (1003, "Load Zorvalin Data");
    menu.addItem (103, "Save Zorvalin Data");
    menu.addSeparator();
    menu.addSubMenu ("Load Program Bank to ", loadBank);
    menu.addSubMenu ("Save Program Bank", saveBank);

    juce::Component::SafePointer<MainComp> alive (this);
    const int chosen = showSystemMenu (menu, bankView != nullptr ? bankView->fileButton.get() : nullptr);

    if (alive == nullptr)
        return;

    if (chosen == 1003)
    {
        FileMan files;
        const auto all = files.loadAllProgramsFile();

        // The grid is listed again only when the model accepted the loaded data.
        if (alive != nullptr && model.replaceMirrorPrograms (blockOf (all)))
            refilterBankGrid();
    }
    else if (chosen == 103)
    {
        FileMan files;
        const bool written = files.saveAllProgramsFile (model.getDeviceBankData(),
                                                        model.secondModel ? "Zorvalin YOQ Data" : "Zorvalin Data");

        // A false result alone shows nothing; the message needs writeFailed as well.
        if (alive != nullptr && ! written && files.writeFailed)
            reportFailedWrite();
    }
    else if (chosen >= 1000 && chosen <= 1002)
    {
        // Every bank, "USER 201-300" included.
        FileMan files;
        const auto hundred = files.loadProgramBankFile();

        if (alive != nullptr && model.importMirrorBank (chosen - 1000, blockOf (hundred)))
            refilterBankGrid();
    }
    else if (chosen >= 100 && chosen <= 102)
    {
        // For example, chosen 101 gives bank 1, so programs 100..199 are copied and the file is
        // offered as "FACTORY 101-200".
        const int bank = chosen - 100;
        FileMan files;
        const bool written = files.saveProgramBankFile (model.copyMirrorPrograms (bank * 100, 100), bankNames[bank]);

        if (alive != nullptr && ! written && files.writeFailed)
            reportFailedWrite();
    }
}

void MainComp::showProgramSlotMenu (int slot)
{
    auto& model = processor->model;

    // A slot outside the bank opens no menu at all.
    if (! juce::isPositiveAndBelow (slot, Bank_Program::numPrograms))
        return;

    const auto name = model.mirrorProgramName (slot);

    juce::PopupMenu menu;
    menu.addItem (1, "Copy Program: " + name);
    // The clipboard program's name shows only while clipboardFull is set and the program exists;
    // otherwise the item reads just "Paste ".
    menu.addItem (2, "Paste " + (clipboardFull && clipboardProgram != nullptr ? clipboardProgram->getName() : juce::String()));
    menu.addSeparator();
    menu.addItem (3, "Save " + name);
    menu.addItem (4, "Load Program ");

    juce::Component::SafePointer<MainComp> alive (this);
    const int chosen = showSystemMenu (menu, nullptr);

    if (alive == nullptr)
        return;

    switch (chosen)
    {
        case 1:
            copyProgram();
            break;

        case 2:
            pasteProgram (true, slot);
            break;

        case 3:
        {
            FileMan files;
            // The single mirror program at this slot is wrapped as a program dump for that slot
            // before saving.
            const bool written = files.saveProgramFile (model.buildProgramDump (model.copyMirrorPrograms (slot, 1), slot), name);

            if (alive != nullptr && ! written && files.writeFailed)
                reportFailedWrite();

            break;
        }

        case 4:
        {
            FileMan files;
            const auto program = files.loadProgramFile();

            // An empty result or a file of any size but one program is ignored.
            if (alive == nullptr || program.size() != Bank_Program::programSize)
                break;

            // Stored through the device model, which tells the grid and the panels.
            auto block = blockOf (program);
            model.applyReceivedProgram (true, slot, block);
            break;
        }

        default:
            break;
    }
}

void MainComp::chooseCategory (int code, int slot)
{
    auto& model = processor->model;

    juce::Component::SafePointer<MainComp> alive (this);
    const int chosen = showCategoryMenu (model.secondModel, nullptr);

    // Category items are 1..8, giving categories 0..7; 0 from a dismissed menu changes nothing.
    if (alive == nullptr || chosen < 1 || chosen > 8)
        return;

    const int category = chosen - 1;

    // Code 88 comes from a right press on the grid's category column and changes that slot in the
    // mirror; 89 comes from the write dialog's display and only sets the dialog's choice.
    if (code == 88)
    {
        model.setMirrorCategory (slot, category);

        // The grid is listed again only while the bank view is shown.
        if (model.bankViewShown)
            refilterBankGrid();
    }
    else if (code == 89 && writeDialogOpen && writeDialog != nullptr)
    {
        writeDialog->setCategory (category);
    }
}
