#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// MIDI messages from real-time threads on their way to the output: a ring of bytes, sized once,
// that any number of producers fill without allocating and without waiting for the consumer, and
// that one consumer at a time empties in the order the messages went in. Each message carries the
// millisecond-counter time it is due at, so a delayed message keeps its timing.
class MidiHandOver
{
public:
    static constexpr int defaultCapacity = 1 << 18;

    explicit MidiHandOver (int capacityBytes = defaultCapacity);

    // Producers (real-time threads). Holds a spin lock only for the copy, which other producers
    // alone can hold. False when the ring is full: the message is counted as lost.
    bool push (const juce::uint8* data, int size, double dueMs, bool writeInPieces) noexcept;

    struct Message
    {
        const juce::uint8* data;    // valid during the callback only
        int size;
        double dueMs;
        bool writeInPieces;
    };

    // The consumer: calls handle (const Message&) for each message in order and frees its room.
    // Only one thread at a time may drain.
    template <typename Handler>
    int drain (Handler&& handle)
    {
        int count = 0;
        int start1, size1, start2, size2;
        fifo.prepareToRead (fifo.getNumReady(), start1, size1, start2, size2);

        const int available = size1 + size2;
        int offset = 0;

        while (available - offset >= (int) sizeof (Header))
        {
            Header header;
            copyOut (offset, &header, (int) sizeof (Header), start1, size1, start2);

            const int total = (int) sizeof (Header) + header.size;

            if (available - offset < total)
                break;

            const juce::uint8* bytes;

            // A message that wraps round the end of the ring is gathered in one piece.
            if (header.size <= contiguousFrom (offset + (int) sizeof (Header), start1, size1, start2))
            {
                bytes = addressOf (offset + (int) sizeof (Header), start1, size1, start2);
            }
            else
            {
                scratch.ensureSize ((size_t) header.size);
                copyOut (offset + (int) sizeof (Header), scratch.getData(), header.size, start1, size1, start2);
                bytes = static_cast<const juce::uint8*> (scratch.getData());
            }

            handle (Message { bytes, header.size, header.dueMs, header.flags != 0 });
            offset += total;
            ++count;
        }

        fifo.finishedRead (offset);
        return count;
    }

    bool isEmpty() const noexcept       { return fifo.getNumReady() == 0; }
    int lostCount() const noexcept      { return lost.load(); }

private:
    struct Header
    {
        double dueMs;
        juce::int32 size;
        juce::int32 flags;
    };

    const juce::uint8* addressOf (int offset, int start1, int size1, int start2) const noexcept;
    int contiguousFrom (int offset, int start1, int size1, int start2) const noexcept;
    void copyOut (int offset, void* destination, int count, int start1, int size1, int start2) const noexcept;

    juce::HeapBlock<juce::uint8> ring;
    juce::AbstractFifo fifo;
    juce::SpinLock producerLock;
    std::atomic<int> lost { 0 };
    juce::MemoryBlock scratch;          // consumer only

    JUCE_DECLARE_NON_COPYABLE (MidiHandOver)
};
