// The host object's on-screen keyboard operations. The queued-note operations and the note
// query work from any thread; the others change the keyboard's component, so a call from
// another thread is carried over to the message thread and applied there.
#include "core/PSHost.h"
#include "core/host/HostLookup.h"
#include "core/host/ModuleText.h"
#include "controls/PSKeyboard.h"

using HostLookup::Find;

namespace
{
    // Runs the change on the keyboard now on the message thread, or later there when called
    // from another thread; a keyboard deleted meanwhile is skipped.
    template <typename Change>
    void ChangeKeyboard (void* owner, int handle, Change&& change)
    {
        // The lookup runs on the calling thread, and an unknown handle, or one of another control
        // type, ends the call without any effect. The result stays in a local, so what it holds
        // lasts until this function returns.
        auto found = Find<PSKeyboard> (owner, handle);
        if (found.get() == nullptr)
            return;
        // On the message thread the change is finished before the caller gets control back. It can
        // therefore land ahead of a change posted earlier from another thread that is still
        // waiting.
        if (HostLookup::OnMessageThread())
        {
            change (*found.get());
            return;
        }
        // The posted lambda takes the lookup's reference to the control, not the raw pointer,
        // because the keyboard may be deleted before the message runs. It also keeps its own copy
        // of the change, so a change must capture by value: a captured reference to a local of the
        // caller would dangle by then.
        juce::MessageManager::callAsync ([control = found.control.GetReference(), change]
        {
            // A control that has gone gives a null pointer here, and dynamic_cast of null is null,
            // so the one test covers both that case and a wrong type.
            if (auto* keyboard = dynamic_cast<PSKeyboard*> (control.get()))
                change (*keyboard);
        });
    }

    // Lets 1 and 2 through and turns every other value into 0, so 3 and -1 both give 0.
    int KeyboardOrientation (int orientation)
    {
        return orientation == 1 || orientation == 2 ? orientation : 0;
    }
}

// Owner is cast without a check, so it must point to a PSCore. The new keyboard goes to
// AdoptControl and no pointer to it is kept here; the handle returned is what the other keyboard
// operations look up.
int PSHost::CreateKeyboard (ModuleControl* control, int orientation)
{
    return AdoptControl (*new PSKeyboard (static_cast<PSCore*> (Owner), orientation), control);
}

void PSHost::SetKeyboardColors (int handle, int whiteKeys, int blackKeys, int keySeparators, int mouseOverOverlay,
                                int keyDownOverlay, int octaveLabelText, int keyText, int scrollButtonBackground,
                                int scrollButtonArrows, int shadow)
{
    // All ten colours travel in one change, so the keyboard never shows half of a new set because
    // of the hand-over between threads.
    ChangeKeyboard (Owner, handle, [=] (PSKeyboard& k)
    {
        // Each colour arrives packed in a signed int. The cast keeps the bit pattern, so -1
        // becomes 0xFFFFFFFF. The arguments share one type, so a swapped pair would compile and
        // only show as wrong colours.
        k.SetColors ((juce::uint32) whiteKeys, (juce::uint32) blackKeys, (juce::uint32) keySeparators,
                     (juce::uint32) mouseOverOverlay, (juce::uint32) keyDownOverlay, (juce::uint32) octaveLabelText,
                     (juce::uint32) keyText, (juce::uint32) scrollButtonBackground, (juce::uint32) scrollButtonArrows,
                     (juce::uint32) shadow);
    });
}

void PSHost::SetKeyboardKeySizes (int handle, float whiteKeyWidth, float blackKeyWidthRatio, float blackKeyLengthRatio)
{
    // The width and the two ratios go over as one change, so no other message can run between
    // them.
    ChangeKeyboard (Owner, handle, [=] (PSKeyboard& k)
    {
        k.GetKeys().SetKeyWidth (whiteKeyWidth);
        k.GetKeys().SetBlackNoteWidthProportion (blackKeyWidthRatio);
        k.GetKeys().SetBlackNoteLengthProportion (blackKeyLengthRatio);
    });
}

void PSHost::SetKeyboardRange (int handle, int lowestNote, int highestNote)
{
    ChangeKeyboard (Owner, handle, [=] (PSKeyboard& k) { k.SetRange (lowestNote, highestNote); });
}

void PSHost::SetKeyboardShowArrowButtons (int handle, bool shown)
{
    ChangeKeyboard (Owner, handle, [=] (PSKeyboard& k) { k.GetKeys().SetScrollButtonsVisible (shown); });
}

void PSHost::SetKeyboardScrollButtonWidth (int handle, int pixels)
{
    ChangeKeyboard (Owner, handle, [=] (PSKeyboard& k) { k.GetKeys().SetScrollButtonWidth (pixels); });
}

void PSHost::SetKeyboardVelocity (int handle, float velocity, bool useMousePosition)
{
    ChangeKeyboard (Owner, handle, [=] (PSKeyboard& k)
    {
        // NaN or an infinity is replaced by 0, as it would spoil any arithmetic done with it
        // later. Finite values are not clamped here: 1.5 is passed on as 1.5.
        k.GetKeys().SetVelocity (std::isfinite (velocity) ? velocity : 0.0f, useMousePosition);
    });
}

void PSHost::SetKeyboardMidiChannel (int handle, int channel)
{
    ChangeKeyboard (Owner, handle, [=] (PSKeyboard& k) { k.GetKeys().SetMidiChannel (channel); });
}

// Reads the note state directly on the calling thread. False means either that the note is off or
// that the handle names no keyboard; the caller can't tell which.
bool PSHost::IsKeyboardNoteOn (int handle, int channel, int note)
{
    if (const auto found = Find<PSKeyboard> (Owner, handle); auto* keyboard = found.get())
        return keyboard->GetNoteState().IsNoteOn (channel, note);
    return false;
}

// Goes to the keyboard's own queue instead of through ChangeKeyboard, so nothing is posted from
// here. The lookup result is declared in the if statement and so lives until the queueing call is
// done.
void PSHost::KeyboardNoteOn (int handle, int channel, int note, float velocity)
{
    if (const auto found = Find<PSKeyboard> (Owner, handle); auto* keyboard = found.get())
        keyboard->QueueNoteOn (channel, note, velocity);
}

void PSHost::KeyboardNoteOff (int handle, int channel, int note, float velocity)
{
    if (const auto found = Find<PSKeyboard> (Owner, handle); auto* keyboard = found.get())
        keyboard->QueueNoteOff (channel, note, velocity);
}

void PSHost::KeyboardAllNotesOff (int handle, int channel)
{
    // This changes the note state through ChangeKeyboard, not through the note queue. Called off
    // the message thread, it returns before the notes are released.
    ChangeKeyboard (Owner, handle, [=] (PSKeyboard& k) { k.GetNoteState().AllNotesOff (channel); });
}

void PSHost::SetKeyboardNoteText (int handle, int note, const char* text)
{
    // The text is converted before the change is built, so a change that runs later carries the
    // converted text and not the module's pointer, which may no longer be valid by then.
    const auto noteText = TextFromModule (text);
    ChangeKeyboard (Owner, handle, [=] (PSKeyboard& k) { k.GetKeys().SetNoteText (note, noteText); });
}

void PSHost::RemoveKeyboardNoteText (int handle, int note)
{
    ChangeKeyboard (Owner, handle, [=] (PSKeyboard& k) { k.GetKeys().RemoveNoteText (note); });
}

void PSHost::ClearKeyboardNoteTexts (int handle)
{
    ChangeKeyboard (Owner, handle, [] (PSKeyboard& k) { k.GetKeys().ClearNoteTexts(); });
}

void PSHost::SetKeyboardKeyPressForNote (int handle, int keyCode, int noteOffset)
{
    ChangeKeyboard (Owner, handle, [=] (PSKeyboard& k)
    {
        // The key press is built from the key code alone, with no modifier keys and no text
        // character. The note is given as an offset, and the same offset is what removes the
        // mapping again.
        k.GetKeys().SetKeyPressForNote (juce::KeyPress (keyCode, 0, 0), noteOffset);
    });
}

void PSHost::RemoveKeyboardKeyPressForNote (int handle, int noteOffset)
{
    ChangeKeyboard (Owner, handle, [=] (PSKeyboard& k) { k.GetKeys().RemoveKeyPressForNote (noteOffset); });
}

void PSHost::SetKeyboardKeyPressOctave (int handle, int octave)
{
    ChangeKeyboard (Owner, handle, [=] (PSKeyboard& k) { k.GetKeys().SetKeyPressOctave (octave); });
}

void PSHost::SetKeyboardShowKeyPressLabels (int handle, bool shown)
{
    ChangeKeyboard (Owner, handle, [=] (PSKeyboard& k) { k.GetKeys().SetShowKeyPressLabels (shown); });
}

void PSHost::SetKeyboardMiddleCOctave (int handle, int octave)
{
    ChangeKeyboard (Owner, handle, [=] (PSKeyboard& k) { k.GetKeys().SetOctaveForMiddleC (octave); });
}

// Answers at once on the calling thread, so an octave just set from another thread may not show
// yet. A handle that names no keyboard gives 0.
int PSHost::GetKeyboardMiddleCOctave (int handle)
{
    if (const auto found = Find<PSKeyboard> (Owner, handle); auto* keyboard = found.get())
        return keyboard->GetKeys().GetOctaveForMiddleC();
    return 0;
}

void PSHost::SetKeyboardOrientation (int handle, int orientation)
{
    // The orientation is normalised inside the change, so the keyboard's setter receives only 0, 1
    // or 2 from here.
    ChangeKeyboard (Owner, handle, [=] (PSKeyboard& k) { k.GetKeys().SetOrientation (KeyboardOrientation (orientation)); });
}

void PSHost::KeyboardProcessMidi (int handle, const PSMidiBuffer* midi)
{
    // A null buffer is dropped before the lookup. Otherwise the keyboard gets the buffer within
    // this call and nothing is posted, so the pointer only has to stay valid for as long as
    // ShowMidiNotes needs it.
    if (midi == nullptr)
        return;
    if (const auto found = Find<PSKeyboard> (Owner, handle); auto* keyboard = found.get())
        keyboard->ShowMidiNotes (midi);
}
