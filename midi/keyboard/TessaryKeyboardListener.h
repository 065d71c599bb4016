// What a keyboard's key component reports: every key that goes down or up by the mouse or
// a computer key (and, in latch mode, every latched note released). Message thread.
#pragma once

class MyMidiKeyboardState;

class TessaryKeyboardListener
{
public:
    virtual ~TessaryKeyboardListener() = default;
    virtual void NoteOn (MyMidiKeyboardState*, int /*midiChannel*/, int /*note*/, float /*velocity*/) {}
    virtual void NoteOff (MyMidiKeyboardState*, int /*midiChannel*/, int /*note*/, float /*velocity*/) {}
};
