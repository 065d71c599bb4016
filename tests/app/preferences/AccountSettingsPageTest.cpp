// The "Account" settings page on a loaded instance: its controls, the update status it
// shows, the toolbar rule of the update item, and the settings its buttons write.
#include "support/ComponentCapture.h"
#include "support/EditorAccess.h"
#include "support/ModuleFixture.h"
#include "support/TestHome.h"
#include "support/WaitUntil.h"
#include "app/preferences/AccountSettingsPage.h"
#include "core/PSCore.h"
#include "core/system/ExternalOpener.h"
#include "online/client/PSInternet.h"
#include "online/update/SoftwareUpdater.h"

// Runs a real plug-in instance on known update and notification settings. Tests that need other
// values change the settings before building the page, because its controls take their state from
// them then.
class AccountSettingsPageTest : public ModuleFixture
{
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
        auto& prefs = *PSPrefs::GetInstance();
        // Set before the processor is made, so the instance starts in mode 0 with the toolbar
        // setting on.
        prefs.UpdateMode = 0;
        prefs.bShouldShowUpdatesOnToolbar = true;
        prefs.bLocalWantsNotifications = true;
        prefs.bAwaitingMessageFromServer = false;
        processor = MakeProcessor();
    }

    void TearDown() override
    {
        // The instance goes before the base fixture is taken down, and the cache folder last, so
        // its files do not reach the next test.
        processor.reset();
        ModuleFixture::TearDown();
        TestHome::ProductFolder().getChildFile ("Cache").deleteRecursively();
    }

    GuiManager& Gui() { return GuiOf (*processor); }
    // The page works on the instance's own core and updater, so its clicks can be checked on that
    // instance's toolbar. A test that keeps a page must let it go before the processor, which
    // local pages do by themselves.
    std::unique_ptr<AccountSettingsPage> MakePage() { return std::make_unique<AccountSettingsPage> (*processor->GetCore(), Gui().GetSoftwareUpdater()); }
    bool HasUpdateItem() { return Gui().GetToolbar().FindItem (PSToolbarItemFactory::UpdateAvailable) != nullptr; }

    // Puts an installer record straight into the client's catalogue, with no server involved. A
    // page that is already open takes it up when it is refreshed.
    static void PublishInstaller (const juce::String& version, int revision, int revisionOnServer, const juce::String& path = {})
    {
        ProductInfo installer;
        installer.productID = PSPrefs::GetInstance()->InstallerProductId;
        installer.release_build = version;
        installer.revisionNumber = revision;
        installer.revisionNumberOnServer = revisionOnServer;
        installer.filePath = path;
        PSInternet::GetInstance()->GetCatalog().UpdateProduct (installer);
    }

    std::unique_ptr<PspluginAudioProcessor> processor;
};

TEST_F (AccountSettingsPageTest, ControlsInTheirPlacesWithTheStoredSettings)
{
    // Both values differ from those of SetUp, so a page that ignored the stored settings would
    // fail the toggle checks at the end.
    PSPrefs::GetInstance()->UpdateMode = 1;
    PSPrefs::GetInstance()->bShouldShowUpdatesOnToolbar = false;
    auto page = MakePage();
    EXPECT_EQ (page->getWidth(), 450);
    EXPECT_EQ (page->getHeight(), 370);

    struct Row { const char* name; const char* text; juce::Rectangle<int> bounds; };
    // Controls are looked up by component name, and the bounds are in page coordinates. The update
    // status is expected to be empty, since no check has run yet.
    const Row rows[] {
        { "new group", "Software Update", { 16, 80, 384, 192 } },
        { "Ask Before Updating", "Ask Before Installing Updates", { 40, 184, 256, 24 } },
        { "viewAccount", "View Account Settings", { 248, 48, 152, 24 } },
        { "check for update", "Check For Update", { 43, 104, 150, 24 } },
        { "Show Notifications", "Show Notifications From Tavren Audio", { 16, 280, 432, 24 } },
        { "Auto Install Updates", "Automatically Install Updates", { 40, 160, 256, 24 } },
        { "Do Not Install Updates", "Never Install Updates", { 40, 208, 256, 24 } },
        { "Show Updates On Toolbar", "Show Updates On Toolbar", { 40, 234, 328, 24 } },
        { "Status Label", "Status:", { 32, 132, 62, 24 } },
        { "update status", "", { 88, 132, 208, 24 } },
    };
    for (const auto& row : rows)
    {
        juce::Component* control = nullptr;
        // Looks at direct children and goes through all of them, so of two with the same name the
        // later one is tested.
        for (auto* child : page->getChildren())
            if (child->getName() == row.name)
                control = child;
        // Stops the test here, as the lines below use the pointer.
        ASSERT_NE (control, nullptr) << row.name;
        EXPECT_EQ (control->getBounds(), row.bounds) << row.name;
        EXPECT_TRUE (control->isVisible()) << row.name;
        juce::String text;
        // The text is read through a different method for each kind of control. A control of
        // another kind leaves it empty and fails against a row that has a text.
        if (auto* button = dynamic_cast<juce::Button*> (control))
            text = button->getButtonText();
        else if (auto* label = dynamic_cast<juce::Label*> (control))
            text = label->getText();
        else if (auto* group = dynamic_cast<juce::GroupComponent*> (control))
            text = group->getText();
        EXPECT_EQ (text, row.text) << row.name;
    }
    // A shared group id other than zero makes JUCE untick the other radio buttons when one is
    // ticked.
    for (auto* radio : { &page->autoInstallUpdates, &page->askBeforeUpdating, &page->doNotInstallUpdates })
        EXPECT_EQ (radio->getRadioGroupId(), 1);
    // Mode 1 is the asking one; the later toolbar test pairs 0 with automatic and 2 with never.
    EXPECT_TRUE (page->askBeforeUpdating.getToggleState());
    EXPECT_FALSE (page->showUpdatesOnToolbar.getToggleState());
    EXPECT_TRUE (page->showNotifications.getToggleState());
}

TEST_F (AccountSettingsPageTest, AnUnknownModeShowsNeverAndIsKeptUntilChosen)
{
    PSPrefs::GetInstance()->UpdateMode = 7;
    auto page = MakePage();
    EXPECT_TRUE (page->doNotInstallUpdates.getToggleState());
    // Showing "never" for 7 must not write 2 back: opening the page leaves the stored value alone.
    EXPECT_EQ (PSPrefs::GetInstance()->UpdateMode, 7);
    // triggerClick posts a message and returns, so the result has to be waited for while messages
    // run.
    page->askBeforeUpdating.triggerClick();
    ASSERT_TRUE (WaitUntil ([] { return PSPrefs::GetInstance()->UpdateMode == 1; }));
    EXPECT_FALSE (page->doNotInstallUpdates.getToggleState());
}

TEST_F (AccountSettingsPageTest, TheStatusLineFollowsTheUpdater)
{
    {
        // Without an updater the page keeps its first text.
        AccountSettingsPage page (*processor->GetCore(), nullptr);
        // The null updater is a supported case: the page must build and show a text without one.
        EXPECT_EQ (page.updateStatus.getText(), "Update Not Found");
    }

    auto page = MakePage();
    // With an updater the line starts empty, so the text awaited below can come only from the
    // check.
    EXPECT_EQ (page->updateStatus.getText(), "");
    // No update: the check says so half a second later.
    page->checkForUpdate.triggerClick();
    ASSERT_TRUE (WaitUntil ([&] { return page->updateStatus.getText() == "No Update Found."; }));
    EXPECT_FALSE (page->updateStatus.isEnabled());

    PublishInstaller ("1.0.10", 3, 3);
    // The catalogue was changed behind the page's back, so it is told to look again.
    page->Refresh();
    EXPECT_EQ (page->updateStatus.getText(), "Update Found!");
    EXPECT_FALSE (page->updateStatus.isEnabled());

    // A newer build this plug-in needs counts as an update too.
    PublishInstaller ("1.0.8", 3, 3);
    // The installer was set back to 1.0.8 above, so that this record, with revision 4 and
    // compatible build 5, is what the refresh has to react to.
    ProductInfo plugin;
    plugin.productID = PSPrefs::GetInstance()->PluginProductId;
    plugin.revisionNumber = 4;
    plugin.compatibleBuild = 5;
    PSInternet::GetInstance()->GetCatalog().UpdateProduct (plugin);
    page->Refresh();
    EXPECT_EQ (page->updateStatus.getText(), "Update Found!");
}

TEST_F (AccountSettingsPageTest, TheToolbarShowsTheUpdateItemWheneverTheModeIsNotNever)
{
    PublishInstaller ("1.0.10", 3, 3);
    auto page = MakePage();
    // An update in the catalogue and an open page do not add the item by themselves; the clicks
    // below do.
    ASSERT_FALSE (HasUpdateItem());

    // Turning the toolbar setting on in mode 0 shows the item, off removes it.
    page->showUpdatesOnToolbar.setToggleState (false, juce::dontSendNotification);
    // The setting is already on, so the button was unticked silently first. This click then ticks
    // it and runs the page's handler with the value on.
    page->showUpdatesOnToolbar.triggerClick();
    ASSERT_TRUE (WaitUntil ([&] { return HasUpdateItem(); }));
    EXPECT_TRUE (PSPrefs::GetInstance()->bShouldShowUpdatesOnToolbar);
    page->showUpdatesOnToolbar.triggerClick();
    ASSERT_TRUE (WaitUntil ([&] { return ! HasUpdateItem(); }));
    EXPECT_FALSE (PSPrefs::GetInstance()->bShouldShowUpdatesOnToolbar);
    // Leaves the setting on, which the mode rows below depend on.
    page->showUpdatesOnToolbar.triggerClick();
    ASSERT_TRUE (WaitUntil ([&] { return HasUpdateItem(); }));

    struct Row { juce::ToggleButton& radio; int mode; bool shown; };
    // Neighbouring rows expect opposite results and the item is shown before the first, so a
    // toolbar that missed a change fails at that row. "Never" comes twice to show that it hides
    // the item after either of the other modes has been in force.
    const Row rows[] { { page->doNotInstallUpdates, 2, false },
                       { page->askBeforeUpdating, 1, true },
                       { page->doNotInstallUpdates, 2, false },
                       { page->autoInstallUpdates, 0, true } };
    for (const auto& row : rows)
    {
        row.radio.triggerClick();
        ASSERT_TRUE (WaitUntil ([&] { return PSPrefs::GetInstance()->UpdateMode == row.mode; })) << row.mode;
        // Checked without another wait: the toolbar has to be up to date by the time the new mode
        // can be seen.
        EXPECT_EQ (HasUpdateItem(), row.shown) << row.mode;
    }
}

TEST_F (AccountSettingsPageTest, NotificationsAndTheAccountLink)
{
    std::vector<juce::StringArray> launches;
    // Takes the place of the real launcher while it is in scope, so no browser opens. It returns
    // true to report a successful launch, and writes to the list declared before it, which
    // therefore outlives it.
    const ExternalOpener::ScopedLauncher recorder ([&] (const juce::StringArray& arguments)
    {
        launches.push_back (arguments);
        return true;
    });
    auto page = MakePage();
    // SetUp stored true, so one click turns notifications off. The page also has to raise the
    // awaiting flag, which SetUp cleared, and log the new value as 0.
    page->showNotifications.triggerClick();
    ASSERT_TRUE (WaitUntil ([] { return ! PSPrefs::GetInstance()->bLocalWantsNotifications; }));
    EXPECT_TRUE (PSPrefs::GetInstance()->bAwaitingMessageFromServer);
    EXPECT_GE (log.IndexOf ("Update Show Notifications to -> 0"), 0);

    page->viewAccount.triggerClick();
    ASSERT_TRUE (WaitUntil ([&] { return ! launches.empty(); }));
    // The address is looked for in the second argument of the first launch.
    EXPECT_EQ (launches[0][1], PSInternet::GetInstance()->GetBaseURL() + "/my/settings");
}

TEST_F (AccountSettingsPageTest, Capture)
{
    PublishInstaller ("1.0.10", 3, 3);
    auto page = MakePage();
    page->Refresh();
    // The picture needs a status text, or the drawing check below would pass over that label.
    ASSERT_EQ (page->updateStatus.getText(), "Update Found!");
    ASSERT_TRUE (ScreenshotFolder().createDirectory());
    const auto picture = CaptureComponent (*page, "account-settings-page.png");
    // Equal bounds mean one picture pixel for each page unit, so component bounds can be used on
    // the picture directly below.
    ASSERT_EQ (picture.getBounds(), page->getLocalBounds());

    // The page's own background where no control lies.
    const juce::Colour background (0xFF282828);
    // Three pixels in from the far edges: on the 450 by 370 page the points are (2, 2), (447, 2),
    // (2, 367) and (447, 367).
    for (const auto corner : { juce::Point<int> (2, 2), { picture.getWidth() - 3, 2 }, { 2, picture.getHeight() - 3 },
                               { picture.getWidth() - 3, picture.getHeight() - 3 } })
        EXPECT_EQ (picture.getPixelAt (corner.x, corner.y), background) << corner.toString();

    // Every control with a text is drawn in its place: its area is not bare background.
    const auto painted = [&] (juce::Rectangle<int> area)
    {
        // One pixel of another colour is enough, so this proves that something was drawn, not that
        // it is the right text.
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (picture.getPixelAt (x, y) != background)
                    return true;
        return false;
    };
    for (auto* child : page->getChildren())
    {
        const auto* button = dynamic_cast<juce::Button*> (child);
        const auto* label = dynamic_cast<juce::Label*> (child);
        // The group box is neither button nor label and is passed over, as is a label without
        // text, which may leave its area bare.
        if ((button != nullptr && button->getButtonText().isNotEmpty()) || (label != nullptr && label->getText().isNotEmpty()))
        {
            EXPECT_TRUE (painted (child->getBounds())) << child->getName();
        }
    }

    // The chosen update mode shows: the ticked radio button's box differs from the others'.
    const auto tickBox = [&] (const juce::Button& radio)
    {
        // Cuts a square from the left end, 24 by 24 for a radio button of 256 by 24. The captions
        // differ, so comparing whole buttons would show differences that have nothing to do with
        // the tick.
        return picture.getClippedImage (radio.getBounds().withWidth (radio.getHeight()));
    };
    std::vector<juce::Image> on, off;
    // With mode 0 from SetUp the automatic button goes to the first list and the other two to the
    // second.
    for (const auto* radio : { &page->autoInstallUpdates, &page->askBeforeUpdating, &page->doNotInstallUpdates })
        (radio->getToggleState() ? on : off).push_back (tickBox (*radio));
    // Exactly one ticked of three also guarantees the two unticked pictures that are indexed
    // below.
    ASSERT_EQ (on.size(), 1u);
    const auto box = on[0].getBounds();
    EXPECT_GT (CountChangedPixels (on[0], off[0], box), 0);
    EXPECT_GT (CountChangedPixels (on[0], off[1], box), 0);
    // The two unticked boxes match pixel for pixel, so the differences found above come from the
    // tick and not from the buttons' places.
    EXPECT_EQ (CountChangedPixels (off[0], off[1], box), 0);
}
