#pragma once

#include "core/MIDI_PORTS_Control.h"
#include "core/MidiCntrState.h"
#include "EditorRig.h"
#include "VirtualMidiBackend.h"
#include "Waits.h"

// Markers sent behind what a test waits for, for checks that something did not happen (or
// happened exactly so often): the marker comes after anything sent or posted before it, so once it
// is through, "not yet" can no longer pass for "never".
namespace brevix::test
{
    // Waits until every message handed to the plug-in's output before this call, and what the
    // message loop already holds for it, has reached the wire and the synthesizer has taken it:
    // an undefined real-time byte, which no parser keeps, goes out behind them on the same road,
    // and the output's schedule is drained. Needs the output open.
    inline bool outputFlushed (VirtualMidiBackend& backend, MIDI_PORTS_Control& ports, int timeoutMs = 10000)
    {
        static constexpr juce::uint8 marker = 0xFD;

        const auto markersOnTheWire = [&backend]
        {
            int count = 0;

            for (const auto& m : backend.delivered())
                count += (m.bytes.size() == 1 && m.bytes[0] == marker) ? 1 : 0;

            return count;
        };

        if (! runPostedMessages (1, timeoutMs) || ! ports.isOutputOpen())
            return false;

        const int before = markersOnTheWire();
        ports.sendRaw (&marker, 1, 0);

        return runMessageLoopUntil ([&] { return markersOnTheWire() > before && backend.scheduledNotYetWritten() <= 0; },
                                    timeoutMs);
    }

    // One whole exchange with the simulated synthesizer: it has heard everything the plug-in sent
    // so far, its answers have reached the plug-in, and the editor has handled what they posted.
    inline bool exchangeSettled (VirtualMidiBackend& backend, MainComp& main, MidiCntrState& model)
    {
        return outputFlushed (backend, *model.portObject)
            && backend.waitUntilInputIdle()
            && editorEventsHandled (main, model);
    }
}
