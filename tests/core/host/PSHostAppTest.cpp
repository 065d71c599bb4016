// The host object's application services as a loaded module calls them: undo steps handed
// back to the module, timers, queries, file choosers, messages, work on the message
// thread, popup menus, zoom, the toolbar, the property store and settings pages.
#include "support/ModuleFixture.h"
#include "support/EditorAccess.h"
#include "support/WaitUntil.h"
#include "app/standalone/PSStandaloneFilterWindow.h"
#include "controls/PSComponent.h"
#include "core/host/ModuleFileChooser.h"
#include "core/PSPrefs.h"
#include "core/host/StandaloneWindowOptions.h"
#include "editor/toolbar/CustomGenericToolbarItem.h"
#include "editor/GuiManager.h"
#include "presets/PresetManager.h"
#include "editor/PSContainer.h"
#include "editor/dialogs/AboutBox.h"
#include "editor/dialogs/SafeDialog.h"
#include "editor/dialogs/SafeMsgDialog.h"
#include "support/TestControls.h"
#include <atomic>
#include <thread>

namespace
{
    // Runs the function on a thread of its own while the message loop keeps running.
    void OnAnotherThread (const std::function<void()>& function)
    {
        // The flag is set after the function returns and polled by the calling thread, which keeps
        // dispatching messages meanwhile. Joining straight away would block that thread, and a
        // function that needs the message thread would never finish.
        std::atomic<bool> done { false };
        std::thread thread ([&] { function(); done = true; });
        WaitUntil ([&] { return done.load(); });
        thread.join();
    }

    // Answers the module's file choosers in place of a window, and records what they asked.
    class ScriptedChooser
    {
    public:
        // SetRunner installs the new runner and hands back the one it replaces. The lambda keeps a
        // pointer to this object, so the chooser must stay where it is until its destructor has
        // put the old runner back.
        explicit ScriptedChooser (std::function<std::optional<juce::File> (const ModuleFileChooser::Request&)> answer)
            : previous (ModuleFileChooser::SetRunner ([this, answer] (const ModuleFileChooser::Request& request)
              {
                  // Recorded before the answer is given, so a cancelled chooser counts as a
                  // request too.
                  requests.push_back (request);
                  return answer (request);
              }))
        {
        }
        // Choosers that overlap must go in reverse order of their making, as locals do; otherwise
        // a runner would be put back whose object is gone.
        ~ScriptedChooser() { ModuleFileChooser::SetRunner (previous); }

        // One entry for each time the runner was called, in call order. It is declared before the
        // stored runner and so is constructed first: the installed lambda has a vector to write to
        // from the start.
        std::vector<ModuleFileChooser::Request> requests;

    private:
        ModuleFileChooser::Runner previous;
    };
}

class PSHostAppTest : public ModuleFixture
{
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so the tests can use the probe
    // module without checking for it.
    void SetUp() override
    {
        ModuleFixture::SetUp();
        processor = MakeProcessor();
        ASSERT_NE (processor->GetCore()->Module, nullptr);
    }

    // The reverse of SetUp: the processor goes while the base fixture it was made by is still set
    // up.
    void TearDown() override
    {
        processor.reset();
        ModuleFixture::TearDown();
    }

    // These shorthands dereference the processor unchecked and so hold only between SetUp and
    // TearDown.
    PSHost& H()          { return Host (*processor); }
    ProbeModule& P()     { return Probe (*processor); }
    GuiManager& Gui()    { return GuiOf (*processor); }
    PSContainer& Panel() { return PanelOf (*processor); }

    // A control of the module's panel, adopted the way the create slots do it.
    TestControl& MakeControl (juce::Rectangle<int> bounds)
    {
        // The control is made with new and handed to the host as a raw pointer; no test here
        // deletes it. Bounds are set after adoption, and the handle the tests pass to the host is
        // read from the control afterwards.
        auto* control = new TestControl (processor->GetCore());
        H().AdoptControl (*control, nullptr);
        control->setBounds (bounds);
        return *control;
    }

    // The one instance behind all the helpers. Tests that need a second one make it as a local,
    // which is gone before TearDown runs.
    std::unique_ptr<PspluginAudioProcessor> processor;
};

//==============================================================================
TEST_F (PSHostAppTest, UndoStepsHandTheModuleCopiesOfItsBlocksAndOnlyWhenUndoneOrRedone)
{
    // These are writable arrays rather than pointers to literals, because the test overwrites them
    // below. Their sizes include the closing zero, 7 and 6 bytes, so the blocks can be read back
    // as text.
    char undoBlock[] = "before";
    char redoBlock[] = "after";
    ASSERT_TRUE (H().AddUndoData ("osc-shape", "Change Shape", undoBlock, sizeof (undoBlock), redoBlock, sizeof (redoBlock)));
    auto& undoManager = Gui().GetUndoManager();
    EXPECT_EQ (undoManager.getUndoDescription(), "Change Shape");
    // A juce::UndoManager performs an action as it is added. That first run must not reach the
    // module, so no call may have been recorded yet.
    EXPECT_TRUE (P().undos.empty());

    // The module may reuse its buffers at once: the step keeps its own copies.
    std::strcpy (undoBlock, "xxxxxx");
    // Five letters and the zero fill the 6 bytes exactly. If the step kept only the pointer, the
    // redo below would bring back "yyyyy" instead of "after".
    std::strcpy (redoBlock, "yyyyy");

    ASSERT_TRUE (undoManager.undo());
    ASSERT_EQ (P().undos.size(), 1u);
    EXPECT_EQ (P().undos[0].actionId, "osc-shape");
    // A step made of blocks carries no number, so the module gets 0.0 on undo and on redo alike.
    EXPECT_EQ (P().undos[0].value, 0.0);
    EXPECT_EQ (P().undos[0].text, "before");
    // Only the address is compared: the module must be given the step's copy and not the caller's
    // array.
    EXPECT_NE (P().undos[0].data, (const void*) undoBlock);
    EXPECT_TRUE (P().undos[0].hostSaysUndoOrRedo);

    ASSERT_TRUE (undoManager.redo());
    ASSERT_EQ (P().undos.size(), 2u);
    EXPECT_EQ (P().undos[1].text, "after");
    EXPECT_EQ (P().undos[1].value, 0.0);
    EXPECT_TRUE (P().undos[1].hostSaysUndoOrRedo);

    // Outside an undo or redo the host says so.
    EXPECT_FALSE (H().Query (2, 0, 0, 0, 0, 0, 0, nullptr, 0, 0, nullptr));
}

TEST_F (PSHostAppTest, ValueUndoStepsCarryTheValuesAndNoBlocks)
{
    // The first number is the value for undo, the second the one for redo: 0.25 comes back when
    // the step is undone, 0.75 when it is redone.
    ASSERT_TRUE (H().AddUndoValue ("cutoff", "Set Cutoff", 0.25, 0.75));
    ASSERT_TRUE (H().AddUndoData ("empty", "No Blocks", nullptr, 0, nullptr, 0));
    auto& undoManager = Gui().GetUndoManager();
    // Each call opens a transaction of its own, so the current one holds just the second step.
    // Were both in one transaction, the first undo below would take back both and the second would
    // fail.
    EXPECT_EQ (undoManager.getNumActionsInCurrentTransaction(), 1);

    ASSERT_TRUE (undoManager.undo());   // "No Blocks"
    ASSERT_TRUE (undoManager.undo());   // "Set Cutoff"
    // Redo repeats the step undone last, "Set Cutoff". The module has then been called three
    // times: "empty", "cutoff" with 0.25 and "cutoff" with 0.75.
    ASSERT_TRUE (undoManager.redo());
    ASSERT_EQ (P().undos.size(), 3u);
    EXPECT_EQ (P().undos[0].actionId, "empty");
    EXPECT_EQ (P().undos[0].data, nullptr);
    EXPECT_EQ (P().undos[1].actionId, "cutoff");
    EXPECT_EQ (P().undos[1].value, 0.25);
    EXPECT_EQ (P().undos[1].data, nullptr);
    EXPECT_EQ (P().undos[2].value, 0.75);
}

//==============================================================================
TEST_F (PSHostAppTest, TimersTickOnTheMessageThreadAndAreRetimedAndStopped)
{
    // The test body itself runs on the message thread, so its id is the one each tick is compared
    // with.
    const auto messageThread = std::this_thread::get_id();
    H().StartTimer (0, 30);
    // Starting from a second thread decides nothing about where the ticks arrive: timer 5 must
    // tick on the message thread as timer 0 does.
    OnAnotherThread ([&] { H().StartTimer (5, 20); });
    EXPECT_TRUE (H().IsTimerRunning (0));
    EXPECT_TRUE (H().IsTimerRunning (5));
    EXPECT_FALSE (H().IsTimerRunning (6));

    // Two ticks of each number are awaited, since a timer that fired only once would pass with
    // one.
    ASSERT_TRUE (WaitUntil ([&]
    {
        const auto& ticks = P().timerTicks;
        return std::count (ticks.begin(), ticks.end(), 0) >= 2 && std::count (ticks.begin(), ticks.end(), 5) >= 2;
    }));
    for (const auto& thread : P().timerThreads)
        EXPECT_EQ (thread, messageThread);

    // Starting a timer that is already running changes its interval, here from 20 to 250 ms, and
    // keeps the same number.
    H().StartTimer (5, 250);
    EXPECT_EQ (processor->GetCore()->Timers->getTimerInterval (5), 250);

    H().StopTimer (0);
    OnAnotherThread ([&] { H().StopTimer (5); });
    EXPECT_FALSE (H().IsTimerRunning (0));
    EXPECT_FALSE (H().IsTimerRunning (5));

    // Only timer 0, the module's GUI timer, is logged.
    const auto lines = log.Lines();
    // The exact line must also be the first one that matches the shorter text. Two failed searches
    // would agree at -1, which is why the next check rules that out.
    EXPECT_EQ (lines.indexOf ("Starting GUI timer (30 ms)."), log.IndexOf ("Starting GUI timer"));
    EXPECT_NE (lines.indexOf ("Starting GUI timer (30 ms)."), -1);
    EXPECT_NE (lines.indexOf ("Stopping GUI timer."), -1);
    // Neither the start of timer 5 at 20 ms nor its change to 250 ms may leave a line.
    EXPECT_EQ (log.IndexOf ("Starting GUI timer (20"), -1);
    EXPECT_EQ (log.IndexOf ("Starting GUI timer (250"), -1);
}

//==============================================================================
TEST_F (PSHostAppTest, QueriesAnswerByType)
{
    char buffer[2047];

    // Data folder: with a trailing separator, also without a buffer to write to.
    std::memset (buffer, 'x', sizeof (buffer));
    // The buffer was filled with x and holds no zero, so the text can only end where the host has
    // written a terminator.
    EXPECT_TRUE (H().Query (4, 0, 0, 0, 0, 0, 0, nullptr, 0, 0, buffer));
    EXPECT_EQ (juce::String::fromUTF8 (buffer), PSPrefs::GetInstance()->GetProductDataPath ({}, false) + "/");
    // The return value does not depend on the buffer: with null there is nothing to write to, and
    // the answer is still true.
    EXPECT_TRUE (H().Query (4, 0, 0, 0, 0, 0, 0, nullptr, 0, 0, nullptr));

    // A log line, the text read as UTF-8.
    EXPECT_FALSE (H().Query (3, 0, 0, 0, 0, 0, 0, (void*) "Gr\xc3\xbc\xc3\x9f" "e vom Modul", 0, 0, nullptr));
    // The literal is split before the last "e" because a hex escape takes in every hex digit that
    // follows, and "e" is one.
    EXPECT_NE (log.Lines().indexOf (juce::String::fromUTF8 ("Gr\xc3\xbc\xc3\x9f" "e vom Modul")), -1);

    // Modifier keys into the int the argument points to.
    int modifiers = -1;
    // This type answers false even though it writes the int, so the return value must not be read
    // as a sign of success.
    EXPECT_FALSE (H().Query (5, 0, 0, 0, 0, 0, 0, &modifiers, 0, 0, nullptr));
    EXPECT_EQ (modifiers, juce::ModifierKeys::currentModifiers.getRawFlags());

    // A plug-in is no standalone program.
    EXPECT_FALSE (H().Query (6, 0, 0, 0, 0, 0, 0, nullptr, 0, 0, nullptr));

    // The mouse source of the last mouse event a control passed on.
    PSComponent::LastMouseSourceIndex = 3;
    // The start value -1 differs from the index set above, so a 3 can only have been written by
    // the host.
    int source = -1;
    EXPECT_TRUE (H().Query (7, 0, 0, 0, 0, 0, 0, &source, 0, 0, nullptr));
    EXPECT_EQ (source, 3);
    // The index is static and would outlast this test, so it is set back for the tests that
    // follow.
    PSComponent::LastMouseSourceIndex = 0;

    // Anything else: false, nothing written.
    for (int type : { -1, 0, 1, 8, 1000 })
    {
        // Filled afresh for each type, so that a write for one type cannot hide behind the
        // leftovers of another.
        std::memset (buffer, 'x', sizeof (buffer));
        int untouched = 7;
        EXPECT_FALSE (H().Query (type, 0, 0, 0, 0, 0, 0, &untouched, 0, 0, buffer)) << type;
        EXPECT_EQ (untouched, 7) << type;
        EXPECT_EQ (buffer[0], 'x') << type;
    }
}

TEST_F (PSHostAppTest, SmallServicesAnswerAtOnce)
{
    EXPECT_STREQ (H().GetProductName(), "Zentha");

    // There is no result to look at; the call only has to return.
    H().ReservedSlot7();

    // Each byte of the text stands for one character: 0xe9 becomes U+00E9, which is the two bytes
    // c3 a9 in the expected UTF-8 string. Read as UTF-8, the lone 0xe9 would be malformed.
    H().AddStringToList (".wav");
    H().AddStringToList ("\xe9t\xe9");   // 8-bit text, one character per byte
    juce::StringArray expected;
    expected.add (".wav");
    expected.add (juce::String (juce::CharPointer_UTF8 ("\xc3\xa9t\xc3\xa9")));
    // The whole list is compared, so the order counts and no extension may have been there before.
    EXPECT_EQ (Gui().ModuleFileExtensions, expected);
}

TEST_F (PSHostAppTest, TheModuleSavesItsSoundAsANewUserPreset)
{
    // The category must be missing at first, so that the later true answer can only come from the
    // preset saved in between.
    EXPECT_FALSE (H().HasPresetCategory ("Bass"));
    // A null name is answered with false like an unknown one.
    EXPECT_FALSE (H().HasPresetCategory (nullptr));

    ASSERT_TRUE (H().SavePreset ("My Bass", "Bass"));
    auto& presets = Gui().GetPresetManager();
    // The path is asked of the preset manager and not put together here, so the test does not
    // depend on how the folders are laid out.
    const juce::File file (presets.GetPresetFilePath ("User Presets", "Bass", "My Bass", false));
    EXPECT_TRUE (file.existsAsFile()) << file.getFullPathName();
    EXPECT_TRUE (H().HasPresetCategory ("Bass"));
    // Letter case is ignored, as in the module's own category names.
    EXPECT_TRUE (H().HasPresetCategory ("bass"));
    // The whole name has to match; the beginning of an existing category is not enough.
    EXPECT_FALSE (H().HasPresetCategory ("Bas"));

    // The file holds the sound and reads back as a preset of the user collection.
    juce::FileInputStream in (file);
    ASSERT_TRUE (in.openedOk());
    // Reading something that is no stored tree gives an invalid one, and its children are invalid
    // as well. The check on the child below therefore covers a failed read too.
    auto tree = juce::ValueTree::readFromStream (in);
    EXPECT_TRUE (tree.getChildWithName ("pd").isValid()) << tree.toXmlString();
}

TEST_F (PSHostAppTest, TheAboutBoxIsMadeOnceAndShownInTheEditor)
{
    Gui().setSize (600, 400);
    H().ShowAboutBox();
    auto* box = Gui().FindAboutBox();
    ASSERT_NE (box, nullptr);
    ASSERT_NE (box->GetFrame(), nullptr);
    EXPECT_EQ (box->getParentComponent(), box->GetFrame());
    EXPECT_EQ (box->GetFrame()->GetDialogName(), "aboutBox");
    // isParentOf looks through all levels, so it holds although the box sits in its frame and not
    // directly in the editor.
    EXPECT_TRUE (Gui().isParentOf (box));

    // Closing takes the frame with the box out of the editor but does not destroy the box, so the
    // pointer stays good for the comparison below.
    box->GetFrame()->Close();
    EXPECT_FALSE (Gui().isParentOf (box));
    H().ShowAboutBox();
    // The same address shows that the second call brought back the existing box and made no new
    // one.
    EXPECT_EQ (Gui().FindAboutBox(), box);
    EXPECT_TRUE (Gui().isParentOf (box));
}

//==============================================================================
TEST_F (PSHostAppTest, FileChoosersGiveTheModuleTheConfirmedPath)
{
    // createTempFile only finds an unused name and creates nothing, so the folder has to be made
    // in the next step.
    const auto folder = juce::File::createTempFile ("choosers");
    ASSERT_TRUE (folder.createDirectory());
    const auto existing = folder.getChildFile ("wave.wav");
    ASSERT_TRUE (existing.create());
    const auto missing = folder.getChildFile ("none.wav");

    // One showing of a chooser: which of the two calls is made, what the user confirms (no value
    // for cancel), and whether the module is to get the path.
    struct Row
    {
        bool save;
        std::optional<juce::File> answer;
        bool accepted;
    };
    // Opening accepts only what exists on disk, while saving accepts any confirmed path. The
    // missing file therefore fails in the open row and passes in the save row.
    const Row rows[] = {
        { false, existing, true },
        { false, folder, true },             // a folder exists too
        { false, missing, false },
        { false, std::nullopt, false },      // cancelled
        { true, missing, true },             // a new name to save under
        { true, existing, true },
        { true, std::nullopt, false },
    };

    for (const auto& row : rows)
    {
        bool openDuringChooser = false;
        // Made anew for each row, so the recorded requests start empty, and the runner used before
        // is back at the end of each pass.
        ScriptedChooser chooser ([&] (const ModuleFileChooser::Request&)
        {
            // Read from inside the runner, the only moment at which the chooser counts as open;
            // the flag must be down again once the call has returned.
            openDuringChooser = Gui().FileChooserOpen;
            return row.answer;
        });
        char result[2047];
        // A marker text: when the choice is refused or cancelled, the host must leave the module's
        // buffer as it was.
        std::strcpy (result, "unchanged");
        const bool answer = row.save ? H().ChooseFileToSave ("Title", nullptr, "*.wav", result)
                                     : H().ChooseFileToOpen ("Title", nullptr, "*.wav", result);
        const auto described = juce::String (row.save ? "save " : "open ") + (row.answer ? row.answer->getFullPathName() : "cancel");
        // Stops the test here if the runner was not called, since the next line reads the first
        // entry.
        ASSERT_EQ (chooser.requests.size(), 1u) << described;
        EXPECT_EQ (chooser.requests[0].save, row.save) << described;
        EXPECT_TRUE (openDuringChooser) << described;
        EXPECT_FALSE (Gui().FileChooserOpen) << described;
        EXPECT_EQ (answer, row.accepted) << described;
        // The answer is dereferenced only in accepted rows, and each of those has one.
        EXPECT_EQ (juce::String::fromUTF8 (result), row.accepted ? row.answer->getFullPathName() : "unchanged") << described;
    }

    folder.deleteRecursively();
}

TEST_F (PSHostAppTest, FileChoosersPassTheirSettingsOnAndDropAnInitialPathThatIsNotThere)
{
    const auto folder = juce::File::createTempFile ("initial");
    ASSERT_TRUE (folder.createDirectory());
    // Each chooser is cancelled, since only the recorded requests matter here.
    ScriptedChooser chooser ([] (const ModuleFileChooser::Request&) { return std::optional<juce::File>(); });
    char result[2047] {};

    // Kept in a variable because toRawUTF8 points into the string it is called on.
    const auto folderText = folder.getFullPathName();
    H().ChooseFileToOpen ("Load \xe9", folderText.toRawUTF8(), "*.wav;*.aif", result);
    // The joined path is a temporary that lives until the end of the whole statement, so its raw
    // pointer holds for the length of the call. The null title and null patterns are to arrive as
    // empty strings.
    H().ChooseFileToSave (nullptr, (folderText + "/gone").toRawUTF8(), nullptr, result);
    // A relative path names no definite place, so it is dropped like the missing folder before it.
    H().ChooseFileToOpen ("t", "relative/path", "", result);

    ASSERT_EQ (chooser.requests.size(), 3u);
    // The title is read as 8-bit text, so 0xe9 arrives as one accented letter, while the initial
    // path next to it is passed as UTF-8.
    EXPECT_EQ (chooser.requests[0].title, juce::String (juce::CharPointer_UTF8 ("Load \xc3\xa9")));
    EXPECT_EQ (chooser.requests[0].initialFileOrFolder, folder);
    EXPECT_EQ (chooser.requests[0].patterns, "*.wav;*.aif");
    EXPECT_EQ (chooser.requests[1].title, "");
    EXPECT_EQ (chooser.requests[1].initialFileOrFolder, juce::File());
    EXPECT_EQ (chooser.requests[1].patterns, "");
    EXPECT_EQ (chooser.requests[2].initialFileOrFolder, juce::File());
    folder.deleteRecursively();
}

TEST_F (PSHostAppTest, FileChoosersRefuseOtherThreadsAndANullResultAndMessagesStillWorkAfterwards)
{
    const auto existing = juce::File::createTempFile ("exists");
    ASSERT_TRUE (existing.create());
    // This answer would be accepted, so every false below comes from the host's own refusal and
    // not from the chooser.
    ScriptedChooser chooser ([&] (const ModuleFileChooser::Request&) { return std::optional<juce::File> (existing); });

    char result[2047];
    std::strcpy (result, "unchanged");
    // Both start as true, so a call that was never made would fail the checks as well.
    bool openAnswer = true, saveAnswer = true;
    OnAnotherThread ([&]
    {
        openAnswer = H().ChooseFileToOpen ("t", nullptr, nullptr, result);
        saveAnswer = H().ChooseFileToSave ("t", nullptr, nullptr, result);
    });
    EXPECT_FALSE (openAnswer);
    EXPECT_FALSE (saveAnswer);
    // These two run on the message thread; the null result alone must make them fail, before the
    // runner is asked.
    EXPECT_FALSE (H().ChooseFileToOpen ("t", nullptr, nullptr, nullptr));
    EXPECT_FALSE (H().ChooseFileToSave ("t", nullptr, nullptr, nullptr));
    EXPECT_TRUE (chooser.requests.empty());
    EXPECT_STREQ (result, "unchanged");
    EXPECT_FALSE (Gui().FileChooserOpen);

    // Messages are held back while the chooser flag is set. A refused chooser that left the flag
    // up would therefore silence this one.
    H().ShowMessage (3, "After", "still shown");
    EXPECT_TRUE (Gui().GetMessageDialog().IsShowing());
    existing.deleteFile();
}

TEST_F (PSHostAppTest, ALongPathIsCutToTheModulesRoomWithoutSplittingACharacter)
{
    // 1 + 1023 two-byte characters: 2047 bytes, one too many; the cut falls inside the last one.
    juce::String path ("/");
    for (int i = 0; i < 1023; ++i)
        path << juce::String (juce::CharPointer_UTF8 ("\xc3\xa9"));
    // The runner hands over the path without looking at the disk, and the save call does not
    // require the file to exist, so none has to be made.
    ScriptedChooser chooser ([&] (const ModuleFileChooser::Request&) { return std::optional<juce::File> (juce::File (path)); });

    // One byte more than the 2047 the module provides; the last byte is a guard that must keep its
    // z.
    char result[2048];
    std::memset (result, 'z', sizeof (result));
    ASSERT_TRUE (H().ChooseFileToSave ("t", nullptr, nullptr, result));
    // Of 2047 bytes one is for the terminator, which leaves 2046 for text. The slash and 1022
    // characters take 1 + 2 * 1022 = 2045; the next character needs two bytes and only one is
    // left, so it is dropped whole.
    EXPECT_EQ (std::strlen (result), 2045u);
    EXPECT_EQ (result[2047], 'z');
    // 2046 bytes take in the 2045 of text and the terminator, so half a character at the end would
    // be found.
    EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (result, 2046));
    EXPECT_EQ (juce::String::fromUTF8 (result), path.dropLastCharacters (1));
}

TEST_F (PSHostAppTest, ARealOpenChooserUnderTheDisplayAnswersWithTheFileTyped)
{
    const auto folder = juce::File::createTempFile ("real-chooser");
    ASSERT_TRUE (folder.createDirectory());
    const auto sample = folder.getChildFile ("sample.wav");
    ASSERT_TRUE (sample.create());

    // Fills in the chooser window once it is up, from inside its modal loop.
    struct Typist : juce::Timer
    {
        // The call that opens the chooser does not return until the window closes, so the window
        // has to be worked from a timer, which the modal loop keeps serving on the same thread.
        void timerCallback() override
        {
            for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
            {
                // Each top-level window is looked at and all others are passed over. If the
                // chooser is not up yet, the next tick looks again.
                auto* dialog = dynamic_cast<juce::FileChooserDialogBox*> (juce::Desktop::getInstance().getComponent (i));
                if (dialog == nullptr)
                    continue;
                // Searches the dialog's children depth first. It is a std::function so that the
                // lambda can call itself by name.
                std::function<juce::FileBrowserComponent* (juce::Component&)> find = [&] (juce::Component& c) -> juce::FileBrowserComponent*
                {
                    if (auto* browser = dynamic_cast<juce::FileBrowserComponent*> (&c))
                        return browser;
                    for (auto* child : c.getChildren())
                        if (auto* found = find (*child))
                            return found;
                    return nullptr;
                };
                if (auto* browser = find (*dialog))
                {
                    sawChooserOpenFlag = gui->FileChooserOpen;
                    browser->setFileName (name);
                    // Ends the modal loop with a non-zero result, which counts as confirmed; zero
                    // would mean cancelled.
                    dialog->exitModalState (1);
                    // Only reached once the browser was found. Until then the timer keeps ticking.
                    stopTimer();
                }
            }
        }
        GuiManager* gui = nullptr;
        juce::String name;
        bool sawChooserOpenFlag = false;
    } typist;
    // The editor and the file name are set before the timer starts, because the callback uses both
    // without checking them.
    typist.gui = &Gui();
    typist.name = sample.getFileName();
    typist.startTimer (50);
    // The platform's own chooser, in place of the cancelling one every test starts with.
    struct PlatformChooser
    {
        // An empty runner selects the platform's own chooser. The destructor puts the former
        // runner back however the test is left.
        ModuleFileChooser::Runner previous = ModuleFileChooser::SetRunner ({});
        ~PlatformChooser() { ModuleFileChooser::SetRunner (previous); }
    } platformChooser;

    char result[2047] {};
    const bool chosen = H().ChooseFileToOpen ("Load a sample", folder.getFullPathName().toRawUTF8(), "*.wav", result);
    // Covers the case that the chooser returned before the typist had found its window; otherwise
    // the timer would go on ticking.
    typist.stopTimer();

    EXPECT_TRUE (chosen);
    EXPECT_EQ (juce::String::fromUTF8 (result), sample.getFullPathName());
    EXPECT_TRUE (typist.sawChooserOpenFlag);
    EXPECT_FALSE (Gui().FileChooserOpen);
    folder.deleteRecursively();
}

//==============================================================================
TEST_F (PSHostAppTest, MessagesQuestionsAndTextPromptsShowOnlyOnTheMessageThreadAndWithoutAChooser)
{
    auto& messages = Gui().GetMessageDialog();
    auto& texts = Gui().GetTextDialog();

    // One of the three calls, with the dialog it should open and the text that dialog should then
    // show.
    struct Row
    {
        const char* what;
        std::function<void (PSHost&)> call;
        SafeMsgDialog* dialog;
        juce::String body;
    };
    const Row rows[] = {
        { "message",  [] (PSHost& h) { h.ShowMessage (3, "Title", "Body"); }, &messages, "Body" },
        { "question", [] (PSHost& h) { h.AskQuestion ("tag-1", "Title", "Sure?"); }, &messages, "Sure?" },
        { "text",     [] (PSHost& h) { h.AskText ("tag-2", 1, "Name", "Your name", "init"); }, &texts, "Your name" },
    };

    for (const auto& row : rows)
    {
        // A call from another thread is dropped and not shown later: the message loop runs during
        // the wait, and the dialog is still hidden afterwards.
        OnAnotherThread ([&] { row.call (H()); });
        EXPECT_FALSE (row.dialog->IsShowing()) << row.what;

        // Set by hand, as it would stand while a chooser is open; it must be cleared again before
        // the third call, which has to show the dialog.
        Gui().FileChooserOpen = true;
        row.call (H());
        EXPECT_FALSE (row.dialog->IsShowing()) << row.what;
        Gui().FileChooserOpen = false;

        row.call (H());
        ASSERT_TRUE (row.dialog->IsShowing()) << row.what;
        EXPECT_EQ (row.dialog->GetBody().getText(), row.body) << row.what;
        // The message and the question share one dialog, so it is closed before the next row
        // checks that nothing shows. The text dialog stays open for the answer given below.
        if (row.dialog != &texts)
            row.dialog->GetFrame()->Close();
    }

    // The answers carry the module's tags back.
    Gui().OnDialogResult ("ModuleQuestion", SafeMsgDialog::yesResult, "tag-1");
    // Filled in before the OK result is reported, because the text sent to the module is taken
    // from this field.
    texts.GetTextField()->setText ("Ann");
    Gui().OnDialogResult ("ModuleText", SafeMsgDialog::okResult, "tag-2");
    ASSERT_EQ (CountEvents (P(), ModuleEvent::QuestionAnswered), 1);
    ASSERT_EQ (CountEvents (P(), ModuleEvent::TextEntered), 1);
    // The probe records other events too, so the two answers are picked out by kind.
    for (const auto& e : P().events)
    {
        if (e.event == ModuleEvent::QuestionAnswered)
        {
            // Yes reaches the module as the number 1.
            EXPECT_EQ (e.value, 1.0);
            EXPECT_EQ (e.tag, "tag-1");
        }
        if (e.event == ModuleEvent::TextEntered)
        {
            EXPECT_EQ (e.tag, "tag-2");
            EXPECT_EQ (e.text, "Ann");
        }
    }
}

//==============================================================================
TEST_F (PSHostAppTest, CallOnMessageThreadRunsThereAndWaitsWithoutDeadlock)
{
    struct Job
    {
        // Static, so that it fits a plain function pointer; the job itself comes in through the
        // data pointer.
        static void* Run (void* data)
        {
            auto* job = static_cast<Job*> (data);
            job->ranOn = std::this_thread::get_id();
            // The address lies inside the job that was passed, so comparing it shows that the
            // right job ran and that its result came back unchanged.
            return &job->answer;
        }
        std::thread::id ranOn;
        int answer = 42;
    };
    const auto messageThread = std::this_thread::get_id();

    // On the message thread: at once.
    Job here;
    // The function must run directly here: a message thread that posted the job and waited for it
    // would be waiting for itself.
    EXPECT_EQ (H().CallOnMessageThread (&Job::Run, &here), &here.answer);
    EXPECT_EQ (here.ranOn, messageThread);

    // From another thread, also one holding the audio lock: on the message thread, waited for.
    Job plain, locked;
    void* plainResult = nullptr;
    void* lockedResult = nullptr;
    OnAnotherThread ([&]
    {
        plainResult = H().CallOnMessageThread (&Job::Run, &plain);
        // The worker keeps the audio lock while it waits. The call can only return if the message
        // thread gets to the job without needing that lock.
        H().LockAudio();
        lockedResult = H().CallOnMessageThread (&Job::Run, &locked);
        H().UnlockAudio();
    });
    EXPECT_EQ (plainResult, &plain.answer);
    EXPECT_EQ (plain.ranOn, messageThread);
    EXPECT_EQ (lockedResult, &locked.answer);
    EXPECT_EQ (locked.ranOn, messageThread);

    // A thread that holds the message manager's lock runs it itself: the message thread
    // could not run it until the lock is let go.
    Job underLock;
    std::thread::id lockingThread;
    OnAnotherThread ([&]
    {
        // The lock is granted by the message thread, which has to be dispatching messages for
        // that; the wait in OnAnotherThread sees to it.
        const juce::MessageManagerLock messageManagerLock;
        // A failed ASSERT leaves only this lambda. The job then never runs, and the comparison of
        // thread ids below fails.
        ASSERT_TRUE (messageManagerLock.lockWasGained());
        lockingThread = std::this_thread::get_id();
        H().CallOnMessageThread (&Job::Run, &underLock);
    });
    EXPECT_EQ (underLock.ranOn, lockingThread);

    // With no function to call the result is null, even though the data pointer is good.
    EXPECT_EQ (H().CallOnMessageThread (nullptr, &here), nullptr);
}

TEST_F (PSHostAppTest, CallOnMessageThreadFromInsideABlockCompletes)
{
    // Prepared for the same 32 samples as the block processed below.
    processor->prepareToPlay (48000.0, 32);
    struct Flag
    {
        static void* Set (void* data) { static_cast<std::atomic<int>*> (data)->fetch_add (1); return nullptr; }
    };
    std::atomic<int> calls { 0 };
    P().onProcess = [&] (ProbeModule& probe)
    {
        // The request is made only while the probe's list holds a single call, so that further
        // process calls do not raise the count of 1 expected below.
        if (probe.calls.size() == 1)
            probe.host->CallOnMessageThread (&Flag::Set, &calls);
    };

    // The block is processed away from the message thread, as a host's audio thread would do it,
    // while the message thread stays free to run the function.
    OnAnotherThread ([&]
    {
        juce::AudioBuffer<float> buffer (2, 32);
        juce::MidiBuffer midi;
        processor->processBlock (buffer, midi);
    });
    // The callback refers to locals of this test and is taken out before they go.
    P().onProcess = nullptr;
    EXPECT_EQ (calls.load(), 1);
}

//==============================================================================
TEST_F (PSHostAppTest, PopupMenusAnswerTheChosenTextsPositionOnTheMessageThreadOnly)
{
    // The answer is a position in this array, counted from 0 with separators and disabled entries
    // included: Alpha 0, the separator 1, Beta 2, Gamma 3.
    const char* items[] = { "Alpha", "{sep}", "Beta{disabled}", "Gamma{ticked}" };

    // Starts at 0, a valid position, so that the -1 must come from the call.
    int offThread = 0;
    OnAnotherThread ([&] { offThread = H().ShowPopupMenu (items, 4, -1, 0); });
    EXPECT_EQ (offThread, -1);
    // A count of 0 must open nothing: no keys are sent here, so an open menu would have nobody to
    // close it.
    EXPECT_EQ (H().ShowPopupMenu (items, 0, -1, 0), -1);

    // Presses the keys in the menu once it is up. Other programs on the test display may take
    // the focus and close a menu before the keys reach it; such a showing is tried again.
    struct Keys : juce::Timer
    {
        void timerCallback() override
        {
            // An open menu is the current modal component. Null means that it is not up yet, and
            // the timer tries again.
            auto* menu = juce::Component::getCurrentlyModalComponent();
            if (menu == nullptr)
                return;
            stopTimer();
            // Tells a menu that got its keys from one that was closed before; only the former
            // gives an answer that counts.
            pressed = true;
            // The key that closes the menu has to be the last in the list.
            for (const auto& key : keys)
                menu->keyPressed (key);
        }
        std::vector<juce::KeyPress> keys;
        bool pressed = false;
    };
    // Returns the menu's answer, or no value when the keys reached no menu in five attempts. The
    // optional keeps that apart from -1, which is the answer of a dismissed menu.
    const auto showWithKeys = [&] (std::vector<juce::KeyPress> keyPresses, int handle) -> std::optional<int>
    {
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            Keys keys;
            keys.keys = keyPresses;
            keys.startTimer (50);
            // Blocks until the menu is closed, so the timer above has to be running before it is
            // called.
            const int chosen = H().ShowPopupMenu (items, 4, -1, handle);
            keys.stopTimer();
            if (keys.pressed)
                return chosen;
        }
        return std::nullopt;
    };

    // Keys pressed in the open menu: up to Gamma, up past the disabled Beta and the
    // separator to Alpha, down past them again to Gamma, then return. The menu opens under
    // the pointer and may have lit Alpha by itself; these keys end on Gamma either way.
    EXPECT_EQ (showWithKeys ({ juce::KeyPress (juce::KeyPress::upKey), juce::KeyPress (juce::KeyPress::upKey),
                               juce::KeyPress (juce::KeyPress::downKey), juce::KeyPress (juce::KeyPress::returnKey) }, 0),
               std::optional<int> (3));

    // At a control, or at the mouse for a handle that names none; dismissed: -1.
    auto& control = MakeControl ({ 10, 10, 40, 30 });
    // Handles are given out upwards from NextHandle, so one 50 beyond it belongs to no control
    // yet.
    for (int handle : { control.GetHandle(), PSComponent::NextHandle + 50 })
        EXPECT_EQ (showWithKeys ({ juce::KeyPress (juce::KeyPress::escapeKey) }, handle), std::optional<int> (-1))
            << "handle " << handle;
}

//==============================================================================
TEST_F (PSHostAppTest, ZoomToControlCentresTheControlAndReturnsToTheNormalView)
{
    Gui().setSize (400, 300);
    Panel().setSize (800, 600);
    auto& control = MakeControl ({ 500, 400, 40, 30 });

    // zoom 2: margins (800 / 2 - 40) / 2 = 180 and (600 / 2 - 30) / 2 = 135.
    H().ZoomToControl (control.GetHandle(), 2.0);
    auto* viewport = Gui().GetZoomViewport();
    ASSERT_NE (viewport, nullptr);
    EXPECT_DOUBLE_EQ (Panel().GetScale(), 2.0);
    // The position is in zoomed pixels: (320 * 2, 265 * 2) = (640, 530). The control then has 180
    // units of panel free on its left and right and 135 above and below.
    EXPECT_EQ (viewport->getViewPosition(), juce::Point<int> ((500 - 180) * 2, (400 - 135) * 2));
    // The first zoom changes the scale and goes to its place at once, without the scrolling
    // animation.
    EXPECT_FALSE (Gui().isTimerRunning (GuiManager::ScrollAnimationTimerId));

    // The same zoom again glides there.
    control.setTopLeftPosition (300, 300);
    // The scale stays at 2 and only the target has moved, so the view scrolls from (640, 530) to
    // (240, 330) in steps driven by a timer.
    H().ZoomToControl (control.GetHandle(), 2.0);
    EXPECT_TRUE (Gui().isTimerRunning (GuiManager::ScrollAnimationTimerId));
    ASSERT_TRUE (WaitUntil ([&] { return ! Gui().isTimerRunning (GuiManager::ScrollAnimationTimerId); }));
    EXPECT_EQ (viewport->getViewPosition(), juce::Point<int> ((300 - 180) * 2, (300 - 135) * 2));

    // A handle that names no control, or a zoom that is no scale, changes nothing.
    H().ZoomToControl (PSComponent::NextHandle + 50, 3.0);
    // Zero, a negative number, NaN and infinity: none of them can serve as a scale, although the
    // handle is good.
    for (double zoom : { 0.0, -2.0, std::nan (""), HUGE_VAL })
        H().ZoomToControl (control.GetHandle(), zoom);
    EXPECT_DOUBLE_EQ (Panel().GetScale(), 2.0);
    EXPECT_EQ (Gui().GetZoomViewport(), viewport);

    // Zoom 1.0, whatever the handle, and handle 0 give the normal view back.
    for (auto [handle, zoom] : { std::pair<int, double> { PSComponent::NextHandle + 50, 1.0 }, { 0, 3.0 } })
    {
        // Zoomed in again on each pass, so that the call after it has a view to undo.
        H().ZoomToControl (control.GetHandle(), 2.0);
        H().ZoomToControl (handle, zoom);
        // Back to normal means that the viewport is gone, the panel has no transform, and it is
        // again a direct child of the editor.
        EXPECT_EQ (Gui().GetZoomViewport(), nullptr);
        EXPECT_FALSE (Panel().isTransformed());
        EXPECT_EQ (Panel().getParentComponent(), &Gui());
    }
}

TEST_F (PSHostAppTest, ControlsMovedToTheToolbarFollowTheHelpItemInOrder)
{
    auto& first = MakeControl ({ 0, 0, 50, 20 });
    auto& second = MakeControl ({ 0, 0, 60, 20 });
    auto& toolbar = Gui().GetToolbar();
    // Both numbers are taken before anything is added. The new items go in behind Help, so its
    // index stays valid below.
    const int help = toolbar.FindItemIndex (PSToolbarItemFactory::Help);
    const int items = toolbar.getNumItems();

    // An unknown control moves nothing.
    H().AddControlToToolbar (PSComponent::NextHandle + 50);
    EXPECT_EQ (toolbar.getNumItems(), items);

    H().AddControlToToolbar (first.GetHandle());
    H().AddControlToToolbar (second.GetHandle());
    ASSERT_EQ (toolbar.getNumItems(), items + 2);
    // The ids count up from 10000 in the order the controls were added.
    EXPECT_EQ (toolbar.getItemId (help + 1), 10000);
    EXPECT_EQ (toolbar.getItemId (help + 2), 10001);

    auto* firstItem = dynamic_cast<CustomGenericToolbarItem*> (toolbar.getItemComponent (help + 1));
    ASSERT_NE (firstItem, nullptr);
    EXPECT_EQ (firstItem->GetComponent(), &first);
    // The toolbar item becomes the parent of the control itself, so the control leaves the panel
    // for as long as it is in the toolbar.
    EXPECT_EQ (first.getParentComponent(), firstItem);
    EXPECT_TRUE (first.isVisible());
    EXPECT_TRUE (first.IsPlacedInToolbar());

    // Visibility changes through the control base no longer reach it.
    H().SetVisible (first.GetHandle(), false);
    EXPECT_TRUE (first.isVisible());

    // The items go first, then both controls return to the panel, so they are back in their usual
    // place before the processor is taken down.
    toolbar.RemoveModuleItems();
    Panel().addChildComponent (first);
    Panel().addChildComponent (second);
}

//==============================================================================
TEST_F (PSHostAppTest, SettingsPagesAreListedInOrderAndRemovedOnce)
{
    auto& pages = processor->GetCore()->PrefPages;
    // Made-up addresses that are never dereferenced: the list only stores and compares the
    // pointers, so no real pages are needed.
    auto* a = reinterpret_cast<PrefPage*> (0x1000);
    auto* b = reinterpret_cast<PrefPage*> (0x2000);

    H().AddPrefPage (a);
    H().AddPrefPage (b);
    H().AddPrefPage (a);
    H().AddPrefPage (nullptr);
    // A page added twice is listed twice, and null is left out.
    EXPECT_EQ (pages.Pages, juce::Array<PrefPage*> ({ a, b, a }));

    // Only the first match is taken out: from a, b, a remain b, a.
    H().RemovePrefPage (a);
    EXPECT_EQ (pages.Pages, juce::Array<PrefPage*> ({ b, a }));
    H().RemovePrefPage (reinterpret_cast<PrefPage*> (0x3000));
    EXPECT_EQ (pages.Pages, juce::Array<PrefPage*> ({ b, a }));

    EXPECT_FALSE (pages.PagesFirst);
    H().SetPrefPagesFirst (true);
    EXPECT_TRUE (pages.PagesFirst);
    H().SetPrefPagesFirst (false);
    EXPECT_FALSE (pages.PagesFirst);

    // In a plug-in the standalone window's option stays as it is.
    const bool before = StandaloneWindowOptions::MaximiseButton;
    // Asks for the opposite of the current value, so a change would show whichever way the option
    // stood.
    H().SetStandaloneMaximiseButton (! before);
    EXPECT_EQ (StandaloneWindowOptions::MaximiseButton.load(), before);
}

//==============================================================================
class PSHostPropertyTest : public PSHostAppTest
{
protected:
    void SetUp() override
    {
        // Deleted before the base SetUp makes the processor, so the instance starts with no stored
        // properties.
        PropertiesFile().deleteFile();
        PSHostAppTest::SetUp();
    }

    void TearDown() override
    {
        // The processor goes first, and the file is deleted once that instance can no longer write
        // it.
        PSHostAppTest::TearDown();
        PropertiesFile().deleteFile();
    }
};

TEST_F (PSHostPropertyTest, ValuesKeepTheirKindOrBecomeVoid)
{
    juce::Array<juce::var> list { 1, 2 };
    // One value of each kind. 1 << 40 does not fit in 32 bits, so it would be lost if stored as an
    // int. The array is the one kind that cannot be kept.
    const std::pair<const char*, juce::var> rows[] = {
        { "int", 7 },
        { "bool", true },
        { "double", 2.5 },
        { "int64", (juce::int64) 1 << 40 },
        { "string", "text" },
        { "array", list },
    };
    for (const auto& [name, value] : rows)
        H().SetProperty (name, &value);

    for (const auto& [name, value] : rows)
    {
        EXPECT_TRUE (H().HasProperty (name)) << name;
        const auto stored = H().GetProperty (name);
        // The property then exists but is void, so HasProperty is true although the value is gone.
        if (value.isArray())
        {
            EXPECT_TRUE (stored.isVoid()) << name;
            continue;
        }
        // Comparing with == is not enough, because juce::var converts between kinds: the int 1
        // equals true. The type is therefore checked separately.
        EXPECT_TRUE (stored.hasSameTypeAs (value)) << name;
        EXPECT_EQ (stored, value) << name;
        // Only data blocks have a size; for every other kind it is 0.
        EXPECT_EQ (H().GetPropertyDataSize (name), 0) << name;
    }

    // Written to the file at once.
    EXPECT_EQ (PluginPropertiesFile::Read (PropertiesFile()).store.getProperty ("int"), juce::var (7));

    EXPECT_TRUE (H().GetProperty ("absent").isVoid());
    EXPECT_FALSE (H().HasProperty ("absent"));
    EXPECT_FALSE (H().RemoveProperty ("absent"));
    EXPECT_TRUE (H().RemoveProperty ("int"));
    EXPECT_FALSE (H().HasProperty ("int"));
    EXPECT_FALSE (PluginPropertiesFile::Read (PropertiesFile()).store.hasProperty ("int"));

    // A null value is stored as void; a nameless property is none.
    H().SetProperty ("nothing", nullptr);
    // A stored void and a missing property both read as void; only HasProperty tells them apart.
    EXPECT_TRUE (H().HasProperty ("nothing"));
    EXPECT_TRUE (H().GetProperty ("nothing").isVoid());
    const juce::var one (1);
    H().SetProperty (nullptr, &one);
    H().SetProperty ("", &one);
    EXPECT_FALSE (H().HasProperty (nullptr));
    EXPECT_FALSE (H().HasProperty (""));
}

TEST_F (PSHostPropertyTest, DataBlocksComeBackAsCopiesAndOtherValuesWriteNothing)
{
    // The zero in the middle shows that the length is taken from the argument and that the block
    // is not treated as text.
    const unsigned char bytes[] = { 1, 2, 0, 255, 9 };
    H().SetPropertyData ("wave", bytes, (int) sizeof (bytes));
    EXPECT_EQ (H().GetPropertyDataSize ("wave"), 5);

    // Three bytes longer than the block, so that a write past its end shows up. GetPropertyData is
    // given no size, which is why the caller has to ask for it beforehand.
    unsigned char copy[8];
    std::memset (copy, 0xee, sizeof (copy));
    ASSERT_TRUE (H().GetPropertyData ("wave", copy));
    EXPECT_EQ (std::memcmp (copy, bytes, sizeof (bytes)), 0);
    EXPECT_EQ (copy[5], 0xee);

    // A null pointer with a size still makes a block of that many bytes.
    H().SetPropertyData ("zeros", nullptr, 3);
    EXPECT_EQ (H().GetPropertyDataSize ("zeros"), 3);
    H().SetPropertyData ("empty", bytes, 0);
    // An empty block exists and answers true, while a missing one answers false; both have size 0,
    // so the size alone does not tell them apart.
    EXPECT_TRUE (H().GetPropertyData ("empty", copy));
    EXPECT_EQ (H().GetPropertyDataSize ("empty"), 0);

    const juce::var number (3);
    H().SetProperty ("number", &number);
    std::memset (copy, 0xee, sizeof (copy));
    EXPECT_FALSE (H().GetPropertyData ("number", copy));
    EXPECT_FALSE (H().GetPropertyData ("absent", copy));
    EXPECT_FALSE (H().GetPropertyData ("wave", nullptr));
    // After the refill above, three refused reads must have left the buffer alone.
    EXPECT_EQ (copy[0], 0xee);
    EXPECT_EQ (H().GetPropertyDataSize ("absent"), 0);
}

TEST_F (PSHostPropertyTest, AnotherInstancesChangeReachesThisModuleThroughItsOwnWatch)
{
    // A second instance in the same process that uses the same properties file; it is a local and
    // goes before the fixture's own processor.
    auto other = MakeProcessor();
    auto& otherHost = Host (*other);
    auto& otherProbe = Probe (*other);

    const unsigned char choice[] = { 4 };
    otherHost.SetPropertyData ("voice-mode", choice, 1);

    // The panels' own timers look at the file; nothing here calls the check by hand.
    ASSERT_TRUE (WaitUntil ([&] { return CountEvents (P(), ModuleEvent::PropertiesChanged) == 1; }));
    unsigned char seen = 0;
    ASSERT_TRUE (H().GetPropertyData ("voice-mode", &seen));
    EXPECT_EQ (seen, 4);
    // The instance that made the change is not told about it, so its module does not react to its
    // own writing.
    EXPECT_EQ (CountEvents (otherProbe, ModuleEvent::PropertiesChanged), 0);

    // And back the other way.
    const juce::var text ("on");
    H().SetProperty ("arp", &text);
    ASSERT_TRUE (WaitUntil ([&] { return CountEvents (otherProbe, ModuleEvent::PropertiesChanged) == 1; }));
    EXPECT_EQ (otherHost.GetProperty ("arp"), text);
}

//==============================================================================
class PSHostStandaloneTest : public ModuleFixture
{
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        // JUCE reads this while an AudioProcessor is being constructed, so it has to be set before
        // the test makes one.
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;
    }

    void TearDown() override
    {
        // Both records of the wrapper type and the window option are static, so they are put back;
        // otherwise later tests would run as a standalone program.
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Undefined;
        StandaloneWindowOptions::MaximiseButton = false;
        ModuleFixture::TearDown();
    }
};

TEST_F (PSHostStandaloneTest, TheMaximiseButtonOptionReachesTheMainWindowAndLaterWindows)
{
    auto processor = MakeProcessor();
    ASSERT_EQ (processor->wrapperType, juce::AudioProcessor::wrapperType_Standalone);
    auto& host = Host (*processor);
    EXPECT_TRUE (host.Query (6, 0, 0, 0, 0, 0, 0, nullptr, 0, 0, nullptr));

    // Before the window exists only the option is kept.
    host.SetStandaloneMaximiseButton (true);
    // The option is static, so a window made later by another instance can still pick it up.
    EXPECT_TRUE (StandaloneWindowOptions::MaximiseButton);

    // The program's own window has the system's title bar, whose buttons are those the
    // window had when it was put on the desktop.
    const auto titleBarHasMaximise = [] (juce::Component& window)
    {
        // The peer is fetched anew on each call, because the window gets a new one whenever it is
        // put on the desktop again. Without a peer the answer is false.
        auto* peer = window.getPeer();
        return peer != nullptr && (peer->getStyleFlags() & juce::ComponentPeer::windowHasMaximiseButton) != 0;
    };
    // The window makes a processor of its own, separate from the one above, so the option set
    // through the first host must reach it through the shared static.
    PSStandaloneFilterWindow window ("Zentha", juce::Colours::black);
    auto* own = window.getPluginHolder()->getProcessor();
    ASSERT_NE (own, nullptr);
    ASSERT_TRUE (window.isUsingNativeTitleBar());
    ASSERT_NE (window.getPeer(), nullptr);
    EXPECT_TRUE (titleBarHasMaximise (window));

    // The window's own instance turns the button off and on again.
    auto& ownHost = Host (*own);
    // With the window open, the call changes both the stored option and the title bar already on
    // screen.
    ownHost.SetStandaloneMaximiseButton (false);
    EXPECT_FALSE (StandaloneWindowOptions::MaximiseButton);
    EXPECT_FALSE (titleBarHasMaximise (window));
    // Only the maximise button may go; the other title bar buttons must survive the change.
    EXPECT_NE (window.getPeer()->getStyleFlags() & juce::ComponentPeer::windowHasCloseButton, 0);

    ownHost.SetStandaloneMaximiseButton (true);
    EXPECT_TRUE (titleBarHasMaximise (window));
    EXPECT_NE (window.getPeer()->getStyleFlags() & juce::ComponentPeer::windowHasMinimiseButton, 0);
    EXPECT_NE (window.getPeer()->getStyleFlags() & juce::ComponentPeer::windowHasCloseButton, 0);
}
