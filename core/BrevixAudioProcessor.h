#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "Cable_Listener.h"
#include "MidiCntrState.h"
#include "../variant/BuildVariant.h"

#if ! BREVIX_CONTROL_BUILD
 #include "MidiClockGenerator.h"
#endif

// The object the host talks to: 300 programs (the preset bank), 1258 host parameters mapped onto
// the parameter table, the state chunks, and the audio callback that routes MIDI between host and
// synthesizer. Uses JUCE's index-based parameter interface, which the host surface is built on.
class BrevixAudioProcessor : public juce::AudioProcessor,
                             public juce::ChangeListener,
                             public juce::ChangeBroadcaster,
                             public juce::Timer,
                             public Cable_Listener
{
public:
    static constexpr int numHostPrograms = 300;
    static constexpr int numHostParameters = 1258;
    static constexpr int mapSize = 2000;
    static constexpr juce::uint16 noMapping = 0xFFFF;

    BrevixAudioProcessor();
    ~BrevixAudioProcessor() override;

    //==========================================================================
    const juce::String getName() const override;

    void prepareToPlay (double newSampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override    { return 0.0; }
    bool acceptsMidi() const override               { return true; }
    bool producesMidi() const override              { return true; }
    bool supportsMPE() const override               { return false; }
    bool isMidiEffect() const override              { return false; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override                 { return true; }

    int getNumPrograms() override                   { return numHostPrograms; }
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destData) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    using juce::AudioProcessor::getParameterName;
    using juce::AudioProcessor::getParameterText;
    int getNumParameters() override                 { return numHostParameters; }
    const juce::String getParameterName (int index) override;
    float getParameter (int index) override;
    const juce::String getParameterText (int index) override;
    void setParameter (int index, float newValue) override;
    const juce::String getInputChannelName (int channelIndex) const override;
    const juce::String getOutputChannelName (int channelIndex) const override;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    //==========================================================================
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void timerCallback() override;

    void parameterValueChanged (int id, int value) override;
    void flushPendingValues() override;

    // A value the synthesizer sent (recorded by the device model): stored as received, posted,
    // announced to the host within 0..1 and never sent back.
    void receivedValueChanged (int id, int value);

    //==========================================================================
    void updateSampleRate (double rate);
    void buildHostParameterMaps();
    int parameterIdForHostIndex (int hostIndex) const noexcept;
    int hostIndexForParameterId (int id) const noexcept;

    void beginParameterGesture (int hostIndex);
    void endParameterGesture (int hostIndex);

    // A bank chunk the user loads from a file: restored as the host's, except that the program
    // current before is no selection for it; only the chunk's own number counts.
    void loadBankChunk (const void* data, int sizeInBytes);

    // A program chunk around the given 316 bytes (used by the librarian).
    static void makeProgramChunk (const juce::MemoryBlock& programData, juce::MemoryBlock& destData);

    // The librarian's selection: preset n becomes the current host program and is loaded into the
    // edit buffer at once, whatever the host's first-selection rule would do; posts program loaded
    // and host program changed. n outside 0..299 changes nothing.
    void loadHostProgram (int n);

    static const char* bankChunkHeader()        { return "Vrd9BrevixBankVersion100"; }
    static const char* programChunkHeader()     { return "Vrd9BrevixSettingsVersion100"; }
    static constexpr int bankHeaderSize = 24;
    static constexpr int programHeaderSize = 28;
    static constexpr int bankChunkSize = bankHeaderSize + Bank_Program::imageSize + ParameterTable::programDataSize + 1;
    static constexpr int programChunkSize = programHeaderSize + ParameterTable::programDataSize;

    //==========================================================================
    juce::AudioPlayHead::CurrentPositionInfo lastPosition;
    MidiCntrState model;
    std::unique_ptr<juce::int8[]> gestureOpen;
    juce::Array<juce::uint16> gestureQueue;
    juce::uint16 idToHost[mapSize];
    juce::uint16 hostToId[mapSize];
   #if ! BREVIX_CONTROL_BUILD
    MidiClockGenerator clock;
    juce::MidiBuffer clockOut;
   #endif
    juce::CriticalSection clockLock;

    //==========================================================================
    // Panel groups: for each program parameter id, the index of its value control within its
    // group's control list. Sized (256 zeros) before any group exists; groups write only inside it.
    static constexpr int controlIndexSize = 256;
    juce::Array<int> controlIndexOf;

private:
    void restoreBankChunk (const void* data, int sizeInBytes, bool hostSelectionCounts);
    float normalisedValue (int id, int value) const;
    void endOrQueueGesture (int hostIndex, bool endNow);
    void loadPresetIntoEditBuffer (int n);
    void resetClockAndHostQueue();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrevixAudioProcessor)
};
