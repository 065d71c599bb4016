// The General page: its settings stored and acting, the preset folder it accepts or
// refuses, and "Clear Cache Files" in the tests' temporary home.
#include "support/ModuleFixture.h"
#include "support/LoopbackServer.h"
#include "support/EditorAccess.h"
#include "support/WaitUntil.h"
#include "PageControls.h"
#include "app/preferences/GeneralPrefs.h"
#include "controls/PSSoundManager.h"
#include "core/ProcessWide.h"
#include "core/logging/Log.h"
#include "core/system/ExternalOpener.h"
#include "editor/dialogs/SafeDialog.h"
#include "editor/dialogs/SafeMsgDialog.h"
#include "online/client/PSInternet.h"
#include "presets/database/PresetDB.h"
#include <sys/stat.h>
#include <unistd.h>

// Opens the General page on a running instance with a sized editor. The page's answers to the user
// appear in that editor's message box, which the helpers below read by dialog name.
class GeneralPrefsTest : public ModuleFixture
{
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        processor = MakeProcessor();
        GuiOf (*processor).setSize (800, 600);
        page = std::make_unique<GeneralPrefs> (*processor->GetCore());
    }

    void TearDown() override
    {
        // The page was built on the processor's core, so it has to go first.
        page.reset();
        processor.reset();
        ModuleFixture::TearDown();
    }

    template <typename ControlClass>
    ControlClass& PageControl (const juce::String& name) { return FindPageControl<ControlClass> (*page, name); }

    SafeMsgDialog& Box() { return GuiOf (*processor).GetMessageDialog(); }
    // Gives an empty name when no box is up, so a test can expect "" and the frame is not touched.
    juce::String ShownBoxName() { return Box().IsShowing() ? Box().GetFrame()->GetDialogName() : juce::String(); }

    std::unique_ptr<PspluginAudioProcessor> processor;
    std::unique_ptr<GeneralPrefs> page;
};

TEST_F (GeneralPrefsTest, TogglesAreStoredAndTakeEffect)
{
    auto* prefs = PSPrefs::GetInstance();

    // Logging switches the log file and the folder button at once.
    auto& logging = PageControl<juce::ToggleButton> ("Log File");
    auto& showFolder = PageControl<juce::TextButton> ("Show Log Folder");
    // The clicks below toggle, so their results are right only when logging starts switched on.
    ASSERT_TRUE (logging.getToggleState());
    EXPECT_TRUE (showFolder.isEnabled());
    logging.triggerClick();
    // A triggered click is just a posted message; nothing has changed until it is delivered.
    DeliverPostedMessages();
    EXPECT_FALSE (prefs->LoggingOn);
    EXPECT_FALSE (showFolder.isEnabled());
    // The setting alone is not enough: the writer itself has to be gone at once, and not at the
    // next start.
    EXPECT_FALSE (IsLogWriterInstalled());
    logging.triggerClick();
    DeliverPostedMessages();
    EXPECT_TRUE (prefs->LoggingOn);
    EXPECT_TRUE (showFolder.isEnabled());
    // Asked for after logging was switched on again, as no writer was installed in between.
    const auto logFile = GetLogWriterFile();
    ASSERT_TRUE (logFile.existsAsFile());

    // The folder opens through the opener, as one argument.
    std::vector<juce::StringArray> launches;
    {
        // The inner block ends the recording as soon as the click is delivered, which gives the
        // real launcher back for the rest of the test.
        const ExternalOpener::ScopedLauncher recorder { [&] (const juce::StringArray& arguments)
                                                        {
                                                            launches.push_back (arguments);
                                                            return true;
                                                        } };
        showFolder.triggerClick();
        DeliverPostedMessages();
    }
    // Guards the indexing below and shows that one click launches once.
    ASSERT_EQ (launches.size(), 1u);
    EXPECT_EQ (launches[0][1], logFile.getParentDirectory().getFullPathName());

    // Undo for mouse edits: the setting decides whether a gesture becomes an undo step.
    auto& undo = PageControl<juce::ToggleButton> ("Add Undo On Mouse Edits Of Controls");
    ASSERT_TRUE (undo.getToggleState());
    undo.triggerClick();
    DeliverPostedMessages();
    EXPECT_FALSE (prefs->AddUndoForControls);
    prefs->Save();
    // Sets the value in memory to the opposite of what was saved, so the false after loading can
    // have come only from the file.
    prefs->AddUndoForControls = true;
    prefs->Load();
    EXPECT_FALSE (prefs->AddUndoForControls);

    // Outside the standalone program the last-preset toggle is hidden and keeps its key.
    auto& lastPreset = PageControl<juce::ToggleButton> ("Load Last Preset");
    EXPECT_FALSE (lastPreset.isVisible());
    // Though hidden, the toggle still has to show the stored value.
    EXPECT_EQ (lastPreset.getToggleState(), prefs->LoadLastPresetStandalone);
}

// Types paths into the folder label one after the other. An accepted one is created and becomes
// the preset folder; a refused one brings up a box and leaves both the folder and the label as
// they were.
TEST_F (GeneralPrefsTest, ATypedPresetFolderIsCreatedOrRefused)
{
    auto* database = PresetDB::GetInstance();
    auto& label = PageControl<juce::Label> ("Preset Folder Edit");
    EXPECT_EQ (label.getText(), database->GetDefaultUserPresetFolder());

    const auto home = TestHome::ConfigHome().getParentDirectory();
    const auto plainFile = home.getChildFile ("a-file");
    plainFile.replaceWithText ("x");
    const auto readOnly = home.getChildFile ("read-only");
    readOnly.createDirectory();
    ::chmod (readOnly.getFullPathName().toRawUTF8(), 0555);
    // The link leads to an ordinary directory, so what is refused is the link and not its target.
    const auto elsewhere = home.getChildFile ("elsewhere");
    elsewhere.createDirectory();
    const auto link = home.getChildFile ("link");
    elsewhere.createSymbolicLink (link, true);
    const auto factory = juce::File (database->GetFactoryPresetFolder());

    struct Case { juce::String typed; bool taken; };
    // The accepted path comes first, so the refusals after it have a folder other than the default
    // to preserve. None of its three levels exists yet, so the parents must be created too.
    std::vector<Case> cases = {
        { home.getChildFile ("mine/deep/Presets").getFullPathName(), true },
        { "relative/Presets", false },
        { "", false },
        { plainFile.getFullPathName(), false },
        { link.getFullPathName(), false },
        { factory.getFullPathName(), false },
        { factory.getChildFile ("Pads").getFullPathName(), false },
    };
    // The super-user writes anywhere, so only others can see a folder refused for that.
    if (::geteuid() != 0)
    {
        // Two ways to fail on a read-only folder: a new folder cannot be made inside it, and the
        // existing one cannot be written to.
        cases.push_back ({ readOnly.getChildFile ("inside").getFullPathName(), false });
        cases.push_back ({ readOnly.getFullPathName(), false });
    }
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // Read anew for each case, since an accepted path changes what the following refusals must
        // keep.
        const auto before = database->GetUserPresetFolder();
        // Notifies at once, as a finished edit of the label would.
        label.setText (c.typed, juce::sendNotificationSync);
        DeliverPostedMessages();
        if (c.taken)
        {
            EXPECT_TRUE (juce::File (c.typed).isDirectory());
            // The database keeps the folder with a closing slash: a typed /x/Presets is stored as
            // /x/Presets/.
            EXPECT_EQ (database->GetUserPresetFolder(), c.typed + "/");
            EXPECT_EQ (ShownBoxName(), "");
        }
        else
        {
            EXPECT_EQ (database->GetUserPresetFolder(), before);
            EXPECT_EQ (label.getText(), before);
            EXPECT_EQ (ShownBoxName(), "invalid_folder");
            // A box left open would be taken for the answer to the next case.
            if (Box().IsShowing())
                Box().GetFrame()->Close();
        }
    }
    ::chmod (readOnly.getFullPathName().toRawUTF8(), 0755);

    // The accepted folder from the first case is still in force here, so the button has a real
    // change to make.
    PageControl<juce::TextButton> ("Set Default Preset Folder").triggerClick();
    DeliverPostedMessages();
    EXPECT_EQ (database->GetUserPresetFolder(), database->GetDefaultUserPresetFolder());
    EXPECT_EQ (label.getText(), database->GetDefaultUserPresetFolder());
}

// Plants files in the places to be cleared and in places that must survive, clicks the button, and
// then reads the order of the work from the log.
TEST_F (GeneralPrefsTest, ClearCacheDeletesExactlyTheCachedFilesAfterCancellingDownloads)
{
    auto* client = ProcessWide<PSInternet>::Get();
    ASSERT_NE (client, nullptr);
    auto& catalog = client->GetCatalog();
    // The paths below are built from the catalogue's folders; an unset one would put the test
    // files somewhere else.
    ASSERT_NE (catalog.pluginFolder, juce::File());
    const auto product = TestHome::ProductFolder();
    const auto makerLogs = product.getParentDirectory().getChildFile ("Logs");

    // Creates missing parents first and reports whether the write worked, so the asserts below can
    // tell a failed setup from a failed clearing.
    const auto make = [] (const juce::File& file) { file.getParentDirectory().createDirectory(); return file.replaceWithText ("x"); };
    const juce::File gone[] = {
        TestHome::LogFolder().getChildFile ("Log2020-01-01_00-00-01.txt"),
        catalog.pluginFolder.getChildFile ("module.zip"),
        catalog.imagesFolder.getChildFile ("101.png"),
        catalog.soundsFolder.getChildFile ("s1.mp3"),
        PSSoundManager::GetThumbnailCacheFile(),
    };
    // The log here is named like the one to be deleted but lies in another folder, so clearing by
    // name alone would be caught.
    const juce::File kept[] = {
        makerLogs.getChildFile ("Log2020-01-01_00-00-02.txt"),
        product.getChildFile ("Presets/User Presets/Mine.preset"),
        TestHome::SettingsFile(),
    };
    for (const auto& file : gone)
        ASSERT_TRUE (make (file)) << file.getFullPathName();
    for (const auto& file : kept)
        if (! file.existsAsFile())
        {
            ASSERT_TRUE (make (file)) << file.getFullPathName();
        }
    // Any value but zero would do: it lets the reset to 0 be seen.
    client->lastCatalogCheck = 12345;
    // The client restarted after the clearing asks a server that answers nothing with
    // success, so no new check can replace the time the clearing leaves.
    const LoopbackServer refusing;
    // Both addresses lead to the local server, so whichever one the client uses, the request stays
    // on this machine.
    ASSERT_TRUE (client->SetServiceAddresses (refusing.BaseAddress(), refusing.BaseAddress()));

    PageControl<juce::TextButton> ("Clear Cache").triggerClick();
    DeliverPostedMessages();

    for (const auto& file : gone)
        EXPECT_FALSE (file.exists()) << file.getFullPathName();
    for (const auto& file : kept)
        EXPECT_TRUE (file.existsAsFile()) << file.getFullPathName();
    // The log that ended went with the old ones; logging goes on in a new one.
    EXPECT_TRUE (GetLogWriterFile().existsAsFile());
    // The next start checks the catalogue afresh.
    EXPECT_EQ (client->lastCatalogCheck.load(), 0);
    EXPECT_EQ (ShownBoxName(), "delCacheFiles");
    EXPECT_EQ (Box().GetFrame()->GetTitle(), "Cleared Cache!");

    // Downloads stop before anything is deleted, and the client starts again after: all of
    // it in the log begun when the old ones were cleared.
    const auto lines = juce::StringArray::fromLines (GetLogWriterFile().loadFileAsString());
    // Gives the first line that holds the text, or -1 when there is none.
    const auto indexOf = [&lines] (const juce::String& text)
    {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains (text))
                return i;
        return -1;
    };
    const int cancelled = indexOf ("PSInternet::CancelDownloads(false)");
    const int deleting = indexOf ("Deleting all plugin files!");
    const int cacheDeleted = indexOf ("Catalog::DeleteCache()");
    const int started = indexOf ("PSInternet::Start - enter");
    // Checking the first index is enough: a later message that is missing has index -1 and breaks
    // its comparison with the one before.
    ASSERT_GE (cancelled, 0);
    EXPECT_LT (cancelled, deleting);
    EXPECT_LT (deleting, cacheDeleted);
    EXPECT_LT (cacheDeleted, started);
    // The client goes back to its usual addresses before the local server is destroyed at the end
    // of the test.
    EXPECT_TRUE (client->SetServiceAddresses (PSInternet::DefaultServiceAddress, PSInternet::DefaultTestAddress));
}
