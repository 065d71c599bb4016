// The module's keyboard operations: what they clamp, what they answer for handles that
// name no keyboard, and that a change made from another thread lands on the message thread.
#include <set>
#include "controls/PSKeyboard.h"
#include "controls/PSKnob.h"
#include "support/KeyboardRecorders.h"
#include "support/TestControls.h"
#include "support/WaitUntil.h"

// Each test makes a keyboard through the host, changes it through host calls that take its handle,
// and reads the result from the keyboard object itself. Events are recorded because the
// constructor points core.Module at the module member. The destructor clears that pointer first,
// since the member is destroyed before the base fixture and would otherwise leave it dangling.
// Calls made from another thread show up only once the posted messages have been delivered.
class PSHostKeyboardTest : public ControlFixture
{
protected:
    PSHostKeyboardTest()  { core.Module = &module; }
    ~PSHostKeyboardTest() override { core.Module = nullptr; }

    // Finds the new control in the panel by the returned handle, so tests inspect the same object
    // that later host calls reach through GetHandle().
    PSKeyboard& MakeKeyboard (int orientation = 0)
    {
        const int handle = Host().CreateKeyboard (&moduleControl, orientation);
        auto* keyboard = dynamic_cast<PSKeyboard*> (Panel().FindComponentByHandle (handle).get());
        EXPECT_NE (keyboard, nullptr);
        return *keyboard;
    }

    KeyboardEventModule module;
    TestModuleControl moduleControl { "keys", "Keys" };
};

TEST_F (PSHostKeyboardTest, ANewKeyboardIsNamedShownAndPlaysNoComputerKeys)
{
    auto& keyboard = MakeKeyboard (2);
    EXPECT_EQ (keyboard.GetName(), "keys");
    EXPECT_EQ (keyboard.GetTypeName(), "keyboard");
    EXPECT_TRUE (keyboard.isVisible());
    EXPECT_EQ (keyboard.getParentComponent(), &Panel());
    EXPECT_EQ (keyboard.GetKeys().GetOrientation(), 2);
    // JUCE's keyboard component maps letter keys starting at 'a' to notes by default, so a refusal
    // here shows that those mappings are gone.
    EXPECT_FALSE (keyboard.GetKeys().keyPressed (juce::KeyPress ('a')));
}

TEST_F (PSHostKeyboardTest, ValuesAreClampedOrMappedAsTheKeyboardTakesThem)
{
    auto& keyboard = MakeKeyboard();
    const int h = keyboard.GetHandle();
    auto& keys = keyboard.GetKeys();

    // Channels run from 1 to 16, so 0 rises to 1 and 17 falls to 16.
    Host().SetKeyboardMidiChannel (h, 0);
    EXPECT_EQ (keys.GetMidiChannel(), 1);
    Host().SetKeyboardMidiChannel (h, 17);
    EXPECT_EQ (keys.GetMidiChannel(), 16);

    Host().SetKeyboardVelocity (h, 1.5f, false);
    EXPECT_EQ (keys.GetVelocity(), 1.0f);
    EXPECT_FALSE (keys.UsesMousePositionForVelocity());
    Host().SetKeyboardVelocity (h, -1.0f, true);
    EXPECT_EQ (keys.GetVelocity(), 0.0f);

    // An unknown orientation falls back to 0 rather than to the nearest valid value.
    Host().SetKeyboardOrientation (h, 5);
    EXPECT_EQ (keys.GetOrientation(), 0);
    Host().SetKeyboardOrientation (h, 1);
    EXPECT_EQ (keys.GetOrientation(), 1);

    // MIDI notes end at 127, and a note outside 0 to 127 is answered as not sounding.
    EXPECT_FALSE (Host().IsKeyboardNoteOn (h, 1, 128));
    EXPECT_FALSE (Host().IsKeyboardNoteOn (h, 1, -1));

    Host().SetKeyboardMiddleCOctave (h, 4);
    EXPECT_EQ (Host().GetKeyboardMiddleCOctave (h), 4);

    Host().SetKeyboardKeySizes (h, 20.0f, 0.5f, 0.6f);
    EXPECT_EQ (keys.GetKeyWidth(), 20.0f);
    EXPECT_EQ (keys.GetBlackNoteWidthProportion(), 0.5f);
    EXPECT_EQ (keys.GetBlackNoteLengthProportion(), 0.6f);

    Host().SetKeyboardNoteText (h, 61, "Kick");
    EXPECT_EQ (keys.GetNoteText (61), "Kick");
    Host().ClearKeyboardNoteTexts (h);
    EXPECT_EQ (keys.GetNoteText (61), "");

    // The 3 is an offset from the start of the key press octave, so with octave 4 the label
    // appears on note 4 * 12 + 3 = 51. Removal takes the same offset, not the note number.
    Host().SetKeyboardKeyPressForNote (h, 'z', 3);
    Host().SetKeyboardKeyPressOctave (h, 4);
    Host().SetKeyboardShowKeyPressLabels (h, true);
    EXPECT_EQ (keys.GetKeyLabel (51), juce::KeyPress ('z').getTextDescription());
    Host().RemoveKeyboardKeyPressForNote (h, 3);
    EXPECT_EQ (keys.GetKeyLabel (51), "");
}

TEST_F (PSHostKeyboardTest, AllNotesOffReleasesEveryLitKeyAndReportsEach)
{
    auto& keyboard = MakeKeyboard();
    const int h = keyboard.GetHandle();
    Host().KeyboardNoteOn (h, 2, 50, 1.0f);
    // Runs a pending update at once, so that anything the host's note-on reports arrives before
    // the events are cleared.
    keyboard.handleUpdateNowIfNeeded();
    keyboard.GetNoteState().NoteOn (1, 60, 1.0f);   // the user's mouse
    module.events.clear();

    // Channel 0 stands for every channel here: notes on channels 1 and 2 are both released.
    Host().KeyboardAllNotesOff (h, 0);
    EXPECT_FALSE (Host().IsKeyboardNoteOn (h, 2, 50));
    EXPECT_FALSE (Host().IsKeyboardNoteOn (h, 1, 60));
    // Channel 1 first, then channel 2.
    ASSERT_EQ (module.events.size(), 2u);
    // Note 60 was pressed last but is reported first, so the order follows channels and not
    // presses.
    EXPECT_EQ (module.events[0].event, ModuleEvent::KeyboardKeyUp);
    EXPECT_EQ (module.events[0].a, 60);
    EXPECT_EQ (module.events[1].event, ModuleEvent::KeyboardKeyUp);
    EXPECT_EQ (module.events[1].a, 50);
    EXPECT_EQ (keyboard.GetKeys().GetNumHeldNotes(), 0);
}

TEST_F (PSHostKeyboardTest, ChangesFromAnotherThreadLandOnTheMessageThread)
{
    auto& keyboard = MakeKeyboard();
    const int h = keyboard.GetHandle();
    OffMessageThread ([&]
    {
        Host().SetKeyboardRange (h, 40, 80);
        Host().SetKeyboardNoteText (h, 60, "Middle");
    });
    // The old upper end is still in place, which shows that the call queued the change instead of
    // applying it on the calling thread.
    EXPECT_EQ (keyboard.GetHighestNote(), 127);
    DeliverPostedMessages();
    EXPECT_EQ (keyboard.GetLowestNote(), 40);
    EXPECT_EQ (keyboard.GetHighestNote(), 80);
    EXPECT_EQ (keyboard.GetKeys().GetNoteText (60), "Middle");
}

TEST_F (PSHostKeyboardTest, HandlesOfOtherControlsAreNotKeyboards)
{
    const int knob = Host().CreateKnob (nullptr, 0.0, 1.0, 0.5);
    const int gone = MakeKeyboard().GetHandle();
    Host().DeleteControl (gone);

    // Holds a real note-on, so a handle wrongly taken for a keyboard would light note 60.
    juce::MidiBuffer buffer;
    buffer.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
    for (const int handle : { 0, -1, gone, knob })
    {
        SCOPED_TRACE (handle);
        Host().SetKeyboardRange (handle, 10, 20);
        Host().SetKeyboardMidiChannel (handle, 3);
        Host().KeyboardNoteOn (handle, 1, 60, 1.0f);
        Host().KeyboardProcessMidi (handle, reinterpret_cast<const PSMidiBuffer*> (&buffer));
        Host().KeyboardAllNotesOff (handle, 0);
        EXPECT_FALSE (Host().IsKeyboardNoteOn (handle, 1, 60));
        EXPECT_EQ (Host().GetKeyboardMiddleCOctave (handle), 0);
    }
    // Delivers queued work first, so a late event would also be caught.
    DeliverPostedMessages();
    EXPECT_TRUE (module.events.empty());
}
