// Mapped input reaching its controls: incoming MIDI on the audio road (controllers, notes,
// pressure, MMC, through ranges and curves, latching toggles), mapped notes kept from the
// module, the editor's keys, and the audio thread working while the mappings change.
#include "support/MappingFixture.h"
#include "support/ModuleFixture.h"
#include "core/processor/AutoParameter.h"
#include <atomic>
#include <cmath>
#include <set>
#include <thread>

namespace
{
    // The cast picks JUCE's overload with a raw 0..127 velocity instead of the one taking a float
    // from 0 to 1. Velocity 0 is allowed and makes a note-on that counts as a note-off.
    juce::MidiMessage NoteOn (int note, int velocity, int channel = 1)
    {
        return juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity);
    }

    juce::MidiMessage NoteOff (int note, int channel = 1) { return juce::MidiMessage::noteOff (channel, note); }

    juce::MidiMessage Pressure (int value) { return juce::MidiMessage::channelPressureChange (1, value); }

    // A module that answers the keys it is given with its set answer.
    class KeyModule final : public InstrumentModule
    {
    public:
        void Initialize() override {}
        void Shutdown() override {}
        // Reads the data pointer as a key press whatever the event is, so this module suits only
        // calls that pass a key press or null; null is recorded as key code 0.
        int HandleEvent (ModuleControl*, int event, double value, int, int, int, const void* data) override
        {
            const auto* key = static_cast<const juce::KeyPress*> (data);
            events.push_back ({ event, value, key != nullptr ? key->getKeyCode() : 0 });
            return answer;
        }
        const char* GetValueText (ModuleControl*) override { return nullptr; }
        const void* GetState (int*) override { return nullptr; }
        void SetState (const void*, int) override {}
        void ProcessSample() override {}

        struct Event
        {
            int event;
            double value;
            int keyCode;
        };
        std::vector<Event> events;
        // Non-zero tells the manager that the module used the key, 0 that it did not; the
        // manager's keyPressed returns accordingly.
        int answer = 1;
    };
}

// Controls keep their value on a scale of 0 to 100 while ranges and expectations are written from
// 0 to 1, hence the division here and the factor of 100 wherever a test sets a starting value.
class MappedMidiTest : public MappingFixture
{
protected:
    // The control's proportion, as the mapping sets it.
    static double Shown (const TestControl& control) { return control.shownValue / 100.0; }
};

TEST_F (MappedMidiTest, MessagesMoveTheirControlsThroughRangeAndCurve)
{
    // What one message must lead to. The expected value is where the control stands afterwards, so
    // a message without effect repeats the value before it; consumed means the message is kept
    // from the module.
    struct Step
    {
        juce::MidiMessage message;
        double expected;
        bool consumed;
    };
    struct Row
    {
        const char* what;
        juce::MidiMessage mapped;
        double minimum, maximum, curve;
        std::vector<Step> steps;
    };

    // The middle of the range, so that a control left alone cannot be mistaken for one set to 0 or
    // 1.
    const double start = 0.5;   // where each control is before the row's messages
    // A controller or pressure value v gives the position v / 127. A curve c above 0 raises it to
    // the power 1 / (1 + c), one below 0 to the power 1 - c, and the result runs from minimum to
    // maximum, also when the minimum is the larger. Controller 11 at 100 with range 0.9 to 0.1 and
    // curve 0.5: 100 / 127 = 0.787, to the power 1 / 1.5 = 0.853, so 0.9 - 0.8 * 0.853 = 0.218.
    // Notes skip the curve and ignore how hard they are played: on is the maximum, off the
    // minimum.
    const std::vector<Row> rows {
        { "controller across a range", CC (7, 0), 0.2, 0.8, 0.0,
          { { CC (7, 0), 0.2, false }, { CC (7, 63), 0.2 + 0.6 * 63 / 127.0, false },
            { CC (7, 64, 9), 0.2 + 0.6 * 64 / 127.0, false }, { CC (7, 127), 0.8, false } } },
        { "controller bent upwards", CC (7, 0), 0.0, 1.0, 1.0,
          { { CC (7, 32), std::sqrt (32 / 127.0), false }, { CC (7, 0), 0.0, false }, { CC (7, 127), 1.0, false } } },
        { "controller bent downwards", CC (7, 0), 0.0, 1.0, -1.0,
          { { CC (7, 32), std::pow (32 / 127.0, 2.0), false }, { CC (7, 127), 1.0, false } } },
        { "controller on a range running downwards", CC (11, 0), 1.0, 0.0, 0.0,
          { { CC (11, 0), 1.0, false }, { CC (11, 32), 1.0 - 32 / 127.0, false }, { CC (11, 127), 0.0, false } } },
        { "curve and downward range together", CC (11, 0), 0.9, 0.1, 0.5,
          { { CC (11, 100), 0.9 - 0.8 * std::pow (100 / 127.0, 1.0 / 1.5), false } } },
        { "other controllers, pitch bend, program change and polyphonic pressure leave it", CC (7, 0), 0.0, 1.0, 0.0,
          { { CC (8, 99), start, false }, { juce::MidiMessage::pitchWheel (1, 0), start, false },
            { juce::MidiMessage::programChange (1, 7), start, false },
            { juce::MidiMessage::aftertouchChange (1, 7, 99), start, false } } },
        { "note to a momentary control, kept from the module", NoteOn (60, 100), 0.1, 0.9, 0.0,
          { { NoteOn (60, 100), 0.9, true }, { NoteOff (60), 0.1, true }, { NoteOn (60, 1, 4), 0.9, true },
            { NoteOn (60, 0), 0.1, true }, { NoteOn (61, 100), 0.1, false } } },
        { "note curve leaves the ends where they are", NoteOn (60, 100), 0.1, 0.9, 0.7,
          { { NoteOn (60, 100), 0.9, true }, { NoteOff (60), 0.1, true } } },
        { "channel pressure", Pressure (0), 0.0, 1.0, 0.0,
          { { Pressure (127), 1.0, false }, { Pressure (64), 64 / 127.0, false }, { Pressure (0), 0.0, false } } },
        { "channel pressure bent", Pressure (0), 0.0, 1.0, -0.5,
          { { Pressure (100), std::pow (100 / 127.0, 1.5), false } } },
        { "MMC Play sets the minimum", MMC (2), 0.3, 0.7, 0.0,
          { { MMC (1), start, false }, { MMC (2), 0.3, false } } },
        { "Start, Continue and Stop pass", CC (7, 0), 0.0, 1.0, 0.0,
          { { juce::MidiMessage::midiStart(), start, false }, { juce::MidiMessage::midiContinue(), start, false },
            { juce::MidiMessage::midiStop(), start, false } } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // Several rows map the same controller or note; a mapping left from an earlier row would
        // act as well and could change what is consumed.
        Manager().ClearMappings (false);
        // A mapping finds its control by name, so the row's unique description doubles as the name
        // and keeps the rows apart.
        auto& control = NamedControl (row.what);
        control.shownValue = start * 100.0;
        Manager().AddMapping (MidiMapping (control, row.mapped, row.minimum, row.maximum, row.curve));

        // The steps build on each other: each starts from the value and the mapping state that the
        // one before left.
        for (const auto& step : row.steps)
        {
            SCOPED_TRACE (step.message.getDescription());
            // Sent from the message thread, so the control has its value as soon as the call
            // returns. From another thread it would have to wait for ApplyMappedValues.
            EXPECT_EQ (Manager().ProcessMidiMessage (step.message), step.consumed);
            // The tolerance covers rounding in the power and in the scaling by 100, far below one
            // step of a controller.
            EXPECT_NEAR (Shown (control), step.expected, 1e-12);
        }
    }
}

TEST_F (MappedMidiTest, EveryMappingOfAMessageActsWhateverItsChannel)
{
    auto& volume = NamedControl ("Volume");
    auto& level = NamedControl ("Level");
    Manager().AddMapping (MidiMapping (volume, CC (7, 0, 1)));
    Manager().AddMapping (MidiMapping (level, CC (7, 0, 16), 1.0, 0.0));

    // Mapped on channels 1 and 16 but sent on 5: the channel plays no part in the match. Both
    // controls move, the second to 0 because its range runs downwards, so the search must not stop
    // at the first mapping found.
    EXPECT_FALSE (Manager().ProcessMidiMessage (CC (7, 127, 5)));
    EXPECT_EQ (Shown (volume), 1.0);
    EXPECT_EQ (Shown (level), 0.0);
}

TEST_F (MappedMidiTest, ANoteWhoseControlIsGoneIsStillKeptFromTheModule)
{
    auto& control = NamedControl ("Doomed");
    Manager().AddMapping (MidiMapping (control, NoteOn (48, 100)));
    // The mapping stays in the list after its control has gone. Whether a note is kept from the
    // module depends on the mapping alone; otherwise a pad would suddenly start to sound when its
    // control disappears.
    control.Destroy();

    EXPECT_TRUE (Manager().ProcessMidiMessage (NoteOn (48, 100)));
    EXPECT_TRUE (Manager().ProcessMidiMessage (NoteOff (48)));
    EXPECT_FALSE (Manager().ProcessMidiMessage (NoteOn (49, 100)));
}

TEST_F (MappedMidiTest, ALatchingToggleFlipsOnEachUpwardCrossing)
{
    // The two lists run in parallel: expected[i] is the toggle's value after messages[i], so they
    // need the same length.
    struct Row
    {
        const char* what;
        juce::MidiMessage mapped;
        double initial;
        std::vector<juce::MidiMessage> messages;
        std::vector<double> expected;
    };
    // A controller flips the toggle when it goes from below 64 to 64 or more. In the second row 64
    // flips it to 1, 100 is still above and changes nothing, 63 arms it again and the next 64
    // flips it back to 0. A mapping that has seen no message counts as being below. Notes do the
    // same with on and off, a note-on of velocity 0 being an off. MMC and pressure do not latch,
    // so repeating them leaves the value as it is.
    const std::vector<Row> rows {
        { "sustain pedal values 0 127 127 0 127", CC (64, 0), 0.0,
          { CC (64, 0), CC (64, 127), CC (64, 127), CC (64, 0), CC (64, 127) }, { 0.0, 1.0, 1.0, 1.0, 0.0 } },
        { "the first message at 64 flips it", CC (64, 0), 0.0, { CC (64, 64), CC (64, 100), CC (64, 63), CC (64, 64) },
          { 1.0, 1.0, 1.0, 0.0 } },
        { "a note flips it on note-on only", NoteOn (36, 100), 0.0,
          { NoteOn (36, 100), NoteOff (36), NoteOn (36, 0), NoteOn (36, 20) }, { 1.0, 1.0, 1.0, 0.0 } },
        { "MMC sets it to its minimum", MMC (6), 1.0, { MMC (6), MMC (6) }, { 0.0, 0.0 } },
        { "pressure follows its position", Pressure (0), 0.0, { Pressure (127), Pressure (127), Pressure (0) }, { 1.0, 1.0, 0.0 } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // The pedal row ends at 127. If that position outlived its mapping, the 64 that opens the
        // next row would be no upward crossing and would not flip.
        Manager().ClearMappings (false);
        auto& toggle = NamedToggle (row.what);
        toggle.shownValue = row.initial * 100.0;
        Manager().AddMapping (MidiMapping (toggle, row.mapped));

        for (size_t i = 0; i < row.messages.size(); ++i)
        {
            Manager().ProcessMidiMessage (row.messages[i]);
            EXPECT_EQ (Shown (toggle), row.expected[i]) << i;
        }
    }
}

TEST_F (MappedMidiTest, AHostParameterTakesTheMappedValue)
{
    auto& control = NamedControl ("Automated");
    control.BindHostParameter (0);
    auto* parameter = control.GetHostParameter();
    ASSERT_NE (parameter, nullptr);
    Manager().AddMapping (MidiMapping (control, CC (20, 0), 0.25, 0.75));

    Manager().ProcessMidiMessage (CC (20, 100));
    const double value = 0.25 + 0.5 * 100 / 127.0;
    // The parameter holds a float, so the expected value is narrowed the same way before an exact
    // comparison.
    EXPECT_EQ (parameter->getValue(), (float) value);
    // 1e-12 is finer than a float can hold, so the control must get the double itself and not the
    // value read back from the parameter.
    EXPECT_NEAR (Shown (control), value, 1e-12);
}

TEST_F (MappedMidiTest, OffTheMessageThreadTheNewestValueOfEachControlIsShownLater)
{
    auto& control = NamedControl ("Queued");
    auto& atOnce = MakeControl (nullptr, true);
    atOnce.SetName ("At once");
    Manager().AddMapping (MidiMapping (control, CC (1, 0)));
    Manager().AddMapping (MidiMapping (atOnce, CC (1, 0)));

    // The checks that follow rely on the other thread's work being finished when this call
    // returns.
    OffMessageThread ([this]
    {
        for (const int value : { 127, 64, 32 })
            Manager().ProcessMidiMessage (CC (1, value));
    });
    // The control has not been touched yet: its value waits until the message thread applies it.
    EXPECT_EQ (control.shownValue, 0.0);
    // Nothing goes through the update queue: each control has its own place.
    EXPECT_EQ (Queue().GetNumPending(), 0);
    // A control that hears of it at once is told on the calling thread, every time.
    ASSERT_EQ (atOnce.setValueCalls.size(), 3u);
    EXPECT_FALSE (atOnce.setValueCalls.back().updateControl);

    // Collects what is waiting. Of 127, 64 and 32 only the last is left, since each new value
    // replaced the one before.
    Manager().ApplyMappedValues();
    EXPECT_NEAR (Shown (control), 32 / 127.0, 1e-12);
    // Three messages became one call. It notifies the module, which has not heard of this
    // control's change before.
    ASSERT_EQ (control.setValueCalls.size(), 1u);
    EXPECT_TRUE (control.setValueCalls.back().notifyModule);
    // The fourth call brings the display up to date. The three calls on the other thread already
    // carried the value, so this one must not notify the module again.
    ASSERT_EQ (atOnce.setValueCalls.size(), 4u);
    EXPECT_NEAR (Shown (atOnce), 32 / 127.0, 1e-12);
    EXPECT_FALSE (atOnce.setValueCalls.back().notifyModule);

    // A control renamed away is not set any more; one given the name is.
    control.SetName ("Renamed");
    // The mapping holds a name and not a pointer, so it now leads to the new control while the old
    // one keeps its 32 / 127.
    auto& newcomer = NamedControl ("Queued");
    OffMessageThread ([this] { Manager().ProcessMidiMessage (CC (1, 127)); });
    Manager().ApplyMappedValues();
    EXPECT_NEAR (Shown (control), 32 / 127.0, 1e-12);
    EXPECT_EQ (Shown (newcomer), 1.0);
}

TEST_F (MappedMidiTest, MappedKeysHoldMomentaryControlsAndFlipToggles)
{
    auto& momentary = NamedControl ("Momentary");
    auto& toggle = NamedToggle ("Toggle");
    // A held key sets the maximum, 0.6, and its release the minimum, 0.2.
    Manager().AddMapping (KeyMapping (momentary, 'M', 0.2, 0.6));
    Manager().AddMapping (KeyMapping (toggle, 'T'));
    auto& gone = NamedControl ("Gone");
    Manager().AddMapping (KeyMapping (gone, 'G'));
    gone.Destroy();
    std::set<int> down;
    // Replaces the query for the real keyboard, so the test decides which keys are down. The set
    // has to be changed before the manager is told, because the manager asks here whether a key is
    // down.
    Manager().IsKeyCurrentlyDown = [&down] (int keyCode) { return down.count (keyCode) > 0; };

    down.insert ('M');
    EXPECT_TRUE (Manager().keyPressed (juce::KeyPress ('M'), nullptr));
    EXPECT_NEAR (Shown (momentary), 0.6, 1e-12);
    // Other keys going up leave a held key alone.
    EXPECT_FALSE (Manager().keyStateChanged (false, nullptr));
    EXPECT_NEAR (Shown (momentary), 0.6, 1e-12);
    down.erase ('M');
    // A release does not say which key went up, so the manager asks for each key it holds. M is no
    // longer down, which sets the minimum and counts as handled.
    EXPECT_TRUE (Manager().keyStateChanged (false, nullptr));
    EXPECT_NEAR (Shown (momentary), 0.2, 1e-12);
    // The key was forgotten on release, so a second report finds nothing to do.
    EXPECT_FALSE (Manager().keyStateChanged (false, nullptr));
    // Keys going down are left to keyPressed; handling them here too would act twice on one press.
    EXPECT_FALSE (Manager().keyStateChanged (true, nullptr));

    // A toggle flips once per press and is never held.
    for (const double expected : { 1.0, 0.0, 1.0 })
    {
        down.insert ('T');
        EXPECT_TRUE (Manager().keyPressed (juce::KeyPress ('T'), nullptr));
        EXPECT_EQ (Shown (toggle), expected);
        down.erase ('T');
        // The toggle's key is not remembered as held, so letting go neither flips it back nor
        // counts as handled.
        EXPECT_FALSE (Manager().keyStateChanged (false, nullptr));
        EXPECT_EQ (Shown (toggle), expected);
    }

    // A key whose control has gone is still taken.
    EXPECT_TRUE (Manager().HandleMappedKey ('G', true));
}

TEST_F (MappedMidiTest, KeysWithoutMappingsGoToTheModule)
{
    // With neither a mapping nor a module to take it, the key is reported as unused.
    EXPECT_FALSE (Manager().keyPressed (juce::KeyPress ('Z'), nullptr));

    KeyModule module;
    // The core gets a plain pointer to a local object, so it has to be cleared again before the
    // module goes out of scope.
    core.Module = &module;
    bool zDown = true;
    Manager().IsKeyCurrentlyDown = [&zDown] (int keyCode) { return keyCode == 'Z' && zDown; };

    EXPECT_TRUE (Manager().keyPressed (juce::KeyPress ('Z'), nullptr));
    zDown = false;
    // Changed together with the key going up: the next event must carry 0 and the module's refusal
    // must come back as false.
    module.answer = 0;
    EXPECT_FALSE (Manager().keyPressed (juce::KeyPress ('Z'), nullptr));
    zDown = true;
    // Pressed with shift, now held without it: no longer the same key press.
    Manager().keyPressed (juce::KeyPress ('Z', juce::ModifierKeys::shiftModifier, 0), nullptr);

    // Stops here if an event is missing, since the checks below index all three.
    ASSERT_EQ (module.events.size(), 3u);
    for (const auto& event : module.events)
    {
        EXPECT_EQ (event.event, ModuleEvent::KeyPressed);
        EXPECT_EQ (event.keyCode, 'Z');
    }
    // The value says whether the key is down at the moment of the call: 1 for the first press, 0
    // once the key is up, and 0 again for the press with shift, although Z itself is down.
    EXPECT_EQ (module.events[0].value, 1.0);
    EXPECT_EQ (module.events[1].value, 0.0);
    EXPECT_EQ (module.events[2].value, 0.0);

    // A mapped key does not reach the module.
    Manager().AddMapping (KeyMapping (NamedControl ("Mapped"), 'Z'));
    EXPECT_TRUE (Manager().keyPressed (juce::KeyPress ('Z'), nullptr));
    // The count is still three: the mapping took the key before the module was asked.
    EXPECT_EQ (module.events.size(), 3u);
    core.Module = nullptr;
}

// The audio thread applies mappings while the message thread changes the list, reads and
// writes trees and applies the queued control updates: no lost mapping, no crash, and (run
// under ThreadSanitizer) no race.
TEST_F (MappedMidiTest, TheAudioThreadWorksWhileTheMessageThreadEditsTheMappings)
{
    std::vector<TestControl*> controls;
    for (int i = 0; i < 8; ++i)
        controls.push_back (&NamedControl ("Control " + juce::String (i)));

    std::atomic<bool> stop { false };
    std::atomic<int> consumedNotes { 0 };
    // Counts full sweeps of the audio thread, so the editing loop can tell that both threads
    // really ran side by side.
    std::atomic<int> passes { 0 };
    std::thread audio ([&]
    {
        while (! stop)
        {
            // Steps of 9 visit 0, 9, 18 and so on up to 126. As 9 leaves 1 when divided by 8, the
            // controller number value % 8 runs through all of 0 to 7, the numbers the other thread
            // maps.
            for (int value = 0; value < 128; value += 9)
            {
                Manager().ProcessMidiMessage (CC (value % 8, value));
                // Velocity 0 in the first step is a note-off and is taken by the mapping just the
                // same.
                if (Manager().ProcessMidiMessage (NoteOn (60, value)))
                    ++consumedNotes;
                Manager().ProcessMidiMessage (Pressure (value));
                // Never mapped, so it goes through the search without a match; the largest value,
                // 126 * 64 = 8064, is within the 14 bits of pitch bend.
                Manager().ProcessMidiMessage (juce::MidiMessage::pitchWheel (1, value * 64));
            }
            ++passes;
        }
    });

    const MappingData note = MidiMapping (*controls[0], NoteOn (60, 1), 0.0, 1.0, 0.0, true);
    Manager().AddMapping (note);
    // At least 200 rounds, and more if the audio thread was slow to start: it must have finished
    // 20 sweeps while the list was changing.
    for (int round = 0; round < 200 || passes < 20; ++round)
    {
        // There are eight controls and eight controller numbers, so control i is paired with
        // controller i in every round.
        auto& control = *controls[(size_t) round % controls.size()];
        Manager().AddMapping (MidiMapping (control, CC (round % 8, 0), 0.1, 0.9, 0.3, round % 2 == 0));
        Manager().AddMapping (MidiMapping (control, Pressure (0)));
        // Turns range and curve around in a mapping the audio thread may be using at that moment.
        Manager().UpdateMapping (MidiMapping (control, CC (round % 8, 0), 0.9, 0.1, -0.3, false));

        juce::ValueTree list ("mappings");
        Manager().SaveMappingsToValueTree (list, ControlMappingManager::PresetMappings);
        // Loads back the list just saved, so mappings are replaced while messages are looking them
        // up.
        Manager().LoadMappingsFromValueTree (list, true);
        Manager().RemoveMapping (MidiMapping (control, Pressure (0)));
        // Empties the list every tenth round and puts the note mapping back first, which is why it
        // is expected at index 0 at the end. In between the note can slip through, so the number
        // of notes taken cannot be predicted.
        if (round % 10 == 9)
        {
            Manager().ClearMappings (false);
            Manager().AddMapping (note);
        }
        Tick();
        // Applies what the audio thread has left for the controls, while it may be leaving more.
        Manager().ApplyMappedValues();
    }
    stop = true;
    // The thread uses locals of this test by reference, so it has to end before they do. After
    // this nothing new can arrive, and the last call of ApplyMappedValues picks up what remains.
    audio.join();
    Tick();
    Manager().ApplyMappedValues();

    // Proves that the audio thread met the mapping while it ran; the closing check alone would
    // pass even if it never had.
    EXPECT_GT (consumedNotes.load(), 0);
    EXPECT_EQ (Manager().GetMappingData (0), note);
    EXPECT_TRUE (Manager().ProcessMidiMessage (NoteOn (60, 100)));
}

//==============================================================================
// The processor drops the notes a mapping takes and passes everything else on.
class MappedMidiProcessorTest : public ModuleFixture
{
protected:
    void TearDown() override
    {
        // Whatever a plug-in instance may have written for the next one.
        TestHome::SettingsFolder().getChildFile ("controllers-new-plugins").deleteFile();
        ModuleFixture::TearDown();
    }
};

TEST_F (MappedMidiProcessorTest, MappedNotesAreKeptFromTheModuleAndTheRestReachesIt)
{
    auto processor = MakeProcessor();
    ASSERT_NE (processor->GetCore()->Module, nullptr);
    // The block size matches the 64 samples of the buffer below, and the events at 1 to 5 lie
    // inside it.
    processor->prepareToPlay (48000.0, 64);
    auto& core = *processor->GetCore();
    // Neither control is deleted here: both are handed to the host with AdoptControl.
    auto* knob = new TestControl (&core);
    core.Host->AdoptControl (*knob, nullptr);
    knob->SetName ("Knob");
    auto* pad = new TestControl (&core);
    core.Host->AdoptControl (*pad, nullptr);
    pad->SetName ("Pad");

    // The range is left at its defaults, which the pad's 100 and 0 at the end show to run from 0
    // to 1.
    MappingData data;
    data.controlType = MappingData::Midi;
    data.controlName = "Pad";
    data.message = NoteOn (60, 100);
    core.MappingManager->AddMapping (data);
    data.controlName = "Knob";
    data.message = juce::MidiMessage::controllerEvent (1, 7, 0);
    core.MappingManager->AddMapping (data);

    juce::MidiBuffer midi;
    // Sent on channel 2 although the mapping was made from channel 1: the processor must drop it
    // all the same.
    midi.addEvent (NoteOn (60, 100, 2), 1);
    midi.addEvent (NoteOn (62, 100), 2);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 127), 3);
    midi.addEvent (NoteOff (60, 2), 4);
    midi.addEvent (NoteOff (62), 5);
    juce::AudioBuffer<float> buffer (2, 64);
    processor->processBlock (buffer, midi);

    std::vector<uint8_t> received;
    // Joins the bytes of all calls, so the check does not depend on how the processor divides the
    // block among them.
    for (const auto& call : Probe (*processor).calls)
        received.insert (received.end(), call.midi.begin(), call.midi.end());
    // Both messages of note 60 are gone, note 62 is whole, and the controller arrives although it
    // is mapped: only notes are held back. The order of the buffer is kept.
    EXPECT_EQ (received, (std::vector<uint8_t> { 0x90, 62, 100, 0xb0, 7, 127, 0x80, 62, 0 }));
    EXPECT_EQ (knob->shownValue, 100.0);
    // One call for the note-on and one for the note-off: both reached the control although neither
    // reached the module.
    ASSERT_EQ (pad->setValueCalls.size(), 2u);
    EXPECT_EQ (pad->setValueCalls[0].value, 100.0);
    EXPECT_EQ (pad->setValueCalls[1].value, 0.0);
}
