// MIDI learn: picking a target, learning controllers, notes and keys (continuous and single
// shot), the messages the audio thread keeps for learning, unlearning one control or all,
// every change undone and redone exactly, and what learning refuses.
#include "support/MappingFixture.h"
#include "support/ModuleFixture.h"
#include "support/WaitUntil.h"
#include "core/PSPrefs.h"
#include "editor/dialogs/SafeMsgDialog.h"
#include <algorithm>
#include <atomic>
#include <thread>

namespace
{
    // A control the user may pick for learning: mappable, with a host parameter index.
    class LearnableControl final : public TestControl
    {
    public:
        explicit LearnableControl (PSCore* owner) : TestControl (owner) { SetParameterControl (true); }
    };

    class ChangeCounter final : public juce::ChangeListener
    {
    public:
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changes; }
        int changes = 0;
    };
}

class MidiLearnTest : public MappingFixture
{
protected:
    MidiLearnTest() { PSPrefs::GetInstance()->bNewMappingsAreGlobal = true; }
    ~MidiLearnTest() override
    {
        Manager().SetLearnMode (false);
        PSPrefs::GetInstance()->bNewMappingsAreGlobal = true;
    }

    LearnableControl& Learnable (const juce::String& name)
    {
        auto* control = new LearnableControl (&core);
        Host().AdoptControl (*control, nullptr);
        control->SetName (name);
        Host().SetParameterIndex (control->GetHandle(), nextIndex++);
        return *control;
    }

    juce::UndoManager& Undo() { return core.Gui->GetUndoManager(); }

    // What the audio thread kept for learning, learnt as the message thread's update does it.
    void LearnWaitingMessages() { Manager().handleUpdateNowIfNeeded(); }

    // The list as "name:kind number", in list order.
    juce::StringArray Listed()
    {
        juce::StringArray lines;
        for (int i = 0; i < Manager().GetNumMappings(); ++i)
        {
            const auto data = Manager().GetMappingData (i);
            lines.add (data.controlName + ":" + TessaryMapping (core, data).GetMappingText());
        }
        return lines;
    }

    static juce::MidiMessage Note (int note, int velocity = 100) { return juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity); }

    int nextIndex = 0;
};

TEST_F (MidiLearnTest, ContinuousLearnReplacesTheTargetsMappingAndUndoRestoresEachExactly)
{
    auto& volume = Learnable ("Volume");
    auto& pan = Learnable ("Pan");
    // Pan's earlier mapping, with its own range and curve, and a second one it keeps.
    Manager().AddMapping (MidiMapping (pan, CC (20, 0), 0.2, 0.7, 0.5, false));
    Manager().AddMapping (MidiMapping (pan, Note (60)));

    Undo().beginNewTransaction ("MIDI Learn");
    Manager().SetLearnMode (true);
    ASSERT_TRUE (Manager().SetLearnTarget (&volume, false));
    // A controller turned sends its number many times: one mapping, one step.
    for (int value = 0; value < 128; value += 16)
        EXPECT_TRUE (Manager().ProcessMidiMessage (CC (7, value)));
    LearnWaitingMessages();
    EXPECT_EQ (Listed(), juce::StringArray ({ "Pan:MIDI CC 20", "Pan:MIDI Note C4", "Volume:MIDI CC 7" }));
    // Learning drives nothing: the control stays where it was.
    EXPECT_EQ (volume.shownValue, 0.0);

    // The target stays: CC 10 replaces CC 7. A click on Pan makes it the target.
    Manager().ProcessMidiMessage (CC (10, 5));
    LearnWaitingMessages();
    ASSERT_TRUE (Manager().SetLearnTarget (&pan, false));
    Manager().ProcessMidiMessage (CC (10, 5));
    LearnWaitingMessages();
    Manager().SetLearnMode (false);
    const auto after = Listed();
    EXPECT_EQ (after, juce::StringArray ({ "Pan:MIDI Note C4", "Volume:MIDI CC 10", "Pan:MIDI CC 10" }));
    EXPECT_EQ (Manager().GetMappingData (2).controller_min, 0.0);
    EXPECT_TRUE (Manager().GetMappingData (2).isGlobal);

    // One transaction: undone, Pan gets its CC 20 back with its range, curve and scope.
    EXPECT_EQ (Undo().getUndoDescription(), "MIDI Learn");
    ASSERT_TRUE (Undo().undo());
    EXPECT_EQ (Listed().size(), 2);
    EXPECT_TRUE (Listed().contains ("Pan:MIDI CC 20"));
    EXPECT_TRUE (Listed().contains ("Pan:MIDI Note C4"));
    for (int i = 0; i < Manager().GetNumMappings(); ++i)
    {
        if (Manager().GetMappingData (i).message->isController())
        {
            EXPECT_EQ (Manager().GetMappingData (i), MidiMapping (pan, CC (20, 0), 0.2, 0.7, 0.5, false));
        }
    }
    EXPECT_FALSE (Undo().canUndo());

    ASSERT_TRUE (Undo().redo());
    auto redone = Listed();
    redone.sort (false);
    auto expected = after;
    expected.sort (false);
    EXPECT_EQ (redone, expected);
}

TEST_F (MidiLearnTest, SingleShotLearnEndsByItselfAndTheControlTakesTheLearntValue)
{
    auto& knob = Learnable ("Cutoff");
    ChangeCounter listener;
    Manager().addChangeListener (&listener);

    Manager().SetLearnMode (true);
    ASSERT_TRUE (Manager().SetLearnTarget (&knob, true));
    EXPECT_TRUE (Manager().IsSingleShotLearn());
    EXPECT_TRUE (Manager().ProcessMidiMessage (CC (1, 127)));
    // A second message in the same batch is applied, not learnt.
    EXPECT_TRUE (Manager().ProcessMidiMessage (CC (1, 0)));
    LearnWaitingMessages();

    EXPECT_FALSE (Manager().IsLearning());
    EXPECT_EQ (Listed(), juce::StringArray ({ "Cutoff:MIDI CC 1" }));
    EXPECT_EQ (knob.shownValue, 0.0);
    EXPECT_GE (knob.normalizedCalls, 2);

    // From now on CC 1 drives the knob and still reaches the module.
    EXPECT_FALSE (Manager().ProcessMidiMessage (CC (1, 127)));
    EXPECT_EQ (knob.shownValue, 100.0);
    DeliverPostedMessages();
    EXPECT_GE (listener.changes, 1);
    Manager().removeChangeListener (&listener);
}

TEST_F (MidiLearnTest, MessagesFromTheAudioThreadAreKeptAndLearntOnTheMessageThread)
{
    auto& knob = Learnable ("Drive");
    Manager().SetLearnMode (true);

    // Without a target a note plays and drives nothing.
    Manager().AddMapping (MidiMapping (NamedControl ("Other"), Note (64)));
    bool consumed = true;
    std::thread ([&] { consumed = Manager().ProcessMidiMessage (Note (64)); }).join();
    EXPECT_FALSE (consumed);

    ASSERT_TRUE (Manager().SetLearnTarget (&knob, false));
    std::thread ([&]
    {
        consumed = Manager().ProcessMidiMessage (Note (48));
        Manager().ProcessMidiMessage (juce::MidiMessage::noteOff (1, 48));
    }).join();
    EXPECT_TRUE (consumed);
    EXPECT_EQ (Listed().size(), 1);

    // The manager's update learns them, as the message loop runs it.
    WaitUntil ([&] { return Listed().size() == 2; });
    EXPECT_EQ (Listed()[1], "Drive:MIDI Note C3");

    // Switching learning off drops what is still waiting.
    std::thread ([&] { Manager().ProcessMidiMessage (CC (30, 1)); }).join();
    Manager().SetLearnMode (false);
    LearnWaitingMessages();
    EXPECT_EQ (Listed().size(), 2);
}

TEST_F (MidiLearnTest, TransportMessagesAndMalformedDataAreNeverLearnt)
{
    auto& knob = Learnable ("Level");
    Manager().AddMapping (MidiMapping (knob, CC (7, 0)));
    Manager().SetLearnMode (true);
    ASSERT_TRUE (Manager().SetLearnTarget (&knob, false));

    // Start, Continue and Stop pass to the module and leave the working mapping alone.
    for (const auto& transport : { juce::MidiMessage::midiStart(), juce::MidiMessage::midiContinue(), juce::MidiMessage::midiStop() })
        EXPECT_FALSE (Manager().ProcessMidiMessage (transport));
    // Running status (a data byte first) and other system-exclusive messages are no
    // mapped kind at all.
    const juce::uint8 runningStatus[] = { 0x07, 0x40 };
    EXPECT_FALSE (Manager().ProcessMidiMessage (runningStatus, 2));
    const juce::uint8 sysex[] = { 0xf0, 0x43, 0x10, 0x4c, 0x00, 0xf7 };
    EXPECT_FALSE (Manager().ProcessMidiMessage (sysex, (int) sizeof (sysex)));
    LearnWaitingMessages();
    EXPECT_EQ (Listed(), juce::StringArray ({ "Level:MIDI CC 7" }));

    // What passes the kind test but is no proper message is refused with one line.
    const ScopedShellLog shellLog;
    const LogCapture log;
    const juce::uint8 brokenController[] = { 0xb0, 0x07, 0x90 };
    const juce::uint8 unterminatedMMC[] = { 0xf0, 0x7f, 0x7f, 0x06, 0x02, 0x00 };
    Manager().ProcessMidiMessage (brokenController, 3);
    Manager().ProcessMidiMessage (unterminatedMMC, (int) sizeof (unterminatedMMC));
    LearnWaitingMessages();
    EXPECT_EQ (Listed(), juce::StringArray ({ "Level:MIDI CC 7" }));
    int refusals = 0;
    for (const auto& line : log.Lines())
        refusals += line.contains ("MIDI learn refused a message") ? 1 : 0;
    EXPECT_EQ (refusals, 2);
}

TEST_F (MidiLearnTest, KeyLearnNeedsATargetBeforeItTouchesAnyMapping)
{
    auto& knob = Learnable ("Gain");
    Manager().AddMapping (KeyMapping (knob, 'Q'));
    Manager().SetLearnMode (true);

    // No target yet: the key goes on to the module, every mapping stays.
    EXPECT_FALSE (Manager().HandleMappedKey ('W', true));
    EXPECT_EQ (Listed(), juce::StringArray ({ "Gain:Keyboard Q" }));

    // Single shot on a knob: mapped, then one press and release, so it ends at its minimum.
    knob.shownValue = 50.0;
    Undo().beginNewTransaction ("MIDI Learn");
    ASSERT_TRUE (Manager().SetLearnTarget (&knob, true));
    EXPECT_TRUE (Manager().HandleMappedKey ('W', true));
    EXPECT_FALSE (Manager().IsLearning());
    EXPECT_EQ (Listed(), juce::StringArray ({ "Gain:Keyboard W" }));
    EXPECT_EQ (knob.shownValue, 0.0);

    ASSERT_TRUE (Undo().undo());
    EXPECT_EQ (Listed(), juce::StringArray ({ "Gain:Keyboard Q" }));
}

TEST_F (MidiLearnTest, UnlearnAndUnlearnAllAreUndoneAndRedone)
{
    auto& a = Learnable ("A");
    auto& b = Learnable ("B");
    Manager().AddMapping (MidiMapping (a, CC (1, 0), 0.1, 0.9, 0.2));
    Manager().AddMapping (MidiMapping (b, Note (61)));
    Manager().AddMapping (MidiMapping (a, CC (2, 0)));
    Manager().AddMapping (KeyMapping (b, 'K'));

    // "Unlearn" takes the control's first mapping only.
    Undo().beginNewTransaction ("Unlearn MIDI");
    Manager().UnlearnControl (&a);
    EXPECT_EQ (Listed(), juce::StringArray ({ "B:MIDI Note C#4", "A:MIDI CC 2", "B:Keyboard K" }));
    ASSERT_TRUE (Undo().undo());
    EXPECT_TRUE (Listed().contains ("A:MIDI CC 1"));
    EXPECT_EQ (Manager().GetMappingData (Manager().GetNumMappings() - 1), MidiMapping (a, CC (1, 0), 0.1, 0.9, 0.2));
    ASSERT_TRUE (Undo().redo());
    EXPECT_FALSE (Listed().contains ("A:MIDI CC 1"));
    ASSERT_TRUE (Undo().undo());

    // "Unlearn All", answered Yes: one transaction; undone, the steps come back last first.
    const auto beforeAll = Listed();
    core.Gui->OnDialogResult ("unlearnall", SafeMsgDialog::noResult, {});
    EXPECT_EQ (Listed(), beforeAll);
    core.Gui->OnDialogResult ("unlearnall", SafeMsgDialog::yesResult, {});
    EXPECT_EQ (Manager().GetNumMappings(), 0);
    EXPECT_EQ (Undo().getUndoDescription(), "Unlearn MIDI");
    ASSERT_TRUE (Undo().undo());
    auto reversed = beforeAll;
    std::reverse (reversed.begin(), reversed.end());
    EXPECT_EQ (Listed(), reversed);
    ASSERT_TRUE (Undo().redo());
    EXPECT_EQ (Manager().GetNumMappings(), 0);
}

TEST_F (MidiLearnTest, OnlyLearnableControlsBecomeTargetsAndLearnModeEndsCleanly)
{
    auto& plain = NamedControl ("Plain");
    auto& knob = Learnable ("Knob");
    EXPECT_FALSE (Manager().SetLearnTarget (&knob, false));
    Manager().SetLearnMode (true);
    EXPECT_FALSE (Manager().SetLearnTarget (&plain, false));
    EXPECT_TRUE (Manager().SetLearnTarget (&knob, false));
    EXPECT_EQ (Manager().GetLearnTarget(), &knob);

    // Mapped input does not drive mappings while learning, with or without a target.
    Manager().AddMapping (MidiMapping (knob, CC (5, 0)));
    Manager().SetLearnMode (false);
    Manager().SetLearnMode (true);
    EXPECT_FALSE (Manager().ProcessMidiMessage (CC (5, 127)));
    EXPECT_EQ (knob.shownValue, 0.0);

    Manager().SetLearnMode (false);
    EXPECT_EQ (Manager().GetLearnTarget(), nullptr);
    EXPECT_TRUE (Manager().GetLearnTargetName().isEmpty());
    EXPECT_FALSE (Manager().ProcessMidiMessage (CC (5, 127)));
    EXPECT_EQ (knob.shownValue, 100.0);
}

TEST_F (MidiLearnTest, TheAudioThreadNeverWaitsForABusyList)
{
    auto& knob = NamedControl ("Busy");
    Manager().AddMapping (MidiMapping (knob, CC (9, 0)));
    Manager().AddMapping (MidiMapping (knob, Note (70)));

    // Another thread holds the list: the audio thread keeps the events, consumes the
    // mapped note, and the events act as soon as the list is free.
    std::atomic<bool> held { false }, release { false };
    std::thread holder ([&]
    {
        const juce::ScopedLock sl (Manager().MappingLock);
        held = true;
        while (! release)
            std::this_thread::yield();
    });
    // Waited for without running the message loop: its turn at the mapped values would wait
    // for the lock too.
    while (! held)
        std::this_thread::yield();
    bool noteConsumed = false, otherNoteConsumed = true;
    std::thread ([&]
    {
        Manager().ProcessMidiMessage (CC (9, 127));
        noteConsumed = Manager().ProcessMidiMessage (Note (70));
        otherNoteConsumed = Manager().ProcessMidiMessage (Note (71));
    }).join();
    release = true;
    holder.join();

    EXPECT_TRUE (noteConsumed);
    EXPECT_FALSE (otherNoteConsumed);
    EXPECT_EQ (knob.shownValue, 0.0);
    Manager().ApplyMappedValues();
    // CC 9 at 127, then the note on: both at the maximum.
    EXPECT_EQ (knob.shownValue, 100.0);
    EXPECT_GE (knob.normalizedCalls, 2);
}
