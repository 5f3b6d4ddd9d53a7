/*
 * Stores each MIDI message as a Header (due time, size, flags) followed by its bytes, in a byte
 * ring whose room is tracked by a juce::AbstractFifo. push writes the whole record and commits it
 * with a single finishedWrite, so drain never sees half a record; the helpers map offsets in the
 * ready region back to ring addresses.
 */
#include "MidiHandOver.h"

#include <limits>

MidiHandOver::MidiHandOver (int capacityBytes)
    : fifo (juce::jmax (64, capacityBytes))
{
    // The ring is exactly the fifo's size, so every index the fifo hands out lies inside it.
    ring.calloc ((size_t) fifo.getTotalSize());
}

bool MidiHandOver::push (const juce::uint8* data, int size, double dueMs, bool writeInPieces) noexcept
{
    // Nothing to send counts as sent, not as lost.
    if (data == nullptr || size <= 0)
        return true;

    const int total = (int) sizeof (Header) + size;
    const Header header { dueMs, (juce::int32) size, writeInPieces ? 1 : 0 };

    const juce::SpinLock::ScopedLockType sl (producerLock);

    int start1, size1, start2, size2;
    fifo.prepareToWrite (total, start1, size1, start2, size2);

    // A record goes in whole or not at all; a partial write would leave the consumer a header
    // without its bytes.
    if (size1 + size2 < total)
    {
        ++lost;
        return false;
    }

    // The header and the bytes, one after the other, over the end of the ring when need be.
    int written = 0;

    auto copyIn = [&] (const void* source, int count)
    {
        auto* from = static_cast<const juce::uint8*> (source);

        for (int done = 0; done < count;)
        {
            // Example: with start1 100, size1 10 and a 16-byte header, the first 10 header bytes
            // go to 100..109 and the other 6 go from start2 onward.
            const int at = written < size1 ? start1 + written : start2 + (written - size1);
            const int room = written < size1 ? size1 - written : size2 - (written - size1);
            const int n = juce::jmin (room, count - done);
            std::memcpy (ring.get() + at, from + done, (size_t) n);
            done += n;
            written += n;
        }
    };

    copyIn (&header, (int) sizeof (Header));
    copyIn (data, size);
    fifo.finishedWrite (total);
    return true;
}

const juce::uint8* MidiHandOver::addressOf (int offset, int start1, int size1, int start2) const noexcept
{
    return ring.get() + (offset < size1 ? start1 + offset : start2 + (offset - size1));
}

// An offset in the second block gets no limit, because every caller already caps the copy at the
// bytes it wants.
int MidiHandOver::contiguousFrom (int offset, int, int size1, int) const noexcept
{
    // The second block runs on to the end of what is ready.
    return offset < size1 ? size1 - offset : std::numeric_limits<int>::max();
}

void MidiHandOver::copyOut (int offset, void* destination, int count, int start1, int size1, int start2) const noexcept
{
    auto* to = static_cast<juce::uint8*> (destination);

    for (int done = 0; done < count;)
    {
        const int at = offset + done;
        const int n = juce::jmin (contiguousFrom (at, start1, size1, start2), count - done);
        std::memcpy (to + done, addressOf (at, start1, size1, start2), (size_t) n);
        done += n;
    }
}
