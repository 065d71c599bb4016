// The editor root's messages and questions: the module's questions and text prompts answered
// inside the editor reach the module as events 48 and 52, and each editor keeps dimming its
// modal dialogs when another editor of the process shuts down.
#include "support/PresetLists.h"
#include "support/DesktopHelpers.h"
#include "support/MessageBoxButtons.h"
#include "support/ModuleFixture.h"
#include "support/EditorAccess.h"
#include "support/EmptyUndoStep.h"
#include "core/processor/PspluginAudioProcessorEditor.h"
#include "editor/GuiManager.h"
#include "editor/dialogs/SafeBackground.h"
#include "editor/dialogs/SafeDialog.h"
#include "editor/dialogs/SafeMsgDialog.h"
#include "presets/PresetManager.h"
#include "support/WaitUntil.h"
#include "presets/browser/SavePresetWindow.h"

namespace
{
    // Returns copies in the order in which the module received them, so a test can check the
    // number and the sequence of answers while the probe goes on recording.
    std::vector<ProbeEvent> EventsOf (const ProbeModule& probe, int event)
    {
        std::vector<ProbeEvent> found;
        for (const auto& e : probe.events)
            if (e.event == event)
                found.push_back (e);
        return found;
    }

    // Looks among the direct children only and returns the first match, or null when nothing is
    // dimmed. The tests use it both ways: to see that a modal dialog has its backdrop and that the
    // backdrop goes with the dialog.
    SafeBackground* BackdropOver (juce::Component& editorRoot)
    {
        for (auto* child : editorRoot.getChildren())
            if (auto* backdrop = dynamic_cast<SafeBackground*> (child))
                return backdrop;
        return nullptr;
    }
}

class GuiManagerMessagesTest : public ModuleFixture {};

TEST_F (GuiManagerMessagesTest, ModuleQuestionAnsweredYesOrNoReachesTheModuleAsEvent48)
{
    struct Row
    {
        int answer;
        double value;
    };
    // Each answer gets a processor and editor of its own, so the probe starts without answers and
    // exactly one event is expected in each round.
    for (const auto& row : { Row { SafeMsgDialog::yesResult, 1.0 }, Row { SafeMsgDialog::noResult, 0.0 } })
    {
        auto processor = MakeProcessor();
        auto editor = OpenEditor (*processor);
        auto& gui = GuiOf (*processor);
        auto& box = gui.GetMessageDialog();

        // The tag holds an e with an acute accent, two bytes in UTF-8. The wrapper is needed
        // because a plain char pointer is taken as ASCII, and the module must get back the same
        // bytes.
        const juce::String tag (juce::CharPointer_UTF8 ("tag \xc3\xa9"));
        gui.ShowMessage ("ModuleQuestion", "Replace?", "Replace the sample?", 1, true, tag, false, {});
        ASSERT_TRUE (box.IsShowing());
        ASSERT_NE (BackdropOver (gui), nullptr);
        auto* button = ButtonFor (box, row.answer);
        ASSERT_NE (button, nullptr);

        button->triggerClick();
        // The answer reaches the module through the message loop after the click, so the event is
        // waited for before it is counted.
        ASSERT_TRUE (WaitUntil ([&] { return ! EventsOf (Probe (*processor), ModuleEvent::QuestionAnswered).empty(); }));
        const auto answers = EventsOf (Probe (*processor), ModuleEvent::QuestionAnswered);
        ASSERT_EQ (answers.size(), 1u);
        EXPECT_EQ (answers[0].value, row.value);
        EXPECT_EQ (answers[0].tag, "tag \xc3\xa9");
        EXPECT_EQ (answers[0].a + answers[0].b + answers[0].c, 0);
        EXPECT_FALSE (box.IsShowing());
        EXPECT_EQ (BackdropOver (gui), nullptr);
        EXPECT_GE (log.IndexOf ("MsgDlg: Replace?. Body => Replace the sample?"), 0);
    }
}

TEST_F (GuiManagerMessagesTest, ModuleQuestionClosedWithTheCloseButtonTellsTheModuleNothing)
{
    auto processor = MakeProcessor();
    auto editor = OpenEditor (*processor);
    auto& gui = GuiOf (*processor);
    auto& box = gui.GetMessageDialog();

    gui.ShowMessage ("ModuleQuestion", "Replace?", "Replace the sample?", 1, true, "tag", false, {});
    ASSERT_NE (box.GetFrame(), nullptr);
    box.GetFrame()->GetCloseButton().triggerClick();
    ASSERT_TRUE (WaitUntil ([&] { return ! box.IsShowing(); }));

    // A message after it is answered normally, and the closed question never was.
    gui.ShowMessage ("ModuleMessage", "Done", "Sample replaced.", 3, false, "tag", false, {});
    ButtonFor (box, SafeMsgDialog::okResult)->triggerClick();
    ASSERT_TRUE (WaitUntil ([&] { return ! box.IsShowing(); }));
    // Checked only after a second message has come and gone, which gives a late answer to the
    // closed question time to show up. The plain message raises no such event either.
    EXPECT_TRUE (EventsOf (Probe (*processor), ModuleEvent::QuestionAnswered).empty());
}

TEST_F (GuiManagerMessagesTest, ModuleTextConfirmedReachesTheModuleAsEvent52)
{
    auto processor = MakeProcessor();
    auto editor = OpenEditor (*processor);
    auto& gui = GuiOf (*processor);
    auto& box = gui.GetTextDialog();

    // Cancelled: nothing.
    gui.AskForText ("ModuleText", 3, "Name", "Name the patch", "Init", "name-tag");
    // The text field exists only while the prompt is open; after the last answer it is null again.
    ASSERT_NE (box.GetTextField(), nullptr);
    EXPECT_EQ (box.GetResponseText(), "Init");
    ButtonFor (box, SafeMsgDialog::cancelResult)->triggerClick();
    ASSERT_TRUE (WaitUntil ([&] { return ! box.IsShowing(); }));

    // The same prompt again, this time confirmed. The cancelled round used the same tag, so the
    // single event counted below also proves that cancelling sent nothing.
    gui.AskForText ("ModuleText", 3, "Name", "Name the patch", "Init", "name-tag");
    box.GetTextField()->setText (juce::String (juce::CharPointer_UTF8 ("Bright \xc3\xa9lan")));
    ButtonFor (box, SafeMsgDialog::okResult)->triggerClick();
    ASSERT_TRUE (WaitUntil ([&] { return ! box.IsShowing(); }));

    const auto entries = EventsOf (Probe (*processor), ModuleEvent::TextEntered);
    ASSERT_EQ (entries.size(), 1u);
    EXPECT_EQ (entries[0].tag, "name-tag");
    EXPECT_EQ (entries[0].text, "Bright \xc3\xa9lan");
    EXPECT_EQ (entries[0].value, 0.0);
    EXPECT_EQ (box.GetTextField(), nullptr);
}

TEST_F (GuiManagerMessagesTest, ShuttingOneEditorDownLeavesModalDimmingWorkingInTheOther)
{
    // Both editors have to be alive at once, because the test is about what closing one does to
    // the other.
    auto first = MakeProcessor();
    auto second = MakeProcessor();
    auto firstEditor = OpenEditor (*first);
    auto secondEditor = OpenEditor (*second);
    auto& secondGui = GuiOf (*second);

    // The first editor goes while its own question is open.
    GuiOf (*first).ShowMessage ("ModuleQuestion", "Replace?", "Replace the sample?", 1, true, "tag", false, {});
    ASSERT_NE (BackdropOver (GuiOf (*first)), nullptr);
    // The editor goes before its processor, and with its dialog and backdrop still open, so both
    // are torn down in mid-question.
    firstEditor.reset();
    first.reset();

    // The second editor still dims behind its modal dialog, and the backdrop takes the
    // clicks around it.
    secondGui.ShowMessage ("ModuleQuestion", "Keep?", "Keep the sample?", 1, true, "tag", false, {});
    auto* backdrop = BackdropOver (secondGui);
    ASSERT_NE (backdrop, nullptr);
    auto& box = secondGui.GetMessageDialog();
    EXPECT_EQ (box.GetFrame()->getParentComponent(), backdrop);
    // The point lies in the corner, away from the dialog. Finding the backdrop there means that a
    // click beside the dialog does not reach the editor beneath it.
    EXPECT_EQ (secondGui.getComponentAt (2, 2), backdrop);

    ButtonFor (box, SafeMsgDialog::noResult)->triggerClick();
    ASSERT_TRUE (WaitUntil ([&] { return BackdropOver (secondGui) == nullptr; }));
}

namespace
{
    // Lets every change message that is already on its way arrive.
    void Settle()
    {
        // Ten rounds of 5 ms, about 50 ms in all. It serves the checks that something did not
        // happen, where there is no condition for WaitUntil to wait on.
        for (int i = 0; i < 10; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
}

TEST_F (GuiManagerMessagesTest, UndoableActionsMarkThePresetModifiedAndANewPresetClearsTheMark)
{
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    auto& undo = gui.GetUndoManager();

    // The undo manager takes ownership of the step and announces the change through a message, so
    // the mark appears only once the message loop has run.
    undo.perform (new EmptyUndoStep());
    ASSERT_TRUE (WaitUntil ([&] { return gui.IsDirty(); }));

    // New Preset answered No: its own history reset leaves the preset unmodified ...
    PSPrefs::GetInstance()->bAskToSave = true;
    // Opened only now: the mark above was set without an editor, and the question that follows is
    // answered inside one.
    auto editor = OpenEditor (*processor);
    gui.NewPreset (false);
    auto& box = gui.GetMessageDialog();
    ASSERT_TRUE (box.IsShowing());
    ButtonFor (box, SafeMsgDialog::noResult)->triggerClick();
    ASSERT_TRUE (WaitUntil ([&] { return ! box.IsShowing(); }));
    PSPrefs::GetInstance()->bAskToSave = false;
    // The history reset sends a change message of its own, which may arrive after the dialog has
    // closed. Reading the mark earlier could miss a preset that is wrongly marked by it.
    Settle();
    EXPECT_FALSE (gui.IsDirty());

    // ... and the next undoable action marks it again.
    undo.perform (new EmptyUndoStep());
    ASSERT_TRUE (WaitUntil ([&] { return gui.IsDirty(); }));

    // A change the caller asks to pass over once is passed over once.
    gui.SetDirty (false, true);
    undo.perform (new EmptyUndoStep());
    Settle();
    EXPECT_FALSE (gui.IsDirty());
    undo.perform (new EmptyUndoStep());
    ASSERT_TRUE (WaitUntil ([&] { return gui.IsDirty(); }));
}

TEST_F (GuiManagerMessagesTest, TwoModuleQuestionsInARowAreBothAnswered)
{
    auto processor = MakeProcessor();
    auto editor = OpenEditor (*processor);
    auto& gui = GuiOf (*processor);
    auto& box = gui.GetMessageDialog();

    gui.ShowMessage ("ModuleQuestion", "First?", "The first question.", 1, true, "first", false, {});
    // Asked while the first is still open, so it has to wait; the title shows that it has not
    // replaced the first.
    gui.ShowMessage ("ModuleQuestion", "Second?", "The second question.", 1, true, "second", false, {});
    ASSERT_EQ (box.GetFrame()->GetTitle(), "First?");

    ButtonFor (box, SafeMsgDialog::noResult)->triggerClick();
    // The title is part of the condition because the box may go straight from one question to the
    // next, so waiting for it to close would not do.
    ASSERT_TRUE (WaitUntil ([&] { return box.IsShowing() && box.GetFrame()->GetTitle() == "Second?"; }));
    ButtonFor (box, SafeMsgDialog::yesResult)->triggerClick();
    ASSERT_TRUE (WaitUntil ([&] { return ! box.IsShowing(); }));

    const auto answers = EventsOf (Probe (*processor), ModuleEvent::QuestionAnswered);
    ASSERT_EQ (answers.size(), 2u);
    // Different answers and different tags, so swapped or repeated answers would be noticed.
    EXPECT_EQ (answers[0].tag, "first");
    EXPECT_EQ (answers[0].value, 0.0);
    EXPECT_EQ (answers[1].tag, "second");
    EXPECT_EQ (answers[1].value, 1.0);
}

TEST_F (GuiManagerMessagesTest, QuestionsAboutUnsavedChangesClosedOrCancelledChangeNothing)
{
    auto processor = MakeProcessor();
    auto editor = OpenEditor (*processor);
    auto& gui = GuiOf (*processor);
    auto& presets = gui.GetPresetManager();
    auto& box = gui.GetMessageDialog();
    PresetLists::FillNewCategory (presets, { "Pad", "Lead" });

    // Three questions, each ended in two ways, make six rounds. The name and the modified mark are
    // set anew in each, so one round cannot hide what another did.
    for (const juce::String id : { "newDoc", "droppedPresetFile", "programChangeSwitchDirty" })
        for (const bool closeButton : { true, false })
        {
            SCOPED_TRACE (id + (closeButton ? " closed" : " cancelled"));
            presets.CurrentPreset.name = "Lead";
            gui.SetDirty (true, false);
            // Put to the box directly, so only the handling of the answer is tested and not the
            // code that raises the question. The last argument travels with the question; for a
            // dropped preset elsewhere it is the file's path.
            box.AskYesNoCancel (id, "Save Your Changes?", "Would you like to save your changes before proceeding?", {}, {}, {}, 1);
            ASSERT_TRUE (box.IsShowing());
            if (closeButton)
                box.GetFrame()->GetCloseButton().triggerClick();
            else
                ButtonFor (box, SafeMsgDialog::cancelResult)->triggerClick();
            ASSERT_TRUE (WaitUntil ([&] { return ! box.IsShowing(); }));
            // Nothing is expected to happen, so there is nothing to wait for, and the messages
            // already on their way get time to arrive.
            Settle();
            EXPECT_TRUE (gui.IsDirty());
            EXPECT_EQ (presets.CurrentPreset.name, "Lead");
            // The name was set by hand and no preset was chosen from the list, so the index stays
            // at -1 unless the answer switches presets.
            EXPECT_EQ (presets.GetCurrentPresetIndex(), -1);
            EXPECT_FALSE (presets.GetSaveWindow().IsShowing());
        }
}

TEST_F (GuiManagerMessagesTest, ADroppedPresetAnsweredNoReplacesTheModifiedOne)
{
    auto processor = MakeProcessor();
    auto editor = OpenEditor (*processor);
    auto& gui = GuiOf (*processor);
    auto& presets = gui.GetPresetManager();

    const auto file = juce::File::createTempFile (".preset");
    {
        // The inner block closes the stream, so the whole preset is on disk before the answer
        // loads it.
        juce::FileOutputStream out (file);
        PresetInfo dropped;
        dropped.name = "Dropped";
        ASSERT_TRUE (presets.WritePresetFile (out, dropped));
    }
    gui.SetDirty (true, false);
    auto& box = gui.GetMessageDialog();
    // The path goes along with the question, and that is how the answer knows which file to load.
    box.AskYesNoCancel ("droppedPresetFile", "Save Your Changes?", "Would you like to save your changes before proceeding?",
                        {}, {}, {}, file.getFullPathName());
    ButtonFor (box, SafeMsgDialog::noResult)->triggerClick();
    ASSERT_TRUE (WaitUntil ([&] { return ! box.IsShowing(); }));
    Settle();

    EXPECT_EQ (presets.CurrentPreset.name, "Dropped");
    EXPECT_EQ (presets.CurrentPreset.location, file.getFullPathName());
    // The preset was marked modified before the question, so the load itself must have cleared the
    // mark.
    EXPECT_FALSE (gui.IsDirty());
    file.deleteFile();
}

TEST_F (GuiManagerMessagesTest, TheMpeWarningsToggleSwitchesTheWarningOffAndShowsUntickedNextTime)
{
    auto processor = MakeProcessor();
    auto editor = OpenEditor (*processor);
    auto& gui = GuiOf (*processor);
    auto& box = gui.GetMessageDialog();
    auto& prefs = *PSPrefs::GetInstance();

    // Ticked has to come first. It leaves the warning switched off, so the second round can show
    // that the box still opens unticked and that leaving it so switches the warning on again.
    for (const bool tick : { true, false })
    {
        SCOPED_TRACE (tick ? "ticked" : "left");
        // Shown directly, without looking at the setting: in the second round the warning is
        // switched off and the box still appears.
        gui.ShowMessage ("mpeWarning", "MPE Controller Required!", "An MPE controller is needed.", 2, false, {}, true,
                         "Do Not Show This Again");
        ASSERT_TRUE (box.IsShowing());
        EXPECT_TRUE (box.toggle.isVisible());
        EXPECT_FALSE (box.toggle.getToggleState());
        EXPECT_EQ (box.toggle.getButtonText(), "Do Not Show This Again");
        // Set without a notification, so the setting can change only because the answer reads the
        // toggle, not through a click on it.
        box.toggle.setToggleState (tick, juce::dontSendNotification);
        ButtonFor (box, SafeMsgDialog::okResult)->triggerClick();
        ASSERT_TRUE (WaitUntil ([&] { return ! box.IsShowing(); }));
        // The setting is the opposite of the tick and is written either way: a tick stores false,
        // no tick stores true.
        EXPECT_EQ (prefs.bDisplayMPEWarning, ! tick);
    }
}
