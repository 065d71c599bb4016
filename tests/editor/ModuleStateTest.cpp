// The module panel's state: every control that has one plus the module's own bytes, the
// default state taken at the module load, controls a stored state does not know, and the
// module's state events.
#include "controls/PSKnob.h"
#include "presets/PresetManager.h"
#include "support/ModuleFixture.h"
#include "support/TestControls.h"
#include "support/WaitUntil.h"
#include <functional>
#include <thread>

namespace
{
    // Counts the changes a tree reports.
    struct ChangeCounter : juce::ValueTree::Listener
    {
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { ++changes; }
        int changes = 0;
    };

    // A control that keeps its state under two names of its own, neither of them its name.
    class PointControl : public TestControl
    {
    public:
        using TestControl::TestControl;
        bool HasState() override { return true; }
        void SaveState (juce::ValueTree& state) override
        {
            state.setProperty (GetName() + ".x", x, nullptr);
            state.setProperty (GetName() + ".y", y, nullptr);
        }
        void LoadState (const juce::ValueTree& state) override
        {
            x = state.getProperty (GetName() + ".x", x);
            y = state.getProperty (GetName() + ".y", y);
        }
        bool IsStateStoredIn (const juce::ValueTree& state) override
        {
            return state.hasProperty (GetName() + ".x") && state.hasProperty (GetName() + ".y");
        }
        double x = 0.0, y = 0.0;
    };

    int CountLines (const LogCapture& log, const juce::String& line)
    {
        int count = 0;
        for (const auto& l : log.Lines())
            count += l == line ? 1 : 0;
        return count;
    }

    juce::String MissingLine (const juce::String& name)
    {
        return "Loading default state for control '" + name + "' missing in preset.";
    }
}

class ModuleStateTest : public ControlFixture
{
protected:
    PSKnob& MakeKnob (TestModuleControl& moduleControl, double defaultValue)
    {
        const int handle = Host().CreateKnob (&moduleControl, 0.0, 100.0, defaultValue);
        return *dynamic_cast<PSKnob*> (Panel().FindComponentByHandle (handle).get());
    }

    TestModuleControl a { "a" }, b { "b" }, c { "c" };
};

TEST_F (ModuleStateTest, EveryControlWithStateIsWrittenInRegistryOrderAndReadBack)
{
    auto& knobA = MakeKnob (a, 10.0);
    MakeControl();   // no state of its own
    auto& knobB = MakeKnob (b, 20.0);
    auto& knobC = MakeKnob (c, 30.0);
    // The registry is ordered by handle, whatever the order of creation.
    knobC.SetHandle (knobA.GetHandle() - 1, true);

    juce::ValueTree state ("pd");
    Panel().SaveModuleState (state);
    ASSERT_EQ (state.getNumProperties(), 3);
    EXPECT_EQ (state.getPropertyName (0).toString(), "c");
    EXPECT_EQ (state.getPropertyName (1).toString(), "a");
    EXPECT_EQ (state.getPropertyName (2).toString(), "b");
    EXPECT_FALSE (state.hasProperty (PSContainer::ModuleStateDataKey));

    for (auto* knob : { &knobA, &knobB, &knobC })
        knob->SetValue (99.0, true, false, false);
    Panel().LoadModuleState (state);
    EXPECT_EQ (knobA.getValue(), 10.0);
    EXPECT_EQ (knobB.getValue(), 20.0);
    EXPECT_EQ (knobC.getValue(), 30.0);
    // Each knob told its module object.
    EXPECT_EQ (a.calls.back().value, 10.0);
    EXPECT_EQ (c.calls.back().value, 30.0);
}

TEST_F (ModuleStateTest, SavingAgainWithoutChangesLeavesTheTreeAlone)
{
    auto& knob = MakeKnob (a, 10.0);
    MakeKnob (b, 20.0);
    juce::ValueTree state ("pd");
    Panel().SaveModuleState (state);

    ChangeCounter counter;
    state.addListener (&counter);
    Panel().SaveModuleState (state);
    EXPECT_EQ (counter.changes, 0);

    knob.SetValue (11.0, true, false, false);
    Panel().SaveModuleState (state);
    EXPECT_EQ (counter.changes, 1);
    state.removeListener (&counter);
}

TEST_F (ModuleStateTest, AControlMissingFromTheTreeTakesItsDefaultWithOneLogLine)
{
    const ScopedShellLog shellLog;
    const LogCapture log;
    auto& knobA = MakeKnob (a, 10.0);
    auto& knobB = MakeKnob (b, 20.0);
    Panel().ReapplyControlStates();
    auto& knobC = MakeKnob (c, 30.0);   // not in the default state either

    for (auto* knob : { &knobA, &knobB, &knobC })
        knob->SetValue (77.0, true, false, false);

    juce::ValueTree older ("pd");
    older.setProperty ("a", 40.0, nullptr);
    Panel().LoadModuleState (older);

    EXPECT_EQ (knobA.getValue(), 40.0);
    EXPECT_EQ (knobB.getValue(), 20.0);
    EXPECT_EQ (knobC.getValue(), 77.0);
    EXPECT_EQ (CountLines (log, MissingLine ("a")), 0);
    EXPECT_EQ (CountLines (log, MissingLine ("b")), 1);
    EXPECT_EQ (CountLines (log, MissingLine ("c")), 1);

    // The default state itself never counts a control as missing.
    Panel().LoadModuleState (Panel().DefaultStateTree);
    EXPECT_EQ (CountLines (log, MissingLine ("c")), 1);
    EXPECT_EQ (knobA.getValue(), 10.0);
}

// Values the host or the module set on another thread wait in the queue; loaded after
// them, the state must not be overwritten when they arrive.
TEST_F (ModuleStateTest, ChangesQueuedBeforeALoadDoNotLandOnTopOfIt)
{
    auto& knob = MakeKnob (a, 10.0);
    OffMessageThread ([&] { knob.SetValueThreadSafe (77.0, true, false, false); });
    ASSERT_EQ (knob.getValue(), 10.0);

    juce::ValueTree state ("pd");
    state.setProperty ("a", 40.0, nullptr);
    Panel().LoadModuleState (state);
    Tick();
    EXPECT_EQ (knob.getValue(), 40.0);
}

TEST_F (ModuleStateTest, AControlStoringUnderOtherNamesIsFoundBeforeItCountsAsMissing)
{
    const ScopedShellLog shellLog;
    const LogCapture log;
    auto* point = new PointControl (&core);
    TestModuleControl curve ("curve");
    Host().AdoptControl (*point, &curve);
    Panel().ReapplyControlStates();

    juce::ValueTree stored ("pd");
    stored.setProperty ("curve.x", 0.25, nullptr);
    stored.setProperty ("curve.y", 0.75, nullptr);
    Panel().LoadModuleState (stored);
    EXPECT_EQ (point->x, 0.25);
    EXPECT_EQ (point->y, 0.75);
    EXPECT_EQ (CountLines (log, MissingLine ("curve")), 0);
}

//==============================================================================
class ModuleStateWithModuleTest : public ModuleFixture
{
protected:
    static PSContainer& PanelOf (PspluginAudioProcessor& processor) { return processor.GetCore()->Gui->GetContainer(); }

    static std::vector<ProbeEvent> StateEvents (const ProbeModule& probe)
    {
        std::vector<ProbeEvent> events;
        for (const auto& e : probe.events)
            if (e.event == ModuleEvent::StateLoadBegin || e.event == ModuleEvent::StateLoadEnd)
                events.push_back (e);
        return events;
    }
};

TEST_F (ModuleStateWithModuleTest, TheLoadTakesTheDefaultStateAndAppliesItOnce)
{
    auto processor = MakeProcessor();
    auto& probe = Probe (*processor);
    const auto events = StateEvents (probe);
    ASSERT_EQ (events.size(), 2u);
    EXPECT_EQ (events[0].event, ModuleEvent::StateLoadBegin);
    EXPECT_EQ (events[0].b, 0);
    EXPECT_EQ (events[1].event, ModuleEvent::StateLoadEnd);
    EXPECT_EQ (probe.setStateCount, 1);

    const auto* stored = PanelOf (*processor).DefaultStateTree.getProperty (PSContainer::ModuleStateDataKey).getBinaryData();
    ASSERT_NE (stored, nullptr);
    EXPECT_EQ (stored->toString(), "probe");
}

TEST_F (ModuleStateWithModuleTest, TheModuleGetsItsBytesBetweenItsStateEvents)
{
    auto processor = MakeProcessor();
    auto& probe = Probe (*processor);
    auto& panel = PanelOf (*processor);

    probe.state = { 'n', 'e', 'w' };
    juce::ValueTree state ("pd");
    panel.SaveModuleState (state);
    probe.state = { 'o', 'l', 'd' };
    probe.events.clear();
    probe.setStateCount = 0;

    panel.LoadModuleState (state);
    EXPECT_EQ (probe.state, (std::vector<uint8_t> { 'n', 'e', 'w' }));
    EXPECT_EQ (probe.setStateCount, 1);
    auto events = StateEvents (probe);
    ASSERT_EQ (events.size(), 2u);
    EXPECT_EQ (events[0].b, 0);

    // While the host's own state is restored the module is told so.
    probe.events.clear();
    processor->GetCore()->Gui->GetPresetManager().RestoringHostState = true;
    panel.LoadModuleState (state);
    processor->GetCore()->Gui->GetPresetManager().RestoringHostState = false;
    events = StateEvents (probe);
    ASSERT_EQ (events.size(), 2u);
    EXPECT_EQ (events[0].b, 1);

    // Bytes stored as anything but a block, or none at all: the module gets no call.
    juce::ValueTree asText ("pd");
    asText.setProperty (PSContainer::ModuleStateDataKey, "new", nullptr);
    for (const auto& tree : { asText, juce::ValueTree ("pd") })
    {
        probe.events.clear();
        panel.LoadModuleState (tree);
        EXPECT_EQ (probe.setStateCount, 2);
        EXPECT_EQ (StateEvents (probe).size(), 2u);
    }
}

TEST_F (ModuleStateWithModuleTest, AModuleWithNoBytesLeavesNoBlockAndGetsNoCall)
{
    auto processor = MakeProcessor();
    auto& probe = Probe (*processor);
    auto& panel = PanelOf (*processor);

    juce::ValueTree state ("pd");
    panel.SaveModuleState (state);
    ASSERT_TRUE (state.hasProperty (PSContainer::ModuleStateDataKey));

    // The block of the earlier save goes too: it is no longer the module's state.
    probe.state.clear();
    panel.SaveModuleState (state);
    EXPECT_FALSE (state.hasProperty (PSContainer::ModuleStateDataKey));

    probe.setStateCount = 0;
    panel.LoadModuleState (state);
    EXPECT_EQ (probe.setStateCount, 0);
}

TEST_F (ModuleStateWithModuleTest, ControlsWithADefaultTakeTheModulesTextForIt)
{
    auto processor = MakeProcessor();
    auto& probe = Probe (*processor);
    auto& host = Host (*processor);
    auto& panel = PanelOf (*processor);

    auto& withDefault = probe.AddControl ("cutoff");
    withDefault.valueText = "650 Hz";
    const int cutoff = host.CreateKnob (&withDefault, 20.0, 20000.0, 650.0);
    host.SetKnobRange (cutoff, 20.0, 20000.0, 650.0, false, 0);
    auto& withoutDefault = probe.AddControl ("drive");
    withoutDefault.valueText = "3 dB";
    const int drive = host.CreateKnob (&withoutDefault, 0.0, 10.0, 3.0);

    panel.RefreshValueTexts();
    EXPECT_EQ (panel.FindComponentByHandle (cutoff)->GetDefaultValueText(), "650 Hz");
    EXPECT_EQ (panel.FindComponentByHandle (drive)->GetDefaultValueText(), "");
}

// The host may hand its state over on a thread of its own; the panel is changed on the
// message thread only, with the host's restoring mark carried along.
TEST_F (ModuleStateWithModuleTest, AHostStateFromAnotherThreadIsLoadedOnTheMessageThread)
{
    auto processor = MakeProcessor();
    auto& probe = Probe (*processor);
    auto& panel = PanelOf (*processor);
    auto& control = probe.AddControl ("cutoff");
    const int handle = Host (*processor).CreateKnob (&control, 0.0, 100.0, 10.0);
    auto* knob = dynamic_cast<PSKnob*> (panel.FindComponentByHandle (handle).get());

    juce::MemoryBlock saved;
    knob->SetValue (60.0, true, false, false);
    processor->getStateInformation (saved);
    knob->SetValue (10.0, true, false, false);
    probe.events.clear();

    std::thread hostThread ([&] { processor->setStateInformation (saved.getData(), (int) saved.getSize()); });
    hostThread.join();
    EXPECT_EQ (knob->getValue(), 10.0);
    EXPECT_TRUE (StateEvents (probe).empty());

    // Asked meanwhile, the instance hands back the state it was given.
    juce::MemoryBlock meanwhile;
    processor->getStateInformation (meanwhile);
    EXPECT_EQ (meanwhile, saved);

    WaitUntil ([&] { return StateEvents (probe).size() >= 2; });
    EXPECT_EQ (knob->getValue(), 60.0);
    const auto events = StateEvents (probe);
    ASSERT_EQ (events.size(), 2u);
    EXPECT_EQ (events[0].b, 1);
    EXPECT_FALSE (processor->GetCore()->Gui->GetPresetManager().RestoringHostState);
}

TEST_F (ModuleStateWithModuleTest, APresetCarriesTheModuleStateInItsPanelChild)
{
    auto processor = MakeProcessor();
    auto& probe = Probe (*processor);
    auto& presets = processor->GetCore()->Gui->GetPresetManager();

    probe.state = { 's', 'a', 'v', 'e', 'd' };
    juce::ValueTree preset ("preset");
    ASSERT_TRUE (presets.SavePresetToValueTree (preset, PresetInfo(), false, false));
    const auto* stored = preset.getChildWithName ("pd").getProperty (PSContainer::ModuleStateDataKey).getBinaryData();
    ASSERT_NE (stored, nullptr);
    EXPECT_EQ (stored->toString(), "saved");

    probe.state = { 'o', 't', 'h', 'e', 'r' };
    ASSERT_TRUE (presets.LoadPreset (preset, false));
    EXPECT_EQ (probe.state, (std::vector<uint8_t> { 's', 'a', 'v', 'e', 'd' }));
}

// A host that restores a state on a thread of its own reads every parameter's restored
// value as soon as the call returns; the controls follow on the message thread without
// moving a parameter away from it, and a value the host sets after the restore lands on top.
TEST_F (ModuleStateWithModuleTest, AHostStateFromAnotherThreadGivesTheParametersTheirValuesAtOnce)
{
    auto processor = MakeProcessor();
    auto& probe = Probe (*processor);
    auto& panel = PanelOf (*processor);
    auto& cutoffControl = probe.AddControl ("cutoff");
    auto& driveControl = probe.AddControl ("drive");
    const int cutoffHandle = Host (*processor).CreateKnob (&cutoffControl, 0.0, 100.0, 10.0);
    const int driveHandle = Host (*processor).CreateKnob (&driveControl, 0.0, 100.0, 10.0);
    Host (*processor).SetParameterIndex (cutoffHandle, 0);
    Host (*processor).SetParameterIndex (driveHandle, 1);
    panel.BindHostParameters (*processor);
    ASSERT_EQ (processor->getParameters().size(), 2);
    auto* cutoff = processor->getParameters()[0];
    auto* drive = processor->getParameters()[1];
    auto* cutoffKnob = dynamic_cast<PSKnob*> (panel.FindComponentByHandle (cutoffHandle).get());
    auto* driveKnob = dynamic_cast<PSKnob*> (panel.FindComponentByHandle (driveHandle).get());

    cutoffKnob->SetValue (60.0, true, false, false);
    driveKnob->SetValue (20.0, true, false, false);
    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    cutoffKnob->SetValue (10.0, true, false, false);
    driveKnob->SetValue (10.0, true, false, false);
    ASSERT_EQ (cutoff->getValue(), 0.1f);

    struct Heard final : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            const juce::ScopedLock sl (lock);
            values.add (juce::String (index) + " " + juce::String (value));
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        juce::CriticalSection lock;
        juce::StringArray values;
    } heard;
    processor->addListener (&heard);
    probe.events.clear();

    std::thread host ([&] {
        processor->setStateInformation (saved.getData(), (int) saved.getSize());
        EXPECT_EQ (cutoff->getValue(), 0.6f);
        EXPECT_EQ (drive->getValue(), 0.2f);
        drive->setValueNotifyingHost (0.9f);
    });
    host.join();
    EXPECT_EQ (cutoffKnob->getValue(), 10.0);

    const double driveMoved = 0.9f * 100.0;
    ASSERT_TRUE (WaitUntil ([&] { return StateEvents (probe).size() >= 2 && driveKnob->getValue() == driveMoved; }));
    EXPECT_EQ (cutoffKnob->getValue(), 60.0);
    EXPECT_EQ (cutoff->getValue(), 0.6f);
    EXPECT_EQ (drive->getValue(), 0.9f);
    processor->removeListener (&heard);
    // The host heard only its own move.
    EXPECT_EQ (heard.values, juce::StringArray { "1 0.9" });
}

// A host may save on a thread of its own while the message thread cannot run: the host
// holds it around the call, or it is the host's own and waits for the call. The editor's
// state then holds what the host set before the call, also on top of a restored state the
// message thread has not applied yet.
TEST_F (ModuleStateWithModuleTest, AStateSavedOnAHostThreadHoldsWhatTheHostSetBeforeTheControlsTookIt)
{
    auto processor = MakeProcessor();
    auto& probe = Probe (*processor);
    auto& panel = PanelOf (*processor);
    const int knobHandle = Host (*processor).CreateKnob (&probe.AddControl ("cutoff"), 0.0, 100.0, 10.0);
    const int toggleHandle = Host (*processor).CreateToggle (&probe.AddControl ("filter"), false, 0);
    Host (*processor).SetParameterIndex (knobHandle, 0);
    Host (*processor).SetParameterIndex (toggleHandle, 1);
    panel.BindHostParameters (*processor);
    ASSERT_EQ (processor->getParameters().size(), 2);
    auto* cutoff = processor->getParameters()[0];
    auto* filter = processor->getParameters()[1];

    auto& gui = *processor->GetCore()->Gui;
    const auto panelStateOf = [] (const juce::ValueTree& saved) { return saved.getChildWithName ("pt").getChildWithName ("pd"); };
    juce::MemoryBlock original;
    processor->getStateInformation (original);
    juce::ValueTree moved ("savedState"), restoredThenMoved ("savedState");

    // This thread, the message thread, waits for the host's thread throughout.
    std::thread host ([&]
    {
        cutoff->setValue (0.75f);
        filter->setValue (0.8f);
        gui.SavePluginStateToValueTree (moved);
        processor->setStateInformation (original.getData(), (int) original.getSize());
        cutoff->setValue (0.25f);
        gui.SavePluginStateToValueTree (restoredThenMoved);
    });
    host.join();

    const auto first = panelStateOf (moved);
    EXPECT_EQ ((double) first.getProperty ("cutoff"), 75.0);
    EXPECT_TRUE (first.getProperty ("filter").isBool());
    EXPECT_TRUE ((bool) first.getProperty ("filter"));

    const auto second = panelStateOf (restoredThenMoved);
    EXPECT_EQ ((double) second.getProperty ("cutoff"), 25.0);
    EXPECT_FALSE ((bool) second.getProperty ("filter"));
}

// A host saves on a thread of its own while the message thread goes on moving the knob: each
// saved state holds one of the values the knob had, never a torn one (the thread sanitizer
// reports the unguarded read).
TEST_F (ModuleStateWithModuleTest, AStateSavedWhileTheKnobMovesHoldsOneOfItsValues)
{
    auto processor = MakeProcessor();
    auto& probe = Probe (*processor);
    const int handle = Host (*processor).CreateKnob (&probe.AddControl ("cutoff"), 0.0, 100.0, 10.0);
    auto* knob = dynamic_cast<PSKnob*> (PanelOf (*processor).FindComponentByHandle (handle).get());
    ASSERT_NE (knob, nullptr);

    constexpr int saves = 20;
    std::vector<juce::var> saved;
    std::atomic<bool> hostDone { false };
    std::thread host ([&]
    {
        for (int i = 0; i < saves; ++i)
        {
            juce::MemoryBlock block;
            processor->getStateInformation (block);
            const auto tree = juce::ValueTree::readFromData (block.getData(), block.getSize());
            saved.push_back (tree.getChildWithName ("pt").getChildWithName ("pd").getProperty ("cutoff"));
        }
        hostDone = true;
    });
    for (int step = 0; ! hostDone; step = (step + 1) % 100)
    {
        knob->SetValue (step, true, false, false);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    host.join();

    ASSERT_EQ (saved.size(), (size_t) saves);
    for (const auto& value : saved)
    {
        ASSERT_TRUE (value.isDouble()) << value.toString();
        const double number = value;
        EXPECT_EQ (number, std::floor (number));
        EXPECT_TRUE (number >= 0.0 && number < 100.0) << number;
    }
    knob->SetValue (42.0, true, false, false);
    juce::MemoryBlock last;
    processor->getStateInformation (last);
    EXPECT_EQ ((double) juce::ValueTree::readFromData (last.getData(), last.getSize())
                   .getChildWithName ("pt").getChildWithName ("pd").getProperty ("cutoff"), 42.0);
}
