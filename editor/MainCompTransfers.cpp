#include "MainComp.h"

#include "ProgBar.h"

#include "../core/BrevixAudioProcessor.h"
#include "../widgets/KeyBrd.h"

// Bank transfers between the synthesizer and the device-bank mirror, with the modal progress box.
// A receive is driven by the synthesizer's answers (the device model asks for each next program as
// the previous one arrives); a transmit by this component's timer, one numbered dump a step.

namespace
{
    constexpr int firstTransmitTickMs = 10;
    constexpr int transmitTickMs = 100;

    bool isTransmitId (int id) noexcept     { return id >= 100 && id <= 103; }
    bool isReceiveId (int id) noexcept      { return id >= 1000 && id <= 1003; }
    bool coversAllPrograms (int id) noexcept { return id == 103 || id == 1003; }
}

void MainComp::startBankTransfer (int id)
{
    auto& model = processor->model;

    if (! isTransmitId (id) && ! isReceiveId (id))
        return;

    // One transfer at a time.
    if (model.transferRunning || progressBox != nullptr)
        return;

    // A transmit that cannot send shows no progress at all.
    if (isTransmitId (id) && ! model.portObject->isOutputOpen())
    {
        showMessage ("MIDI Out is not open: nothing was transmitted");
        return;
    }

    const int steps = coversAllPrograms (id) ? 300 : 100;

    progressBox = std::make_unique<ProgBar> (steps, getWidth(), getHeight());
    addChildComponent (*progressBox);

    model.transferRunning = true;
    model.transferId = id;

    progressBox->addCancelListener (this);
    progressBox->showModal();

    if (isTransmitId (id))
    {
        startBankTransmit (id);
        return;
    }

    const int first = id == 1001 ? 100 : id == 1002 ? 200 : 0;
    model.startBankReceive (first);
}

void MainComp::startBankTransmit (int id)
{
    auto& model = processor->model;
    model.transmitOperation = id;
    model.transmitStep = 0;
    model.transmitTimerRunning = true;
    startTimer (firstTransmitTickMs);
}

void MainComp::timerCallback()
{
    stopTimer();

    auto& model = processor->model;

    if (! model.transferRunning)
    {
        endTransfer();
        return;
    }

    const int step = model.transmitStep;
    const int operation = model.transmitOperation;
    const int program = operation == 103 ? step : (operation - 100) * 100 + step;

    // Each step sends the program it shows; a step whose send cannot happen ends the transmit
    // instead of showing progress that is not there.
    if (! model.transmitMirrorProgram (program))
    {
        endTransfer();
        showMessage ("MIDI Out is not open: the transmit stopped at " + formatThreeDigits (program));
        return;
    }

    if (progressBox != nullptr)
        progressBox->setValue (step, model.programLabel (program));

    model.transmitStep = step + 1;

    if (model.transmitStep >= (operation == 103 ? 300 : 100))
        endTransfer();
    else
        startTimer (transmitTickMs);
}

void MainComp::showTransferProgress (int programNumber)
{
    // The box clamps the step to its own range; past it only the label follows.
    if (progressBox != nullptr)
        progressBox->setValue (programNumber, processor->model.programLabel (programNumber));
}

void MainComp::endTransfer()
{
    auto& model = processor->model;
    model.endBankTransfer();

    // CANCEL calls in from the box's own button: the bin deletes the box once that walk is over.
    if (progressBox != nullptr)
    {
        progressBox->hide();
        retired.retire (progressBox);
    }

    model.transferId = -1;

    // Back to the panel the transfer was started from, so its keys work again.
    if (keyboard != nullptr)
        keyboard->grip->contextId = model.bankViewShown ? bankViewPanelId : 0;

    if (model.transmitTimerRunning)
    {
        model.transmitTimerRunning = false;
        stopTimer();
    }
}
