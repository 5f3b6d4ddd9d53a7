#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <utility>

#include "VirtualMidiBackend.h"

namespace brevix::test
{
    // A Zorvalin on the end of two virtual cables: it hears what the plug-in writes to the output
    // `fromPlugin` and answers on the plug-in's input `toPlugin`. Written from the message formats
    // alone (its own packing and parsing), so it cross-checks the plug-in's builders.
    //
    // It answers the identity request, the current-program request (0x10, with a 374-byte dump)
    // and the program request (0x1C n, with the 376-byte dump of program n); it applies parameter
    // changes, bank select and program change, dumps sent to it and the store request (0x11 n: the
    // edit buffer into program n) to its own memory, seeded from the factory bank. Only messages on its own channel reach it.
    class SimulatedZorvalin
    {
    public:
        static constexpr int programSize = 316;
        static constexpr int numPrograms = 300;

        SimulatedZorvalin (VirtualMidiBackend& backend, const juce::String& toPlugin, const juce::String& fromPlugin,
                           int channel = 1, bool secondModel = true);
        ~SimulatedZorvalin();

        //======================================================================
        // How it answers.
        void setSilent (bool shouldBeSilent);
        void setWrongLength (bool shouldDropAByte);      // dumps come one data byte short
        void setSplitInto (int pieces);                  // each reply in that many deliveries (at least 4 bytes each)
        void setHoldReplies (bool shouldHold);           // answer late: keep replies until released
        void holdRepliesFromProgram (int n);              // hold from the request for program n on (-1: off)
        void releaseHeldReplies();
        int heldReplies() const;
        // A cable of this speed both ways (0 = instant): a message is heard once its last byte has
        // come over, a reply starts no sooner and reaches the plug-in its own bytes' time later,
        // and each direction carries one message at a time. The time passes on the cable, not on
        // the plug-in's threads (a write to an output does not wait for the line), and a reply is
        // delivered at its time to within some microseconds, so a chain can be timed against it.
        void setWireTime (double msPerByte);

        //======================================================================
        // Its memory.
        Bytes program (int n) const;
        void setProgram (int n, const Bytes& data);
        Bytes editBuffer() const;
        void setEditBuffer (const Bytes& data);
        int currentProgram() const;
        int channel() const;
        void setChannel (int newChannel);

        // The last value a parameter change set at (page, index), or nothing.
        bool parameterValue (int page, int index, int& value) const;
        int controllerValue (int controller) const;      // -1 until one arrives

        //======================================================================
        // What it heard: every complete message (SysEx assembled from its pieces), in order.
        std::vector<Bytes> received() const;
        int repliesSent() const;
        void clearReceived();

        //======================================================================
        // Its front panel: messages it sends by itself.
        void turnKnob (int page, int index, int value);
        void sendToPlugin (const Bytes& bytes);

        // The formats, built here independently of the plug-in.
        static Bytes pack (const Bytes& program);
        static Bytes unpack (const juce::uint8* packed);
        Bytes identityReply() const;
        Bytes currentProgramDump() const;
        Bytes programDump (int n) const;

    private:
        void hear (const Bytes& bytes);
        void handleMessage (const Bytes& message);
        void handleSysEx (const Bytes& message);
        using Clock = VirtualMidiBackend::Clock;

        void reply (Bytes message);
        void transmit (const Bytes& message, Clock::time_point notBefore);
        Bytes header (int function) const;

        VirtualMidiBackend& backend;
        const juce::String toPlugin, fromPlugin;

        mutable std::recursive_mutex lock;
        int midiChannel;
        std::vector<Bytes> programs;
        Bytes edit;
        int current = 0;
        int bank = 0;
        std::map<std::pair<int, int>, int> parameters;
        std::map<int, int> controllers;

        // The byte stream parser.
        Bytes partial;
        bool inSysEx = false;
        int runningStatus = 0;

        std::vector<Bytes> heard;
        int replies = 0;

        bool silent = false, wrongLength = false, hold = false;
        int holdFromProgram = -1;
        int splitPieces = 1;
        std::atomic<double> wireMsPerByte { 0.0 };
        Clock::duration wireTime (size_t bytes) const;

        // When each direction of the cable is free again, and when the message being handled was
        // heard whole (a reply starts no sooner).
        Clock::time_point fromPluginFree {}, toPluginFree {}, heardAt {};
        std::vector<Bytes> held;
    };
}
