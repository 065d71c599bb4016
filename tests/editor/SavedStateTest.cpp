// The editor's host state: its settings and the current preset's identity in a fixed order
// with the whole preset; a state that arrives before the module, held and handed back
// unchanged and applied once the module is there; the standalone program's session at
// shut-down; presets switched by program change.
#include "support/PresetLists.h"
#include "support/ModuleFixture.h"
#include "support/EditorAccess.h"
#include "controls/PSKnob.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"
#include "editor/dialogs/SafeMsgDialog.h"
#include "midi/mapping/ControlMappingManager.h"
#include "midi/mapping/MappingData.h"
#include "presets/PresetManager.h"
#include "presets/database/PresetDB.h"
#include "support/TreeNames.h"
#include "support/WaitUntil.h"
#include <thread>
#include "presets/browser/SavePresetWindow.h"

namespace
{
    // Builds a fresh preset on each call, so a test can put one in place and compare with another
    // later. The name and displayName differ, so that a mix-up between the two shows.
    PresetInfo Lead()
    {
        PresetInfo preset;
        preset.collection = "Factory";
        preset.category = "Leads";
        preset.name = "Lead";
        preset.displayName = "Lead One";
        preset.location = "/presets/Lead.preset";
        preset.keywords = "bright";
        preset.presetID = "0123456789abcdef0123456789abcdef";
        preset.presetType = PresetInfo::InstrumentPreset;
        preset.bIsEditedFactoryPreset = true;
        return preset;
    }
}

class SavedStateTest : public ModuleFixture
{
protected:
    // Adds the control to the module first, then has the host make a knob for it and finds that
    // knob by its handle. The name matters: the saved preset stores the knob's value under it.
    PSKnob& MakeKnob (PspluginAudioProcessor& processor, const char* name)
    {
        auto& control = Probe (processor).AddControl (name);
        const int handle = Host (processor).CreateKnob (&control, 0.0, 100.0, 10.0);
        return *dynamic_cast<PSKnob*> (GuiOf (processor).GetContainer().FindComponentByHandle (handle).get());
    }

    // As when the host restores before the module is there: the module comes back with
    // the next OnModuleLoaded.
    struct ModuleAway
    {
        // The pointer is kept before the core's is cleared. Nothing comes back at the end of the
        // scope; the test calls Return for that.
        explicit ModuleAway (PSCore& c) : core (c), module (c.Module) { core.Module = nullptr; }
        // The module is put back before OnModuleLoaded runs, because that call acts on a held
        // state only with a module in place.
        void Return() { core.Module = module; core.Gui->OnModuleLoaded(); }
        PSCore& core;
        InstrumentModule* module;
    };
};

TEST_F (SavedStateTest, TheTreeHoldsTheSettingsThenTheIdentityThenTheWholePreset)
{
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    auto& knob = MakeKnob (*processor, "cutoff");
    // A value other than the 10 passed when the knob was made, so the 60 found in the tree below
    // can only be the current one.
    knob.SetValue (60.0, true, false, false);
    gui.GetPresetManager().CurrentPreset = Lead();
    gui.SetDirty (true, false);
    gui.ShowTabWindow (true, 1, false);
    PSPrefs::GetInstance()->bShowingTab = true;

    juce::ValueTree state ("savedState");
    gui.SavePluginStateToValueTree (state);

    // The arrays are compared in order, so a new setting put between the others fails here, as
    // does one left out.
    EXPECT_EQ (PropertyNames (state), juce::StringArray ({ "showingTab", "currentTab", "bDirty", "bUsingMPEInPreset",
                                                           "zoom", "showtab", "lasttab", "quality",
                                                           "moduleQualityFactor" }));
    EXPECT_EQ ((bool) state["showingTab"], true);
    EXPECT_EQ ((int) state["currentTab"], 1);
    EXPECT_EQ ((bool) state["bDirty"], true);
    EXPECT_EQ ((bool) state["bUsingMPEInPreset"], false);
    EXPECT_EQ ((double) state["zoom"], 1.0);
    EXPECT_EQ ((bool) state["showtab"], true);
    EXPECT_EQ ((int) state["lasttab"], 1);
    EXPECT_EQ ((int) state["quality"], 1);
    EXPECT_EQ ((int) state["moduleQualityFactor"], 1);
    // The identity comes before the preset data, and both are direct children of the state.
    EXPECT_EQ (ChildTypes (state), juce::StringArray ({ "curpreset", "pt" }));

    const auto identity = state.getChildWithName ("curpreset");
    EXPECT_EQ (PropertyNames (identity),
               juce::StringArray ({ "file_location", "preset_ID", "displayName", "name", "category", "collection",
                                    "keywords", "location", "presetType", "bIsDeletedFactoryPreset", "bIsEditedFactoryPreset" }));
    // The file's path is written twice, as "file_location" and as "location". The restoring test
    // below relies on both being there.
    EXPECT_EQ (identity["file_location"].toString(), "/presets/Lead.preset");
    EXPECT_EQ (identity["location"].toString(), "/presets/Lead.preset");
    EXPECT_EQ (identity["preset_ID"].toString(), Lead().presetID);
    EXPECT_EQ (identity["displayName"].toString(), "Lead One");
    EXPECT_EQ ((int) identity["presetType"], PresetInfo::InstrumentPreset);
    EXPECT_EQ ((bool) identity["bIsEditedFactoryPreset"], true);
    EXPECT_EQ ((bool) identity["bIsDeletedFactoryPreset"], false);

    // Saving the whole preset does not mark it saved.
    EXPECT_EQ ((double) state.getChildWithName ("pt").getChildWithName ("pd")["cutoff"], 60.0);
    EXPECT_TRUE (gui.IsDirty());

    // Compares places in the log. Finding the first line at 0 or later and the others at rising
    // places shows that all three are present and in this order.
    const int enter = log.IndexOf ("GuiManager::SavePluginStateToValueTree() Enter");
    const int zoom = log.IndexOf ("GuiManager::SavePluginStateToValueTree() Saving Zoom of 1");
    const int exit = log.IndexOf ("GuiManager::SavePluginStateToValueTree() Exit");
    EXPECT_GE (enter, 0);
    EXPECT_LT (enter, zoom);
    EXPECT_LT (zoom, exit);
}

TEST_F (SavedStateTest, RestoringBringsBackTheSettingsTheIdentityAndThePreset)
{
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    auto& presets = gui.GetPresetManager();
    auto& knob = MakeKnob (*processor, "cutoff");
    knob.SetValue (60.0, true, false, false);
    presets.CurrentPreset = Lead();
    gui.SetDirty (true, false);
    gui.ShowTabWindow (true, 0, false);

    juce::ValueTree state ("savedState");
    gui.SavePluginStateToValueTree (state);
    // The tree is edited after saving, so a zoom of 1.3 and the moved path can only come from
    // reading the tree and not from values the editor still had.
    state.setProperty ("zoom", 1.3, nullptr);
    state.getChildWithName ("curpreset").setProperty ("location", "/moved/Lead.preset", nullptr);

    // Each setting is moved away from its saved value before restoring. One that the restore
    // skipped would keep the value given here and fail below.
    knob.SetValue (5.0, true, false, false);
    presets.CurrentPreset = PresetInfo();
    gui.SetDirty (false, false);
    gui.ShowTabWindow (false, 2, false);

    gui.LoadPluginStateFromValueTree (state);
    EXPECT_EQ (knob.getValue(), 60.0);
    EXPECT_TRUE (gui.IsDirty());
    // No editor is open in this test, so the zoom is looked for where it waits to be applied, not
    // in the size of anything on screen.
    EXPECT_DOUBLE_EQ (gui.PendingZoom, 1.3);
    EXPECT_TRUE (gui.TabShown);
    EXPECT_EQ (gui.TabIndex, 0);
    // "location" is read after "file_location" and wins.
    EXPECT_EQ (presets.CurrentPreset.location, "/moved/Lead.preset");
    EXPECT_EQ (presets.CurrentPreset.displayName, "Lead One");
    EXPECT_EQ (presets.CurrentPreset.presetID, Lead().presetID);
    EXPECT_TRUE (presets.CurrentPreset.bIsEditedFactoryPreset);
    EXPECT_GE (log.IndexOf ("GuiManager::LoadPluginStateFromValueTree() Loading Zoom of 1.3"), 0);

    // The preset's reload clears the undo history; that is no change of the user's.
    for (int i = 0; i < 20; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    EXPECT_TRUE (gui.IsDirty());

    // Without the tab and zoom entries the defaults apply.
    juce::ValueTree bare ("savedState");
    gui.LoadPluginStateFromValueTree (bare);
    // The restore before this one left the tab at 0, the window shown and the zoom at 1.3, so 2,
    // hidden and 1.0 are set by this call and not left over.
    EXPECT_EQ (gui.TabIndex, 2);
    EXPECT_FALSE (gui.TabShown);
    EXPECT_DOUBLE_EQ (gui.PendingZoom, 1.0);
    EXPECT_FALSE (gui.IsDirty());
}

TEST_F (SavedStateTest, AStateWithoutModuleIsHeldHandedBackUnchangedAndAppliedWhenTheModuleLoads)
{
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    auto& knob = MakeKnob (*processor, "cutoff");
    knob.SetValue (60.0, true, false, false);
    juce::ValueTree saved ("savedState");
    gui.SavePluginStateToValueTree (saved);
    // The saved tree holds 60 and the knob now stands at 5. The two values show at each later step
    // whether the state has been applied.
    knob.SetValue (5.0, true, false, false);

    ModuleAway away (*processor->GetCore());
    // Before any restore the host gets nothing back.
    juce::ValueTree before ("savedState");
    gui.SavePluginStateToValueTree (before);
    // The call takes the tree by reference and replaces it, so the valid tree passed in comes back
    // invalid.
    EXPECT_FALSE (before.isValid());

    gui.LoadPluginStateFromValueTree (saved);
    EXPECT_EQ (knob.getValue(), 5.0);
    EXPECT_GE (log.IndexOf ("GuiManager::LoadPluginStateFromValueTree: Failed to restore state as module is not loaded.  Saving for later."), 0);

    juce::ValueTree handedBack ("savedState");
    gui.SavePluginStateToValueTree (handedBack);
    EXPECT_EQ (handedBack.getType().toString(), "failedState");
    // isEquivalentTo compares the type as well as the content, so the saved properties and
    // children are copied under the type "failedState" first.
    juce::ValueTree expected ("failedState");
    expected.copyPropertiesAndChildrenFrom (saved, nullptr);
    EXPECT_TRUE (handedBack.isEquivalentTo (expected));
    EXPECT_GE (log.IndexOf ("GuiManager::SavePluginStateToValueTree -> Module was not loaded."), 0);
    EXPECT_GE (log.IndexOf ("GuiManager::SavePluginStateToValueTree -> Restored the previous plugin state data back to host."), 0);
    // The held copy is the host's: changing the tree given or the tree handed back does not change it.
    saved.setProperty ("zoom", 1.4, nullptr);
    // A juce::ValueTree is a shared handle, and plain copies refer to the same data. Both edits
    // would show in the held state if it were not a deep copy, on the way in as well as on the way
    // out.
    handedBack.setProperty ("zoom", 1.5, nullptr);
    handedBack.getChildWithName ("pt").removeAllChildren (nullptr);
    EXPECT_DOUBLE_EQ ((double) gui.GetFailedState()["zoom"], 1.0);
    EXPECT_TRUE (gui.GetFailedState().isEquivalentTo (expected));

    // A second load before the job has run: the state is still applied once.
    away.Return();
    // Return has already called OnModuleLoaded once, so this is the second load, made before the
    // message loop has had a turn.
    gui.OnModuleLoaded();
    // The held state becomes invalid once it has been used, which makes it the sign to wait for.
    // The work is done later, not inside OnModuleLoaded.
    ASSERT_TRUE (WaitUntil ([&] { return ! gui.GetFailedState().isValid(); }));
    EXPECT_EQ (knob.getValue(), 60.0);
    // Gives a second job, had one been queued, another 50 ms or so to run before the log lines are
    // counted.
    for (int i = 0; i < 10; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    int applied = 0;
    for (const auto& line : log.Lines())
        applied += line == "Loading Failed Plugin State" ? 1 : 0;
    EXPECT_EQ (applied, 1);

    // Once applied, the instance saves its own state again.
    juce::ValueTree after ("savedState");
    gui.SavePluginStateToValueTree (after);
    EXPECT_EQ (after.getType().toString(), "savedState");
    EXPECT_EQ (ChildTypes (after), juce::StringArray ({ "curpreset", "pt" }));
}

TEST_F (SavedStateTest, AProgramChangeSwitchesToItsPresetWithinTheCategory)
{
    struct Row
    {
        int program;
        int presets;
        int loaded;
    };
    // The program wraps around the number of presets: 130 of 128 gives 2 and 3 of 3 gives 0. A
    // negative program or an empty category leaves the index at -1.
    for (const auto& row : { Row { 130, 128, 2 }, Row { -1, 128, -1 }, Row { 5, 0, -1 }, Row { 3, 3, 0 } })
    {
        SCOPED_TRACE ("program " + juce::String (row.program) + " of " + juce::String (row.presets));
        auto processor = MakeProcessor();
        auto& gui = GuiOf (*processor);
        auto& presets = gui.GetPresetManager();
        // The instance's first scan rebuilds the lists when it ends: it must be over before
        // the test fills a category of its own.
        ASSERT_TRUE (WaitUntil ([] { return ! PresetDB::GetInstance()->isThreadRunning(); }));
        DeliverPostedMessages();
        juce::StringArray names;
        for (int i = 0; i < row.presets; ++i)
            names.add ("Preset " + juce::String (i));
        PresetLists::FillNewCategory (presets, names);

        // The thread is joined before the index is read, so the call has fully returned and the -1
        // below shows that it did not switch by itself.
        std::thread audio ([&] { gui.HandleProgramChange (row.program, true); });
        audio.join();
        EXPECT_EQ (presets.GetCurrentPresetIndex(), -1);
        // The switch is handed to the message thread.
        DeliverPostedMessages();
        // Where no switch is expected the condition is true at once, so the delivery above is
        // needed to give a wrong switch its chance to happen.
        EXPECT_TRUE (WaitUntil ([&] { return presets.GetCurrentPresetIndex() == row.loaded; }));
    }
}

TEST_F (SavedStateTest, TwoProgramChangesBeforeTheSwitchGiveOneSwitchToTheLater)
{
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    auto& presets = gui.GetPresetManager();
    PresetLists::FillNewCategory (presets, { "Pad", "Lead", "Bass", "Keys" });

    // The message thread is held in join while both calls are made, so neither switch can run
    // between them.
    std::thread audio ([&] { gui.HandleProgramChange (1, true); gui.HandleProgramChange (3, true); });
    audio.join();
    // Waits for any preset at all and not for 3. A separate switch to program 1 would end the wait
    // early and fail the next check.
    ASSERT_TRUE (WaitUntil ([&] { return presets.GetCurrentPresetIndex() >= 0; }));
    EXPECT_EQ (presets.GetCurrentPresetIndex(), 3);

    // Not allowed by the settings: nothing happens.
    PSPrefs::GetInstance()->bProgramChangesChangePresets = false;
    // With four presets program 0 is a valid target, so staying at 3 is due to the setting alone.
    gui.HandleProgramChange (0, false);
    PSPrefs::GetInstance()->bProgramChangesChangePresets = true;
    EXPECT_EQ (presets.GetCurrentPresetIndex(), 3);
}

TEST_F (SavedStateTest, AModifiedPresetAsksBeforeTheProgramChangeWhenAskingIsOn)
{
    struct Row
    {
        // Program 5 of three presets leads to index 2, so loaded is either 2 or -1 for no switch.
        // The answer matters only when asking is on.
        bool askToSave;
        int answer;
        int loaded;
        int saveWindows;
    };
    const Row rows[] {
        { false, -1, 2, 0 },                          // switches at once, losing the changes
        { true, SafeMsgDialog::noResult, 2, 0 },
        { true, SafeMsgDialog::yesResult, -1, 1 },
        { true, SafeMsgDialog::cancelResult, -1, 0 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE ("asking " + juce::String (row.askToSave ? "on" : "off") + ", answer " + juce::String (row.answer));
        auto processor = MakeProcessor();
        auto editor = OpenEditor (*processor);
        auto& gui = GuiOf (*processor);
        auto& presets = gui.GetPresetManager();
        PresetLists::FillNewCategory (presets, { "Pad", "Lead", "Bass" });
        PSPrefs::GetInstance()->bAskToSave = row.askToSave;
        gui.SetDirty (true, false);

        gui.HandleProgramChange (5, false);
        auto& box = gui.GetMessageDialog();
        // An assertion, because the lines below click a button of the box and would wait in vain
        // if it were not open.
        ASSERT_EQ (box.IsShowing(), row.askToSave);
        if (row.askToSave)
        {
            EXPECT_GE (log.IndexOf ("MsgDlg: Save Your Changes?. Body => Would you like to save your changes before proceeding?"), 0);
            EXPECT_EQ (presets.GetCurrentPresetIndex(), -1);
            // The button is found by its component ID, which holds the result it stands for, so
            // the test does not depend on the order of the buttons. Hidden ones are passed over.
            for (int i = 0; i < 3; ++i)
                if (auto& button = box.GetButton (i); button.isVisible() && button.getComponentID().getIntValue() == row.answer)
                    button.triggerClick();
            // triggerClick only posts the click, so the box closes in a later turn of the message
            // loop.
            ASSERT_TRUE (WaitUntil ([&] { return ! box.IsShowing(); }));
        }
        EXPECT_EQ (presets.GetCurrentPresetIndex(), row.loaded);
        // Answering yes opens the save window and leaves the preset where it is; the program
        // change does not go through at that point. Cancel leaves both the preset and the window
        // alone.
        EXPECT_EQ (presets.GetSaveWindow().IsShowing(), row.saveWindows == 1);
        presets.GetSaveWindow().Close();
        // A switched preset is announced, and the changes are gone with it.
        EXPECT_TRUE (WaitUntil ([&] { return gui.IsDirty() == (row.loaded < 0); }));
        PSPrefs::GetInstance()->bAskToSave = false;
    }
}

TEST_F (SavedStateTest, TheStandaloneSessionKeepsAModifiedPresetInTheSessionFile)
{
    struct ScopedStandalone
    {
        // Two places hold the wrapper type. The first sets it for the next processor constructed,
        // the second is what PluginHostType reports, so both must say standalone before the
        // processor is made.
        ScopedStandalone()
        {
            juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
            juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;
        }
        ~ScopedStandalone()
        {
            juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
            juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Undefined;
        }
    };

    for (const bool modified : { false, true })
    {
        SCOPED_TRACE (modified ? "modified" : "not modified");
        // Declared before the processor and so destroyed after it: the processor is still a
        // standalone one while it is torn down.
        const ScopedStandalone standalone;
        auto processor = MakeProcessor();
        auto& gui = GuiOf (*processor);
        auto& prefs = *PSPrefs::GetInstance();
        prefs.LoadLastPresetStandalone = true;
        gui.GetPresetManager().CurrentPreset = Lead();
        gui.SetDirty (modified, false);
        const juce::File session (GuiManager::GetLastSessionPresetPath());
        // Removes a file left by an earlier pass or run, so that its existence below depends on
        // this shut-down alone.
        session.deleteFile();

        gui.SaveSessionOnShutdown();
        EXPECT_EQ (session.existsAsFile(), modified);
        // A modified preset is to be reopened from the session file, an unmodified one from its
        // own file, for which no session file is written.
        EXPECT_EQ (prefs.LastPresetLoadedForStandalone, modified ? session.getFullPathName() : Lead().location);
        // The remembered identity is the preset's own, with its own file.
        EXPECT_EQ (prefs.LastPreset.location, Lead().location);
        EXPECT_EQ (prefs.LastPreset.displayName, "Lead One");
        session.deleteFile();
        prefs.LoadLastPresetStandalone = false;
    }
}

TEST_F (SavedStateTest, RestoringKeepsEachMappingOnce)
{
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    auto& mappings = *processor->GetCore()->MappingManager;
    auto& knob = MakeKnob (*processor, "cutoff");
    // One mapping of each kind for the same knob, controller 74 for the global one and 20 for the
    // other, so that neither can be taken for the other.
    for (const bool global : { true, false })
    {
        MappingData data;
        data.controlType = MappingData::Midi;
        data.message = juce::MidiMessage::controllerEvent (1, global ? 74 : 20, 0);
        data.controlName = knob.GetName();
        data.controlHandle = knob.GetHandle();
        data.isGlobal = global;
        mappings.AddMapping (data);
    }
    ASSERT_EQ (mappings.GetNumMappings(), 2);

    juce::ValueTree state ("savedState");
    gui.SavePluginStateToValueTree (state);
    // Restores twice over mappings that are already there. A restore that only added would leave
    // more than two.
    gui.LoadPluginStateFromValueTree (state);
    gui.LoadPluginStateFromValueTree (state);
    ASSERT_EQ (mappings.GetNumMappings(), 2);
    // The order is checked as well: the global mapping still comes before the preset's own.
    EXPECT_TRUE (mappings.GetMappingData (0).isGlobal);
    EXPECT_FALSE (mappings.GetMappingData (1).isGlobal);
}

TEST_F (SavedStateTest, AnOpenEditorThatDoesNotShowTheRootYetTakesTheZoomAndTabWindowLater)
{
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    auto editor = OpenEditor (*processor);
    // The case depends on this: the editor exists, but the root component is not yet on screen, so
    // neither the zoom nor the tab window can be carried out at once.
    ASSERT_FALSE (gui.isShowing());

    juce::ValueTree state ("savedState");
    gui.SavePluginStateToValueTree (state);
    state.setProperty ("zoom", 1.3, nullptr);
    state.setProperty ("showtab", true, nullptr);
    state.setProperty ("lasttab", 0, nullptr);
    gui.LoadPluginStateFromValueTree (state);
    // Right after loading there is still no tab window, although the state asks for one. It
    // appears in the wait below, when the messages run.
    EXPECT_FALSE (gui.HasTabWindow());

    ASSERT_TRUE (WaitUntil ([&] { return gui.HasTabWindow(); }));
    EXPECT_GE (log.IndexOf ("Doing delayed zoom of 1.3"), 0);
    // Once, not widened again for the tab window afterwards.
    for (int i = 0; i < 20; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    EXPECT_NEAR (gui.GetZoom(), 1.3, 1e-6);
    // The tab window and toolbar are added first and the whole is then scaled. The 800 by 500
    // panel alone would come to 1040 by 650; widening again afterwards would give more than this
    // width.
    EXPECT_EQ (editor->getWidth(), juce::roundToInt ((800 + GuiManager::TabWindowWidth) * 1.3));
    EXPECT_EQ (editor->getHeight(), juce::roundToInt ((500 + GuiManager::ToolbarHeight) * 1.3));
}
