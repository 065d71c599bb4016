/*
 * Keeps a 16-bit channel mask for each note and turns changes of it into listener calls. The mask
 * is changed and the listeners are called under one hold of StateLock, so no other thread can
 * change a note between the two, while the two queries load a single atomic mask. AllNotesOff
 * releases through NoteOff, so its releases reach listeners the same way.
 */
#include "midi/keyboard/MyMidiKeyboardState.h"

namespace
{
    constexpr int NumNotes = 128;
    constexpr int NumChannels = 16;
}

MyMidiKeyboardState::MyMidiKeyboardState()
{
    for (auto& state : noteStates)
        state.store (0, std::memory_order_relaxed);
}

// Channel 1 gives 0x0001 and channel 16 gives 0x8000. The 0 for a bad channel leaves a mask as it
// is when or-ed in, and makes IsNoteOn false.
juce::uint16 MyMidiKeyboardState::ChannelBit (int midiChannel)
{
    // Compared before subtracting: an extreme channel must not overflow.
    return midiChannel >= 1 && midiChannel <= NumChannels ? (juce::uint16) (1u << (midiChannel - 1)) : 0;
}

void MyMidiKeyboardState::NoteOn (int midiChannel, int midiNoteNumber, float velocity)
{
    const juce::ScopedLock sl (StateLock);
    if (! juce::isPositiveAndBelow (midiNoteNumber, NumNotes))
        return;

    auto& state = noteStates[(size_t) midiNoteNumber];
    // A separate load and store are enough only because writers hold StateLock; otherwise two
    // channels changing one note at once could lose a bit.
    state.store ((juce::uint16) (state.load (std::memory_order_relaxed) | ChannelBit (midiChannel)), std::memory_order_relaxed);

    // A listener may add or remove listeners while it is told.
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked (i)->handleNoteOn (this, midiChannel, midiNoteNumber, velocity);
}

void MyMidiKeyboardState::NoteOff (int midiChannel, int midiNoteNumber, float velocity)
{
    const juce::ScopedLock sl (StateLock);
    if (! IsNoteOn (midiChannel, midiNoteNumber))
        return;

    auto& state = noteStates[(size_t) midiNoteNumber];
    state.store ((juce::uint16) (state.load (std::memory_order_relaxed) & ~ChannelBit (midiChannel)), std::memory_order_relaxed);

    // The bound is tested again on each pass because a called listener may have shortened the
    // list.
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked (i)->handleNoteOff (this, midiChannel, midiNoteNumber, velocity);
}

void MyMidiKeyboardState::AllNotesOff (int midiChannel)
{
    const juce::ScopedLock sl (StateLock);
    if (midiChannel <= 0)
    {
        for (int channel = 1; channel <= NumChannels; ++channel)
            AllNotesOff (channel);
        // Sweeps up notes that a listener switched on again while the releases above were being
        // told.
        for (auto& state : noteStates)
            state.store (0, std::memory_order_relaxed);
        return;
    }

    for (int note = 0; note < NumNotes; ++note)
        if (IsNoteOn (midiChannel, note))
            NoteOff (midiChannel, note, 0.0f);
}

bool MyMidiKeyboardState::IsNoteOn (int midiChannel, int midiNoteNumber) const
{
    return juce::isPositiveAndBelow (midiNoteNumber, NumNotes)
           && (noteStates[(size_t) midiNoteNumber].load (std::memory_order_relaxed) & ChannelBit (midiChannel)) != 0;
}

bool MyMidiKeyboardState::IsNoteOnForChannels (int midiChannelMask, int midiNoteNumber) const
{
    // A mask of 5 asks for channels 1 and 3; bits above 15 match nothing, as a stored mask has 16
    // bits.
    return juce::isPositiveAndBelow (midiNoteNumber, NumNotes)
           && (noteStates[(size_t) midiNoteNumber].load (std::memory_order_relaxed) & midiChannelMask) != 0;
}

void MyMidiKeyboardState::AddListener (MyMidiKeyboardStateListener* listener)
{
    const juce::ScopedLock sl (StateLock);
    listeners.addIfNotAlreadyThere (listener);
}

void MyMidiKeyboardState::RemoveListener (MyMidiKeyboardStateListener* listener)
{
    const juce::ScopedLock sl (StateLock);
    listeners.removeFirstMatchingValue (listener);
}
