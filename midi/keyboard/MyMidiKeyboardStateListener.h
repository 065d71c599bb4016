// What an on-screen keyboard's note state tells about every note that goes on or off.
#pragma once

class MyMidiKeyboardState;

class MyMidiKeyboardStateListener
{
public:
    virtual ~MyMidiKeyboardStateListener() = default;
    // Called on the thread that changed the state, while the state's lock is held; the
    // state already shows the change.
    virtual void handleNoteOn (MyMidiKeyboardState* source, int midiChannel, int midiNoteNumber, float velocity) = 0;
    virtual void handleNoteOff (MyMidiKeyboardState* source, int midiChannel, int midiNoteNumber, float velocity) = 0;
};
