/*
 * Builds and sends the system-exclusive messages that carry program dumps, requests and single
 * parameter changes to the synthesizer. buildSysExAddressTable must run before
 * sendParameterChange, which looks up each id's page and index there; addressToId maps an address
 * back to its id. Each message starts with the six-byte header and a function byte, and each
 * multi-byte number goes out as 7-bit data bytes, low first. sendParameterChange also clears the
 * table's lastReceived entry so that a value received from the synthesizer is not echoed back to
 * it.
 */
#include "MidiCntrState.h"
#include "SysExPacking.h"

namespace
{
    constexpr juce::uint8 endOfExclusive = 0xF7;

    void appendByte (juce::MemoryBlock& block, int value)
    {
        const auto b = (juce::uint8) value;
        block.append (&b, 1);
    }

    // A 14-bit number as two 7-bit data bytes, low first.
    void appendFourteenBits (juce::MemoryBlock& block, int value)
    {
        // Values above 16383 lose their high bits. For example, 300 is sent as 0x2C, 0x02.
        appendByte (block, value & 0x7F);
        appendByte (block, (value >> 7) & 0x7F);
    }
}

//==============================================================================
void MidiCntrState::buildSysExAddressTable()
{
    auto& t = addressTable;

    // Zeroing first sends any id not set below to page 0, index 0. It also maps any unused address
    // back to id 0.
    std::fill (std::begin (t.addressPage), std::end (t.addressPage), (juce::uint16) 0);
    std::fill (std::begin (t.addressIndex), std::end (t.addressIndex), (juce::uint16) 0);
    std::fill (std::begin (t.addressToId), std::end (t.addressToId), (juce::uint16) 0);

    auto set = [&t] (int id, int page, int index)
    {
        t.addressPage[id] = (juce::uint16) page;
        t.addressIndex[id] = (juce::uint16) index;
    };

    // Each page takes a contiguous run of ids; id 233 sits alone on page 1, index 0.
    for (int id = 0; id <= 15; ++id)     set (id, 0, id);
    set (233, 1, 0);
    for (int id = 16; id <= 77; ++id)    set (id, 2, id - 16);
    for (int id = 78; id <= 95; ++id)    set (id, 3, id - 78);
    for (int id = 96; id <= 157; ++id)   set (id, 4, id - 96);
    for (int id = 158; id <= 175; ++id)  set (id, 5, id - 158);
    for (int id = 176; id <= 186; ++id)  set (id, 6, id - 176);
    for (int id = 187; id <= 220; ++id)  set (id, 7, id - 187);
    set (221, 8, 1);   // TEMPO and ARP OFF/ON are crossed on the synthesizer
    set (222, 8, 0);
    // Ids 223..232 take indexes 2..11 on page 8, after the two crossed ones.
    for (int id = 223; id <= 232; ++id)  set (id, 8, id - 221);

    // The key is page * 64 + index, so a page holds at most 64 indexes. For example, id 100 is
    // page 4, index 4, which is slot 260.
    for (int id = 0; id < ParameterTable::numProgramParameters; ++id)
        t.addressToId[t.addressPage[id] * 64 + t.addressIndex[id]] = (juce::uint16) id;
}

juce::MemoryBlock MidiCntrState::buildDeviceHeader (int function) const
{
    // The header's channel nibble always names a channel 1..16, whatever the model holds.
    juce::MemoryBlock header;

    for (int b : { 0xF0, 0x42, 0x30 + statusChannel (midiChannel), 0x00, 0x01, 0x18 })
        appendByte (header, b);

    // Masked to seven bits so the function stays a data byte.
    appendByte (header, function & 0x7F);
    return header;
}

juce::MemoryBlock MidiCntrState::buildCurrentProgramDump (const juce::MemoryBlock& programData) const
{
    auto dump = buildDeviceHeader (0x40);
    // The packed data follows the function byte directly. Here there is no program number, unlike
    // buildProgramDump.
    const auto packed = packProgramData (programData);
    dump.append (packed.getData(), packed.getSize());
    appendByte (dump, endOfExclusive);
    return dump;
}

juce::MemoryBlock MidiCntrState::buildProgramDump (const juce::MemoryBlock& programData, int n) const
{
    auto dump = buildDeviceHeader (0x4C);
    appendFourteenBits (dump, n);
    const auto packed = packProgramData (programData);
    dump.append (packed.getData(), packed.getSize());
    appendByte (dump, endOfExclusive);
    return dump;
}

void MidiCntrState::sendRequest (int function, int n)
{
    // The current program asked for by the user is wanted, whatever became of a read-back before.
    if (function == 0x10)
        readBackAnswer = noReadBackAnswer;

    sendRequestMessage (function, n);
}

void MidiCntrState::sendRequestMessage (int function, int n)
{
    // Any other function is dropped without sending. Only 0x11 and 0x1C carry a 14-bit number
    // after the header.
    if (function != 0x0E && function != 0x10 && function != 0x11 && function != 0x1C)
        return;

    auto request = buildDeviceHeader (function);

    if (function == 0x11 || function == 0x1C)
        appendFourteenBits (request, n);

    appendByte (request, endOfExclusive);
    portObject->sendSysEx (request);
}

void MidiCntrState::sendParameterChange (int id, int value, int delayMs, double rate)
{
    if (! ParameterTable::isValidId (id))
        return;

    auto& table = parameterTable;
    // Either the value last received from the synthesizer for this id or noneReceived.
    const int received = table.lastReceived[id];

    // The value the synthesizer just sent is not sent back to it (once).
    if (received == table.value[id])
    {
        table.lastReceived[id] = ParameterTable::noneReceived;
        return;
    }

    // Something else goes out: the synthesizer no longer holds the received value, so a later
    // edit back to it must be sent.
    if (received != ParameterTable::noneReceived)
        table.lastReceived[id] = ParameterTable::noneReceived;

    // Volume and pan go out as controllers 7 and 10. They are handled before the program-parameter
    // range check, so they need no address.
    if (id == ParameterTable::volumeId || id == ParameterTable::panId)
    {
        sendVolumePanController (id, value, delayMs, rate);
        return;
    }

    if (id >= ParameterTable::numProgramParameters || ! portObject->isOutputOpen())
        return;

    const int page = addressTable.addressPage[id];
    const int index = addressTable.addressIndex[id];
    // The mask keeps a negative value in two's complement: -1 becomes 0x1FFFFF and goes out as 7F
    // 7F 7F.
    const auto v = (juce::uint32) value & 0x1FFFFFu;   // 21-bit two's complement

    // The layout is the header, function 0x41, page and index as two bytes each, the value as
    // three bytes, all low first, then F7.
    juce::uint8 message[15] = { 0xF0, 0x42, (juce::uint8) (0x30 + statusChannel (midiChannel)), 0x00, 0x01, 0x18, 0x41,
                                (juce::uint8) (page & 0x7F), (juce::uint8) ((page >> 7) & 0x7F),
                                (juce::uint8) (index & 0x7F), (juce::uint8) ((index >> 7) & 0x7F),
                                (juce::uint8) (v & 0x7F), (juce::uint8) ((v >> 7) & 0x7F), (juce::uint8) ((v >> 14) & 0x7F),
                                endOfExclusive };

    juce::ignoreUnused (rate);
    portObject->sendRaw (message, (int) sizeof (message), delayMs);
}
