// The editor root's life: what its two construction stages leave, and the order in which it
// is taken down with its instance.
#include "controls/PSJack.h"
#include "controls/PSSoundView.h"
#include "support/ModuleFixture.h"
#include "controls/lookandfeel/PSLookAndFeel.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"
#include "presets/PresetManager.h"
#include "support/WaitUntil.h"
#include "ZenthaDefaultModule.h"
#include "ZenthaTestPaths.h"

namespace
{
    using GuiManagerTest = ModuleFixture;

    // Notes which shut-down log lines were written when the panel went.
    struct PanelDeletionWatch : juce::ComponentListener
    {
        explicit PanelDeletionWatch (LogCapture& capture) : log (capture) {}

        void componentBeingDeleted (juce::Component&) override
        {
            deleted = true;
            enterWritten = log.IndexOf ("GuiManager::OnShutDown() ENTER") >= 0;
            exitWritten = log.IndexOf ("GuiManager::OnShutDown() EXIT") >= 0;
        }

        LogCapture& log;
        bool deleted = false, enterWritten = false, exitWritten = false;
    };
}

TEST_F (GuiManagerTest, AfterBothStagesThePanelIsAShown700By450Child)
{
    auto processor = MakeProcessor ("/nonexistent/module.so");
    auto& gui = *processor->GetCore()->Gui;

    auto* panel = gui.FindContainer();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->getParentComponent(), &gui);
    EXPECT_TRUE (panel->isVisible());
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 0, 700, 450));
    EXPECT_NE (gui.FindPresetManager(), nullptr);

    // The root and its children draw with the shared look-and-feel, which is JUCE's default.
    auto* shared = dynamic_cast<PSLookAndFeel*> (&gui.getLookAndFeel());
    ASSERT_NE (shared, nullptr);
    EXPECT_EQ (&panel->getLookAndFeel(), shared);
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), shared);
}

TEST_F (GuiManagerTest, ShutsDownBetweenItsLogLinesWithTheInstance)
{
    auto processor = MakeProcessor (ZENTHA_DEMO_MODULE_PATH, ZENTHA_DEFAULT_RESOURCE_PATH);
    ASSERT_NE (processor->GetCore()->Module, nullptr);
    const auto shuttingDownLine = "Instance ID = (" + juce::String (processor->GetCore()->InstanceId) + ") SHUTTING DOWN";
    PanelDeletionWatch watch (log);
    processor->GetCore()->Gui->GetContainer().addComponentListener (&watch);

    processor.reset();

    // The panel goes during the shut-down, not before and not with the root afterwards.
    EXPECT_TRUE (watch.deleted);
    EXPECT_TRUE (watch.enterWritten);
    EXPECT_FALSE (watch.exitWritten);

    const int shuttingDown = log.IndexOf (shuttingDownLine);
    const int enter = log.IndexOf ("GuiManager::OnShutDown() ENTER");
    const int exit = log.IndexOf ("GuiManager::OnShutDown() EXIT");
    const int processorExit = log.IndexOf ("~PspluginAudioProcessor EXIT");
    ASSERT_GE (shuttingDown, 0);
    EXPECT_LT (shuttingDown, enter);
    EXPECT_LT (enter, exit);
    EXPECT_LT (exit, processorExit);
}

TEST_F (GuiManagerTest, TheModuleLoadShowsItsControlsOnThePanel)
{
    auto processor = MakeProcessor (ZENTHA_DEMO_MODULE_PATH, ZENTHA_DEFAULT_RESOURCE_PATH);
    auto& panel = processor->GetCore()->Gui->GetContainer();

    const auto controls = panel.GetRegisteredComponents();
    ASSERT_FALSE (controls.isEmpty());
    // The demo's controls sit on its two pages; the Extras page waits behind the Main one.
    auto* extrasPage = panel.FindComponentByName ("extrasPage")->GetComponent();
    for (auto* control : controls)
    {
        // A sound has no place on the panel; every other control shows on it.
        auto* component = control->GetComponent();
        ASSERT_EQ (component == nullptr, dynamic_cast<PSSound*> (control) != nullptr && dynamic_cast<PSSoundView*> (control) == nullptr);
        if (component == nullptr)
            continue;
        EXPECT_TRUE (panel.isParentOf (component));
        // Plain jacks show only where the product offers cables, which this one does not; a
        // multi-jack stays on the panel, and its sub-jacks wait on its closed platter.
        if (dynamic_cast<PSJack*> (control) != nullptr)
        {
            EXPECT_FALSE (component->isVisible());
            continue;
        }
        if (component != extrasPage && ! extrasPage->isParentOf (component))
        {
            EXPECT_TRUE (component->isVisible());
        }
    }
}

TEST_F (GuiManagerTest, EveryModuleLoadTellsTheModuleTheMpeModeAndThenTheMpeState)
{
    auto processor = MakeProcessor();
    auto& gui = *processor->GetCore()->Gui;
    auto& probe = Probe (*processor);
    const auto mpeEvents = [&]
    {
        std::vector<ProbeEvent> found;
        for (const auto& e : probe.events)
            if (e.event >= ModuleEvent::MPEModeChanged && e.event <= ModuleEvent::MPEAssignmentsChanged)
                found.push_back (e);
        return found;
    };
    // The first load already told the module.
    EXPECT_FALSE (mpeEvents().empty());

    PSPrefs::GetInstance()->bMPEMode = true;
    probe.events.clear();
    gui.OnModuleLoaded();
    PSPrefs::GetInstance()->bMPEMode = false;

    // The stored mode first, then the MPE manager's whole state after it.
    const auto events = mpeEvents();
    ASSERT_EQ (events.size(), 5u);
    EXPECT_EQ (events[0].event, ModuleEvent::MPEModeChanged);
    EXPECT_EQ (events[0].value, 1.0);
    EXPECT_EQ (events[1].event, ModuleEvent::MPEAssignmentsChanged);
    EXPECT_EQ (events[2].event, ModuleEvent::MPEModeChanged);
    EXPECT_EQ (events[3].event, ModuleEvent::MPEPitchBendRangeChanged);
    EXPECT_EQ (events[4].event, ModuleEvent::MPEAssignmentsChanged);
    EXPECT_TRUE (gui.IsMPEMode());
    EXPECT_GE (log.IndexOf ("MPE Mode = true"), 0);
}

TEST_F (GuiManagerTest, TheRootListensToTheUndoHistoryAndThePresetsFromItsSecondStage)
{
    struct Step : juce::UndoableAction
    {
        bool perform() override { return true; }
        bool undo() override { return true; }
    };
    auto processor = MakeProcessor();
    auto& gui = *processor->GetCore()->Gui;
    ASSERT_FALSE (gui.IsDirty());

    gui.GetUndoManager().perform (new Step());
    ASSERT_TRUE (WaitUntil ([&] { return gui.IsDirty(); }));
    gui.GetPresetManager().NewPreset();
    ASSERT_TRUE (WaitUntil ([&] { return ! gui.IsDirty(); }));
}
