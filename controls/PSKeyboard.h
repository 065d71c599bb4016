// The on-screen keyboard as a control: a note state, the key component that draws and
// plays it, and the control machinery (handle, names, skin). Keys the user plays reach the
// module as events 39 and 40 and, while a MIDI listener is attached (the computer-keyboard
// panel's keyboard), the processor as MIDI. Notes the module wants shown are queued from any
// thread and applied on the message thread, which reports them as events 41 and 42.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <vector>
#include "controls/PSComponent.h"
#include "midi/keyboard/MyKeyboardComponent.h"
#include "midi/keyboard/MyMidiKeyboardState.h"
#include "midi/keyboard/TessaryKeyboardListener.h"

class PSMidiMessageListener;
struct PSMidiBuffer;

class PSKeyboard : public juce::Component,
                   public PSComponent,
                   public juce::SettableTooltipClient,
                   public TessaryKeyboardListener
{
public:
    PSKeyboard (PSCore* core, int orientation);
    ~PSKeyboard() override;

    // Also where the keyboard's notes go as MIDI; null for none. Held and latched notes are
    // released to the old listener before it goes.
    void SetMidiListener (PSMidiMessageListener* listener);
    PSMidiMessageListener* GetMidiListener() const { return midiListener; }
    // Binds a, w, s, e, d, f, t, g, y, h, u, j, k, o, l, p to the offsets 0 to 15.
    void SetDefaultKeyPresses();
    // Lets go of every note the keyboard holds: latched ones, and those the mouse or a
    // computer key holds, each reported as it goes.
    void ReleaseAllNotes();

    // Any thread: queued and shown on the message thread. Channels are clamped to 1..16 and
    // velocities to 0..1.
    void QueueNoteOn (int midiChannel, int note, float velocity);
    void QueueNoteOff (int midiChannel, int note, float velocity);
    // Any thread: queues every note-on and note-off of the buffer within the note range.
    void ShowMidiNotes (const PSMidiBuffer* buffer);

    // Message thread.
    void SetColors (juce::uint32 whiteKey, juce::uint32 blackKey, juce::uint32 separatorLine, juce::uint32 mouseOver,
                    juce::uint32 keyDown, juce::uint32 textLabel, juce::uint32 blackKeyText,
                    juce::uint32 upDownBackground, juce::uint32 upDownArrow, juce::uint32 shadow);
    // Both clamped to 0..127, always at least two keys.
    void SetRange (int lowest, int highest);
    int GetLowestNote() const  { return lowestNote.load(); }
    int GetHighestNote() const { return highestNote.load(); }

    MyKeyboardComponent& GetKeys()       { return *keys; }
    MyMidiKeyboardState& GetNoteState()  { return noteState; }

    //==============================================================================
    void handleAsyncUpdate() override;
    void Destroy() override;
    void ApplySkin (PSSkin& skin) override;
    juce::String GetTypeName() override;
    void SetNormalizedValue (double value, bool updateControl, bool notifyModule, bool sendChangeMessage) override;

    void NoteOn (MyMidiKeyboardState*, int midiChannel, int note, float velocity) override;
    void NoteOff (MyMidiKeyboardState*, int midiChannel, int note, float velocity) override;

    void resized() override;
    void visibilityChanged() override;
    juce::String getTooltip() override          { return GetValueText(); }

    static juce::uint8 VelocityByte (float velocity);

private:
    struct PendingKey
    {
        bool noteOn;
        int channel;
        int note;
        float velocity;
    };

    void Queue (bool noteOn, int midiChannel, int note, float velocity);
    void TellModule (int event, double value, int a, int b, int c);

    MyMidiKeyboardState noteState;
    std::unique_ptr<MyKeyboardComponent> keys;
    PSMidiMessageListener* midiListener = nullptr;
    bool skipNextNoteOn = false;
    bool skipNextNoteOff = false;
    std::atomic<int> lowestNote { 0 };
    std::atomic<int> highestNote { 127 };
    juce::CriticalSection pendingLock;
    // Reserved once: the audio thread queues without a heap call (and so does a renderer on
    // the message thread itself), and what found no room before the message thread came
    // round is counted and logged there.
    static constexpr size_t PendingCapacity = 1024;
    std::vector<PendingKey> pendingKeys;
    // The message thread's side of the queue, swapped with pendingKeys under the lock and
    // shown outside it.
    std::vector<PendingKey> shownKeys;
    int droppedKeys = 0;

    JUCE_DECLARE_NON_COPYABLE (PSKeyboard)
};
