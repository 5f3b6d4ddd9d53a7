#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "Bank_Program.h"
#include "MIDI_PORTS_Control.h"
#include "ParameterTable.h"
#include "RelaxedAtomic.h"
#include "SettingsRecord.h"
#include "StateEvent.h"
#include "StateListener.h"
#include "GlsResor.h"

// The device model and MIDI engine: everything the plug-in knows about the synthesizer and its
// link to it. One per plug-in instance, held by value inside the processor.
//
// Locks: queueLock guards the event queue and the two pending lists (held only to append or to
// take a whole list); deviceLock (re-entrant) guards the state-listener list, hostOut and every
// whole-program store into or read from deviceBank. Nothing takes deviceLock while holding queueLock.
// readBackLock makes taking a read-back answer and decoding it one step against a load's cancel
// (forgetEditReadBack); only deviceLock is taken under it (for the decode), nobody takes it while
// holding deviceLock, and the audio thread never takes it.
class MidiCntrState : public juce::MidiInputCallback,
                      public juce::Timer,
                      public juce::ChangeBroadcaster
{
public:
    MidiCntrState();
    ~MidiCntrState() override;

    //==========================================================================
    // State events and listeners
    void postEvent (StateEvent code);
    void postParameterChanged (int id);
    void postChannelChanged();
    void postNoteOnEvent (int channel, int note, int velocity);
    void postNoteOffEvent (int channel, int note);
    void postControllerEvent (int channel, int controller, int value);
    void postPitchBendEvent (int channel, int value);

    void addStateListener (stateListener* listener);
    void removeStateListener (stateListener* listener);

    // Takes the whole event queue; `out` is cleared first. The queue keeps its storage.
    void takeEvents (juce::Array<StateEvent>& out);
    // True once after a real-time post found the queue full and dropped its event: the taker
    // refreshes everything those events could have said.
    bool takeDroppedEvents() noexcept;

    // Values received from the synthesizer, waiting for the processor to announce them. On a
    // real-time thread (a host's program change) the lists do not grow (a value that finds them
    // full is taken at its newest after them) and no change message is posted: relayRealtimeValues
    // posts it later, from the sender thread or the editor's poll.
    void recordParameterValue (int id, int value);
    void takePendingValues (juce::Array<int>& ids, juce::Array<int>& values);
    void relayRealtimeValues();

    // Edits made in the editor: after a burst the current program is requested again.
    void noteEdit();
    void timerCallback() override;
    // A program loaded here or by the host (file, preset, paste, program change, restored state)
    // replaces what the edits made: the pending read-back would overwrite it with the
    // synthesizer's older program. Any thread: the timer's next tick stops without asking, and an
    // answer already asked for is dropped when it arrives.
    void forgetEditReadBack();

    void loadProgramIntoEditBuffer (const juce::MemoryBlock& programData);
    void sendIdentityRequest();

    // "000 name": the number as stored, then the name of that program of the device-bank mirror.
    juce::String programLabel (int programNumber) const;

    //==========================================================================
    // Settings record and settings file
    int getSettingsByte (int position) const noexcept       { return settings.getByte (position); }
    void setSettingsByte (int position, int newValue) noexcept { settings.setByte (position, (juce::uint8) newValue); }
    juce::int32 getSettingsInt (int position) const noexcept { return settings.getInt (position); }
    void setSettingsInt (int position, juce::int32 newValue) noexcept { settings.setInt (position, newValue); }
    void setDefaultSettings()                               { settings.setDefaults(); }
    void loadSettings (int mode);
    // The record as it stands counts as what the file holds: start-up's own repairs are not
    // changes of this instance (every instance makes them again when it starts).
    void keepSettingsAsStored();

    void setZoomFactor (float zoom);
    float getZoomFactor() const;
    int getWindowWidth() const;
    int getWindowHeight() const;

    static float getEditorBaseHeight() noexcept             { return 630.0f; }
    static int getStripWidth() noexcept                     { return 1150; }
    static int getKeyboardHeight() noexcept                 { return 172; }
    int getWindowHeightPlus18() const                       { return getWindowHeight() + 18; }
    int getDefaultWindowHeight() const noexcept             { return (int) (maxZoom * 630.0f + 172.0f); }
    static int getMaxWindowWidth() noexcept                 { return 2760; }
    static int getMinWindowHeight() noexcept                { return 298; }
    static int getMinWindowWidth() noexcept                 { return 454; }

    //==========================================================================
    // Program banks and the device-bank mirror file
    juce::MemoryBlock readBankFile() const;
    void setDeviceBankImage (const juce::MemoryBlock& block);
    juce::MemoryBlock getDeviceBankData() const;
    void saveBankFile();

    // The mirror is owned by deviceLock: the MIDI input thread (bank receive), the audio thread
    // (program changes from the host) and the message thread (menus, grid painting) reach it only
    // through these calls or under that lock, which they hold for a copy and no longer. Program
    // numbers outside 0..299 change nothing; bytes beyond the image's end read as 0.
    void copyMirrorProgram (int n, juce::uint8* destination) const;          // 316 bytes
    juce::MemoryBlock copyMirrorPrograms (int first, int count) const;      // count x 316 bytes
    void copyMirrorCategories (juce::uint8* destination) const;             // byte 12 of programs 0..299
    juce::String mirrorProgramName (int n) const;
    // All 300 programs from a 94,800-byte block; false (nothing changed) for any other size.
    bool replaceMirrorPrograms (const juce::MemoryBlock& allPrograms);
    // Programs 100 bank .. 100 bank + 99 (bank 0..2) from a 31,600-byte block; false otherwise.
    bool importMirrorBank (int bank, const juce::MemoryBlock& hundredPrograms);
    // Programs 100 bank .. 100 bank + 99 back to the factory programs of the mirror's own model.
    bool restoreMirrorBankFromFactory (int bank);
    void setMirrorCategory (int n, int category);

    // The preset bank (the host's program list) is owned by deviceLock too: the host saves,
    // restores and names it on its own threads while the library edits it on the message thread.
    // Each call holds the lock for one copy and builds no text under it.
    juce::String presetProgramName (int n) const;
    int presetCategory (int n) const;
    void setPresetProgramName (int n, const juce::String& name);
    void setPresetCategory (int n, int category);
    void setPresetProgram (int n, const juce::MemoryBlock& program);
    // All 300 presets at once from 94,800 bytes.
    void replacePresetPrograms (const juce::uint8* programs);

    // A bank receive from program `first` on: numbered dumps go into the mirror, and each awaited
    // answer asks for the next program (see handleProgramDump). The editor sets transferRunning.
    void startBankReceive (int first);
    // Ends a transfer: nothing more is asked for or reported. A receive whose last request is still
    // unanswered keeps storeByNumber, so that answer lands at its own number and nowhere else.
    void endBankTransfer();
    // Sends program n of the mirror to the synthesizer as its 376-byte numbered dump; false (and
    // nothing sent) when the output is closed or n is not a program.
    bool transmitMirrorProgram (int n);

    // Stores a program in slot n of the synthesizer: the program goes out as its current program
    // (0x40), then the store request (0x11 n); the same bytes become program n of the mirror and
    // the edit buffer, and n the current program. Posts programStored and programLoaded. False,
    // and nothing sent or changed, when the output is closed or n or the program is not valid.
    bool writeProgramToSlot (int n, const juce::MemoryBlock& program);

    //==========================================================================
    // SysEx messages
    void buildSysExAddressTable();
    juce::MemoryBlock buildDeviceHeader (int function) const;
    juce::MemoryBlock buildCurrentProgramDump (const juce::MemoryBlock& programData) const;
    juce::MemoryBlock buildProgramDump (const juce::MemoryBlock& programData, int n) const;
    void sendRequest (int function, int n);
    void sendParameterChange (int id, int value, int delayMs, double rate);

    //==========================================================================
    // Program selection
    void sendProgramChange (int channel, int n, bool toDevice, bool toHost);
    void selectProgram (int n, bool toDevice, bool toHost, bool asAutomation);
    void selectProgramInBank (int programByte);
    void loadMirrorProgram (int n);     // program n of the mirror into the edit buffer, as slot 1000
    void sendVolumePanController (int id, int value, int delayMs, double rate);
    void parameterEdited (int id, int value);
    void setLatencySettings (int mode, juce::Array<int>& delays);

    //==========================================================================
    // Incoming MIDI from the synthesizer
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;
    void handlePartialSysexMessage (juce::MidiInput* source, const juce::uint8* messageData,
                                    int numBytesSoFar, double timestamp) override;
    void handleSysEx (juce::Array<juce::uint8>& message);
    void handleProgramDump (const juce::Array<juce::uint8>& message);
    void handleCurrentProgramDump (const juce::Array<juce::uint8>& message);
    void handleController (const juce::MidiMessage& message);
    void applyReceivedProgram (bool toBank, int slot, juce::MemoryBlock& programData);
    void showChannelMenu (juce::Component* targetComponent);
    void createPorts();

    // A SysEx that grows past this without its F7 is dropped.
    static constexpr int maxGatheredSysEx = 65536;

    //==========================================================================
    // Ports: the chosen devices, the port file and reopening by name (message thread)
    void openMidiPort (bool isInput, int index);
    static juce::File portFilePath();
    void loadPortSettings (int mode);
    void readPortFile();
    void writePortFile();
    void selectInputPort (int n);
    void selectOutputPort (int n);
    void reopenSavedPorts();

    //==========================================================================
    // Keyboard MIDI and the computer-key piano
    void sendKeyboardNoteOn (int channel, int note, int velocity);
    void sendKeyboardNoteOff (int channel, int note);
    void sendPitchBend (int channel, int value);
    void sendModWheel (int channel, int value);

    bool computerKeyPressed (int character);
    bool computerKeyNoteOn (int semitone);
    void computerKeyNoteOff (int note);
    void stepComputerKeyOctave (int character);
    void stepComputerKeyVelocity (int character);
    bool scanComputerKeys();
    void setComputerKeysEnabled (bool shouldBeOn);
    void releaseComputerKeyNotes();
    void setKeyboardInfoText (const juce::String& text);

    //==========================================================================
    // Host MIDI, host-output queue and latency
    // The audio block's MIDI walk (forwarding and reactions) and the host output, under deviceLock.
    // With toDevice false (an offline render) the host's MIDI is neither forwarded nor acted on;
    // what real-time blocks left held on the synthesizer is ended first.
    void processHostMidi (juce::MidiBuffer& hostMidi, int numSamples, int rate, bool toDevice = true);
    static bool shouldForwardHostMidi (const juce::MidiMessage& message) noexcept;
    static bool shouldForwardHostMidi (const juce::uint8* bytes, int size) noexcept;
    void handleHostMidi (const juce::MidiMessage& message);
    // At the start of an offline render: ends on the synthesizer what real-time blocks left sounding
    // (audio thread; the caller holds deviceLock).
    void endHeldHostNotes (int rate);
    int latencyForCurrentRate() const noexcept;
    void loadLatencyList();
    juce::Array<int> latencyDelays() const;     // a copy of the whole list (seven entries), for the editor

    void queueHostMessage (const juce::MidiMessage& message);
    void queueHostController (int channel, int controller, int value);
    void queueHostProgramChange (int channel, int program);
    void queueHostNoteOn (int channel, int note, int velocity);
    void queueHostNoteOff (int channel, int note);
    void queueHostPitchBend (int channel, int value);

    // Queued messages older than this are dropped by the next queue operation.
    static constexpr juce::uint32 hostOutMaxAgeMs = 500;

    //==========================================================================
    // Images
    // The 200-pixel square of the model's page texture (from y 300) that the page pictures tile.
    const juce::Image& pageTile();
    // The tile cut when the editor opened (cut now when there is none).
    const juce::Image& editorTile();
    // The editor's page background at the given size: the editor's texture tiled at every 200
    // pixels, then shaded with the page gradient. Replaces imageSet.pageBackground.
    void buildPageBackground (int width, int height);
    // The same tiling without the gradient, for the enlarged group view. Replaces imageSet.pagePicture.
    void buildPagePicture (int width, int height);

    GlsResor imageSet;

    //==========================================================================
    // Members
    juce::Array<stateListener*> stateListeners;

    ParameterTable parameterTable;
    static constexpr int pendingValuesCapacity = 256;   // what a real-time thread may fill
    juce::Array<int> pendingIds, pendingValues;
    std::atomic<bool> valuesFromRealtime { false };     // recorded on a real-time thread, not yet announced
    // Ids a real-time thread found the lists full for (queueLock): taken after the lists, each at
    // its newest value, so the host is never left at an older one.
    bool overflowedIds[ParameterTable::numSlots] {};
    bool anyOverflowedIds = false;
    int editCount = 0;                          // message thread only

    // The read-back after edits: cancelled by a load on any thread (forgetEditReadBack); its answer
    // awaited, or to be dropped because a load came after the request went out.
    static constexpr int noReadBackAnswer = 0, readBackAnswerAwaited = 1, readBackAnswerDropped = 2;
    std::atomic<bool> readBackCancelled { false };
    std::atomic<int> readBackAnswer { noReadBackAnswer };
    std::atomic<int> hostMidiLoads { 0 };           // program changes in the host's MIDI (audio thread, deviceLock)
    void dropEditReadBackAnswer() noexcept;         // lock-free: a real-time thread may call it

    // Room for what several seconds of dense host MIDI post between two drains of an open editor.
    static constexpr int eventQueueCapacity = 4096;
    juce::Array<StateEvent> eventQueue;
    std::atomic<bool> eventsDropped { false };
    // The newest wheel positions posted (-1 before any), kept beside the queue: the drain after
    // dropped events shows them.
    RelaxedAtomic<int> lastModWheel { -1 };
    RelaxedAtomic<int> lastPitchBend { -1 };

    std::unique_ptr<Bank_Program> deviceBank;
    std::unique_ptr<Bank_Program> presetBank;
    RelaxedAtomic<int> currentProgram { -1 };
    RelaxedAtomic<bool> skipFirstSelection { true };
    RelaxedAtomic<int> currentBank { 0 };
    bool secondModel = false;

    SettingsRecord settings;
    juce::MemoryBlock settingsAsStored;     // the record as this instance last read or wrote it
    juce::MemoryBlock bankOnDisk;           // what the mirror file held when last read or written
    juce::HeapBlock<juce::uint8> globalValues;
    juce::StringArray portSettings;
    RelaxedAtomic<int> midiChannel { 1 };
    RelaxedAtomic<bool> clockOutputOn { false };
    RelaxedAtomic<bool> programChangeAsAutomation { true };
    float maxZoom = 1.5f;
    float editorScale = 1.0f;
    float minEditScale = 0.6f;

    std::unique_ptr<MIDI_PORTS_Control> portObject;
    RelaxedAtomic<bool> online { false };
    RelaxedAtomic<int> requestPurpose { 0 };
    juce::Array<juce::uint8> sysexGather;       // MIDI input thread only

    // Each program parameter's two-part address in parameter-change messages, and back.
    struct SysExAddressTable
    {
        static constexpr int size = 1000;
        juce::uint16 addressPage[size] {};
        juce::uint16 addressIndex[size] {};
        juce::uint16 addressToId[size] {};
    };

    SysExAddressTable addressTable;

    RelaxedAtomic<double> sampleRate { 44100.0 };
    int blockSize = 0;
    RelaxedAtomic<int> sampleRateIndex { 0 };
    RelaxedAtomic<int> latencyMode { 0 };
    static constexpr int latencyListLength = 7;
    RelaxedAtomic<int> latencyList[latencyListLength];
    RelaxedAtomic<int> latencyListSize { 0 };

    // The notes the host's forwarded MIDI started on the synthesizer and has not ended, and the
    // channels where it holds the sustain pedal down (deviceLock). An offline render never sends
    // its note-offs, so its first block ends these instead. Kept across prepareToPlay and
    // releaseResources: a host switches to a render by suspending and resuming the plug-in.
    // Sized once: tracking never allocates.
    struct HeldHostNotes
    {
        juce::uint64 notes[16][2] {};           // channel, then keys 0..63 and 64..127 as bits
        juce::uint16 sustained = 0;             // a bit per channel

        void track (const juce::uint8* bytes, int size) noexcept;
        bool isEmpty() const noexcept;
        void clear() noexcept                   { *this = {}; }
    };

    HeldHostNotes heldHostNotes;
    RelaxedAtomic<bool> hostNotesHeld { false };    // so a quiet offline block takes no lock

    juce::MidiBuffer hostOut;                   // stamps: milliseconds since hostOutBase
    juce::MidiBuffer hostOutScratch;            // pruning copies into it, so the queue never allocates
    juce::uint32 hostOutBase = 0;               // the millisecond counter when the queue last started empty
    RelaxedAtomic<bool> hostOutPending { false };   // set when something is queued: a quiet block takes no lock

    // Computer-key piano (message thread only): the held notes, and the note each letter key
    // started (-1 for none), so a key releases its own note whatever the octave is by then.
    juce::String keyboardText;
    juce::uint8 computerKeyNotes[128] {};
    int computerKeyLetterNotes[12] { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 };

    // Bank transfers. The editor sets and clears transferRunning; storeByNumber routes numbered
    // dumps into the mirror. After a receive has ended early (CANCEL, a closed editor) it stays set
    // until the answer to the last request arrives: that dump is stored at its own number and
    // nothing follows it.
    RelaxedAtomic<bool> transferRunning { false };
    RelaxedAtomic<bool> storeByNumber { false };
    // The program a receive started by startBankReceive waits for; -1 when none is tracked. Only
    // its answer moves the receive on, so a late dump of an earlier receive starts no second chain.
    std::atomic<int> awaitedProgram { -1 };
    int transferId = -1;                        // the menu id that started the transfer; -1 idle
    int transmitOperation = 0;                  // 100..102 one bank, 103 all programs
    int transmitStep = 0;                       // programs transmitted so far
    int monitorArea[4] {};
    bool enlargedView = false;
    bool bankViewShown = false;

    // Editor state that outlives one editor window (message thread only).
    bool editorOpen = false;                    // set once the first editor is built, never cleared
    int openEditors = 0;                        // the image set is let go when this returns to 0
    bool keyboardShown = true;
    float keyboardScale = 1.0f;
    RelaxedAtomic<bool> transmitTimerRunning { false };

    juce::CriticalSection deviceLock;
    juce::CriticalSection queueLock;
    juce::CriticalSection readBackLock;

private:
    void sendRequestMessage (int function, int n);

    // Program n goes into the mirror and becomes the edit buffer, with the events that say so.
    void storeAndLoadProgram (int n, const juce::MemoryBlock& program);

    void saveSettings (const juce::File& file);
    bool writeWholeSettings (const juce::File& file);

    void pruneHostOut (juce::uint32 now);
    void releaseComputerKeyLetter (int letter);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiCntrState)
};

// "00n", "0nn" or "nnn" for program numbers (larger numbers as they are).
juce::String formatThreeDigits (int n);

// The settings file and the device-bank mirror file of a model, in the settings folder.
juce::File settingsFilePath();
juce::File bankFilePath (bool secondModel);

// 1 + the position of the first available MIDI input (output) with exactly that name; 0 when there
// is none or the name is shorter than 3 characters.
int findInputDeviceByName (const juce::String& name);
int findOutputDeviceByName (const juce::String& name);
