#pragma once

#include <cstdint>

// 32-bit event codes that the device model posts for the editor. Bits 20..31 give the kind;
// some kinds carry a number in bits 0..19.
using StateEvent = std::uint32_t;

namespace StateEvents
{
    constexpr StateEvent parameterChanged       = 0x10000000;   // + parameter id
    constexpr StateEvent programLoaded          = 0x40000000;   // + request purpose
    constexpr StateEvent identityRequestSent    = 0x41000000;
    constexpr StateEvent identityReplyReceived  = 0x41100000;
    constexpr StateEvent velocityShown          = 0x42100000;
    constexpr StateEvent octaveShown            = 0x42200000;
    constexpr StateEvent displayClicked         = 0x42300000;
    constexpr StateEvent bankTransferFinished   = 0x43000000;
    constexpr StateEvent bankTransferProgress   = 0x44000000;   // + program number
    constexpr StateEvent programStored          = 0x46000000;
    constexpr StateEvent channelChanged         = 0x48000000;
    constexpr StateEvent hostProgramChanged     = 0x50000000;
    constexpr StateEvent openOscillatorChooser  = 0x60000000;   // + parameter id

    constexpr std::uint32_t kindOf (StateEvent code) noexcept   { return code >> 20; }
    constexpr int numberOf (StateEvent code) noexcept           { return (int) (code & 0xFFFFF); }

    // The MIDI display events: status class plus the 1-based channel in bits 20..27, so channel 16
    // reaches the next class (that is how the synthesizer's channels have always been counted here).
    constexpr StateEvent noteOn (int channel, int note, int velocity) noexcept
    {
        return ((StateEvent) (0x90 + channel) << 20) | ((StateEvent) note << 7) | (StateEvent) velocity;
    }

    constexpr StateEvent noteOff (int channel, int note) noexcept
    {
        return ((StateEvent) (0x80 + channel) << 20) | (StateEvent) note;
    }

    constexpr StateEvent modWheel (int channel, int value) noexcept
    {
        return ((StateEvent) (0xB0 + channel) << 20) | (1u << 7) | (StateEvent) value;
    }

    constexpr StateEvent pitchBend (int channel, int coarseValue) noexcept
    {
        return ((StateEvent) (0xE0 + channel) << 20) | (StateEvent) coarseValue;
    }
}
