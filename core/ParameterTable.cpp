/*
 * Holds per-id value, range, name and flag arrays for the synthesizer's parameters. initialise
 * fills them with defaults, then the catalogue and placement loaders and a few explicit settings
 * override them. setValue stores a value and, for the six oscillator type ids, re-runs the
 * oscillator rule that rewrites dependent names, ranges and visibility. Names are read and written
 * only under nameLock. The scratch menu list is two parallel arrays filled by addMenuItem.
 */
#include "ParameterTable.h"

ParameterTable::ParameterTable()
{
    initialise();
}

ParameterTable::~ParameterTable() = default;

bool ParameterTable::isOscillatorTypeId (int id) noexcept
{
    return id == 28 || id == 33 || id == 38 || id == 108 || id == 113 || id == 118;
}

void ParameterTable::initialise()
{
    // Defaults come first so the catalogue and placement loaders, and the settings below them, can
    // override them per id.
    for (int id = 0; id < 1500; ++id)
    {
        minimum[id] = 0;
        maximum[id] = 127.0f;
        updatesDependents[id] = 0;
    }

    loadCatalogue();
    loadPlacement();

    setNames (programId, "PROGRAM", {});
    minimum[programId] = 0;
    maximum[programId] = 299.0f;

    setNames (volumeId, "VOLUME", {});
    minimum[volumeId] = 0;
    maximum[volumeId] = 127.0f;

    setNames (panId, "PAN", {});
    minimum[panId] = 0;
    maximum[panId] = 127.0f;

    maximum[pitchBendId] = 16383.0f;

    // Flags the oscillator type ids and the program number; setValue acts only on flagged ids that
    // are also oscillator types, so the program flag does nothing there.
    for (int id : { 28, 33, 38, 108, 113, 118, programId })
        updatesDependents[id] = 1;

    // Runs last so every value starts at its final minimum, including the minimums set above, and
    // no id counts as received yet.
    for (int id = 0; id < 1500; ++id)
    {
        value[id] = minimum[id];
        lastReceived[id] = noneReceived;
    }
}

void ParameterTable::setValue (int id, int newValue)
{
    if (! isValidId (id))
        return;

    value[id] = newValue;

    if (updatesDependents[id] == 1 && isOscillatorTypeId (id))
        applyOscillatorType (id, newValue);
}

juce::MemoryBlock ParameterTable::getProgramData() const
{
    // The block is zero-filled and receives at most 316 bytes, so the result is always exactly
    // programDataSize long.
    juce::MemoryBlock block ((size_t) programDataSize, true);
    const auto record = encodeProgram();
    block.copyFrom (record.getRawDataPointer(), 0, (size_t) juce::jmin (record.size(), programDataSize));
    return block;
}

juce::String ParameterTable::getLongName (int id) const
{
    if (! isValidId (id))
        return {};

    // The copy is taken under the lock, so a concurrent setNames from the thread storing an
    // oscillator type cannot hand back a half-replaced string.
    const juce::SpinLock::ScopedLockType lock (nameLock);
    return longName[id];
}

juce::String ParameterTable::getShortName (int id) const
{
    if (! isValidId (id))
        return {};

    const juce::SpinLock::ScopedLockType lock (nameLock);
    return shortName[id];
}

void ParameterTable::setNames (int id, const juce::String& longText, const juce::String& shortText)
{
    if (! isValidId (id))
        return;

    const juce::SpinLock::ScopedLockType lock (nameLock);
    longName[id] = longText;
    shortName[id] = shortText;
}

void ParameterTable::setLongName (int id, const juce::String& text)
{
    if (! isValidId (id))
        return;

    const juce::SpinLock::ScopedLockType lock (nameLock);
    longName[id] = text;
}

void ParameterTable::setShortName (int id, const juce::String& text)
{
    if (! isValidId (id))
        return;

    const juce::SpinLock::ScopedLockType lock (nameLock);
    shortName[id] = text;
}

void ParameterTable::clearMenuItems()
{
    menuTexts.clear();
    menuIds.clear();
}

void ParameterTable::addMenuItem (int id, const juce::String& text)
{
    // Ids and texts are appended in the same order, so index i of both arrays describes one item.
    menuIds.add (id);
    menuTexts.add (text);
}
