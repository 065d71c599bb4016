// The standalone program's preset jobs of the editor root: the last session's preset comes
// back at start (marked modified when it held unsaved changes), and a preset named on the
// command line, the program's own or a later launch's, is opened.
#include "support/ModuleFixture.h"
#include "support/EditorAccess.h"
#include "app/standalone/PSStandaloneFilterApp.h"
#include "core/PSHost.h"
#include "editor/GuiManager.h"
#include "presets/database/PresetDB.h"
#include "presets/PresetManager.h"
#include "support/WaitUntil.h"
#include "presets/browser/SavePresetWindow.h"

namespace
{
    // The identity the settings remember for the last preset.
    PresetInfo Remembered (const juce::File& file)
    {
        // Only the location follows the argument. Every preset written by these tests has the same
        // ID and name, so tests tell presets apart by location and by module state.
        PresetInfo preset;
        preset.collection = "User Presets";
        preset.category = "Pads";
        preset.name = preset.displayName = "Warm Pad";
        preset.location = file.getFullPathName();
        preset.presetID = "00112233445566778899aabbccddeeff";
        preset.presetType = PresetInfo::InstrumentPreset;
        return preset;
    }

    // The application object of the standalone program, while this exists.
    struct ScopedStandaloneApp
    {
        // The wrapper type is a static of JUCE, shared by the whole process. Putting it back keeps
        // the standalone setting from reaching the tests that follow.
        ~ScopedStandaloneApp()
        {
            juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Undefined;
        }
        PSStandaloneFilterApp app;
    };

    // Two states that differ, so the probe's state shows whether a preset was loaded and, where
    // two compete, which one.
    const std::vector<uint8_t> savedState { 's', 'a', 'v', 'e', 'd' };
    const std::vector<uint8_t> otherState { 'o', 't', 'h', 'e', 'r' };
}

class DeferredJobsTest : public ModuleFixture
{
protected:
    void TearDown() override
    {
        // The settings are one object for the whole process, so a path left here would be restored
        // by a later test's start-up jobs.
        auto* prefs = PSPrefs::GetInstance();
        prefs->LastPresetLoadedForStandalone = {};
        prefs->LastPreset = {};
        ModuleFixture::TearDown();
    }

    // A preset file holding the given module state, written by the shell itself.
    static void WritePreset (PspluginAudioProcessor& processor, const juce::File& file, const std::vector<uint8_t>& state)
    {
        // The preset takes its content from the probe, which is left holding that state. A test
        // that waits for the state to come back must therefore set another one first.
        Probe (processor).state = state;
        auto info = Remembered (file);
        // A failed assertion ends only this helper, not the test that called it.
        ASSERT_TRUE (GuiOf (processor).GetPresetManager().SavePreset (info, false, false));
        ASSERT_TRUE (file.existsAsFile());
    }

    static juce::File UserPresetFile (const juce::String& relativePath)
    {
        return juce::File (PresetDB::GetInstance()->GetUserPresetFolder()).getChildFile (relativePath);
    }

    // This file lies in the system's temporary folder, outside the preset library, and is deleted
    // with the fixture.
    juce::TemporaryFile elsewhere { ".zenthapreset" };
};

TEST_F (DeferredJobsTest, TheLastPresetComesBackAtStartModifiedOnlyFromTheSessionFile)
{
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    auto& presets = gui.GetPresetManager();
    auto& prefs = *PSPrefs::GetInstance();
    const juce::File session (GuiManager::GetLastSessionPresetPath());
    const auto plain = elsewhere.getFile();

    // The same steps run for both files, and only the session file may leave the preset marked as
    // modified.
    for (const auto& file : { session, plain })
    {
        SCOPED_TRACE (file.getFullPathName());
        WritePreset (*processor, file, savedState);
        Probe (*processor).state = otherState;
        Probe (*processor).events.clear();
        // The mark is cleared first, so a mark found afterwards can only come from the restore.
        gui.SetDirty (false, false);
        prefs.LastPresetLoadedForStandalone = file.getFullPathName();
        // The remembered identity points at a library file that is not the file being loaded, so
        // the location checked below shows which of the two the manager kept.
        prefs.LastPreset = Remembered (UserPresetFile ("User Presets/Pads/Warm Pad.zenthapreset"));

        gui.FlagStartupJobs (true);
        ASSERT_TRUE (WaitUntil ([&] { return Probe (*processor).state == savedState; }));
        DeliverPostedMessages();

        const bool fromSession = file == session;
        EXPECT_EQ (gui.IsDirty(), fromSession);
        // The preset keeps its own identity, so saving it goes to its own file.
        EXPECT_EQ (presets.CurrentPreset.location, prefs.LastPreset.location);
        EXPECT_EQ (presets.CurrentPreset.presetID, prefs.LastPreset.presetID);
        // A restore that works keeps the path, while one that fails empties it, as the next test
        // checks.
        EXPECT_EQ (prefs.LastPresetLoadedForStandalone, file.getFullPathName());

        // The module hears that a start-up preset is being restored.
        const auto& events = Probe (*processor).events;
        const auto begin = std::find_if (events.begin(), events.end(),
                                         [] (const ProbeEvent& e) { return e.event == ModuleEvent::StateLoadBegin; });
        ASSERT_NE (begin, events.end());
        EXPECT_EQ (begin->b, 1);
        // The flag covers the load only, so a preset loaded later is not announced as a start-up
        // one.
        EXPECT_FALSE (presets.RestoringStartupPreset);
    }
    session.deleteFile();
}

TEST_F (DeferredJobsTest, ALastPresetThatCannotComeBackIsForgottenAndNothingIsModified)
{
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    auto& prefs = *PSPrefs::GetInstance();
    const auto broken = elsewhere.getFile();
    broken.replaceWithText ("not a preset");

    // In order: a file that does not exist, a folder, a file whose content is no preset, and a
    // path that is not absolute.
    const juce::String paths[] = { broken.getSiblingFile ("gone.zenthapreset").getFullPathName(),
                                   broken.getParentDirectory().getFullPathName(), broken.getFullPathName(),
                                   "relative.zenthapreset" };
    const auto stateBefore = Probe (*processor).state;
    for (const auto& path : paths)
    {
        SCOPED_TRACE (path);
        prefs.LastPresetLoadedForStandalone = path;
        // The mark is set on purpose, so that finding it gone shows that the job cleared it.
        gui.SetDirty (true, false);
        gui.FlagStartupJobs (true);
        // The emptied path is the sign that the job has run, as no change of state can be waited
        // for here.
        ASSERT_TRUE (WaitUntil ([&] { return prefs.LastPresetLoadedForStandalone.isEmpty(); }));
        EXPECT_FALSE (gui.IsDirty());
        EXPECT_EQ (Probe (*processor).state, stateBefore);
    }

    // Without a last preset the start is an unmodified preset, and nothing is loaded.
    gui.SetDirty (true, false);
    // There is no wait after this call, so the mark must be cleared before it returns.
    gui.FlagStartupJobs (false);
    EXPECT_FALSE (gui.IsDirty());
}

TEST_F (DeferredJobsTest, TheLastPresetWaitsForTheModule)
{
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    auto& core = *processor->GetCore();
    const auto file = elsewhere.getFile();
    WritePreset (*processor, file, savedState);
    auto& probe = Probe (*processor);
    probe.state = otherState;
    PSPrefs::GetInstance()->LastPresetLoadedForStandalone = file.getFullPathName();

    auto* module = core.Module;
    // Only the core's pointer is cleared and the module lives on, so the probe reference above
    // stays valid.
    core.Module = nullptr;
    gui.FlagStartupJobs (true);
    // The job gets its chance to run while there is no module. It must load nothing, but it must
    // not be dropped either.
    DeliverPostedMessages();
    EXPECT_EQ (probe.state, otherState);

    core.Module = module;
    // The pointer has to be back before this call, which lets the waiting job go ahead.
    gui.OnModuleLoaded();
    EXPECT_TRUE (WaitUntil ([&] { return probe.state == savedState; }));
}

TEST_F (DeferredJobsTest, APresetOnTheCommandLineIsOpenedAndOneFromElsewhereOfferedAPlaceInTheLibrary)
{
    ScopedStandaloneApp standalone;
    auto processor = MakeProcessor();
    auto& presets = GuiOf (*processor).GetPresetManager();
    const auto inside = UserPresetFile ("My Pads/Warm Pad.zenthapreset");
    const auto outside = elsewhere.getFile();
    WritePreset (*processor, inside, savedState);
    WritePreset (*processor, outside, savedState);

    struct Row
    {
        juce::String commandLine;
        bool loads;
        int saveWindows;
    };
    // The first row names two presets and only the first is opened. Both files hold the same
    // state, so it is the absent save window that shows the outside one was not loaded. The second
    // row has an unquoted path followed by another argument.
    const Row rows[] = {
        { "\"" + inside.getFullPathName() + "\" \"" + outside.getFullPathName() + "\"", true, 0 },
        { outside.getFullPathName() + " --further", true, 1 },
        { "\"" + inside.getSiblingFile ("Missing.zenthapreset").getFullPathName() + "\"", false, 0 },
        { "--not-a-file", false, 0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.commandLine);
        Probe (*processor).state = otherState;
        presets.CurrentPreset = {};
        // Closing the window stops the one opened by the second row from being counted in the rows
        // after it.
        presets.GetSaveWindow().Close();

        standalone.app.anotherInstanceStarted (row.commandLine);
        DeliverPostedMessages();
        // The second pass handles work that was posted while the first one ran.
        DeliverPostedMessages();

        EXPECT_EQ (Probe (*processor).state == savedState, row.loads);
        EXPECT_EQ (presets.CurrentPreset.location.isNotEmpty(), row.loads);
        EXPECT_EQ (presets.GetSaveWindow().IsShowing(), row.saveWindows == 1);
    }
    // The folder is in the user's preset library, which the fixture's temporary file does not
    // cover, so it is removed by hand.
    inside.getParentDirectory().deleteRecursively();
}

TEST_F (DeferredJobsTest, ThePresetTheProgramWasStartedWithWinsOverTheLastSession)
{
    ScopedStandaloneApp standalone;
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    const auto opened = UserPresetFile ("My Pads/Opened.zenthapreset");
    const juce::File session (GuiManager::GetLastSessionPresetPath());
    // The two files hold different states, so the state found at the end names the winner.
    WritePreset (*processor, opened, savedState);
    WritePreset (*processor, session, otherState);

    // As at start-up: the module's load has flagged the command line, the processor the
    // last session, and neither job has run yet.
    standalone.app.CommandLineTokens = { opened.getFullPathName() };
    PSPrefs::GetInstance()->LastPresetLoadedForStandalone = session.getFullPathName();
    gui.FlagStartupJobs (true);
    // An empty state matches neither preset, so the result cannot be left over from writing the
    // files.
    Probe (*processor).state = {};
    DeliverPostedMessages();
    DeliverPostedMessages();

    EXPECT_EQ (Probe (*processor).state, savedState);
    EXPECT_EQ (gui.GetPresetManager().CurrentPreset.location, opened.getFullPathName());
    // The session file would have left the preset marked as modified, so a clear mark also shows
    // that its job did not run after the other.
    EXPECT_FALSE (gui.IsDirty());
    opened.getParentDirectory().deleteRecursively();
    session.deleteFile();
}
