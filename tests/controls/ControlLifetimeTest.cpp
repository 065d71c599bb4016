// Controls the module deletes on the message thread while other threads reach them: the
// audio road of mapped MIDI, the host's parameters and state saving, the module's own
// thread driving keyboards, meters and envelopes, and a context menu left open on a control
// that goes. Run under the sanitizers these show any use of a freed control.
#include "controls/ControlHold.h"
#include "controls/PSKnob.h"
#include "midi/mapping/ControlMappingManager.h"
#include "presets/PresetManager.h"
#include "support/ValueControlFixture.h"
#include "support/WaitUntil.h"
#include <atomic>
#include <thread>

class ControlLifetimeTest : public ValueControlFixture
{
protected:
    ControlLifetimeTest() { core.Module = &module; }

    // Runs the work on a thread of its own until the message thread's rounds are done, and
    // at least until the thread has made a few passes of its own.
    template <typename Rounds>
    int RaceAgainst (std::function<void()> work, Rounds rounds)
    {
        std::atomic<bool> stop { false };
        std::atomic<int> passes { 0 };
        std::thread other ([&]
        {
            while (! stop)
            {
                work();
                ++passes;
            }
        });
        rounds();
        WaitUntil ([&] { return passes.load() >= 3; });
        stop = true;
        other.join();
        return passes.load();
    }

    static MappingData Mapping (const juce::String& controlName, const juce::MidiMessage& message)
    {
        MappingData data;
        data.controlType = MappingData::Midi;
        data.message = message;
        data.controlName = controlName;
        data.controller_min = 0.0;
        data.controller_max = 1.0;
        data.isGlobal = true;
        return data;
    }

    MenuModule module;
};

// The mapping engine finds its controls by name on every block; the control it found may be
// the one the message thread is deleting.
TEST_F (ControlLifetimeTest, BlocksWithMappedInputNeverReachADeletedControl)
{
    auto& manager = *core.MappingManager;
    auto* current = &MakeControl();
    current->SetName ("Mapped");
    manager.AddMapping (Mapping ("Mapped", juce::MidiMessage::controllerEvent (1, 7, 0)));
    manager.AddMapping (Mapping ("Mapped", juce::MidiMessage::noteOn (1, 60, (juce::uint8) 1)));

    const int passes = RaceAgainst ([&]
    {
        for (int value = 0; value < 128; value += 16)
        {
            manager.ProcessMidiMessage (juce::MidiMessage::controllerEvent (1, 7, value));
            manager.ProcessMidiMessage (juce::MidiMessage::noteOn (1, 60, (juce::uint8) (value + 1)));
            manager.ProcessMidiMessage (juce::MidiMessage::noteOff (1, 60));
        }
    },
    [&]
    {
        for (int round = 0; round < 3000; ++round)
        {
            // The newer control takes over the name once the older one has gone.
            auto& next = MakeControl();
            next.SetName ("Mapped");
            Host().DeleteControl (current->GetHandle());
            current = &next;
            if (round % 100 == 0)
            {
                Tick();
                manager.ApplyMappedValues();
            }
        }
    });
    EXPECT_GT (passes, 0);

    // The control left standing still takes the mapped input.
    OffMessageThread ([&] { manager.ProcessMidiMessage (juce::MidiMessage::controllerEvent (1, 7, 127)); });
    Tick();
    manager.ApplyMappedValues();
    EXPECT_EQ (current->shownValue, 100.0);
}

// A batch holds its controls together: ending any control's holds waits for a batch open
// at the time, and a batch opened after that takes the control no more.
TEST_F (ControlLifetimeTest, EndingHoldsWaitsForAnOpenBatchAndLaterBatchesSkipTheControl)
{
    auto& going = MakeControl();
    auto& staying = MakeControl();
    const juce::WeakReference<PSComponent> goingReference (&going), stayingReference (&staying);

    std::atomic<bool> taken { false }, ended { false };
    std::atomic<bool> endedWhileHeld { true }, takenAfterEnd { true };
    std::thread holder ([&]
    {
        {
            ControlHold::Batch batch (false);
            auto* first = batch.Take (goingReference);
            auto* second = batch.Take (stayingReference);
            batch.EndTaking();
            EXPECT_EQ (first, &going);
            EXPECT_EQ (second, &staying);
            taken = true;
            // A single hold refused means the message thread has begun to end the holds; it
            // must still be waiting for this batch.
            while (ControlHold (goingReference).get() != nullptr)
                std::this_thread::yield();
            endedWhileHeld = ended.load();
        }
        ControlHold::Batch later (false);
        takenAfterEnd = later.Take (goingReference) != nullptr;
        EXPECT_EQ (later.Take (stayingReference), &staying);
    });

    ASSERT_TRUE (WaitUntil ([&] { return taken.load(); }));
    ControlHold::EndHolds (going);
    ended = true;
    holder.join();

    EXPECT_FALSE (endedWhileHeld.load());
    EXPECT_FALSE (takenAfterEnd.load());
    // On the message thread a batch counts nothing and finds what the reference names.
    ControlHold::Batch here (true);
    EXPECT_EQ (here.Take (stayingReference), &staying);
}

// The host sets and reads parameters and saves the instance's state on its own thread
// while the module deletes the controls behind those parameters and presets change.
TEST_F (ControlLifetimeTest, TheHostsThreadNeverReachesADeletedControl)
{
    constexpr int numKnobs = 300;
    juce::Array<int> handles;
    for (int i = 0; i < numKnobs; ++i)
    {
        const int handle = Host().CreateKnob (nullptr, 0.0, 1.0, 0.5);
        Host().SetParameterIndex (handle, i);
        handles.add (handle);
    }
    Panel().BindHostParameters (processor);
    ASSERT_EQ (processor.getParameters().size(), numKnobs);

    std::atomic<int> saves { 0 };
    float value = 0.0f;
    RaceAgainst ([&]
    {
        for (auto* parameter : processor.getParameters())
        {
            value = value > 0.9f ? 0.0f : value + 0.1f;
            parameter->setValue (value);
            parameter->getText (parameter->getValue(), 20);
            parameter->getNumSteps();
        }
        juce::ValueTree state ("savedState");
        core.Gui->SavePluginStateToValueTree (state);
        ++saves;
    },
    [&]
    {
        // The message thread also changes what the saved state tells of the current preset.
        auto& presets = core.Gui->GetPresetManager();
        for (const int handle : handles)
        {
            Host().DeleteControl (handle);
            Host().CreateKnob (nullptr, 0.0, 1.0, 0.5);
            PresetInfo preset;
            preset.name = preset.displayName = "Preset " + juce::String (handle);
            preset.keywords = "keyword " + juce::String (handle);
            preset.category = "Category " + juce::String (handle);
            presets.SetCurrentPresetInfo (preset);
            juce::ValueTree written ("preset");
            presets.SavePresetToValueTree (written, preset, false, false);
            Tick();
        }
    });
    Tick();

    EXPECT_GT (saves.load(), 0);
    // Every control behind a parameter is gone: the parameters answer for themselves.
    for (auto* parameter : processor.getParameters())
        EXPECT_FALSE (static_cast<AutoParameter*> (parameter)->isMetaParameter());
}

// The module's own thread plays keyboards, sets meter levels and moves envelope progress by
// handle while the message thread deletes and remakes those controls.
TEST_F (ControlLifetimeTest, TheModulesThreadNeverReachesADeletedControl)
{
    std::atomic<int> keyboard { Host().CreateKeyboard (nullptr, 0) };
    std::atomic<int> meter { Host().CreateVUMeter (nullptr) };
    std::atomic<int> envelope { Host().CreateADSREnvelope (nullptr) };

    const int passes = RaceAgainst ([&]
    {
        const int keys = keyboard.load(), level = meter.load(), progress = envelope.load();
        for (int step = 0; step < 8; ++step)
        {
            Host().KeyboardNoteOn (keys, 1, 60 + step, 0.8f);
            Host().IsKeyboardNoteOn (keys, 1, 60 + step);
            Host().KeyboardNoteOff (keys, 1, 60 + step, 0.0f);
            Host().SetValue (level, step / 8.0, false);
            Host().SetEnvelopeProgress (progress, true, step % 4, step / 8.0);
        }
    },
    [&]
    {
        for (int round = 0; round < 600; ++round)
        {
            const int oldKeyboard = keyboard.exchange (Host().CreateKeyboard (nullptr, 0));
            const int oldMeter = meter.exchange (Host().CreateVUMeter (nullptr));
            const int oldEnvelope = envelope.exchange (Host().CreateADSREnvelope (nullptr));
            Host().DeleteControl (oldKeyboard);
            Host().DeleteControl (oldMeter);
            Host().DeleteControl (oldEnvelope);
            Tick();
            if (round % 50 == 0)
                DeliverPostedMessages();
        }
    });
    EXPECT_GT (passes, 0);
    DeliverPostedMessages();
    Tick();

    // The last ones made are still there and still driven by handle.
    Host().KeyboardNoteOn (keyboard, 1, 64, 0.8f);
    EXPECT_TRUE (WaitUntil ([&] { return Host().IsKeyboardNoteOn (keyboard, 1, 64); }));
    EXPECT_EQ (Panel().GetRegisteredComponents().size(), 3);
}

// The module may delete a control while its context menu is open; the choice made then
// reaches neither the control nor the module.
TEST_F (ControlLifetimeTest, AControlDeletedWhileItsMenuIsOpenTakesNoChoice)
{
    RecordingControl control ("cutoff");
    const int handle = Host().CreateKnob (&control, 0.0, 1.0, 0.5);
    Host().SetKnobRange (handle, 0.0, 1.0, 0.5, false, 0);
    Host().SetParameterIndex (handle, 0);
    auto& knob = At<PSKnob> (handle);
    knob.setBounds (10, 10, 40, 40);
    auto& window = *core.Gui;
    window.setBounds (0, 0, 300, 200);
    window.addToDesktop (0);
    window.setVisible (true);

    // Once the menu shows, the module deletes the control; then the user picks the first
    // item, the module's own.
    bool chosen = false;
    std::function<void()> chooseWhenShown = [&]
    {
        auto* menu = juce::Component::getCurrentlyModalComponent();
        if (menu == nullptr)
        {
            juce::MessageManager::callAsync (chooseWhenShown);
            return;
        }
        Host().DeleteControl (handle);
        menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        chosen = true;
    };
    juce::MessageManager::callAsync (chooseWhenShown);
    Click (knob, juce::ModifierKeys::rightButtonModifier);

    EXPECT_TRUE (chosen);
    EXPECT_EQ (Panel().FindComponentByHandle (handle).get(), nullptr);
    // The menu opened; no item reached the module.
    EXPECT_EQ (module.events, juce::StringArray ({ juce::String (ModuleEvent::ContextMenuOpening) + " 0" }));
    window.removeFromDesktop();
}
