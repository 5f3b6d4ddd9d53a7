/*
 * Converts between the 316-byte program record and the first 234 parameter values, taking each
 * parameter's byte position and coding from the catalogue rows. Decoding reads through a
 * bounds-checked reader and marks every program parameter shown. It then re-applies the oscillator
 * rule, which hides or relabels each oscillator's dependent slots according to its type. Encoding
 * zero-fills the record and writes each value's low byte, or two bytes for the 16-bit and tempo
 * codings.
 */
#include "ParameterTable.h"
#include "ParameterCatalogue.h"
#include "ValueNames.h"

namespace
{
    using ProgramCatalogue::Coding;

    struct RecordReader
    {
        const juce::uint8* bytes;
        size_t size;

        // A byte beyond the data reads as 0.
        int operator() (int position) const noexcept
        {
            return (size_t) position < size ? bytes[position] : 0;
        }
    };

    // The synthesizer's program parameters span -63..63 at most, so its bytes 64..127 never
    // occur; they are taken as they always have been, as b - 256.
    int signedProgramByte (int b) noexcept     { return b < 64 ? b : b - 256; }
    // Arpeggiator bytes use the full two's-complement range: 100 stays 100, and 200 becomes -56.
    int signedArpByte (int b) noexcept         { return b < 128 ? b : b - 256; }

    // Whether a CTRL slot is signed depends on its oscillator's type, not on the slot itself.
    bool ctrl1IsSigned (int type) noexcept     { return (type >= 9 && type <= 12) || (type >= 21 && type <= 24); }
    bool ctrl2IsSigned (int type) noexcept     { return type >= 25 && type <= 28; }

    juce::uint8 lowByte (int v) noexcept       { return (juce::uint8) ((unsigned) v & 0xffu); }

    int decodeOne (int id, const RecordReader& read) noexcept
    {
        const auto& row = ProgramCatalogue::rows[(size_t) id];
        const int b = read (row.byte);

        switch (row.coding)
        {
            case Coding::u8:
                return b;

            case Coding::s8:
                // Only ids up to 220 follow the program rule; later s8 ids are read as arpeggiator
                // bytes.
                return id <= 220 ? signedProgramByte (b) : signedArpByte (b);

            case Coding::ctrl1:
                // The type byte sits three rows back because CTRL 1 is typeId + 3; CTRL 2, at
                // typeId + 4, looks four rows back.
                return ctrl1IsSigned (read (ProgramCatalogue::rows[(size_t) (id - 3)].byte)) ? signedProgramByte (b) : b;

            case Coding::ctrl2:
                return ctrl2IsSigned (read (ProgramCatalogue::rows[(size_t) (id - 4)].byte)) ? signedProgramByte (b) : b;

            case Coding::u16:
                // Little-endian signed 16 bits: bytes 0xFF, 0xFF give -1, and bytes 0x10, 0x00
                // give 16.
                return (int) (juce::int16) (juce::uint16) (b | (read (row.byte + 1) << 8));

            case Coding::tempo:
                // Low byte plus 256 times high byte: low 44 and high 1 give 300.
                return read (ProgramCatalogue::tempoLowByte) + 256 * read (ProgramCatalogue::tempoHighByte);
        }

        return b;
    }
}

void ParameterTable::decodeProgram (const void* data, size_t size)
{
    // A null pointer gives size 0, so every byte reads as 0 and nothing is dereferenced; longer
    // data is cut at 316 bytes.
    const RecordReader read { static_cast<const juce::uint8*> (data),
                              data != nullptr ? juce::jmin (size, (size_t) programDataSize) : 0 };

    for (int id = 0; id < numProgramParameters; ++id)
    {
        value[id] = decodeOne (id, read);
        shown[id] = 1;
    }

    // Runs after the loop so the oscillator rule can hide slots the loop just marked shown, using
    // the freshly decoded types.
    for (int typeId : ProgramCatalogue::oscillatorTypeIds)
        applyOscillatorType (typeId, value[typeId]);
}

void ParameterTable::encodeProgram (juce::uint8* destination) const
{
    // Bytes that no parameter claims stay 0.
    std::fill_n (destination, programDataSize, (juce::uint8) 0);

    for (int id = 0; id < numProgramParameters; ++id)
    {
        const auto& row = ProgramCatalogue::rows[(size_t) id];
        const int v = value[id];

        switch (row.coding)
        {
            case Coding::u16:
                // The high byte keeps all 16 bits, so any decoded pattern is written back as it came.
                destination[row.byte] = lowByte (v);
                destination[row.byte + 1] = lowByte ((int) ((unsigned) v >> 8));
                break;

            case Coding::tempo:
                destination[ProgramCatalogue::tempoLowByte] = lowByte (v);
                // Only a high byte of 0 or 1 is written: 300 gives low 44 and high 1, while 120
                // gives low 120 and high 0.
                destination[ProgramCatalogue::tempoHighByte] = v >= 256 ? 1 : 0;
                break;

            case Coding::u8:
            case Coding::s8:
            case Coding::ctrl1:
            case Coding::ctrl2:
                // A negative value is stored as its two's-complement byte, so -56 becomes 200 and
                // decodes back to -56.
                destination[row.byte] = lowByte (v);
                break;
        }
    }
}

juce::Array<juce::uint8> ParameterTable::encodeProgram() const
{
    juce::Array<juce::uint8> record;
    record.resize (programDataSize);
    encodeProgram (record.getRawDataPointer());
    return record;
}

void ParameterTable::applyOscillatorType (int typeId, int type)
{
    // A negative level id marks typeId as not an oscillator type, which ends the call with nothing
    // changed.
    const int levelId = ProgramCatalogue::oscillatorLevelId (typeId);

    if (levelId < 0)
        return;

    const int semitoneId = typeId + 1, tuneId = typeId + 2, ctrl1Id = typeId + 3, ctrl2Id = typeId + 4;
    // The model flag is read once, so the CTRL 1 maximum and label both come from the same model.
    const bool second = secondModel;

    const int max1 = ctrl1Max (second, type);
    const int max2 = ctrl2Max (type);
    const auto label1 = ctrl1Label (second, type);
    const auto label2 = ctrl2Label (type);

    // The maximums follow the type before the early return, so type 0 updates them too.
    maximum[ctrl1Id] = (float) max1;
    maximum[ctrl2Id] = (float) max2;

    if (type == 0)
    {
        // Oscillator off: everything hidden; CTRL 1 keeps its short caption.
        setNames (ctrl1Id, {}, label1);
        setNames (ctrl2Id, {}, label2);

        for (int id : { semitoneId, tuneId, ctrl1Id, ctrl2Id, levelId })
            shown[id] = 0;

        return;
    }

    setNames (ctrl1Id, label1, label1);
    setNames (ctrl2Id, label2, label2);

    shown[semitoneId] = 1;
    shown[tuneId] = 1;
    shown[levelId] = 1;
    // A CTRL slot with no label for this type stays hidden while the oscillator's other slots
    // show.
    shown[ctrl1Id] = label1.isNotEmpty() ? 1 : 0;
    shown[ctrl2Id] = label2.isNotEmpty() ? 1 : 0;

    // A maximum of 63 means the signed range -64..63; a maximum of 0 leaves the minimum alone.
    const auto applyMinimum = [this] (int id, int max, const juce::String& label)
    {
        if (label.isEmpty())
            return;

        // For example, a maximum of 127 gives 0..127, 32 gives 0..32, and 63 gives -64..63.
        if (max == 127 || max == 32)
            minimum[id] = 0;
        else if (max == 63)
            minimum[id] = -64;
    };

    applyMinimum (ctrl1Id, max1, label1);
    applyMinimum (ctrl2Id, max2, label2);
}
