// The editor's command table: zoom steps within 50 % to 150 %, the default keys, the
// commands' active states and what the preset, tab window and panic commands do.
#include "support/ModuleFixture.h"
#include "support/EditorAccess.h"
#include "support/EmptyUndoStep.h"
#include "core/processor/PspluginAudioProcessorEditor.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"
#include "editor/dialogs/SafeDialog.h"
#include "editor/dialogs/SafeMsgDialog.h"
#include "presets/PresetManager.h"
#include "support/ScopedMPEMode.h"
#include "support/WaitUntil.h"
#include "presets/browser/SavePresetWindow.h"

namespace
{
    // Passing false makes JUCE run the command on the spot instead of posting it, so a test can
    // check the effect on its next line. The result is false when the command is inactive or its
    // target doesn't perform it.
    bool Invoke (GuiManager& gui, int command)
    {
        return gui.GetCommandManager().invokeDirectly (command, false);
    }

    // JUCE's command modifier is Ctrl on Windows and Linux and Cmd on macOS, so the key checks
    // follow the platform.
    constexpr int ctrl = juce::ModifierKeys::commandModifier;
}

class EditorCommandsTest : public ModuleFixture {};

// A step adds or takes off ten points and is then held to the limits; it doesn't snap to multiples
// of ten. So 95 % goes to 105 %, not 100 %, while 145 % would reach 155 % and stops at 150 %.
TEST_F (EditorCommandsTest, ZoomMovesByTenPointsFromTheNearestWholePercentWithin50To150)
{
    struct Row
    {
        double from;
        int command;
        double to;
    };
    // The rows at 1.5 and 0.5 start on a limit and must stay there. The default command goes to
    // 1.0 from wherever the zoom is.
    const Row rows[] {
        { 1.0, GuiManager::ZoomInCommand, 1.1 },
        { 1.45, GuiManager::ZoomInCommand, 1.5 },
        { 1.5, GuiManager::ZoomInCommand, 1.5 },
        { 0.95, GuiManager::ZoomInCommand, 1.05 },
        { 0.95, GuiManager::ZoomOutCommand, 0.85 },
        { 0.6, GuiManager::ZoomOutCommand, 0.5 },
        { 0.5, GuiManager::ZoomOutCommand, 0.5 },
        { 1.3, GuiManager::ZoomDefaultCommand, 1.0 },
    };
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    // Declared after the processor, so it goes out of scope first: a JUCE editor must not outlive
    // its processor.
    auto editor = OpenEditor (*processor);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.from) + " command " + juce::String::toHexString (row.command));
        // Each row sets its own start, so the zoom left by the row before has no influence and
        // rows can be reordered.
        gui.SetZoom (row.from, false);
        ASSERT_NEAR (gui.GetZoom(), row.from, 1e-6);
        // A zoom command counts as performed even at a limit, where the zoom doesn't change.
        EXPECT_TRUE (Invoke (gui, row.command));
        EXPECT_NEAR (gui.GetZoom(), row.to, 1e-6);
        // The panel of 800 x 500 and the toolbar's band at that zoom, halves rounded up, and
        // the zoom kept for the next plug-in editor.
        EXPECT_EQ (editor->getWidth(), (int) (800 * row.to + 0.5));
        // At 1.1 the height is 537 * 1.1 = 590.7, which becomes 591; at 1.5 it is 805.5, which
        // becomes 806.
        EXPECT_EQ (editor->getHeight(), (int) ((500 + GuiManager::ToolbarHeight) * row.to + 0.5));
        EXPECT_NEAR (PSPrefs::GetInstance()->lastPluginZoom, row.to, 1e-6);
    }
}

// A zoom very close to 1 gives the unscaled size, so that a tiny deviation doesn't stretch the
// editor by a few pixels.
TEST_F (EditorCommandsTest, ZoomSizesAreExactNearOneAndScaledOtherwise)
{
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    auto editor = OpenEditor (*processor);

    // Plain scaling would give 804 x 540 here. At 1.02, below, the size is scaled again, so the
    // tolerance around 1 must end between the two.
    gui.SetZoom (1.005, false);
    EXPECT_EQ (editor->getBounds().getWidth(), 800);
    EXPECT_EQ (editor->getBounds().getHeight(), 537);
    gui.SetZoom (1.02, false);
    EXPECT_EQ (editor->getWidth(), 816);
    EXPECT_EQ (editor->getHeight(), 548); // 547.74
    gui.SetZoom (0.5, false);
    EXPECT_EQ (editor->getWidth(), 400);
    EXPECT_EQ (editor->getHeight(), 269); // 268.5, halves round up
    // The log holds the call with its arguments; a position of 0 or more means the entry was
    // found.
    EXPECT_GE (log.IndexOf ("GuiManager::SetZoom(0.5,false)"), 0);
    // Even without store the editor's layout keeps the zoom it shows for the next editor.
    EXPECT_DOUBLE_EQ (PSPrefs::GetInstance()->lastPluginZoom, 0.5);
    EXPECT_DOUBLE_EQ (gui.PendingZoom, 0.5);
}

// Command numbers must run without gaps from NewPresetCommand, and getAllCommands must list them
// in that order. A command put in or moved without keeping to this fails the loop below.
TEST_F (EditorCommandsTest, TheSixteenCommandsHaveTheirDefaultKeys)
{
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    auto editor = OpenEditor (*processor);
    auto& keys = *gui.GetCommandManager().getKeyMappings();

    juce::Array<juce::CommandID> ids;
    gui.getAllCommands (ids);
    ASSERT_EQ (ids.size(), 16);
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ (ids[i], GuiManager::NewPresetCommand + i);

    EXPECT_EQ (keys.findCommandForKeyPress (juce::KeyPress ('=', ctrl, 0)), GuiManager::ZoomInCommand);
    EXPECT_EQ (keys.findCommandForKeyPress (juce::KeyPress ('-', ctrl, 0)), GuiManager::ZoomOutCommand);
    // Default zoom is on the plain 0 key. With the command modifier the same key has no command,
    // which JUCE reports as 0.
    EXPECT_EQ (keys.findCommandForKeyPress (juce::KeyPress ('0', 0, 0)), GuiManager::ZoomDefaultCommand);
    EXPECT_EQ (keys.findCommandForKeyPress (juce::KeyPress ('0', ctrl, 0)), 0);
    EXPECT_EQ (keys.findCommandForKeyPress (juce::KeyPress ('n', ctrl | juce::ModifierKeys::shiftModifier, 0)),
               GuiManager::NewPresetWithoutQuestionCommand);
    EXPECT_EQ (keys.findCommandForKeyPress (juce::KeyPress (juce::KeyPress::rightKey, ctrl, 0)), GuiManager::NextPresetCommand);

    // The root's key listener runs the command of a key pressed in the panel.
    EXPECT_TRUE (keys.keyPressed (juce::KeyPress ('=', ctrl, 0), &gui.GetContainer()));
    // One step up from the opening zoom of 1.0. The command has already run when keyPressed
    // returns, so no wait is needed.
    EXPECT_NEAR (gui.GetZoom(), 1.1, 1e-6);
    EXPECT_TRUE (keys.keyPressed (juce::KeyPress ('0', 0, 0), &gui.GetContainer()));
    EXPECT_NEAR (gui.GetZoom(), 1.0, 1e-6);
}

TEST_F (EditorCommandsTest, SaveUndoAndRedoAreActiveOnlyWhenTheyCanAct)
{
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    auto& presets = gui.GetPresetManager();
    // Asks for the command's info without performing it. The flags start at zero, so a command
    // counts as active unless getCommandInfo marks it disabled. Each query also checks that the
    // command has a name.
    const auto isActive = [&] (int command)
    {
        juce::ApplicationCommandInfo info (command);
        gui.getCommandInfo (command, info);
        EXPECT_TRUE (info.shortName.isNotEmpty());
        return (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
    };

    EXPECT_FALSE (isActive (GuiManager::SavePresetCommand));
    EXPECT_FALSE (isActive (GuiManager::UndoCommand));
    EXPECT_FALSE (isActive (GuiManager::RedoCommand));
    EXPECT_TRUE (isActive (GuiManager::ZoomInCommand));

    gui.GetUndoManager().beginNewTransaction ("Set Cutoff");
    // The undo manager takes ownership of the step. An empty one is enough to fill the undo
    // history and mark the preset as modified.
    gui.GetUndoManager().perform (new EmptyUndoStep());
    // The modified state may follow only after messages have been handled, hence the wait. The
    // Save checks below depend on it.
    ASSERT_TRUE (WaitUntil ([&] { return gui.IsDirty(); }));
    EXPECT_TRUE (isActive (GuiManager::SavePresetCommand));
    // Saving over the preset's own file needs a preset that has an identity.
    EXPECT_FALSE (isActive (GuiManager::SaveIdentifiedPresetCommand));
    // The next query already sees the new ID, so the active state has to be worked out when asked
    // for, not remembered from an earlier query.
    presets.CurrentPreset.presetID = PresetInfo::NewPresetID();
    EXPECT_TRUE (isActive (GuiManager::SaveIdentifiedPresetCommand));
    EXPECT_TRUE (isActive (GuiManager::UndoCommand));

    // The history holds a single transaction, so one undo empties it and leaves that transaction
    // to redo.
    EXPECT_TRUE (Invoke (gui, GuiManager::UndoCommand));
    EXPECT_FALSE (isActive (GuiManager::UndoCommand));
    EXPECT_TRUE (isActive (GuiManager::RedoCommand));
}

TEST_F (EditorCommandsTest, SaveWritesTheCurrentFileOrOpensTheSaveWindowForAPresetWithoutOne)
{
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    auto& presets = gui.GetPresetManager();
    // Save is inactive for an unmodified preset, and invoking it would then return false.
    gui.SetDirty (true, false);

    // The preset has no location yet. Opening the window already counts as success, although
    // nothing has been written.
    EXPECT_TRUE (Invoke (gui, GuiManager::SavePresetCommand));
    EXPECT_TRUE (presets.GetSaveWindow().IsShowing());
    // Closed here so that the second save can show that it doesn't open the window again.
    presets.GetSaveWindow().Close();

    // JUCE only picks an unused name and creates no file, so the file's existence further down
    // proves that the save wrote it.
    const auto file = juce::File::createTempFile (".preset");
    presets.CurrentPreset.location = file.getFullPathName();
    EXPECT_TRUE (Invoke (gui, GuiManager::SavePresetCommand));
    EXPECT_FALSE (presets.GetSaveWindow().IsShowing());
    ASSERT_TRUE (file.existsAsFile());
    // The saved preset is the current one: no longer modified once the save is announced.
    ASSERT_TRUE (WaitUntil ([&] { return ! gui.IsDirty(); }));
    file.deleteFile();
}

TEST_F (EditorCommandsTest, NewPresetAsksOnlyForAModifiedPresetWhenAskingIsOn)
{
    struct Row
    {
        const char* what;
        int command;
        bool askToSave;
        bool asks;
    };
    const Row rows[] {
        { "ctrl+n, asking off", GuiManager::NewPresetCommand, false, false },
        { "ctrl+n, asking on", GuiManager::NewPresetCommand, true, true },
        { "ctrl+shift+n, asking on", GuiManager::NewPresetWithoutQuestionCommand, true, false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // A new processor for each row keeps a modified preset or an open question from reaching
        // the next row.
        auto processor = MakeProcessor();
        auto& gui = GuiOf (*processor);
        auto editor = OpenEditor (*processor);
        // The preferences are shared by the whole process, so each row sets the choice itself and
        // the test turns it off at the end.
        PSPrefs::GetInstance()->bAskToSave = row.askToSave;
        // The name shows what happened to the preset: it stays "Lead" while the question is open
        // and is empty once a new preset has replaced it.
        gui.GetPresetManager().CurrentPreset.name = "Lead";
        gui.SetDirty (true, false);

        EXPECT_TRUE (Invoke (gui, row.command));
        auto& box = gui.GetMessageDialog();
        EXPECT_EQ (box.IsShowing(), row.asks);
        if (row.asks)
        {
            // Asking alone must discard nothing: the preset stays modified and current until there
            // is an answer.
            EXPECT_TRUE (gui.IsDirty());
            EXPECT_EQ (gui.GetPresetManager().CurrentPreset.name, "Lead");
            EXPECT_GE (log.IndexOf ("MsgDlg: Save Your Changes?. Body => Would you like to save your changes before proceeding?"), 0);
            // triggerClick posts the click to the message loop, so the box closes only after a
            // wait.
            box.GetFrame()->GetCloseButton().triggerClick();
            ASSERT_TRUE (WaitUntil ([&] { return ! box.IsShowing(); }));
            continue;
        }
        EXPECT_FALSE (gui.IsDirty());
        EXPECT_EQ (gui.GetPresetManager().CurrentPreset.name, "");
    }
    PSPrefs::GetInstance()->bAskToSave = false;
}

TEST_F (EditorCommandsTest, TabCommandsOpenSwitchAndCloseTheTabWindow)
{
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    // Only in MPE mode has the window a tab bar to switch.
    const ScopedMPEMode mpe (true, true);

    // With no window open, the command both opens it and chooses its tab, MPE being 1 and MIDI 0.
    Invoke (gui, GuiManager::MpeTabCommand);
    EXPECT_TRUE (gui.HasTabWindow());
    EXPECT_TRUE (WaitUntil ([&] { return gui.GetCurrentTab() == 1; }));
    Invoke (gui, GuiManager::MidiTabCommand);
    EXPECT_TRUE (gui.HasTabWindow());
    EXPECT_TRUE (WaitUntil ([&] { return gui.GetCurrentTab() == 0; }));
    // The command of the tab already showing closes the window, so the same command that switched
    // to it now acts as a toggle.
    Invoke (gui, GuiManager::MidiTabCommand);
    EXPECT_FALSE (gui.HasTabWindow());
    // With the window closed the current tab reads 2, which is neither of the two tabs.
    EXPECT_EQ (gui.GetCurrentTab(), 2);
}

TEST_F (EditorCommandsTest, PanicReachesTheModuleAndTheCablesCommandFailsWithoutCables)
{
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    auto& probe = Probe (*processor);
    // Drops what the module received while it was being set up, so that the count of one below is
    // the panic event alone.
    probe.events.clear();

    EXPECT_TRUE (Invoke (gui, GuiManager::MidiPanicCommand));
    ASSERT_EQ (probe.events.size(), 1u);
    EXPECT_EQ (probe.events[0].event, ModuleEvent::MidiPanic);
    EXPECT_EQ (probe.events[0].value, 0.0);

    // With no cables to act on, the command must report failure instead of silently succeeding.
    EXPECT_FALSE (Invoke (gui, GuiManager::CablesCommand));

    // One command both shows and hides the keyboard, so it is run twice.
    Invoke (gui, GuiManager::KeyboardCommand);
    EXPECT_TRUE (gui.IsKeyboardShowing());
    Invoke (gui, GuiManager::KeyboardCommand);
    EXPECT_FALSE (gui.IsKeyboardShowing());
}
