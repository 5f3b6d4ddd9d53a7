#pragma once

#include "MidiRig.h"
#include "SimulatedZorvalin.h"

namespace brevix::test
{
    // Two cables to the synthesizer, saved as the plug-in's ports, and one other device pair.
    struct Studio
    {
        explicit Studio (int synthChannel = 1)
        {
            backend.addInput ("Other In");
            backend.addInput ("Zorvalin In");
            backend.addOutput ("Zorvalin Out");
            backend.addOutput ("Other Out");
            writePortFile (portFileBytes ("Zorvalin In", "Zorvalin Out"));
            synth = std::make_unique<SimulatedZorvalin> (backend, "Zorvalin In", "Zorvalin Out", synthChannel);
        }

        // The messages the synthesizer heard with this function byte (SysEx) or status (others).
        int heardCount (int kind)
        {
            int count = 0;

            for (const auto& m : synth->received())
                if ((m[0] == 0xF0 && m.size() > 6 && m[6] == kind) || m[0] == kind)
                    ++count;

            return count;
        }

        // Runs the message loop until the synthesizer has heard at least `count` such messages:
        // it hears them from the cable's own thread, at byte time.
        bool hears (int kind, int count = 1, int timeoutMs = 10000)
        {
            return runMessageLoopUntil ([&] { return heardCount (kind) >= count; }, timeoutMs);
        }

        VirtualMidiBackend backend;
        std::unique_ptr<SimulatedZorvalin> synth;
    };
}
