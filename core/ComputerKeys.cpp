/*
 * Turns the computer keyboard into a small piano that plays through the model's MIDI port. Twelve
 * letters play the semitones above an octave base kept in settings byte 221, at a velocity kept in
 * byte 222; byte 220 switches the feature on. computerKeyNotes holds a 0/1 sounding flag for each
 * of the 128 notes, and computerKeyLetterNotes holds the note each letter started, or -1. Presses
 * arrive through computerKeyPressed, and releases come from scanComputerKeys, which polls physical
 * key state and ends at most one letter per call. Each note, octave or velocity change rewrites
 * keyboardText.
 */
#include "MidiCntrState.h"
#include "ValueNames.h"
#include "Platform.h"

namespace
{
    // The piano's letters, one semitone apart from the octave base.
    constexpr char pianoLetters[12] = { 'z', 's', 'x', 'd', 'c', 'v', 'g', 'b', 'h', 'n', 'j', 'm' };

    constexpr int releaseAllKey = 64;   // the space bar, as the callers pass it

    bool isMidiNote (int note) noexcept      { return note >= 0 && note <= 127; }

    // Gives a character's position in pianoLetters, which is its semitone, or -1; e.g. 'd' gives
    // 3. Only lower-case letters match.
    int letterIndex (int character) noexcept
    {
        for (int i = 0; i < 12; ++i)
            if (pianoLetters[i] == character)
                return i;

        return -1;
    }
}

//==============================================================================
void MidiCntrState::sendKeyboardNoteOn (int channel, int note, int velocity)
{
    // A note outside 0..127, or a closed output, is dropped without sending.
    if (isMidiNote (note) && portObject->isOutputOpen())
        portObject->sendNoteOn (channel, note, velocity);
}

void MidiCntrState::sendKeyboardNoteOff (int channel, int note)
{
    if (isMidiNote (note) && portObject->isOutputOpen())
        portObject->sendNoteOff (channel, note);
}

void MidiCntrState::sendPitchBend (int channel, int value)
{
    // The bend is queued for the host even when the output is closed; only the send to the port
    // checks that.
    queueHostPitchBend (channel, value);

    if (portObject->isOutputOpen())
        portObject->sendPitchBend (channel, value);
}

void MidiCntrState::sendModWheel (int channel, int value)
{
    // The wheel goes out as controller 1, both to the host queue and to the port.
    queueHostController (channel, 1, value);
    portObject->sendController (channel, 1, value);
}

//==============================================================================
bool MidiCntrState::computerKeyPressed (int character)
{
    // This key sends a note-off for all 128 notes, whether or not this keyboard started them, and
    // then forgets every letter.
    if (character == releaseAllKey)
    {
        for (int note = 0; note < 128; ++note)
        {
            computerKeyNotes[note] = 0;
            sendKeyboardNoteOff (midiChannel, note);
        }

        std::fill (std::begin (computerKeyLetterNotes), std::end (computerKeyLetterNotes), -1);
        return true;
    }

    // Letters play notes, 'i' and 'u' step the velocity, and 'o' and 'p' step the octave.
    // Returning false leaves any other key unused.
    if (letterIndex (character) >= 0)
    {
        computerKeyNoteOn (letterIndex (character));
        return true;
    }

    if (character == 'i' || character == 'u')
    {
        stepComputerKeyVelocity (character);
        return true;
    }

    if (character == 'o' || character == 'p')
    {
        stepComputerKeyOctave (character);
        return true;
    }

    return false;
}

bool MidiCntrState::computerKeyNoteOn (int semitone)
{
    if (semitone < 0 || semitone > 11)
        return false;

    // Key repeat: the letter still holds the note it started, whatever the octave is now.
    if (computerKeyLetterNotes[semitone] >= 0)
        return false;

    // The base byte is read as signed; e.g. base 48 with 'd' (semitone 3) gives note 51.
    const int note = (juce::int8) getSettingsByte (221) + semitone;

    // Nothing starts if the note is outside 0..127 or already sounding, for instance from another
    // letter in another octave.
    if (! isMidiNote (note) || computerKeyNotes[note] != 0)
        return false;

    computerKeyNotes[note] = 1;
    computerKeyLetterNotes[semitone] = note;

    // A velocity of 0 would be a note-off.
    const int velocity = juce::jlimit (1, 127, (int) (juce::int8) getSettingsByte (222));
    sendKeyboardNoteOn (midiChannel, note, velocity);

    keyboardText = "Play Chn: " + juce::String ((int) midiChannel) + " Key: " + noteName (note)
                 + " Vel: " + juce::String (velocity);
    return true;
}

void MidiCntrState::computerKeyNoteOff (int note)
{
    if (! isMidiNote (note))
        return;

    computerKeyNotes[note] = 0;
    sendKeyboardNoteOff (midiChannel, note);
}

void MidiCntrState::releaseComputerKeyLetter (int letter)
{
    // The letter is cleared first, and a note-off goes out only while the note still sounds, so a
    // note already ended elsewhere is not ended again.
    const int note = computerKeyLetterNotes[letter];
    computerKeyLetterNotes[letter] = -1;

    if (isMidiNote (note) && computerKeyNotes[note] != 0)
        computerKeyNoteOff (note);
}

void MidiCntrState::stepComputerKeyOctave (int character)
{
    int base = (juce::int8) getSettingsByte (221);

    // The base moves in steps of 12 only while it is above 0 (down) or below 115 (up). E.g. base
    // 36 with 'p' becomes 48 and shows "Octave 2" (48 / 12 - 2). At a limit the text is still
    // posted with the base unchanged.
    if (character == 'o' && base > 0)
        setSettingsByte (221, base -= 12);
    else if (character == 'p' && base < 115)
        setSettingsByte (221, base += 12);

    keyboardText = "Octave " + juce::String (base / 12 - 2);
    postEvent (StateEvents::octaveShown);
}

void MidiCntrState::stepComputerKeyVelocity (int character)
{
    int velocity = (juce::int8) getSettingsByte (222);

    // Never below 1: a note-on of velocity 0 is a note-off.
    if (character == 'u' && velocity > 4)
        setSettingsByte (222, velocity = juce::jmax (1, velocity - 5));
    else if (character == 'i' && velocity < 122)
        setSettingsByte (222, velocity += 5);

    keyboardText = "Note Velocity: " + juce::String (velocity);
    postEvent (StateEvents::velocityShown);
}

bool MidiCntrState::scanComputerKeys()
{
    // With the feature off, every scan releases the held notes and reports no release.
    if (getSettingsByte (220) != 1)
    {
        releaseComputerKeyNotes();
        return false;
    }

    keyboardText.clear();

    for (int letter = 0; letter < 12; ++letter)
    {
        if (computerKeyLetterNotes[letter] < 0)
            continue;

        // The physical key is checked by its upper-case character; a letter still held down keeps
        // its note.
        if (brevix::isKeyCurrentlyDown (juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) pianoLetters[letter])))
            continue;

        // Its note was already ended by someone else: only forget it.
        const int note = computerKeyLetterNotes[letter];

        if (! isMidiNote (note) || computerKeyNotes[note] == 0)
        {
            computerKeyLetterNotes[letter] = -1;
            continue;
        }

        // One release per call: the method returns true at once, so other released letters wait
        // for later scans.
        releaseComputerKeyLetter (letter);
        return true;
    }

    return false;
}

void MidiCntrState::setComputerKeysEnabled (bool shouldBeOn)
{
    // Turning the feature off also ends every note this keyboard started.
    setSettingsByte (220, shouldBeOn ? 1 : 0);

    if (! shouldBeOn)
        releaseComputerKeyNotes();
}

void MidiCntrState::releaseComputerKeyNotes()
{
    // Unlike the release-all key, this sends note-offs only to notes flagged as sounding.
    std::fill (std::begin (computerKeyLetterNotes), std::end (computerKeyLetterNotes), -1);

    for (int note = 0; note < 128; ++note)
        if (computerKeyNotes[note] != 0)
            computerKeyNoteOff (note);
}

void MidiCntrState::setKeyboardInfoText (const juce::String& text)
{
    keyboardText = text;
}
