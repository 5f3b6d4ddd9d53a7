#pragma once

#include <juce_core/juce_core.h>
#include "RelaxedAtomic.h"

namespace juce { class Component; }

// The device model's store of every synthesizer parameter, as parallel arrays indexed by
// parameter id. Ids 0..233 are the program parameters, 1000 the program number, 1001 volume,
// 1002 pan, 1010..1267 the values of the further host parameters.
//
// Values, ranges and flags are touched from the host, audio, MIDI-input and message threads one
// whole field at a time, so they are relaxed atomics. The name strings are replaced on whichever
// thread stores an oscillator type, so they sit behind nameLock and are read through the getters.
class ParameterTable
{
public:
    static constexpr int numSlots = 2000;
    static constexpr int numProgramParameters = 234;
    static constexpr int programDataSize = 316;
    static constexpr int noneReceived = 9999;

    static constexpr int programId = 1000;
    static constexpr int volumeId = 1001;
    static constexpr int panId = 1002;
    static constexpr int firstHostOnlyId = 1010;
    static constexpr int pitchBendId = 1266;

    ParameterTable();
    ~ParameterTable();

    void initialise();

    static bool isValidId (int id) noexcept     { return id >= 0 && id < numSlots; }

    // Stores a value; oscillator types also re-apply their oscillator's dependent slots.
    // No range check and no notification: callers notify.
    void setValue (int id, int newValue);

    // Program record codec. Decoding reads at most 316 bytes and takes missing bytes as 0; it
    // neither allocates nor locks beyond the name lock, so it may run on any thread.
    void decodeProgram (const void* data, size_t size);
    void decodeProgram (const juce::MemoryBlock& data)      { decodeProgram (data.getData(), data.getSize()); }
    void decodeProgram (const juce::Array<juce::uint8>& data) { decodeProgram (data.getRawDataPointer(), (size_t) data.size()); }
    juce::Array<juce::uint8> encodeProgram() const;
    void encodeProgram (juce::uint8* destination) const;   // writes exactly 316 bytes
    juce::MemoryBlock getProgramData() const;              // the edit buffer, exactly 316 bytes

    // Sets names, ranges and visibility of the SEMITONE, TUNE, CTRL 1, CTRL 2 and LEVEL slots of
    // the oscillator whose type slot is typeId (28, 33, 38, 108, 113, 118); other ids are ignored.
    void applyOscillatorType (int typeId, int type);

    // Value texts of the current model.
    juce::String formatParameterValue (int kind, int value) const;
    juce::String oscTypeName (int type) const;
    juce::String categoryName (int index) const;

    // Texts of the program in the edit buffer, for the top bar.
    juce::String currentProgramName() const;
    juce::String preFxShortName() const;
    juce::String modFxShortName() const;
    juce::String revDelayShortName() const;
    juce::String tempoText() const;
    juce::String arpText() const;

    // Re-applies the oscillator-type rule for one of the six type ids; other ids do nothing.
    void refreshOscillatorControls (int id);

    // Modal menus (message thread): the category menu (ids 1..8) and the scratch menu list, each
    // item of menuIds above 0 an item and anything else a separator. Return the chosen id or 0.
    int showCategoryMenu (juce::Component* owner) const;
    int showMenuItems (juce::Component* owner) const;

    // Names, safe to read from any thread.
    juce::String getLongName (int id) const;
    juce::String getShortName (int id) const;
    void setNames (int id, const juce::String& longText, const juce::String& shortText);
    void setLongName (int id, const juce::String& text);
    void setShortName (int id, const juce::String& text);

    // The scratch menu list of the librarian's dialogs.
    void clearMenuItems();
    void addMenuItem (int id, const juce::String& text);

    //==========================================================================
    RelaxedAtomic<bool> secondModel { false };

    RelaxedAtomic<int> group[numSlots];
    RelaxedAtomic<int> minimum[numSlots];
    RelaxedAtomic<float> maximum[numSlots];
    RelaxedAtomic<int> x[numSlots], y[numSlots], width[numSlots], height[numSlots];
    RelaxedAtomic<int> look[numSlots];
    RelaxedAtomic<int> displayKind[numSlots];
    RelaxedAtomic<int> value[numSlots];
    RelaxedAtomic<int> bytePosition[numSlots];
    RelaxedAtomic<int> lastReceived[numSlots];
    RelaxedAtomic<int> shown[numSlots];
    juce::uint8 updatesDependents[numSlots] {};

    juce::StringArray menuTexts;
    juce::Array<int> menuIds;

private:
    static bool isOscillatorTypeId (int id) noexcept;
    void loadCatalogue();
    void loadPlacement();

    juce::String longName[numSlots];
    juce::String shortName[numSlots];
    mutable juce::SpinLock nameLock;

    JUCE_DECLARE_NON_COPYABLE (ParameterTable)
};
