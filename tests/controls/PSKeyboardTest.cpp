// The keyboard control: notes the module queues from any thread are shown on the message
// thread and reported as events 41 and 42 (never as 39/40 or MIDI); keys the user plays
// reach the module as 39 and 40 and an attached MIDI listener as MIDI; the note range; and
// that no note is left held when the listener goes or the keyboard is destroyed.
#include <atomic>
#include <set>
#include <thread>
#include <vector>
#include "controls/PSKeyboard.h"
#include "support/KeyboardRecorders.h"
#include "support/DesktopHelpers.h"
#include "support/ModuleFixture.h"
#include "support/TestControls.h"

class PSKeyboardTest : public ControlFixture
{
protected:
    PSKeyboardTest()  { core.Module = &module; }
    // The panel outlives this fixture's members: its keyboards let go of the recorder (and
    // release what they hold to it) while it is still there.
    ~PSKeyboardTest() override
    {
        for (auto& keyboard : keyboardsMade)
            if (auto* made = dynamic_cast<PSKeyboard*> (keyboard.get()))
                made->SetMidiListener (nullptr);
        core.Module = nullptr;
    }

    PSKeyboard& MakeKeyboard()
    {
        const int handle = Host().CreateKeyboard (&moduleControl, 0);
        auto* keyboard = dynamic_cast<PSKeyboard*> (Panel().FindComponentByHandle (handle).get());
        EXPECT_NE (keyboard, nullptr);
        keyboardsMade.push_back (Panel().FindComponentByHandle (handle));
        keyboard->setSize (600, 60);
        return *keyboard;
    }

    // Plays computer keys on the keyboard: 'q' is bound to C of octave 5 (note 60).
    void BindKey (PSKeyboard& keyboard)
    {
        keyboard.GetKeys().SetKeyDownQuery ([this] (const juce::KeyPress& key) { return down.count (key.getKeyCode()) > 0; });
        keyboard.GetKeys().SetKeyPressForNote (juce::KeyPress ('q'), 0);
        keyboard.GetKeys().SetKeyPressOctave (5);
    }

    void Key (PSKeyboard& keyboard, bool isDown)
    {
        if (isDown)
            down.insert ('q');
        else
            down.erase ('q');
        keyboard.GetKeys().keyStateChanged (isDown);
    }

    // The module's event at that place was the event for that note.
    void ExpectEvent (size_t index, int event, int note)
    {
        ASSERT_LT (index, module.events.size());
        EXPECT_EQ (module.events[index].event, event) << "event " << index;
        EXPECT_EQ (module.events[index].a, note) << "event " << index;
    }

    KeyboardEventModule module;
    TestModuleControl moduleControl { "keys", "Keys" };
    MidiMessageRecorder midi;
    std::set<int> down;
    std::vector<juce::WeakReference<PSComponent>> keyboardsMade;
};

TEST_F (PSKeyboardTest, NotesQueuedFromAnotherThreadLightKeysAndAreReportedAsShown)
{
    auto& keyboard = MakeKeyboard();
    keyboard.SetMidiListener (&midi);
    const int handle = keyboard.GetHandle();

    OffMessageThread ([&]
    {
        Host().KeyboardNoteOn (handle, 1, 60, 0.8f);
        Host().KeyboardNoteOn (handle, 3, 62, 1.0f);
    });
    EXPECT_FALSE (keyboard.GetNoteState().IsNoteOn (1, 60));
    keyboard.handleUpdateNowIfNeeded();
    EXPECT_TRUE (keyboard.GetNoteState().IsNoteOn (1, 60));
    EXPECT_TRUE (Host().IsKeyboardNoteOn (handle, 3, 62));

    OffMessageThread ([&] { Host().KeyboardNoteOff (handle, 1, 60, 0.25f); });
    keyboard.handleUpdateNowIfNeeded();
    EXPECT_FALSE (keyboard.GetNoteState().IsNoteOn (1, 60));

    // b keeps the velocity truncated to an integer; the value carries it whole.
    ASSERT_EQ (module.events.size(), 3u);
    const struct { int event; double value; int a, b, c; } expected[] {
        { ModuleEvent::KeyboardNoteShownOn, 0.8, 60, 0, 1 },
        { ModuleEvent::KeyboardNoteShownOn, 1.0, 62, 1, 3 },
        { ModuleEvent::KeyboardNoteShownOff, 0.25, 60, 0, 1 },
    };
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (i);
        const auto& e = module.events[i];
        EXPECT_EQ (e.control, &moduleControl);
        EXPECT_EQ (e.event, expected[i].event);
        EXPECT_NEAR (e.value, expected[i].value, 1e-6);
        EXPECT_EQ (e.a, expected[i].a);
        EXPECT_EQ (e.b, expected[i].b);
        EXPECT_EQ (e.c, expected[i].c);
    }
    EXPECT_TRUE (midi.messages.empty());
}

// The audio thread queues into room reserved once; what finds no room while the message
// thread is away is left out and logged, and the room is there again afterwards.
TEST_F (PSKeyboardTest, NotesQueuedPastTheReservedRoomAreLeftOutAndLogged)
{
    auto& keyboard = MakeKeyboard();
    const int handle = keyboard.GetHandle();
    LogCapture log;
    ScopedShellLog shellLog;

    OffMessageThread ([&]
    {
        for (int i = 0; i < 1030; ++i)
            Host().KeyboardNoteOn (handle, 1 + i % 16, i % 128, 0.5f);
    });
    keyboard.handleUpdateNowIfNeeded();
    EXPECT_EQ (module.events.size(), 1024u);
    EXPECT_GE (log.IndexOf ("Keyboard 'keys': 6 key events from the audio thread were not shown"), 0);

    OffMessageThread ([&] { Host().KeyboardNoteOff (handle, 1, 0, 0.0f); });
    keyboard.handleUpdateNowIfNeeded();
    ASSERT_EQ (module.events.size(), 1025u);
    EXPECT_EQ (module.events.back().event, ModuleEvent::KeyboardNoteShownOff);
}

// The module hears of a shown note outside the queue's lock: a note the audio thread queues
// meanwhile never waits for the module's handling of the event, and joins the same pass.
TEST_F (PSKeyboardTest, QueuingNeverWaitsForTheModuleToHandleAShownNote)
{
    auto& keyboard = MakeKeyboard();
    const int handle = keyboard.GetHandle();
    std::atomic<bool> queued { false };
    bool queuedWhileHandling = false;
    std::thread audio;
    module.onEvent = [&] (const KeyboardEventModule::Event& e)
    {
        if (e.event != ModuleEvent::KeyboardNoteShownOn || audio.joinable())
            return;
        audio = std::thread ([&] { Host().KeyboardNoteOff (handle, 1, 60, 0.0f); queued = true; });
        // A module busy with the event: it waits, within a generous limit, for the audio thread.
        const auto end = juce::Time::getMillisecondCounter() + 30000;
        while (! queued.load() && juce::Time::getMillisecondCounter() < end)
            std::this_thread::yield();
        queuedWhileHandling = queued.load();
    };

    keyboard.QueueNoteOn (1, 60, 1.0f);
    keyboard.handleUpdateNowIfNeeded();
    audio.join();

    EXPECT_TRUE (queuedWhileHandling);
    ASSERT_EQ (module.events.size(), 2u);
    ExpectEvent (1, ModuleEvent::KeyboardNoteShownOff, 60);
    EXPECT_FALSE (keyboard.GetNoteState().IsNoteOn (1, 60));
}

// A module may delete the keyboard while it is told of a shown note: the keys still queued
// go with the keyboard, and nothing reaches the module from it afterwards.
TEST_F (PSKeyboardTest, AKeyboardTheModuleDeletesWhileToldOfANoteTellsNothingMore)
{
    auto& keyboard = MakeKeyboard();
    const int handle = keyboard.GetHandle();
    const juce::WeakReference<PSComponent> made (&keyboard);
    module.onEvent = [&] (const KeyboardEventModule::Event& e)
    {
        if (e.event == ModuleEvent::KeyboardNoteShownOn)
            Host().DeleteControl (handle);
    };

    keyboard.QueueNoteOn (1, 60, 1.0f);
    keyboard.QueueNoteOn (1, 62, 1.0f);
    keyboard.QueueNoteOff (1, 60, 0.0f);
    keyboard.handleUpdateNowIfNeeded();

    EXPECT_FALSE (IsAlive (made));
    EXPECT_EQ (module.Count (ModuleEvent::KeyboardNoteShownOn), 1);
    EXPECT_EQ (module.Count (ModuleEvent::KeyboardNoteShownOff), 0);
}

TEST_F (PSKeyboardTest, QueuedValuesOutOfRangeAreClampedAndABadNoteLightsNothing)
{
    auto& keyboard = MakeKeyboard();
    keyboard.QueueNoteOn (0, 60, 7.5f);
    keyboard.QueueNoteOn (40, 61, -1.0f);
    keyboard.QueueNoteOn (1, 200, std::numeric_limits<float>::quiet_NaN());
    keyboard.handleUpdateNowIfNeeded();

    ASSERT_EQ (module.events.size(), 3u);
    EXPECT_EQ (module.events[0].c, 1);
    EXPECT_EQ (module.events[0].value, 1.0);
    EXPECT_EQ (module.events[1].c, 16);
    EXPECT_EQ (module.events[1].value, 0.0);
    EXPECT_EQ (module.events[2].a, 200);
    EXPECT_EQ (module.events[2].value, 0.0);
    EXPECT_TRUE (keyboard.GetNoteState().IsNoteOn (1, 60));
    EXPECT_TRUE (keyboard.GetNoteState().IsNoteOn (16, 61));

    // Released again, nothing stays lit or held.
    keyboard.QueueNoteOff (-3, 60, 0.0f);
    keyboard.QueueNoteOff (99, 61, 0.0f);
    keyboard.handleUpdateNowIfNeeded();
    EXPECT_FALSE (keyboard.GetNoteState().IsNoteOnForChannels (0xffff, 60));
    EXPECT_FALSE (keyboard.GetNoteState().IsNoteOnForChannels (0xffff, 61));
    EXPECT_EQ (keyboard.GetKeys().GetNumHeldNotes(), 0);
}

TEST_F (PSKeyboardTest, PlayedKeysReachTheModuleAsKeyEventsAndTheListenerAsMidi)
{
    auto& keyboard = MakeKeyboard();
    BindKey (keyboard);
    Key (keyboard, true);
    Key (keyboard, false);
    ASSERT_EQ (module.events.size(), 2u);
    ExpectEvent (0, ModuleEvent::KeyboardKeyDown, 60);
    ExpectEvent (1, ModuleEvent::KeyboardKeyUp, 60);
    EXPECT_TRUE (midi.messages.empty());

    keyboard.SetMidiListener (&midi);
    keyboard.GetKeys().SetVelocity (0.5f, false);
    Key (keyboard, true);
    Key (keyboard, false);
    EXPECT_EQ (midi.Bytes(), (std::vector<juce::String> { "90 3c 40", "80 3c 00" }));
}

TEST_F (PSKeyboardTest, ShownMidiNotesKeepToTheRange)
{
    auto& keyboard = MakeKeyboard();
    keyboard.SetRange (36, 96);
    juce::MidiBuffer buffer;
    buffer.addEvent (juce::MidiMessage::noteOn (1, 30, (juce::uint8) 100), 0);
    buffer.addEvent (juce::MidiMessage::noteOn (3, 40, (juce::uint8) 127), 1);
    buffer.addEvent (juce::MidiMessage::controllerEvent (1, 1, 64), 2);
    buffer.addEvent (juce::MidiMessage (0x92, 40, 0), 3);
    Host().KeyboardProcessMidi (keyboard.GetHandle(), reinterpret_cast<const PSMidiBuffer*> (&buffer));
    Host().KeyboardProcessMidi (keyboard.GetHandle(), nullptr);
    keyboard.handleUpdateNowIfNeeded();

    ASSERT_EQ (module.events.size(), 2u);
    ExpectEvent (0, ModuleEvent::KeyboardNoteShownOn, 40);
    EXPECT_EQ (module.events[0].c, 3);
    EXPECT_EQ (module.events[1].event, ModuleEvent::KeyboardNoteShownOff);
    EXPECT_EQ (module.events[1].c, 3);
    EXPECT_FALSE (keyboard.GetNoteState().IsNoteOn (3, 40));
}

TEST_F (PSKeyboardTest, RangesKeepAtLeastTwoKeys)
{
    auto& keyboard = MakeKeyboard();
    const struct { int low, high, expectedLow, expectedHigh; } cases[] {
        { 0, 127, 0, 127 }, { 60, 60, 60, 61 }, { 127, 127, 126, 127 }, { -5, 200, 0, 127 }, { 80, 40, 80, 81 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.low) + ".." + std::to_string (c.high));
        Host().SetKeyboardRange (keyboard.GetHandle(), c.low, c.high);
        EXPECT_EQ (keyboard.GetLowestNote(), c.expectedLow);
        EXPECT_EQ (keyboard.GetHighestNote(), c.expectedHigh);
        EXPECT_EQ (keyboard.GetKeys().GetRangeStart(), c.expectedLow);
        EXPECT_EQ (keyboard.GetKeys().GetRangeEnd(), c.expectedHigh);
    }
}

TEST_F (PSKeyboardTest, ANormalizedValueShowsOneNoteAfterReleasingAll)
{
    auto& keyboard = MakeKeyboard();
    BindKey (keyboard);
    Key (keyboard, true);
    module.events.clear();

    keyboard.SetNormalizedValue (0.5, true, true, false);
    keyboard.handleUpdateNowIfNeeded();
    ASSERT_EQ (module.events.size(), 2u);
    ExpectEvent (0, ModuleEvent::KeyboardKeyUp, 60);
    ExpectEvent (1, ModuleEvent::KeyboardNoteShownOn, 63);
    EXPECT_TRUE (keyboard.GetNoteState().IsNoteOn (1, 63));
}

TEST_F (PSKeyboardTest, DroppingTheListenerReleasesHeldAndLatchedNotesToIt)
{
    auto& keyboard = MakeKeyboard();
    BindKey (keyboard);
    keyboard.SetMidiListener (&midi);
    keyboard.GetKeys().SetLatch (true);
    Key (keyboard, true);
    Key (keyboard, false);                      // latched
    keyboard.GetNoteState().NoteOn (1, 64, 1.0f);   // held by the mouse, still down
    midi.messages.clear();

    keyboard.SetMidiListener (nullptr);
    EXPECT_EQ (midi.Bytes(), (std::vector<juce::String> { "80 40 00", "80 3c 00" }));
    EXPECT_TRUE (keyboard.GetKeys().IsLatched());
    EXPECT_EQ (keyboard.GetKeys().GetNumHeldNotes(), 0);
}

TEST_F (PSKeyboardTest, DestroyingAKeyboardReleasesItsNotesAtTheModule)
{
    auto& keyboard = MakeKeyboard();
    BindKey (keyboard);
    keyboard.GetKeys().SetLatch (true);
    Key (keyboard, true);
    Key (keyboard, false);
    module.events.clear();

    Host().DeleteControl (keyboard.GetHandle());
    ASSERT_EQ (module.events.size(), 1u);
    ExpectEvent (0, ModuleEvent::KeyboardKeyUp, 60);
}

//==============================================================================
class PSKeyboardProcessorTest : public ModuleFixture {};

TEST_F (PSKeyboardProcessorTest, APlayedKeyReachesTheModuleInTheNextBlock)
{
    auto processor = MakeProcessor();
    ASSERT_NE (processor->GetCore()->Module, nullptr);
    processor->prepareToPlay (48000.0, 64);
    auto& core = *processor->GetCore();
    auto* keyboard = new PSKeyboard (&core, 0);
    core.Host->AdoptControl (*keyboard, nullptr);
    keyboard->SetMidiListener (processor.get());

    std::set<int> keysDown { 'q' };
    keyboard->GetKeys().SetKeyDownQuery ([&] (const juce::KeyPress& key) { return keysDown.count (key.getKeyCode()) > 0; });
    keyboard->GetKeys().SetKeyPressForNote (juce::KeyPress ('q'), 0);
    keyboard->GetKeys().SetKeyPressOctave (5);
    keyboard->GetKeys().keyStateChanged (true);

    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, 64);
    processor->processBlock (buffer, midi);

    std::vector<uint8_t> received;
    for (const auto& call : Probe (*processor).calls)
        received.insert (received.end(), call.midi.begin(), call.midi.end());
    EXPECT_EQ (received, (std::vector<uint8_t> { 0x90, 0x3c, 0x7f }));
    keyboard->SetMidiListener (nullptr);
}

TEST_F (PSKeyboardTest, AClickedKeyIsReportedDownAndUp)
{
    auto& keyboard = MakeKeyboard();
    keyboard.GetKeys().SetScrollButtonsVisible (false);
    keyboard.SetRange (48, 72);
    juce::Component window;
    window.setSize (600, 60);
    window.addAndMakeVisible (keyboard);
    window.addToDesktop (0);
    window.setVisible (true);

    // Key 60 is the eighth white key of 16 px from 48.
    ASSERT_TRUE (DesktopHelpers::ClickAt (keyboard, { 7 * 16 + 8, 55 }));
    ASSERT_EQ (module.events.size(), 2u);
    ExpectEvent (0, ModuleEvent::KeyboardKeyDown, 60);
    ExpectEvent (1, ModuleEvent::KeyboardKeyUp, 60);
    EXPECT_TRUE (midi.messages.empty());
    Panel().addChildComponent (keyboard);
}
