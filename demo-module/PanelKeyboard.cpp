/*
 * Turns key presses on the shell's keyboard into MIDI bytes, and passes incoming MIDI back to the
 * keys for display. HandleEvent queues the bytes in notes under notesLock and raises hasNotes;
 * ShowMidi leaves that queue alone and does nothing until Create has stored a handle.
 */
#include "PanelKeyboard.h"
#include <cstring>

namespace
{
    constexpr int keyboardVelocity = 100;
}

PanelKeyboard::PanelKeyboard() noexcept
{
    std::strncpy (name, "keyboard", sizeof (name) - 1);
    std::strncpy (displayName, "Keyboard", sizeof (displayName) - 1);
    // Room for 64 three-byte messages before push_back has to allocate while the lock is held.
    notes.reserve (3 * 64);
}

void PanelKeyboard::Create (PSHost& host)
{
    handle = host.CreateKeyboard (this, 0);
    host.SetPosition (handle, x, y);
    host.SetSize (handle, width, height);
    host.SetKeyboardRange (handle, lowestNote, highestNote);
    // 43 white keys fill the well.
    host.SetKeyboardKeySizes (handle, (float) width / 43.0f, 0.62f, 0.62f);
    host.SetKeyboardShowArrowButtons (handle, false);
    host.SetKeyboardColors (handle, (int) 0xffe9e4da, (int) 0xff1b1c1f, (int) 0xff5a5650, (int) 0x40f0913a,
                            (int) 0xfff0913a, (int) 0xff67635d, (int) 0xffe2ddd3, (int) 0xff17181b,
                            (int) 0xfff0913a, (int) 0x66000000);
    host.SetKeyboardVelocity (handle, (float) keyboardVelocity / 127.0f, false);
    host.SetKeyboardNoteText (handle, 60, "C4");
}

bool PanelKeyboard::HandleEvent (ModuleControl* control, int event, int note)
{
    if (control != this || (event != ModuleEvent::KeyboardKeyDown && event != ModuleEvent::KeyboardKeyUp))
        return false;
    // The event was for this keyboard, so it counts as handled, but the note does not fit a MIDI
    // data byte and is dropped.
    if (note < 0 || note > 127)
        return true;
    const std::lock_guard<std::mutex> lock (notesLock);
    const bool down = event == ModuleEvent::KeyboardKeyDown;
    // Note on or note off for the first channel: key 60 gives 0x90, 60, 100 going down and 0x80,
    // 60, 0 coming up.
    notes.push_back (down ? 0x90 : 0x80);
    notes.push_back ((uint8_t) note);
    notes.push_back (down ? (uint8_t) keyboardVelocity : 0);
    hasNotes = true;
    return true;
}

void PanelKeyboard::ShowMidi (PSHost& host, const PSMidiBuffer* midi)
{
    if (handle != 0 && midi != nullptr && midi->used > 0)
        host.KeyboardProcessMidi (handle, midi);
}
