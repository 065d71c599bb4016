// The about box: its frame and labels, texts refreshed at each showing, and a link that
// opens through the shell's opener.
#include "support/EditorAccess.h"
#include "support/ModuleFixture.h"
#include "support/TestHome.h"
#include "support/WaitUntil.h"
#include "core/system/ExternalOpener.h"
#include "editor/dialogs/AboutBox.h"
#include "editor/dialogs/SafeDialog.h"
#include "online/client/PSInternet.h"

// Each test opens an editor, has its gui show the box and reads the labels and link back from the
// component that FindAboutBox returns. The box draws on two sources that outlive a single test:
// the PSPrefs instance for the version and product ids, and the client's catalogue for the build
// and the link's address. A test that changes a setting therefore keeps the old value and puts it
// back, and TearDown deletes the cached catalogue folder. The first test relies on that, since it
// expects the values shown when the catalogue holds no record.
class AboutBoxTest : public ModuleFixture
{
protected:
    void TearDown() override
    {
        ModuleFixture::TearDown();
        // The catalogue records a test made are not kept for the next one.
        TestHome::ProductFolder().getChildFile ("Cache").deleteRecursively();
    }
};

TEST_F (AboutBoxTest, ShowsNameVersionBuildAndLinkInAModalFrame)
{
    auto processor = MakeProcessor();
    auto editor = OpenEditor (*processor);
    auto& gui = GuiOf (*processor);
    gui.ShowAboutBox();
    auto* box = gui.FindAboutBox();
    ASSERT_NE (box, nullptr);
    ASSERT_NE (box->GetFrame(), nullptr);

    EXPECT_EQ (box->getWidth(), 360);
    EXPECT_EQ (box->getHeight(), 180);
    EXPECT_TRUE (box->GetFrame()->IsModal());
    EXPECT_EQ (box->GetFrame()->GetDialogName(), "aboutBox");
    EXPECT_EQ (box->GetFrame()->GetTitle(), "About Zentha");
    EXPECT_EQ (box->GetFrame()->GetContent(), box);

    struct Row
    {
        // A reference, so the rows are valid only while the box lives.
        const juce::Label& label;
        const char* name;
        const char* text;
        juce::Rectangle<int> bounds;
    };
    const Row rows[] {
        { box->GetProductLabel(), "productName", "Zentha", { 8, 8, 344, 24 } },
        { box->GetVersionLabel(), "versionNum", "1.0.8", { 166, 59, 88, 24 } },
        // The catalogue has no record of this plug-in: build 0.
        { box->GetBuildLabel(), "Build #", "0", { 166, 84, 88, 24 } },
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ (row.label.getName(), row.name);
        EXPECT_EQ (row.label.getText(), row.text) << row.name;
        EXPECT_EQ (row.label.getBounds(), row.bounds) << row.name;
        EXPECT_FALSE (row.label.isEditableOnSingleClick() || row.label.isEditableOnDoubleClick()) << row.name;
    }
    EXPECT_EQ (box->GetVersionLabel().findColour (juce::Label::textColourId), juce::Colour (0xFFFFFF00));
    EXPECT_EQ (box->GetLink().getButtonText(), "Learn More");
    // With no catalogue record for the module, the link falls back to the maker's address; the
    // last test shows a record's url taking its place.
    EXPECT_EQ (box->GetLink().GetAddress(), ExternalOpener::MakerAddress);
    EXPECT_EQ (box->GetLink().getBounds(), juce::Rectangle<int> (8, 141, 328, 24));
}

TEST_F (AboutBoxTest, EachShowingRefreshesTheTextsAndTheLinkGoesThroughTheOpener)
{
    auto processor = MakeProcessor();
    auto editor = OpenEditor (*processor);
    auto& gui = GuiOf (*processor);
    auto& prefs = *PSPrefs::GetInstance();
    // A copy, not a reference: it has to keep the old text once the setting is overwritten.
    const auto version = prefs.Version;

    gui.ShowAboutBox();
    auto* box = gui.FindAboutBox();
    ASSERT_NE (box, nullptr);
    box->GetFrame()->Close();
    // Closing takes the box out of the gui but does not destroy it, so the pointer stays good for
    // the comparison after the second showing.
    EXPECT_FALSE (gui.isParentOf (box));

    prefs.Version = "2.0.0";
    gui.ShowAboutBox();
    EXPECT_EQ (gui.FindAboutBox(), box);
    EXPECT_TRUE (gui.isParentOf (box));
    EXPECT_EQ (box->GetVersionLabel().getText(), "2.0.0");
    // Put back before the next ASSERT, which would leave the test early and let "2.0.0" leak into
    // later tests.
    prefs.Version = version;

    // Declared before the launcher, whose lambda refers to it, so it is destroyed after it.
    std::vector<juce::StringArray> launches;
    ExternalOpener::ScopedLauncher launcher ([&] (const juce::StringArray& arguments)
    {
        launches.push_back (arguments);
        return true;
    });
    box->GetLink().triggerClick();
    // triggerClick only posts the click, so nothing is launched until the message loop has run.
    ASSERT_TRUE (WaitUntil ([&] { return ! launches.empty(); }));
    EXPECT_EQ (launches[0], juce::StringArray (juce::String ("xdg-open"), ExternalOpener::MakerAddress));
}

TEST_F (AboutBoxTest, TheBuildAndTheLinkComeFromTheCatalogue)
{
    auto processor = MakeProcessor();
    auto editor = OpenEditor (*processor);
    auto& gui = GuiOf (*processor);
    auto& catalogue = PSInternet::GetInstance()->GetCatalog();
    auto& prefs = *PSPrefs::GetInstance();
    const auto moduleId = prefs.ModuleProductId;
    // An id of its own keeps the module's record apart from the plug-in's.
    prefs.ModuleProductId = "module-about";

    // Each record fills in one half: the plug-in's gives the build number 12, the module's gives
    // the url.
    ProductInfo plugin, module;
    plugin.productID = prefs.PluginProductId;
    plugin.revisionNumber = 12;
    module.productID = prefs.ModuleProductId;
    module.url = "https://example.invalid/zentha";
    catalogue.UpdateProduct (plugin);
    catalogue.UpdateProduct (module);
    gui.ShowAboutBox();
    auto* box = gui.FindAboutBox();
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->GetBuildLabel().getText(), "12");
    EXPECT_EQ (box->GetLink().GetAddress(), "https://example.invalid/zentha");
    EXPECT_EQ (box->GetLink().getButtonText(), "Learn More");

    // A build that changed between two showings shows the second time.
    box->GetFrame()->Close();
    plugin.revisionNumber = 13;
    // The catalogue is handed the record again, as changing the local copy alone would not reach
    // the box.
    catalogue.UpdateProduct (plugin);
    gui.ShowAboutBox();
    EXPECT_EQ (box->GetBuildLabel().getText(), "13");
    prefs.ModuleProductId = moduleId;
}
