/*
 * Holds the host-facing side of the processor: construction, program selection and naming, the
 * index-based parameter names and texts, channel names and the sample-rate index. Every host
 * program switch or rename goes through loadPresetIntoEditBuffer, which copies a preset-bank
 * program under the model's deviceLock and decodes it into the parameter table. The table then
 * posts programLoaded to the model. Host parameter indices become parameter ids through
 * parameterIdForHostIndex, whose maps the constructor builds first. model.currentProgram is read,
 * clamped and written here and shared with the rest of the model.
 */
#include "BrevixAudioProcessor.h"

BrevixAudioProcessor::BrevixAudioProcessor()
{
    lastPosition.resetToDefault();

    // The host index and id maps come first, because the name and text lookups and the gesture
    // calls all go through them.
    buildHostParameterMaps();
    model.addChangeListener (this);

    controlIndexOf.insertMultiple (0, 0, controlIndexSize);

    // One open-gesture flag per map slot (2000 of them), all starting at 0.
    gestureOpen.reset (new juce::int8[(size_t) mapSize]);
    std::fill_n (gestureOpen.get(), mapSize, (juce::int8) 0);

   #if ! BREVIX_CONTROL_BUILD
    clockOut.ensureSize (3080);   // so that a block's clock messages never allocate
   #endif

    {
        // The edit buffer starts as program 0 of the device bank. The program is copied under
        // deviceLock and decoded after the lock is released.
        juce::Array<juce::uint8> program;

        {
            const juce::ScopedLock sl (model.deviceLock);
            program = model.deviceBank->getProgram (0);
        }

        model.parameterTable.decodeProgram (program);
    }

    auto& table = model.parameterTable;
    table.setValue (ParameterTable::volumeId, 100);
    table.setValue (1017, 100);
    // Half the maximum is truncated to an int, e.g. a maximum of 127 gives 63; for pitch bend this
    // is the centre of its range.
    table.setValue (1020, (int) (table.maximum[1020] / 2.0f));
    table.setValue (ParameterTable::pitchBendId, (int) (table.maximum[ParameterTable::pitchBendId] / 2.0f));

    lastPosition.resetToDefault();

    // Reports zero latency, calling the setter only when the value differs.
    if (getLatencySamples() != 0)
        setLatencySamples (0);
}

BrevixAudioProcessor::~BrevixAudioProcessor()
{
    // Each of the 1258 host indices gets an end call before the timer stops and the listener is
    // removed.
    for (int hostIndex = 0; hostIndex < numHostParameters; ++hostIndex)
        endParameterGesture (hostIndex);

    stopTimer();
    model.removeChangeListener (this);
}

const juce::String BrevixAudioProcessor::getName() const
{
    return "Zorvalin Brevix";
}

bool BrevixAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Only matching main buses of one or two channels are accepted, mono to mono or stereo to
    // stereo; zero channels, or mono in with stereo out, are refused.
    const auto in = layouts.getMainInputChannels();
    const auto out = layouts.getMainOutputChannels();
    return in == out && (out == 1 || out == 2);
}

//==============================================================================
int BrevixAudioProcessor::getCurrentProgram()
{
    // A negative program number is clamped to 0 and written back into the model, e.g. -1 becomes
    // 0.
    if (model.currentProgram < 0)
        model.currentProgram = 0;

    return model.currentProgram;
}

void BrevixAudioProcessor::setCurrentProgram (int index)
{
    // A host selects the program it believes current right after loading or restoring: that first
    // selection must not replace the edit buffer that construction or a restored chunk put there.
    // A first selection of another program is the user's choice, and is loaded.
    if (model.skipFirstSelection)
    {
        model.skipFirstSelection = false;

        // The comparison uses the clamped current program, so a stored -1 counts as program 0.
        if (index == getCurrentProgram())
            return;
    }

    model.forgetEditReadBack();
    model.currentProgram = index;

    // A negative index selects program 0, both in the model and for the load.
    if (index < 0)
        model.currentProgram = index = 0;

    loadPresetIntoEditBuffer (index);
    // Both events are posted after the decode, so their listeners see the new values.
    // hostProgramChanged is posted here but not on a rename.
    model.postEvent (StateEvents::programLoaded);
    model.postEvent (StateEvents::hostProgramChanged);
}

const juce::String BrevixAudioProcessor::getProgramName (int index)
{
    return model.presetProgramName (index);
}

void BrevixAudioProcessor::changeProgramName (int index, const juce::String& newName)
{
    // The name is stored under the index as given; only after that is a negative index clamped to
    // 0 for the selection.
    model.setPresetProgramName (index, newName);

    if (index < 0)
        index = 0;

    // Renaming also selects and reloads that program, so the edit buffer holds the renamed preset.
    model.forgetEditReadBack();
    model.currentProgram = index;
    loadPresetIntoEditBuffer (index);
    model.postEvent (StateEvents::programLoaded);
}

void BrevixAudioProcessor::loadPresetIntoEditBuffer (int n)
{
    juce::Array<juce::uint8> program;

    {
        // The lock covers only the copy; decoding works on the local array once the lock is
        // released.
        const juce::ScopedLock sl (model.deviceLock);
        program = model.presetBank->getProgram (n);
    }

    model.parameterTable.decodeProgram (program);
}

//==============================================================================
const juce::String BrevixAudioProcessor::getParameterName (int index)
{
    const int id = parameterIdForHostIndex (index);

    if (id < 0)
        return {};

    // Ids below firstHostOnlyId are program parameters, named by their short name, or by their
    // long name when the short one is empty.
    if (id < ParameterTable::firstHostOnlyId)
    {
        const auto shortName = model.parameterTable.getShortName (id);
        return shortName.isNotEmpty() ? shortName : model.parameterTable.getLongName (id);
    }

    // Exact ids are matched before the ranges, so 1011 reads MOD WHEEL and 1017 reads VOLUME
    // rather than CC# 1 and CC# 7. For the ranges, 1074 gives CC# 64, 1138 gives AT# 0 and 1265
    // gives AT# 127.
    if (id == 1011)  return "MOD WHEEL";
    if (id == 1017)  return "VOLUME";
    if (id <= 1137)  return "CC# " + juce::String (id - 1010);
    if (id <= 1265)  return "AT# " + juce::String (id - 1138);
    if (id == 1266)  return "PITCHBEND";
    if (id == 1267)  return "CHANNELPRESS";

    return {};
}

const juce::String BrevixAudioProcessor::getParameterText (int index)
{
    const int id = parameterIdForHostIndex (index);
    const auto& table = model.parameterTable;

    if (id < 0)
        return {};

    // Program parameters are formatted by their display kind; the program id shows the model's
    // label for the stored number. Volume, pan and host-only ids show the raw integer, and any
    // other id is blank.
    if (id < ParameterTable::numProgramParameters)
        return table.formatParameterValue (table.displayKind[id], table.value[id]);

    if (id == ParameterTable::programId)
        return model.programLabel (table.value[id]);

    if (id == ParameterTable::volumeId || id == ParameterTable::panId || id >= ParameterTable::firstHostOnlyId)
        return juce::String (table.value[id]);

    return {};
}

const juce::String BrevixAudioProcessor::getInputChannelName (int channelIndex) const
{
    // Channels are named by number from 1, so index 0 is "1".
    return juce::String (channelIndex + 1);
}

const juce::String BrevixAudioProcessor::getOutputChannelName (int channelIndex) const
{
    return juce::String (channelIndex + 1);
}

//==============================================================================
void BrevixAudioProcessor::updateSampleRate (double rate)
{
    model.sampleRate = rate;

    // The rate is truncated and matched exactly, so 48000.0 gives index 1, while 44100, 47999.9 or
    // any unlisted rate gives 0.
    switch ((int) rate)
    {
        case 48000:  model.sampleRateIndex = 1; break;
        case 88200:  model.sampleRateIndex = 2; break;
        case 96000:  model.sampleRateIndex = 3; break;
        case 176400: model.sampleRateIndex = 4; break;
        case 192000: model.sampleRateIndex = 5; break;
        default:     model.sampleRateIndex = 0; break;
    }
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new BrevixAudioProcessor();
}
