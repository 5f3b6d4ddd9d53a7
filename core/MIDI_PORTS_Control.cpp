/*
 * Owns the plug-in's MIDI device lists and its single open output, and funnels every send to that
 * output. Ordinary sends find the device through lockedOutput under outputLock and hand it a
 * MidiBuffer whose sample positions become due times. Sends made inside a RealtimeSendScope are
 * pushed into the hand-over instead, and the Sender thread is woken to drain and replay them. A
 * SysEx longer than one chunk goes out through writeInPieces under pieceWriteLock, with the
 * device's delivery paused. Closing and list rebuilding take devices out of reach under
 * pieceWriteLock, then outputLock, and delete them only after the locks are released.
 */
#include "MIDI_PORTS_Control.h"

#include <cerrno>
#include <ctime>
#include <semaphore.h>
#include "Platform.h"

namespace
{
    // Per thread, so a scope on one thread changes only that thread's sends; false by default, so
    // any thread without a scope sends directly.
    thread_local bool realtimeSends = false;

    // What the sender keeps of each message between taking it out of the hand-over and passing it on.
    struct DrainedMessage
    {
        // Absolute time on the millisecond counter; replayed as sample 0 of a one-event block at
        // 1000 samples per second, so it lands exactly at this time.
        double dueMs;
        juce::int32 size;
        // Nonzero when the bytes must go out through writeInPieces instead of as one timed event.
        juce::int32 inPieces;
    };
}

// The state before this scope is kept and restored by the destructor, so an inner scope with
// realtime false lets a thread send directly for a while and the outer setting returns afterwards.
brevix::RealtimeSendScope::RealtimeSendScope (bool realtime) noexcept
    : previous (realtimeSends)
{
    realtimeSends = realtime;
}

brevix::RealtimeSendScope::~RealtimeSendScope() noexcept
{
    realtimeSends = previous;
}

bool brevix::RealtimeSendScope::isActive() noexcept
{
    return realtimeSends;
}

juce::MidiMessage makeMidiMessage (const void* bytes, int length)
{
    return juce::MidiMessage (bytes, length);
}

//==============================================================================
// Passes the hand-over on to the output whenever a real-time thread has put something into it.
class MIDI_PORTS_Control::Sender final : public juce::Thread
{
public:
    explicit Sender (MIDI_PORTS_Control& p) : juce::Thread ("Brevix MIDI sender"), owner (p)
    {
        // Process-private semaphore starting at zero, so the first wait blocks until wake posts or
        // the timeout passes.
        sem_init (&event, 0, 0);
    }

    ~Sender() override
    {
        // The thread is stopped before the semaphore is destroyed, so run can no longer be waiting
        // on it.
        stopThread (5000);
        sem_destroy (&event);
    }

    // A real-time thread wakes the sender: a semaphore's post takes no lock the sender could hold
    // (a WaitableEvent's signal does).
    void wake() noexcept        { sem_post (&event); }

    void stop()
    {
        // The exit flag is set before the post, so a sender blocked in waitForWake wakes, leaves
        // its loop at once, and stopThread need not wait out the 100 ms timeout.
        signalThreadShouldExit();
        wake();
        stopThread (5000);
    }

    void run() override
    {
        while (! threadShouldExit())
        {
            // The timeout means a drain still happens about every 100 ms even if no wake arrives.
            waitForWake (100);
            // Cleared before draining: a push that lands after this line sets the flag again and
            // posts, so its message never waits on a wake that was already used; one that landed
            // before is drained just below.
            owner.senderWakePending = false;
            owner.handOverRealtimeSends();

            // Runs even when nothing was drained, so a wakeSender without a send still gets this
            // pass.
            if (owner.afterRealtimeHandOver != nullptr)
                owner.afterRealtimeHandOver();
        }
    }

private:
    void waitForWake (int milliseconds) noexcept
    {
        // sem_timedwait takes an absolute CLOCK_REALTIME deadline; overflowing nanoseconds carry
        // into seconds, e.g. tv_nsec 950000000 plus 100 ms gives 1050000000, which becomes one
        // more second and 50000000.
        timespec until {};
        clock_gettime (CLOCK_REALTIME, &until);
        until.tv_nsec += (long) milliseconds * 1000000L;
        until.tv_sec += until.tv_nsec / 1000000000L;
        until.tv_nsec %= 1000000000L;

        // Only an interruption by a signal (EINTR) waits again, with the same deadline; a post or
        // the timeout ends the wait.
        while (sem_timedwait (&event, &until) != 0 && errno == EINTR)
        {
        }
    }

    MIDI_PORTS_Control& owner;
    sem_t event;
};

MIDI_PORTS_Control::MIDI_PORTS_Control()
    : sender (std::make_unique<Sender> (*this))
{
    // Reserved once here so draining and replaying reuse this memory instead of growing it on each
    // pass.
    drained.preallocate (4096);
    single.ensureSize (256);
}

MIDI_PORTS_Control::~MIDI_PORTS_Control()
{
    // Closes whichever input is selected; -1 is ignored by closeDevice's range check.
    closeDevice (true, selectedInput);

    // Whatever real-time threads left goes out before the output closes.
    sender->stop();
    // The sender is stopped first, then this thread drains what real-time threads left, so those
    // sends still reach the output before takeOpenOutputs closes it.
    handOverRealtimeSends();

    // Out of reach first, deleted after (each device's thread ends with it).
    takeOpenOutputs().clear();

    inputs.clear();

    {
        // The list is emptied under outputLock so no send finds its entries; they are released
        // when `released` goes out of scope, after the lock is free.
        juce::ReferenceCountedArray<MidiDeviceListEntry> released;

        {
            const juce::ScopedLock sl (outputLock);
            released.swapWith (outputs);
        }
    }

    stopTimer();
}

void MIDI_PORTS_Control::timerCallback()
{
    // One-shot: the first tick stops the timer and does nothing else.
    stopTimer();
}

//==============================================================================
bool MIDI_PORTS_Control::hasDeviceListChanged (const juce::Array<juce::MidiDeviceInfo>& availableDevices, bool isInput) const
{
    // Compared by position, so the same devices in a new order count as a change and the list is
    // rebuilt.
    const auto& held = isInput ? inputs : outputs;

    if (availableDevices.size() != held.size())
        return true;

    for (int i = 0; i < availableDevices.size(); ++i)
    {
        // Sizes match here, so index i is in range for the held list too.
        const auto& info = held.getObjectPointerUnchecked (i)->deviceInfo;

        if (availableDevices.getReference (i).name != info.name
            || availableDevices.getReference (i).identifier != info.identifier)
            return true;
    }

    return false;
}

void MIDI_PORTS_Control::updateDeviceList (bool isInput)
{
    const auto available = brevix::midiServices().getAvailableDevices (isInput);

    // An unchanged list returns before anything is touched, so opened devices keep running.
    if (! hasDeviceListChanged (available, isInput))
        return;

    auto& held = isInput ? inputs : outputs;
    juce::ReferenceCountedArray<MidiDeviceListEntry> rebuilt;

    for (const auto& info : available)
    {
        MidiDeviceListEntry::Ptr entry;

        // An entry that is still available keeps its opened device.
        for (auto* candidate : held)
        {
            // The contains check keeps two identical device infos from sharing one entry; each
            // held entry is reused at most once.
            if (candidate->deviceInfo == info && ! rebuilt.contains (candidate))
            {
                entry = candidate;
                break;
            }
        }

        // A newly listed device starts with neither input nor output opened.
        if (entry == nullptr)
            entry = new MidiDeviceListEntry (info);

        rebuilt.add (entry);
    }

    if (isInput)
    {
        // Inputs are swapped without outputLock; the sends here only ever look at outputs.
        inputs.swapWith (rebuilt);
    }
    else
    {
        // An entry left out may hold the open output: no long SysEx may be writing to it.
        const juce::ScopedLock wl (pieceWriteLock);

        {
            const juce::ScopedLock sl (outputLock);
            outputs.swapWith (rebuilt);
        }

        // Releases the old list's references while pieceWriteLock is still held but outputLock is
        // free; entries that are also in the new list stay alive through it.
        rebuilt.clear();
    }

    // `rebuilt` now holds the old list: entries left out are released here, outside the lock,
    // where no send can reach their devices any more.
}

// Takes pieceWriteLock before outputLock, the order used by every path here that holds both, so
// these paths cannot deadlock against each other.
std::vector<std::unique_ptr<brevix::MidiOutputDevice>> MIDI_PORTS_Control::takeOpenOutputs()
{
    std::vector<std::unique_ptr<brevix::MidiOutputDevice>> taken;
    const juce::ScopedLock wl (pieceWriteLock);
    const juce::ScopedLock sl (outputLock);

    // Sends test outputOpen before anything else, so clearing it makes them return early; the
    // taken devices are deleted by the caller once both locks are released.
    outputOpen = false;

    for (auto* entry : outputs)
        if (entry->outDevice != nullptr)
            taken.push_back (std::move (entry->outDevice));

    return taken;
}

void MIDI_PORTS_Control::openDevice (bool isInput, int index, juce::MidiInputCallback* callback)
{
    auto& services = brevix::midiServices();

    if (isInput)
    {
        // Selection and open flag are reset first, so a failed or out-of-range open leaves no
        // input selected.
        selectedInput = -1;
        inputOpen = false;

        inputNames.clearQuick();

        for (const auto& info : services.getAvailableDevices (true))
            inputNames.add (info.name);

        if (! juce::isPositiveAndBelow (index, inputs.size()))
            return;

        auto* entry = inputs.getObjectPointerUnchecked (index);
        // An input already open on this entry is deleted before the new one is opened.
        entry->inDevice.reset();
        entry->inDevice = services.openInput (entry->deviceInfo.identifier, callback);

        // Started and selected only when opening succeeded; otherwise inputOpen stays false.
        if (entry->inDevice != nullptr)
        {
            inputOpen = true;
            entry->inDevice->start();
            selectedInput = index;
        }

        return;
    }

    outputNames.clearQuick();

    for (const auto& info : services.getAvailableDevices (false))
        outputNames.add (info.name);

    {
        const juce::ScopedLock sl (outputLock);
        // With -1 set under the lock, lockedOutput finds nothing even before outputOpen is
        // cleared.
        selectedOutput = -1;
    }

    // Only one output is ever open: the one chosen before is closed, not left running unseen.
    takeOpenOutputs().clear();

    // An out-of-range index leaves every output closed and none selected.
    if (! juce::isPositiveAndBelow (index, outputs.size()))
        return;

    auto* entry = outputs.getObjectPointerUnchecked (index);

    if (auto device = services.openOutput (entry->deviceInfo.identifier))
    {
        // Running before any send can reach it.
        device->startBackgroundThread();

        // The sender starts with the first opened output, since real-time sends reach a device
        // only through it.
        startSender();

        // Device, index and flag are set together under the lock, so lockedOutput sees either all
        // of them or the closed state.
        const juce::ScopedLock sl (outputLock);
        entry->outDevice = std::move (device);
        selectedOutput = index;
        outputOpen = true;
    }
}

void MIDI_PORTS_Control::closeDevice (bool isInput, int index)
{
    if (isInput)
    {
        // Out-of-range or unopened inputs are ignored; selectedInput is left as it was.
        if (! juce::isPositiveAndBelow (index, inputs.size()))
            return;

        auto* entry = inputs.getObjectPointerUnchecked (index);

        if (entry->inDevice == nullptr)
            return;

        entry->inDevice->stop();
        entry->inDevice.reset();
        inputOpen = false;
        return;
    }

    // Declared before the lock guards, so the device moved into it is destroyed after both locks
    // are released.
    std::unique_ptr<brevix::MidiOutputDevice> closed;
    const juce::ScopedLock wl (pieceWriteLock);

    {
        const juce::ScopedLock sl (outputLock);

        if (! juce::isPositiveAndBelow (index, outputs.size()))
            return;

        auto* entry = outputs.getObjectPointerUnchecked (index);

        if (entry->outDevice == nullptr)
            return;

        closed = std::move (entry->outDevice);
        outputOpen = false;
    }
}

int MIDI_PORTS_Control::getNumDevices (bool isInput) const
{
    if (isInput)
        return inputs.size();

    // Read under outputLock because updateDeviceList swaps this list under that lock.
    const juce::ScopedLock sl (outputLock);
    return outputs.size();
}

juce::MidiDeviceInfo MIDI_PORTS_Control::getDeviceInfo (bool isInput, int index) const
{
    if (isInput)
        return juce::isPositiveAndBelow (index, inputs.size()) ? inputs.getObjectPointerUnchecked (index)->deviceInfo
                                                              : juce::MidiDeviceInfo();

    const juce::ScopedLock sl (outputLock);
    return juce::isPositiveAndBelow (index, outputs.size()) ? outputs.getObjectPointerUnchecked (index)->deviceInfo
                                                           : juce::MidiDeviceInfo();
}

//==============================================================================
brevix::MidiOutputDevice* MIDI_PORTS_Control::lockedOutput() const noexcept
{
    // Checked in order: the open flag, then the index, which is -1 whenever no output was opened
    // successfully.
    if (! outputOpen)
        return nullptr;

    const int index = selectedOutput;

    if (! juce::isPositiveAndBelow (index, outputs.size()))
        return nullptr;

    return outputs.getObjectPointerUnchecked (index)->outDevice.get();
}

void MIDI_PORTS_Control::sendBlock (const juce::MidiBuffer& buffer, double startMs, double samplesPerSecond)
{
    if (! outputOpen)
        return;

    // The negated test also catches NaN; zero, negative or NaN rates fall back to 44100.
    if (! (samplesPerSecond > 0.0))
        samplesPerSecond = 44100.0;

    if (brevix::RealtimeSendScope::isActive())
    {
        // Each event due where the output would have put it.
        const double scale = 1000.0 / samplesPerSecond;

        for (const auto metadata : buffer)
            handToSender (metadata.data, metadata.numBytes, startMs + scale * metadata.samplePosition, false);

        return;
    }

    // Outside a real-time scope, the whole buffer is handed to the device under the lock, keeping
    // its timing.
    const juce::ScopedLock sl (outputLock);

    if (auto* output = lockedOutput())
        output->sendBlockOfMessages (buffer, startMs, samplesPerSecond);
}

void MIDI_PORTS_Control::sendBytes (const juce::uint8* bytes, int size, double startMs, int samplePosition,
                                    double samplesPerSecond)
{
    // Null, empty or negative-size input is dropped here.
    if (! outputOpen || bytes == nullptr || size <= 0)
        return;

    if (! (samplesPerSecond > 0.0))
        samplesPerSecond = 44100.0;

    if (brevix::RealtimeSendScope::isActive())
    {
        // For example, samplePosition 441 at 44100 is due 10 ms after startMs.
        handToSender (bytes, size, startMs + (1000.0 / samplesPerSecond) * samplePosition, false);
        return;
    }

    // Otherwise the bytes are wrapped in a one-event buffer and sent like any block.
    juce::MidiBuffer buffer;
    buffer.addEvent (bytes, size, samplePosition);
    sendBlock (buffer, startMs, samplesPerSecond);
}

void MIDI_PORTS_Control::sendNow (const juce::MidiBuffer& buffer)
{
    // At 1000 samples per second, each event's sample position counts milliseconds after now, so
    // position 0 goes out at once.
    sendBlock (buffer, (double) brevix::millisecondCounter(), 1000.0);
}

void MIDI_PORTS_Control::sendTimed (const juce::MidiBuffer& buffer, int delayMs, double sampleRate)
{
    // Uses the high-resolution counter, so the delay is added to a fractional current time.
    sendBlock (buffer, brevix::millisecondCounterHiRes() + delayMs, sampleRate);
}

void MIDI_PORTS_Control::sendMessageAt (const juce::MidiMessage& message, int samplePosition, int delayMs, double sampleRate)
{
    sendMessageAt (message.getRawData(), message.getRawDataSize(), samplePosition, delayMs, sampleRate);
}

void MIDI_PORTS_Control::sendMessageAt (const juce::uint8* bytes, int size, int samplePosition, int delayMs, double sampleRate)
{
    if (! outputOpen)
        return;

    // Every forwarded message keeps the same latency: one at the block's first sample must not
    // overtake the rest of the block.
    const double now = (double) brevix::millisecondCounter();
    // Negative sample positions are clamped to 0.
    sendBytes (bytes, size, now + delayMs, juce::jmax (0, samplePosition), sampleRate);
}

void MIDI_PORTS_Control::sendRaw (const void* bytes, int size, int delayMs)
{
    auto* data = static_cast<const juce::uint8*> (bytes);

    // Below 1 ms the plain counter is used, as sendNow does; otherwise the high-resolution counter
    // plus the delay, as sendTimed does.
    if (delayMs < 1)
        sendBytes (data, size, (double) brevix::millisecondCounter(), 0, 1000.0);
    else
        sendBytes (data, size, brevix::millisecondCounterHiRes() + delayMs, 0, 1000.0);
}

void MIDI_PORTS_Control::sendSysEx (const juce::MemoryBlock& data)
{
    sendSysEx (data.getData(), data.getSize());
}

void MIDI_PORTS_Control::sendSysEx (const void* data, size_t size)
{
    if (! outputOpen || size == 0)
        return;

    // 256 bytes normally, 6000 when sysexSizeFlag is nonzero; a message of exactly one chunk still
    // goes out whole.
    const size_t chunk = sysexSizeFlag != 0 ? (size_t) longSysExChunk : (size_t) shortSysExChunk;
    auto* bytes = static_cast<const juce::uint8*> (data);

    if (size <= chunk)
    {
        sendBytes (bytes, (int) size, (double) brevix::millisecondCounter(), 0, 1000.0);
        return;
    }

    // Writing in pieces waits for the device: a real-time thread leaves that to the sender.
    if (brevix::RealtimeSendScope::isActive())
    {
        handToSender (bytes, (int) size, (double) brevix::millisecondCounter(), true);
        return;
    }

    writeInPieces (bytes, size);
}

void MIDI_PORTS_Control::writeInPieces (const juce::uint8* bytes, size_t size)
{
    // One long write at a time; closing the output waits for it, so the device outlives it
    // although outputLock is free meanwhile and every other send carries on.
    const juce::ScopedLock wl (pieceWriteLock);
    // The device is looked up under outputLock and then used without it; holding pieceWriteLock
    // keeps it alive, since every path here that closes or drops an output takes that lock first.
    brevix::MidiOutputDevice* output;

    {
        const juce::ScopedLock sl (outputLock);
        output = lockedOutput();
    }

    if (output == nullptr)
        return;

    const size_t chunk = sysexSizeFlag != 0 ? (size_t) longSysExChunk : (size_t) shortSysExChunk;

    // What is scheduled, and what is scheduled while the pieces go out, waits and follows the
    // last piece in order: nothing comes between the pieces and nothing is dropped.
    output->pauseDelivery();

    size_t offset = 0;

    // Expects size above one chunk: e.g. 600 bytes in 256-byte chunks send 256 from 0, 256 from
    // 256, then the last 88 from 512.
    do
    {
        output->sendMessageNow (makeMidiMessage (bytes + offset, (int) chunk));
        offset += chunk;
    }
    while (offset + chunk < size);

    output->sendMessageNow (makeMidiMessage (bytes + offset, (int) (size - offset)));
    // Lets what was held during the pieces go out, after the last piece.
    output->resumeDelivery();
}

//==============================================================================
void MIDI_PORTS_Control::handToSender (const juce::uint8* bytes, int size, double dueMs, bool inPieces) noexcept
{
    // A full hand-over counts the message as lost (see lostRealtimeSends) rather than waiting.
    handOver.push (bytes, size, dueMs, inPieces);
    wakeSender();
}

void MIDI_PORTS_Control::startSender()
{
    // Starts only once; later calls with the thread running do nothing.
    if (! sender->isThreadRunning())
        sender->startThread (juce::Thread::Priority::high);
}

void MIDI_PORTS_Control::wakeSender() noexcept
{
    // Only the first push after a drain posts; later ones see the flag set and skip the post, so a
    // burst costs one sem_post.
    if (! senderWakePending.exchange (true))
        sender->wake();
}

void MIDI_PORTS_Control::handOverRealtimeSends()
{
    // drainLock keeps the destructor's drain and the sender's drain apart, and guards drained and
    // single.
    const juce::ScopedLock dl (drainLock);

    // Taken out first, so the hand-over has its room back at once, even while a long SysEx below
    // keeps this thread busy.
    drained.reset();

    handOver.drain ([this] (const MidiHandOver::Message& m)
    {
        // Each message becomes a fixed header followed by its bytes in one stream.
        const DrainedMessage header { m.dueMs, (juce::int32) m.size, m.writeInPieces ? 1 : 0 };
        drained.write (&header, sizeof (header));
        drained.write (m.data, (size_t) m.size);
    });

    auto* p = static_cast<const juce::uint8*> (drained.getData());
    auto* const end = p + drained.getDataSize();

    // Walks a header, then size bytes, until no whole header remains.
    while (p + sizeof (DrainedMessage) <= end)
    {
        DrainedMessage header;
        std::memcpy (&header, p, sizeof (header));
        p += sizeof (header);

        if (header.inPieces != 0)
        {
            writeInPieces (p, (size_t) header.size);
        }
        else
        {
            // Each message looks the output up anew under the lock, so one closed mid-drain is
            // skipped and its message dropped.
            const juce::ScopedLock sl (outputLock);

            if (auto* output = lockedOutput())
            {
                single.clear();
                single.addEvent (p, header.size, 0);
                // At 1000 samples per second, sample 0 is due exactly at dueMs.
                output->sendBlockOfMessages (single, header.dueMs, 1000.0);
            }
        }

        p += header.size;
    }
}

//==============================================================================
void MIDI_PORTS_Control::sendChannelMessage (const juce::MidiMessage& message)
{
    sendBytes (message.getRawData(), message.getRawDataSize(), (double) brevix::millisecondCounter(), 0, 1000.0);
}

void MIDI_PORTS_Control::sendProgramChange (int channel, int program)
{
    // Out-of-range programs are dropped, not masked.
    if (program < 0 || program > 127)
        return;

    sendChannelMessage (juce::MidiMessage (0xC0 + statusChannel (channel), program & 0x7F));
}

void MIDI_PORTS_Control::sendPitchBend (int channel, int value)
{
    // Channel 0 is accepted and sent on the same nibble as channel 1, through statusChannel.
    if (channel < 0 || channel > 16)
        return;

    // The 14-bit value goes out low 7 bits first: 8192 gives 0x00 then 0x40.
    sendChannelMessage (juce::MidiMessage (0xE0 + statusChannel (channel), value & 0x7F, (value >> 7) & 0x7F));
}

void MIDI_PORTS_Control::sendNoteOff (int channel, int note)
{
    if (channel < 0 || channel > 16)
        return;

    sendChannelMessage (juce::MidiMessage (0x80 + statusChannel (channel), note & 0x7F, 0));
}

void MIDI_PORTS_Control::sendNoteOn (int channel, int note, int velocity)
{
    if (channel < 0 || channel > 16)
        return;

    // Notes wrap to 7 bits (130 becomes 2), while velocity is clamped (200 becomes 127).
    sendChannelMessage (juce::MidiMessage (0x90 + statusChannel (channel), note & 0x7F, juce::jlimit (0, 127, velocity)));
}

void MIDI_PORTS_Control::sendController (int channel, int controller, int value)
{
    if (channel < 0 || channel > 16)
        return;

    // Both are masked to 7 bits, so value 128 goes out as 0.
    sendChannelMessage (juce::MidiMessage (0xB0 + statusChannel (channel), controller & 0x7F, value & 0x7F));
}

//==============================================================================
void MIDI_PORTS_Control::refreshInputNames()
{
    inputNames.clearQuick();

    for (const auto& info : brevix::midiServices().getAvailableDevices (true))
        inputNames.add (info.name);
}

int MIDI_PORTS_Control::listedIndexOfSelected (bool isInput) const
{
    // Checked against the held list, then found by name in the refreshed names; with duplicate
    // names, the first match is returned.
    const int selected = isInput ? selectedInput.get() : selectedOutput.get();

    if (selected < 0 || selected >= getNumDevices (isInput))
        return -1;

    return (isInput ? inputNames : outputNames).indexOf (getDeviceInfo (isInput, selected).name);
}

void MIDI_PORTS_Control::refreshOutputNames()
{
    outputNames.clearQuick();

    for (const auto& info : brevix::midiServices().getAvailableDevices (false))
        outputNames.add (info.name);
}
