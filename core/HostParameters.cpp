#include "BrevixAudioProcessor.h"

#include <cmath>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

namespace
{
    // Counts the plug-in's own announcements running on this thread: the setter they go through
    // carries an edit of the editor, not a host's write from its audio thread.
    thread_local int announcing = 0;

    struct Announcing
    {
        Announcing()    { ++announcing; }
        ~Announcing()   { --announcing; }
    };
}

void BrevixAudioProcessor::buildHostParameterMaps()
{
    std::fill_n (hostToId, mapSize, noMapping);
    std::fill_n (idToHost, mapSize, noMapping);

    auto pair = [this] (int hostIndex, int id)
    {
        hostToId[hostIndex] = (juce::uint16) id;
        idToHost[id] = (juce::uint16) hostIndex;
    };

    // Later steps replace earlier ones: ids 1000..1002 end up announced on 994..996, while host
    // indices 0..2 still read and write them.
    for (int i = 0; i <= 6; ++i)
        pair (i, 1000 + i);

    for (int i = 7; i <= 227; ++i)
        pair (i, i + 6);

    for (int i = 0; i < 1000; ++i)
        pair (228 + i, 234 + i);

    for (int j = 0; j < 300; ++j)
        pair (1000 + j, 1010 + j);
}

int BrevixAudioProcessor::parameterIdForHostIndex (int hostIndex) const noexcept
{
    if (hostIndex < 0 || hostIndex >= mapSize || hostToId[hostIndex] == noMapping)
        return -1;

    return hostToId[hostIndex];
}

int BrevixAudioProcessor::hostIndexForParameterId (int id) const noexcept
{
    if (id < 0 || id >= mapSize || idToHost[id] == noMapping)
        return -1;

    return idToHost[id];
}

//==============================================================================
float BrevixAudioProcessor::getParameter (int index)
{
    if (index < 0 || index >= numHostParameters)
        return 0.0f;

    const int id = parameterIdForHostIndex (index);

    if (id < 0)
        return 0.0f;

    const auto& table = model.parameterTable;
    const float v = (float) table.value[id];
    const float minimum = (float) table.minimum[id];
    const float m = juce::jmax (1.0f, (float) table.maximum[id]);

    if (id < ParameterTable::numProgramParameters && minimum < 0.0f)
        return (v - minimum) / (m - minimum);

    return v / m;
}

void BrevixAudioProcessor::setParameter (int index, float newValue)
{
    // Hosts write automation from their audio thread: what this sends must not wait there.
    const brevix::RealtimeSendScope realtime (announcing == 0 || brevix::RealtimeSendScope::isActive());

    if (index < 0 || index >= numHostParameters || ! std::isfinite (newValue))
        return;

    const int id = parameterIdForHostIndex (index);

    if (id < 0)
        return;

    auto& table = model.parameterTable;
    const float maximum = table.maximum[id];
    const int minimum = table.minimum[id];

    // Single precision, halves to even.
    int v;

    if (id < ParameterTable::numProgramParameters && minimum < 0)
        v = (int) std::nearbyint ((maximum - (float) minimum) * newValue) + minimum;
    else
        v = (int) std::nearbyint (maximum * newValue);

    // A host may write anything between 0 and 1 (or beyond): nothing outside the parameter's range
    // may reach the synthesizer.
    v = juce::jlimit (minimum, juce::jmax (minimum, (int) maximum), v);

    if (v == table.value[id])
        return;

    table.setValue (id, v);

    if (id >= ParameterTable::firstHostOnlyId)
        return;

    if (id == ParameterTable::programId)
    {
        if (model.programChangeAsAutomation)
            model.selectProgram (v, true, true, false);

        return;
    }

    model.sendParameterChange (id, v, model.latencyForCurrentRate(), model.sampleRate);
    model.postParameterChanged (id);
}

//==============================================================================
float BrevixAudioProcessor::normalisedValue (int id, int value) const
{
    const auto& table = model.parameterTable;
    const float maximum = table.maximum[id];
    const float minimum = (float) table.minimum[id];

    float x;

    if (id < ParameterTable::numProgramParameters && minimum < 0.0f)
        x = maximum > minimum ? ((float) value - minimum) / (maximum - minimum) : 0.0f;
    else
        x = maximum > 0.0f ? (float) value / maximum : 0.0f;

    // The host only understands 0..1.
    return juce::jlimit (0.0f, 1.0f, x);
}

void BrevixAudioProcessor::parameterValueChanged (int id, int value)
{
    if (! ParameterTable::isValidId (id))
        return;

    const int hostIndex = hostIndexForParameterId (id);

    if (hostIndex < 0)
        return;

    const float x = normalisedValue (id, value);
    const bool endNow = id >= ParameterTable::firstHostOnlyId;

    beginParameterGesture (hostIndex);

    {
        const Announcing announcement;
        setParameterNotifyingHost (hostIndex, x);
    }

    endOrQueueGesture (hostIndex, endNow);
}

void BrevixAudioProcessor::receivedValueChanged (int id, int value)
{
    if (! ParameterTable::isValidId (id))
        return;

    auto& table = model.parameterTable;

    // Stored as the synthesizer sent it, also outside the range its slot has now: clamping is for
    // what the host writes, and the synthesizer's own value must not be replaced and sent back.
    // The program number was selected when it arrived (a later selection may since have replaced
    // it), so it is only announced.
    if (id != ParameterTable::programId && value != table.value[id])
    {
        table.setValue (id, value);

        // Nothing is sent for it, so there is no echo left to suppress.
        table.lastReceived[id] = ParameterTable::noneReceived;
        model.postParameterChanged (id);
    }

    const int hostIndex = hostIndexForParameterId (id);

    if (hostIndex < 0)
        return;

    beginParameterGesture (hostIndex);
    sendParamChangeMessageToListeners (hostIndex, normalisedValue (id, value));
    endOrQueueGesture (hostIndex, id >= ParameterTable::firstHostOnlyId);
}

void BrevixAudioProcessor::endOrQueueGesture (int hostIndex, bool endNow)
{
    if (endNow)
    {
        endParameterGesture (hostIndex);
        return;
    }

    if (gestureOpen[(size_t) hostIndex] > 0)
        gestureQueue.add ((juce::uint16) hostIndex);

    startTimer (200);
}

void BrevixAudioProcessor::flushPendingValues()
{
    juce::Array<int> ids, values;
    model.takePendingValues (ids, values);

    for (int i = 0; i < ids.size(); ++i)
        receivedValueChanged (ids.getUnchecked (i), values.getUnchecked (i));
}

void BrevixAudioProcessor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &model)
        flushPendingValues();
}

void BrevixAudioProcessor::beginParameterGesture (int hostIndex)
{
    if (hostIndex < 0 || hostIndex >= mapSize || gestureOpen[(size_t) hostIndex] > 0)
        return;

    gestureOpen[(size_t) hostIndex] = 1;
    beginParameterChangeGesture (hostIndex);
}

void BrevixAudioProcessor::endParameterGesture (int hostIndex)
{
    if (hostIndex < 0 || hostIndex >= mapSize || gestureOpen[(size_t) hostIndex] == 0)
        return;

    gestureOpen[(size_t) hostIndex] = 0;
    endParameterChangeGesture (hostIndex);
}

void BrevixAudioProcessor::timerCallback()
{
    for (auto hostIndex : gestureQueue)
        endParameterGesture (hostIndex);

    gestureQueue.clearQuick();
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
