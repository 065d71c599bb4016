// Which notes of one on-screen keyboard are down, on which MIDI channels (1..16), with
// listeners told of every note that goes on or off. It sends no MIDI: what a note means is
// up to its listeners.
//
// Any thread may call every operation. Changes and notifications run under StateLock,
// which is recursive, so a listener may change the same state again; listeners are called
// from the one added last to the one added first. Reads take no lock.
#pragma once

#include <juce_core/juce_core.h>
#include <array>
#include <atomic>
#include "midi/keyboard/MyMidiKeyboardStateListener.h"

class MyMidiKeyboardState
{
public:
    MyMidiKeyboardState();

    // Sets the channel's bit of the note (0..127) and tells every listener, also when the
    // note was already on. A channel outside 1..16 sets no bit but is still told.
    void NoteOn (int midiChannel, int midiNoteNumber, float velocity);
    // Clears the bit and tells every listener, only when the note was on for the channel.
    void NoteOff (int midiChannel, int midiNoteNumber, float velocity);
    // The channel's notes off in rising order, each told with velocity 0. A channel of 0 or
    // less: channels 1 to 16 in turn, then every note cleared without telling anybody.
    void AllNotesOff (int midiChannel);

    bool IsNoteOn (int midiChannel, int midiNoteNumber) const;
    // Whether the note is on for any channel in the mask (bit 0 for channel 1).
    bool IsNoteOnForChannels (int midiChannelMask, int midiNoteNumber) const;

    // Without duplicates.
    void AddListener (MyMidiKeyboardStateListener* listener);
    void RemoveListener (MyMidiKeyboardStateListener* listener);

    juce::CriticalSection StateLock;

private:
    // The note's bit for the channel; 0 for a channel outside 1..16.
    static juce::uint16 ChannelBit (int midiChannel);

    // One mask per note, bit c - 1 for channel c. Written under the lock only.
    std::array<std::atomic<juce::uint16>, 128> noteStates;
    juce::Array<MyMidiKeyboardStateListener*> listeners;

    JUCE_DECLARE_NON_COPYABLE (MyMidiKeyboardState)
};
