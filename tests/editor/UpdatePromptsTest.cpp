// The editor's update prompts: the toolbar's "Update Available!" item, the two questions
// asked once per published build, their answer, the item's click, the question before the
// standalone program quits during a download, and the editor's unload before the module goes.
#include "support/EditorAccess.h"
#include "support/LoopbackServer.h"
#include "support/MessageBoxButtons.h"
#include "support/ModuleFixture.h"
#include "support/TestHome.h"
#include "support/WaitUntil.h"
#include "app/standalone/PSStandaloneFilterApp.h"
#include "core/PSCore.h"
#include "core/system/ExternalOpener.h"
#include "editor/dialogs/SafeDialog.h"
#include "editor/dialogs/SafeMsgDialog.h"
#include "midi/mpe/MPEManager.h"
#include "online/client/PSInternet.h"
#include "plugin/ProductCatalogIds.h"
#include "presets/PresetManager.h"
#include <memory>

namespace
{
    using UpdateItemId = PSToolbarItemFactory;

    // The application object of the standalone program, while this exists.
    struct StandaloneAppForUpdates
    {
        ~StandaloneAppForUpdates()
        {
            juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Undefined;
        }
        PSStandaloneFilterApp app;
    };

    // Answers the modal alert box that shows within the next minute with the button of this
    // text, and keeps the box's title.
    void AnswerNextAlert (const juce::String& buttonText, std::shared_ptr<juce::String> title, int triesLeft = 600)
    {
        juce::Timer::callAfterDelay (100, [buttonText, title, triesLeft]
        {
            auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
            if (alert == nullptr)
            {
                if (triesLeft > 0)
                    AnswerNextAlert (buttonText, title, triesLeft - 1);
                return;
            }
            *title = alert->getName();
            for (auto* child : alert->getChildren())
                if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == buttonText)
                    button->triggerClick();
        });
    }
}

class UpdatePromptsTest : public ModuleFixture
{
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        auto& prefs = *PSPrefs::GetInstance();
        prefs.UpdateMode = 0;
        prefs.bShouldShowUpdatesOnToolbar = true;
        prefs.lastPluginBuildNumWeAskedAbout = -1;
        prefs.lastInstallerBuildWeAskedAbout = -1;
    }

    void TearDown() override
    {
        ModuleFixture::TearDown();
        // The catalogue these tests fill is not kept for the next one.
        TestHome::ProductFolder().getChildFile ("Cache").deleteRecursively();
    }

    // The installer's record publishes a version, build serverBuild.
    static void Publish (const juce::String& version, int serverBuild)
    {
        ProductInfo installer;
        installer.productID = PSPrefs::GetInstance()->InstallerProductId;
        installer.release_build = version;
        installer.revisionNumberOnServer = serverBuild;
        PSInternet::GetInstance()->GetCatalog().UpdateProduct (installer);
    }

    static bool HasUpdateItem (GuiManager& gui) { return gui.GetToolbar().FindItem (UpdateItemId::UpdateAvailable) != nullptr; }
    static juce::String Question (GuiManager& gui)
    {
        auto& box = gui.GetMessageDialog();
        return box.IsShowing() && box.GetFrame()->GetDialogName() == "askToUpdate" ? box.GetFrame()->GetTitle() : juce::String();
    }
    static void Answer (GuiManager& gui, int result)
    {
        ButtonFor (gui.GetMessageDialog(), result)->triggerClick();
        ASSERT_TRUE (WaitUntil ([&] { return ! gui.GetMessageDialog().IsShowing(); }));
        // The box hands its answer on through a message of its own.
        DeliverPostedMessages();
    }
};

TEST_F (UpdatePromptsTest, ADownloadQuestionOncePerPublishedBuild)
{
    auto processor = MakeProcessor();
    auto editor = OpenEditor (*processor);
    auto& gui = GuiOf (*processor);
    EXPECT_EQ (PSPrefs::GetInstance()->InstallerProductId, ProductCatalogIds::installer);

    gui.PromptForUpdate();
    EXPECT_FALSE (HasUpdateItem (gui));
    EXPECT_TRUE (Question (gui).isEmpty());

    Publish ("1.0.10", 20);
    gui.PromptForUpdate();
    EXPECT_TRUE (HasUpdateItem (gui));
    ASSERT_EQ (Question (gui), "Download software update?");
    Answer (gui, SafeMsgDialog::noResult);
    EXPECT_EQ (PSPrefs::GetInstance()->lastInstallerBuildWeAskedAbout, 20);

    // The same build is not asked about again; the next one is.
    gui.PromptForUpdate();
    EXPECT_TRUE (Question (gui).isEmpty());
    EXPECT_TRUE (HasUpdateItem (gui));
    Publish ("1.0.11", 21);
    gui.PromptForUpdate();
    EXPECT_EQ (Question (gui), "Download software update?");
}

TEST_F (UpdatePromptsTest, YesOpensTheDownloadPageThroughTheOpener)
{
    std::vector<juce::StringArray> launches;
    const ExternalOpener::ScopedLauncher recorder ([&] (const juce::StringArray& arguments)
    {
        launches.push_back (arguments);
        return true;
    });
    auto processor = MakeProcessor();
    auto editor = OpenEditor (*processor);
    auto& gui = GuiOf (*processor);
    Publish ("1.0.10", 20);
    gui.PromptForUpdate();
    ASSERT_FALSE (Question (gui).isEmpty());
    Answer (gui, SafeMsgDialog::yesResult);
    ASSERT_EQ (launches.size(), 1u);
    EXPECT_EQ (launches[0][1], "https://www.tavrenaudio.com/products/zentha/download");
}

TEST_F (UpdatePromptsTest, TheModesAndTheToolbarSetting)
{
    auto processor = MakeProcessor();
    auto editor = OpenEditor (*processor);
    auto& gui = GuiOf (*processor);
    auto& prefs = *PSPrefs::GetInstance();
    Publish ("1.0.10", 20);

    // Never: neither the item nor a question.
    prefs.UpdateMode = 2;
    gui.PromptForUpdate();
    EXPECT_FALSE (HasUpdateItem (gui));
    EXPECT_TRUE (Question (gui).isEmpty());

    // Without the toolbar setting the question still comes.
    prefs.UpdateMode = 0;
    prefs.bShouldShowUpdatesOnToolbar = false;
    gui.PromptForUpdate();
    EXPECT_FALSE (HasUpdateItem (gui));
    EXPECT_EQ (Question (gui), "Download software update?");
    Answer (gui, SafeMsgDialog::noResult);

    // Ask first: only right after a module load found the update, once per build.
    prefs.UpdateMode = 1;
    prefs.bShouldShowUpdatesOnToolbar = true;
    prefs.lastInstallerBuildWeAskedAbout = -1;
    gui.PromptForUpdate();
    EXPECT_TRUE (HasUpdateItem (gui));
    EXPECT_TRUE (Question (gui).isEmpty());
    gui.OnModuleLoaded();
    ASSERT_EQ (Question (gui), "Install updates?");
    Answer (gui, SafeMsgDialog::noResult);
    gui.OnModuleLoaded();
    EXPECT_TRUE (Question (gui).isEmpty());
}

TEST_F (UpdatePromptsTest, TheToolbarItemAsksWhateverWasAskedBefore)
{
    auto processor = MakeProcessor();
    auto editor = OpenEditor (*processor);
    auto& gui = GuiOf (*processor);
    Publish ("1.0.10", 20);
    PSPrefs::GetInstance()->lastInstallerBuildWeAskedAbout = 20;
    PSPrefs::GetInstance()->lastPluginBuildNumWeAskedAbout = 0;
    gui.PromptForUpdate();
    ASSERT_TRUE (HasUpdateItem (gui));
    ASSERT_TRUE (Question (gui).isEmpty());

    auto& toolbar = gui.GetToolbar();
    toolbar.HandleItemClick (toolbar.FindItem (UpdateItemId::UpdateAvailable));
    EXPECT_EQ (Question (gui), "Download software update?");
    Answer (gui, SafeMsgDialog::noResult);

    PSPrefs::GetInstance()->UpdateMode = 1;
    toolbar.HandleItemClick (toolbar.FindItem (UpdateItemId::UpdateAvailable));
    EXPECT_EQ (Question (gui), "Install updates?");
    Answer (gui, SafeMsgDialog::noResult);
}

TEST_F (UpdatePromptsTest, QuittingDuringADownloadIsTheUsersChoice)
{
    auto processor = MakeProcessor();
    auto editor = OpenEditor (*processor);
    auto& gui = GuiOf (*processor);
    // A picture that takes its time on a server of the test's own, and one waiting behind it.
    LoopbackServer server;
    LoopbackServer::Reply slow;
    slow.body = "{}";
    slow.contentType = "image/png";
    slow.delayMs = 8000;
    server.Script ("/api/images/slow", slow);
    auto* client = PSInternet::GetInstance();
    ASSERT_TRUE (client->SetServiceAddresses (server.BaseAddress(), server.BaseAddress()));
    client->SetAccessToken (LoopbackServer::testToken);
    client->RequestImage ("slow");
    client->RequestImage ("waiting");
    ASSERT_TRUE (client->IsDownloading());

    // A plug-in host quits as it likes.
    EXPECT_TRUE (gui.OkToQuit());

    StandaloneAppForUpdates standalone;
    struct Row { const char* button; bool quits; };
    for (const auto& row : { Row { "No", false }, Row { "Cancel", false }, Row { "Yes", true } })
    {
        auto title = std::make_shared<juce::String>();
        AnswerNextAlert (row.button, title);
        EXPECT_EQ (gui.OkToQuit(), row.quits) << row.button;
        EXPECT_EQ (*title, "Downloads In Progress");
    }

    client->CancelDownloads();
}

TEST_F (UpdatePromptsTest, UnloadLeavesAnEmptyPresetAndNoMpeWithoutUndo)
{
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    auto& mpe = *processor->GetCore()->MPE;
    mpe.SetPitchBendRange (12, false, false);
    gui.GetPresetManager().CurrentPreset.name = "Warm Pad";
    gui.GetUndoManager().clearUndoHistory();

    gui.Unload();
    EXPECT_EQ (mpe.GetPitchBendRange(), 48);
    EXPECT_TRUE (gui.GetPresetManager().CurrentPreset.name.isEmpty());
    EXPECT_EQ (gui.GetPresetManager().GetCurrentPresetIndex(), -1);
    EXPECT_FALSE (gui.GetUndoManager().canUndo());
}
