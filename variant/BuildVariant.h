#pragma once

// Which deliverable this code is compiled for. The build sets BREVIX_CONTROL_BUILD (see Variant.cmake):
// 0 for "Zorvalin Brevix Instrument", 1 for "Zorvalin Brevix Control".
#ifndef BREVIX_CONTROL_BUILD
 #error "BREVIX_CONTROL_BUILD must be defined by the build"
#endif

namespace brevix
{
    constexpr bool isControlBuild = (BREVIX_CONTROL_BUILD != 0);

    // The control deliverable has no MIDI clock and no per-sample-rate latency.
    constexpr bool hasMidiClock = ! isControlBuild;

    constexpr const char* deliverableName = isControlBuild ? "Zorvalin Brevix Control"
                                                           : "Zorvalin Brevix Instrument";
}
