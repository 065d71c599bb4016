/*
 * Runs the on-screen keyboard in both directions. Notes played on it come in through the NoteOn
 * and NoteOff callbacks and go out as MIDI and module events. Notes to be shown enter a locked
 * queue from any thread, and handleAsyncUpdate later applies them to the shared note state on the
 * message thread. Applying a shown note can set off the same callbacks, so a one-shot skip flag is
 * raised before each one to keep it from being reported as played. The note range is shared
 * between threads through atomics, the queue through its lock.
 */
#include "controls/PSKeyboard.h"
#include "controls/ControlTypeNames.h"
#include "core/logging/Log.h"
#include "core/PSHost.h"
#include "core/processor/PSMidiMessageListener.h"

PSKeyboard::PSKeyboard (PSCore* owner, int orientation)
    : PSComponent (owner, this)
{
    // The key component draws from noteState and listens to it, while this object listens to the
    // component. The destructor has to undo both links.
    keys = std::make_unique<MyKeyboardComponent> (noteState, orientation);
    keys->setVisible (true);
    addAndMakeVisible (*keys);
    setWantsKeyboardFocus (false);
    keys->ClearKeyMappings();
    noteState.AddListener (keys.get());
    keys->SetListener (this);
    // Both vectors need the full capacity because handleAsyncUpdate swaps them. With only one
    // reserved, the audio thread would sooner or later push into the small one and allocate.
    pendingKeys.reserve (PendingCapacity);
    shownKeys.reserve (PendingCapacity);
}

PSKeyboard::~PSKeyboard()
{
    // A module keyboard or the panel's keyboard may hold notes that would otherwise sound
    // on; a keyboard the module has let go of tells it nothing more.
    if (midiListener != nullptr || GetModuleControl() != nullptr)
        ReleaseAllNotes();
    // The releases above must come first, since they reach the module and the MIDI listener
    // through this link. Cutting it now keeps the component from calling back while it is torn
    // down, and it leaves noteState's listeners before it is deleted.
    keys->SetListener (nullptr);
    noteState.RemoveListener (keys.get());
    keys.reset();
    cancelPendingUpdate();
}

//==============================================================================
void PSKeyboard::SetMidiListener (PSMidiMessageListener* listener)
{
    // Setting the same listener again leaves held notes sounding.
    if (listener == midiListener)
        return;
    if (midiListener != nullptr)
        ReleaseAllNotes();
    midiListener = listener;
}

void PSKeyboard::SetDefaultKeyPresses()
{
    // The position in the string is the note offset: 'a' is 0, 'w' is 1 and 'k' is 12, an octave
    // above 'a'.
    const char* letters = "awsedftgyhujkolp";
    for (int i = 0; letters[i] != 0; ++i)
        keys->SetKeyPressForNote (juce::KeyPress (letters[i], 0, 0), i);
}

void PSKeyboard::ReleaseAllNotes()
{
    keys->ReleaseHeldNotes();
    keys->ResetAnyKeysInUse();
}

//==============================================================================
juce::uint8 PSKeyboard::VelocityByte (float velocity)
{
    // Half-way values go to the even neighbour: 0.5 gives 64.
    return (juce::uint8) juce::jlimit (0, 127, (int) std::nearbyint (velocity * 127.0f));
}

// Without a module the event is silently dropped.
void PSKeyboard::TellModule (int event, double value, int a, int b, int c)
{
    if (auto* module = GetModule())
        module->HandleEvent (GetModuleControl(), event, value, a, b, c, nullptr);
}

void PSKeyboard::NoteOn (MyMidiKeyboardState*, int midiChannel, int note, float velocity)
{
    // Set by handleAsyncUpdate when the note is only being shown. Neither the MIDI listener nor
    // the module's key-down event must see it, and the flag is used up by this one callback.
    if (skipNextNoteOn)
    {
        skipNextNoteOn = false;
        return;
    }
    // Channels count from 1 here and from 0 in the status byte, so channel 10 gives 0x99.
    if (midiListener != nullptr)
        midiListener->HandleMidiMessage (juce::MidiMessage (0x90 | ((midiChannel - 1) & 0x0f), note & 0x7f,
                                                            VelocityByte (velocity)));
    TellModule (ModuleEvent::KeyboardKeyDown, 0.0, note, 0, 0);
}

void PSKeyboard::NoteOff (MyMidiKeyboardState*, int midiChannel, int note, float velocity)
{
    // The counterpart of the test in NoteOn, with a flag of its own so that a shown note-off
    // cannot swallow a played note-on.
    if (skipNextNoteOff)
    {
        skipNextNoteOff = false;
        return;
    }
    if (midiListener != nullptr)
        midiListener->HandleMidiMessage (juce::MidiMessage (0x80 | ((midiChannel - 1) & 0x0f), note & 0x7f,
                                                            VelocityByte (velocity)));
    TellModule (ModuleEvent::KeyboardKeyUp, 0.0, note, 0, 0);
}

//==============================================================================
void PSKeyboard::Queue (bool noteOn, int midiChannel, int note, float velocity)
{
    // NaN would pass through jlimit unchanged because its comparisons all fail. Infinities become
    // 0 here as well, not 1.
    if (! std::isfinite (velocity))
        velocity = 0.0f;
    {
        const juce::ScopedLock sl (pendingLock);
        if (pendingKeys.size() < PendingCapacity)
            pendingKeys.push_back ({ noteOn, juce::jlimit (1, 16, midiChannel), note, juce::jlimit (0.0f, 1.0f, velocity) });
        else
            ++droppedKeys;
    }
    triggerAsyncUpdate();
}

void PSKeyboard::QueueNoteOn (int midiChannel, int note, float velocity)   { Queue (true, midiChannel, note, velocity); }
void PSKeyboard::QueueNoteOff (int midiChannel, int note, float velocity)  { Queue (false, midiChannel, note, velocity); }

void PSKeyboard::ShowMidiNotes (const PSMidiBuffer* buffer)
{
    PSMidiBufferReader reader (buffer);
    int32_t position = 0;
    const uint8_t* bytes = nullptr;
    int length = 0;
    while (reader.Next (position, bytes, length))
    {
        // A note message has three bytes, and the reads below rely on that.
        if (length < 3)
            continue;
        const int kind = bytes[0] & 0xf0;
        const int channel = (bytes[0] & 0x0f) + 1;
        const int note = bytes[1];
        const int data2 = bytes[2];
        if (kind != 0x80 && kind != 0x90)
            continue;
        if (note < lowestNote.load() || note > highestNote.load())
            continue;
        // By MIDI convention a note-on with velocity 0 is a note-off, and it is queued with
        // release velocity 0. Otherwise data byte 64 becomes about 0.504.
        if (kind == 0x90 && data2 > 0)
            QueueNoteOn (channel, note, (float) data2 / 127.0f);
        else
            QueueNoteOff (channel, note, kind == 0x80 ? (float) data2 / 127.0f : 0.0f);
    }
}

void PSKeyboard::handleAsyncUpdate()
{
    // The base class shares this one async callback for its own deferred work, so the call must
    // stay.
    PSComponent::handleAsyncUpdate();

    // The module is told outside the lock: the audio thread queuing meanwhile must not wait
    // for the module's handling of an event, nor for a module that deletes this keyboard
    // from one (its deletion waits for the audio thread's hold on it).
    const juce::WeakReference<PSComponent> alive (this);
    int dropped = 0;
    for (;;)
    {
        {
            const juce::ScopedLock sl (pendingLock);
            // Keys the module queues from inside an event join this pass.
            if (pendingKeys.empty())
                break;
            // The swap holds the lock only briefly and leaves the audio thread an empty vector
            // with its capacity intact, because shownKeys is cleared after every batch. Keys are
            // dropped only when the queue is full, so a drop count never waits behind an empty
            // queue.
            std::swap (pendingKeys, shownKeys);
            dropped += std::exchange (droppedKeys, 0);
        }
        for (const auto& key : shownKeys)
        {
            // b keeps the truncated velocity modules were built against; value carries it whole.
            const int truncatedVelocity = (int) key.velocity;
            if (key.noteOn)
            {
                skipNextNoteOn = true;
                noteState.NoteOn (key.channel, key.note, key.velocity);
                // The module gets 0 in b for any velocity below 1.0: 0.8 arrives as value 0.8 and
                // b 0.
                TellModule (ModuleEvent::KeyboardNoteShownOn, key.velocity, key.note, truncatedVelocity, key.channel);
            }
            else
            {
                skipNextNoteOff = true;
                noteState.NoteOff (key.channel, key.note, key.velocity);
                TellModule (ModuleEvent::KeyboardNoteShownOff, key.velocity, key.note, truncatedVelocity, key.channel);
            }
            // The event may have deleted this keyboard, so from here no member may be touched, not
            // even the flags.
            if (alive == nullptr)
                return;
            // Cleared here too in case the note state made no callback to use the flag up. Left
            // set, it would swallow the next key the user plays.
            skipNextNoteOn = false;
            skipNextNoteOff = false;
        }
        shownKeys.clear();
    }
    if (dropped > 0)
        LogText ("Keyboard '" + GetName() + "': " + juce::String (dropped)
                 + " key events from the audio thread were not shown: the display fell behind.");
}

//==============================================================================
void PSKeyboard::SetColors (juce::uint32 whiteKey, juce::uint32 blackKey, juce::uint32 separatorLine,
                            juce::uint32 mouseOver, juce::uint32 keyDown, juce::uint32 textLabel,
                            juce::uint32 blackKeyText, juce::uint32 upDownBackground, juce::uint32 upDownArrow,
                            juce::uint32 shadow)
{
    keys->setColour (MyMidiKeyboardComponent::whiteNoteColourId, juce::Colour (whiteKey));
    keys->setColour (MyMidiKeyboardComponent::blackNoteColourId, juce::Colour (blackKey));
    keys->setColour (MyMidiKeyboardComponent::keySeparatorLineColourId, juce::Colour (separatorLine));
    keys->setColour (MyMidiKeyboardComponent::mouseOverKeyOverlayColourId, juce::Colour (mouseOver));
    keys->setColour (MyMidiKeyboardComponent::keyDownOverlayColourId, juce::Colour (keyDown));
    keys->setColour (MyMidiKeyboardComponent::textLabelColourId, juce::Colour (textLabel));
    keys->SetBlackKeyTextColour (juce::Colour (blackKeyText));
    keys->setColour (MyMidiKeyboardComponent::upDownButtonBackgroundColourId, juce::Colour (upDownBackground));
    keys->setColour (MyMidiKeyboardComponent::upDownButtonArrowColourId, juce::Colour (upDownArrow));
    keys->setColour (MyMidiKeyboardComponent::shadowColourId, juce::Colour (shadow));
    keys->repaint();
}

void PSKeyboard::SetRange (int lowest, int highest)
{
    lowest = juce::jlimit (0, 127, lowest);
    highest = juce::jlimit (0, 127, highest);
    // An empty or reversed range becomes two keys: 60 and 50 give 60 to 61. For 127 and 127 the
    // upper end would be 128, so the pair moves down to 126 and 127.
    if (highest <= lowest)
        highest = lowest + 1;
    if (highest > 127)
    {
        highest = 127;
        lowest = 126;
    }
    // ShowMidiNotes reads these from other threads to filter notes, so they are kept here as well
    // as in the key component.
    lowestNote = lowest;
    highestNote = highest;
    keys->SetAvailableRange (lowest, highest);
}

//==============================================================================
void PSKeyboard::Destroy()
{
    // The object frees itself, so it must live on the heap and the caller must not use it after
    // this call.
    UnloadSkin();
    delete this;
}

void PSKeyboard::ApplySkin (PSSkin& newSkin)
{
    keys->ApplySkin (newSkin);
}

juce::String PSKeyboard::GetTypeName()
{
    return ControlTypeNames::Keyboard;
}

// Shows the value as a single key at full velocity: 0.5 gives note 63, as 63.5 is truncated. Old
// notes are cleared at once, but the new one goes through the queue and appears on the next async
// pass. The three flags have no effect.
void PSKeyboard::SetNormalizedValue (double value, bool, bool, bool)
{
    if (! std::isfinite (value))
        return;
    noteState.AllNotesOff (0);
    QueueNoteOn (1, (int) (value * 127.0), 1.0f);
}

void PSKeyboard::resized()
{
    keys->setBounds (getLocalBounds());
}

void PSKeyboard::visibilityChanged()
{
    FollowVisibilityForSkin (isVisible());
}
