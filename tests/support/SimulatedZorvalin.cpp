/*
 * A simulated synthesizer on a virtual MIDI backend. It hears the bytes the plug-in writes to one
 * device and rebuilds them into messages. It keeps a bank of programs, an edit buffer, parameters
 * and controllers, and answers requests by sending SysEx on the other device. Bytes flow from hear
 * to handleMessage, which applies channel messages and hands SysEx to handleSysEx; requests end in
 * reply, which applies the test's faults (silence, wrong length, holding) before transmit splits
 * the message and schedules its pieces with a simulated cable time. One recursive mutex guards all
 * state, so tests can set and query it while the wire's thread delivers bytes.
 */
#include "SimulatedZorvalin.h"
#include "core/FactoryBanks.h"

#include <algorithm>
#include <chrono>

namespace brevix::test
{
    namespace
    {
        // 320 record bytes make 45 groups of seven plus one of five, each led by a byte of top
        // bits: 45 × 8 + 6 = 366.
        constexpr int packedSize = 366;

        // The number of data bytes that follow a channel status.
        int dataBytesFor (int status)
        {
            // Only channel statuses (below 0xF0) are passed here: program change and channel
            // pressure carry one data byte, every other channel status two.
            switch (status & 0xF0)
            {
                case 0xC0:
                case 0xD0:  return 1;
                default:    return 2;
            }
        }
    }

    SimulatedZorvalin::SimulatedZorvalin (VirtualMidiBackend& b, const juce::String& to, const juce::String& from,
                                          int channel, bool secondModel)
        : backend (b), toPlugin (to), fromPlugin (from), midiChannel (channel)
    {
        const auto* factory = FactoryBanks::getImage (secondModel) + FactoryBanks::programsOffset;

        // Each program is a programSize slice of the factory image, copied into its own vector.
        for (int n = 0; n < numPrograms; ++n)
            programs.emplace_back (factory + n * programSize, factory + (n + 1) * programSize);

        // The edit buffer starts as a copy of program 0.
        edit = programs[0];

        // Bytes written to any other device are ignored; the destructor clears the listener, so
        // the backend cannot call into this object once it is gone.
        backend.setWireListener ([this] (const juce::String& device, const Bytes& bytes)
        {
            if (device == fromPlugin)
                hear (bytes);
        });
    }

    SimulatedZorvalin::~SimulatedZorvalin()
    {
        backend.setWireListener (nullptr);
    }

    //==========================================================================
    void SimulatedZorvalin::setSilent (bool s)          { const std::lock_guard<std::recursive_mutex> l (lock); silent = s; }
    void SimulatedZorvalin::setWrongLength (bool w)     { const std::lock_guard<std::recursive_mutex> l (lock); wrongLength = w; }
    // A count of zero or below is raised to one, which sends each message whole.
    void SimulatedZorvalin::setSplitInto (int pieces)   { const std::lock_guard<std::recursive_mutex> l (lock); splitPieces = juce::jmax (1, pieces); }
    void SimulatedZorvalin::setHoldReplies (bool h)     { const std::lock_guard<std::recursive_mutex> l (lock); hold = h; }

    void SimulatedZorvalin::holdRepliesFromProgram (int n)
    {
        const std::lock_guard<std::recursive_mutex> l (lock);
        // A negative mark means no program request turns holding on (handleSysEx checks for zero
        // or above).
        holdFromProgram = n;
    }

    void SimulatedZorvalin::releaseHeldReplies()
    {
        // The held list is swapped out under the lock, so replies held while these go out collect
        // in a fresh list. This does not clear the hold flag: later replies are still held until
        // setHoldReplies (false).
        std::vector<Bytes> toSend;

        {
            const std::lock_guard<std::recursive_mutex> l (lock);
            toSend.swap (held);
        }

        for (auto& message : toSend)
            transmit (message, Clock::now());
    }

    int SimulatedZorvalin::heldReplies() const
    {
        const std::lock_guard<std::recursive_mutex> l (lock);
        return (int) held.size();
    }

    Bytes SimulatedZorvalin::program (int n) const
    {
        const std::lock_guard<std::recursive_mutex> l (lock);
        // An out-of-range n throws std::out_of_range from at.
        return programs.at ((size_t) n);
    }

    void SimulatedZorvalin::setProgram (int n, const Bytes& data)
    {
        const std::lock_guard<std::recursive_mutex> l (lock);
        auto& p = programs.at ((size_t) n);
        // Shorter data is padded with zeros and longer data is cut to programSize.
        p.assign (programSize, 0);
        std::copy_n (data.begin(), std::min (data.size(), (size_t) programSize), p.begin());
    }

    Bytes SimulatedZorvalin::editBuffer() const
    {
        const std::lock_guard<std::recursive_mutex> l (lock);
        return edit;
    }

    void SimulatedZorvalin::setEditBuffer (const Bytes& data)
    {
        const std::lock_guard<std::recursive_mutex> l (lock);
        edit.assign (programSize, 0);
        std::copy_n (data.begin(), std::min (data.size(), (size_t) programSize), edit.begin());
    }

    int SimulatedZorvalin::currentProgram() const   { const std::lock_guard<std::recursive_mutex> l (lock); return current; }
    int SimulatedZorvalin::channel() const          { const std::lock_guard<std::recursive_mutex> l (lock); return midiChannel; }
    void SimulatedZorvalin::setChannel (int c)      { const std::lock_guard<std::recursive_mutex> l (lock); midiChannel = c; }

    bool SimulatedZorvalin::parameterValue (int page, int index, int& value) const
    {
        const std::lock_guard<std::recursive_mutex> l (lock);
        auto found = parameters.find ({ page, index });

        if (found == parameters.end())
            return false;

        value = found->second;
        return true;
    }

    int SimulatedZorvalin::controllerValue (int controller) const
    {
        const std::lock_guard<std::recursive_mutex> l (lock);
        auto found = controllers.find (controller);
        // Gives -1 for a controller never received.
        return found != controllers.end() ? found->second : -1;
    }

    std::vector<Bytes> SimulatedZorvalin::received() const
    {
        const std::lock_guard<std::recursive_mutex> l (lock);
        return heard;
    }

    int SimulatedZorvalin::repliesSent() const
    {
        const std::lock_guard<std::recursive_mutex> l (lock);
        return replies;
    }

    void SimulatedZorvalin::clearReceived()
    {
        const std::lock_guard<std::recursive_mutex> l (lock);
        heard.clear();
    }

    //==========================================================================
    Bytes SimulatedZorvalin::pack (const Bytes& programData)
    {
        // Groups of seven bytes, each led by a byte holding their top bits; the record is padded with
        // zeros to 320 bytes.
        Bytes source (320, 0);
        // Example: a byte 0x85 third in its group sends 0x05 and sets bit 2 of the group's leading
        // byte.
        std::copy_n (programData.begin(), std::min (programData.size(), (size_t) programSize), source.begin());

        Bytes packed;

        for (size_t start = 0; start < source.size(); start += 7)
        {
            // The last group holds only the five bytes left over.
            const size_t count = std::min ((size_t) 7, source.size() - start);
            juce::uint8 topBits = 0;

            for (size_t k = 0; k < count; ++k)
                topBits |= (juce::uint8) ((source[start + k] >> 7) << k);

            packed.push_back (topBits);

            for (size_t k = 0; k < count; ++k)
                packed.push_back (source[start + k] & 0x7F);
        }

        jassert (packed.size() == (size_t) packedSize);
        return packed;
    }

    Bytes SimulatedZorvalin::unpack (const juce::uint8* packed)
    {
        Bytes result;
        size_t at = 0;

        // Rebuilds at most 320 bytes from the 366 packed ones; the resize then cuts or pads the
        // result to programSize.
        while (at < (size_t) packedSize && result.size() < 320)
        {
            const auto topBits = packed[at++];

            for (int k = 0; k < 7 && at < (size_t) packedSize; ++k)
                result.push_back ((juce::uint8) (packed[at++] | (((topBits >> k) & 1) << 7)));
        }

        result.resize (programSize);
        return result;
    }

    Bytes SimulatedZorvalin::header (int function) const
    {
        // The third byte carries the channel: channel 1 gives 0x30, channel 16 gives 0x3F. The
        // function byte ends the seven-byte header.
        return { 0xF0, 0x42, (juce::uint8) (0x30 + midiChannel - 1), 0x00, 0x01, 0x18, (juce::uint8) function };
    }

    Bytes SimulatedZorvalin::identityReply() const
    {
        const std::lock_guard<std::recursive_mutex> l (lock);
        // The third byte is the channel less one, the same device number handleSysEx accepts in an
        // identity request.
        return { 0xF0, 0x7E, (juce::uint8) (midiChannel - 1), 0x06, 0x02, 0x42, 0x18, 0x00, 0x01, 0x00,
                 0x00, 0x01, 0x00, 0x00, 0xF7 };
    }

    Bytes SimulatedZorvalin::currentProgramDump() const
    {
        const std::lock_guard<std::recursive_mutex> l (lock);
        // Seven header bytes, 366 packed bytes and F7 make 374 bytes, the size handleSysEx takes
        // for function 0x40.
        auto dump = header (0x40);
        const auto packed = pack (edit);
        dump.insert (dump.end(), packed.begin(), packed.end());
        dump.push_back (0xF7);
        return dump;
    }

    Bytes SimulatedZorvalin::programDump (int n) const
    {
        const std::lock_guard<std::recursive_mutex> l (lock);
        auto dump = header (0x4C);
        // The program number goes as two 7-bit bytes, low first: 130 gives 2, 1. With the packed
        // record and F7 the dump is 376 bytes.
        dump.push_back ((juce::uint8) (n & 0x7F));
        dump.push_back ((juce::uint8) ((n >> 7) & 0x7F));
        const auto packed = pack (programs.at ((size_t) n));
        dump.insert (dump.end(), packed.begin(), packed.end());
        dump.push_back (0xF7);
        return dump;
    }

    //==========================================================================
    void SimulatedZorvalin::turnKnob (int page, int index, int value)
    {
        juce::uint8 channelByte;

        {
            const std::lock_guard<std::recursive_mutex> l (lock);
            // The value is recorded as if the plug-in had set it, and the channel byte is read
            // under the same lock.
            parameters[{ page, index }] = value;
            channelByte = (juce::uint8) (0x30 + midiChannel - 1);
        }

        // Keeps 21 bits, sent as three 7-bit bytes, so a negative value travels in two's
        // complement: -1 becomes 7F 7F 7F, which handleSysEx turns back into -1.
        const auto v = (unsigned) value & 0x1FFFFFu;
        transmit ({ 0xF0, 0x42, channelByte, 0x00, 0x01, 0x18, 0x41,
                    (juce::uint8) (page % 128), (juce::uint8) (page / 128),
                    (juce::uint8) (index % 128), (juce::uint8) (index / 128),
                    (juce::uint8) (v & 0x7F), (juce::uint8) ((v >> 7) & 0x7F), (juce::uint8) ((v >> 14) & 0x7F), 0xF7 },
                  Clock::now());
    }

    void SimulatedZorvalin::sendToPlugin (const Bytes& bytes)
    {
        // Raw bytes, sent at once: no splitting, no cable time, and not counted as a reply.
        backend.sendFromDevice (toPlugin, bytes);
    }

    void SimulatedZorvalin::reply (Bytes message)
    {
        const std::lock_guard<std::recursive_mutex> l (lock);

        // A silent device drops the reply before it is counted.
        if (silent)
            return;

        // Removes the byte before the final F7, so the message still ends properly but is one byte
        // short; identity replies (15 bytes) are cut too.
        if (wrongLength && message.size() > 8)
            message.erase (message.end() - 2);

        // Held replies count as sent.
        ++replies;

        if (hold)
        {
            held.push_back (std::move (message));
            return;
        }

        // A reply starts no sooner than the last byte of the request was heard.
        transmit (message, heardAt);
    }

    void SimulatedZorvalin::transmit (const Bytes& message, Clock::time_point notBefore)
    {
        const std::lock_guard<std::recursive_mutex> l (lock);

        // Later pieces start with data bytes, so each carries at least four bytes.
        const int pieces = juce::jlimit (1, juce::jmax (1, (int) message.size() / 4), splitPieces);
        const size_t step = message.size() / (size_t) pieces;
        const bool instant = wireMsPerByte.load() <= 0.0;
        // Waiting for toPluginFree queues this message behind earlier ones still on the cable.
        const auto start = std::max ({ Clock::now(), notBefore, toPluginFree });
        size_t from = 0;

        // Each piece arrives when its last byte has come over.
        for (int p = 0; p < pieces; ++p)
        {
            // The last piece takes whatever the division left over.
            const size_t end = p == pieces - 1 ? message.size() : from + step;
            Bytes piece (message.begin() + (long) from, message.begin() + (long) end);

            if (instant)
                backend.sendFromDevice (toPlugin, piece);
            else
                backend.sendFromDevice (toPlugin, piece, start + wireTime (end));

            from = end;
        }

        // Without cable time the cable is never marked busy.
        if (! instant)
            toPluginFree = start + wireTime (message.size());
    }

    //==========================================================================
    void SimulatedZorvalin::hear (const Bytes& bytes)
    {
        const std::lock_guard<std::recursive_mutex> l (lock);

        // The write's bytes go onto the cable now, or once it is free; each message is heard when
        // its last byte has come over, and a reply starts no sooner.
        const bool timed = wireMsPerByte.load() > 0.0;
        // A write that arrives while the cable is still busy starts when the previous write ends.
        const auto writeStart = timed ? std::max (Clock::now(), fromPluginFree) : Clock::time_point {};

        if (timed)
            fromPluginFree = writeStart + wireTime (bytes.size());

        for (size_t i = 0; i < bytes.size(); ++i)
        {
            const auto b = bytes[i];
            // Once the closing byte of a message has been processed, heardAt holds that byte's
            // arrival. Without cable time it holds the clock's epoch, so transmit falls back to
            // now.
            heardAt = timed ? writeStart + wireTime (i + 1) : Clock::time_point {};

            // Real-time bytes leave the running status and any unfinished message untouched.
            if (b >= 0xF8)
                continue;   // real-time bytes may come anywhere

            if (inSysEx)
            {
                if (b < 0x80 || b == 0xF7)
                {
                    partial.push_back (b);

                    if (b == 0xF7)
                    {
                        inSysEx = false;
                        handleMessage (partial);
                        partial.clear();
                    }

                    continue;
                }

                // Any other status ends an unfinished SysEx, which is lost.
                inSysEx = false;
                partial.clear();
            }

            if (b == 0xF0)
            {
                // A new SysEx also cancels running status, so data bytes after it are dropped.
                inSysEx = true;
                partial.assign (1, b);
                runningStatus = 0;
                continue;
            }

            if (b >= 0x80)
            {
                // A system common status other than F0 clears running status; only channel
                // statuses carry on to later data bytes.
                runningStatus = b < 0xF0 ? b : 0;
                partial.assign (1, b);
                continue;
            }

            // Data bytes with no running status are dropped.
            if (runningStatus == 0)
                continue;

            // After a complete message partial is empty, so running status supplies the status
            // again: B0 07 64 07 50 yields B0 07 64 and B0 07 50.
            if (partial.empty())
                partial.push_back ((juce::uint8) runningStatus);

            partial.push_back (b);

            if ((int) partial.size() == 1 + dataBytesFor (runningStatus))
            {
                handleMessage (partial);
                partial.clear();
            }
        }
    }

    void SimulatedZorvalin::setWireTime (double msPerByte)
    {
        wireMsPerByte = msPerByte;
    }

    SimulatedZorvalin::Clock::duration SimulatedZorvalin::wireTime (size_t bytes) const
    {
        return std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double, std::milli> (wireMsPerByte.load() * (double) bytes));
    }

    void SimulatedZorvalin::handleMessage (const Bytes& message)
    {
        // Every complete message is recorded, even one for another channel or one not understood.
        heard.push_back (message);

        if (message[0] == 0xF0)
        {
            handleSysEx (message);
            return;
        }

        if ((message[0] & 0x0F) != midiChannel - 1)
            return;

        switch (message[0] & 0xF0)
        {
            case 0xB0:
                controllers[message[1]] = message[2];

                // Controller 32 picks the bank for later program changes.
                if (message[1] == 32)
                    bank = message[2];

                break;

            case 0xC0:
            {
                // Example: bank 1 and a program change carrying 5 give program 104; a program
                // change carrying 0 counts as 1. Numbers at or above numPrograms are ignored.
                const int n = bank * 100 + juce::jmax (0, message[1] - 1);

                if (n < numPrograms)
                {
                    current = n;
                    // Loading a program replaces the edit buffer, so edits not stored are lost.
                    edit = programs[(size_t) n];
                }

                break;
            }

            default:
                break;
        }
    }

    void SimulatedZorvalin::handleSysEx (const Bytes& m)
    {
        const auto size = m.size();

        // Universal identity request, to everyone (7F) or to this device.
        if (size == 6 && m[1] == 0x7E && m[3] == 0x06 && m[4] == 0x01)
        {
            // Device number 7F asks every device; otherwise it must be this device's channel less
            // one.
            if (m[2] == 0x7F || m[2] == midiChannel - 1)
                reply (identityReply());

            return;
        }

        // Every other SysEx must carry this device's header for the current channel, or it is
        // ignored.
        if (size < 8 || m[1] != 0x42 || m[2] != 0x30 + midiChannel - 1 || m[3] != 0x00 || m[4] != 0x01 || m[5] != 0x18)
            return;

        switch (m[6])
        {
            case 0x10:
                // The request is the header and F7 alone.
                if (size == 8)
                    reply (currentProgramDump());
                break;

            case 0x1C:
                // The program number comes as two 7-bit bytes, low first.
                if (size == 10 && m[7] + 128 * m[8] < numPrograms)
                {
                    // Decided here, on the wire's thread, so a chain cannot run past the mark.
                    if (holdFromProgram >= 0 && m[7] + 128 * m[8] >= holdFromProgram)
                        hold = true;

                    // Holding is set before this call, so the reply to the marked program is
                    // itself held.
                    reply (programDump (m[7] + 128 * m[8]));
                }
                break;

            case 0x11:      // store the edit buffer in program n
                if (size == 10 && m[7] + 128 * m[8] < numPrograms)
                    programs[(size_t) (m[7] + 128 * m[8])] = edit;
                break;

            case 0x41:
                if (size == 15)
                {
                    const int page = m[7] + 128 * m[8];
                    const int index = m[9] + 128 * m[10];
                    // Three 7-bit bytes make a 21-bit value; values from 0x100000 up are negative.
                    int value = m[11] + 128 * m[12] + 16384 * m[13];

                    if (value >= 0x100000)
                        value -= 0x200000;

                    parameters[{ page, index }] = value;

                    // The common bytes sit at their own index in the record.
                    if (page == 0 && index < 16)
                        edit[(size_t) index] = (juce::uint8) value;
                }
                break;

            case 0x40:
                // The packed record follows the seven header bytes.
                if (size == 374)
                    edit = unpack (m.data() + 7);
                break;

            case 0x4C:
                // The packed record follows the header and the two program number bytes.
                if (size == 376 && m[7] + 128 * m[8] < numPrograms)
                    programs[(size_t) (m[7] + 128 * m[8])] = unpack (m.data() + 9);
                break;

            default:
                break;
        }
    }
}
