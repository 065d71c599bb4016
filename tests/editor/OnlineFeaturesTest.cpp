// What a user reaches of the web service from the editor's Help menu, against the loopback
// server: a product's reviews, posting one, its sounds fetched and played, and publishing
// a module build. And the editor's answer to a whole catalogue, which must not ask for the
// whole catalogue again.
#include "support/ComponentCapture.h"
#include "support/EditorAccess.h"
#include "support/LoopbackServer.h"
#include "support/MessageRecorder.h"
#include "support/ModuleFixture.h"
#include "support/OnlineFixture.h"
#include "support/WaitUntil.h"
#include "core/PSPrefs.h"
#include "core/ProcessWide.h"
#include "core/system/ExternalOpener.h"
#include "editor/GuiManager.h"
#include "editor/dialogs/ProductView.h"
#include "editor/dialogs/PublishDialog.h"
#include "editor/dialogs/PublishSuccessDialog.h"
#include "editor/dialogs/SafeDialog.h"
#include "online/client/PSInternet.h"

namespace
{
    // Adjacent raw literals join into one JSON object. The average and the count agree with the
    // single row, and "Big pads." is the text the first wait looks for.
    const std::string oneReview = R"({"product_id":101,"avg_rating":5,"num_reviews":1,"data":[)"
                                  R"({"title":"Lush","rating":5,"comment":"Big pads.","username":"ana","created_at":"2024-02-01"}]})";
    // The answer after posting: the first review plus the one the test writes, so the average is
    // (5 + 4) / 2 = 4.5. In a raw string the backslashes stay in the text, where JSON reads them
    // as escapes, so the parsed comment holds plain quotes.
    const std::string twoReviews = R"({"product_id":101,"avg_rating":4.5,"num_reviews":2,"data":[)"
                                   R"({"title":"Lush","rating":5,"comment":"Big pads.","username":"ana","created_at":"2024-02-01"},)"
                                   R"({"title":"Warm","rating":4,"comment":"Lovely \"pads\"","username":"t","created_at":"2024-03-01"}]})";
}

// A test scripts the server's answers by path, calls OpenConnectedEditor, then acts through the
// toolbar, view or dialog and waits for the effects, since requests are answered asynchronously.
// The client is the process-wide one, not the fixture's own, so what is set on it here has to be
// undone at the end.
class OnlineFeaturesTest : public ModuleFixture
{
protected:
    // The body runs while all members are still alive, so the recorder can be taken off the
    // catalogue before it is destroyed. The client is null when a test ends before opening an
    // editor.
    ~OnlineFeaturesTest() override
    {
        if (client != nullptr)
        {
            client->SetAccessToken ({});
            client->GetCatalog().removeActionListener (&catalogMessages);
        }
    }

    // An editor on the desktop whose process client talks to the server with the test's
    // token, knows the user's profile and holds product 101 with one sound.
    GuiManager& OpenConnectedEditor()
    {
        // Scripted before anything can ask, so the profile request below finds its answer.
        server.Script ("/api/me", { 200, OnlineJson::Profile() });
        processor = MakeProcessor();
        editor = OpenEditorOnDesktop (*processor);
        auto& gui = GuiOf (*processor);
        EXPECT_TRUE (WaitUntil ([&] { return gui.isShowing(); }));

        client = ProcessWide<PSInternet>::Get();
        // EXPECT rather than ASSERT in this helper: a failing ASSERT returns without a value,
        // which a function returning a reference cannot do.
        EXPECT_NE (client, nullptr);
        // Both addresses go to the loopback server before the token is set and the first request
        // is made.
        EXPECT_TRUE (client->SetServiceAddresses (server.BaseAddress(), server.BaseAddress()));
        client->SetAccessToken (LoopbackServer::testToken);
        client->GetCatalog().addActionListener (&catalogMessages);
        client->RequestUserInfo ({});
        EXPECT_TRUE (WaitUntil ([&] { return client->HasUserInfo(); }));

        // Put straight into the catalogue, so the view has a product to show without a catalogue
        // download.
        ProductInfo product;
        product.productID = "101";
        product.name = "Tape Pads";
        product.sounds = { "tape1" };
        client->GetCatalog().UpdateProduct (product);
        // A file left by an earlier run would be played from disk, and the test that counts sound
        // requests would see none.
        client->GetCatalog().GetSoundFile ("tape1").deleteFile();
        return gui;
    }

    ProductView& OpenProductView (GuiManager& gui)
    {
        // Takes the same path as a user's menu choice, so the toolbar's handling of it is tested
        // too.
        gui.GetToolbar().ApplyHelpChoice (PSToolbar::ProductViewItem);
        EXPECT_NE (gui.FindProductView(), nullptr);
        return *gui.FindProductView();
    }

    // Members are destroyed in reverse order: the editor goes before its processor, and the server
    // goes last.
    LoopbackServer server;
    std::unique_ptr<PspluginAudioProcessor> processor;
    OpenedEditor editor;
    PSInternet* client = nullptr;
    MessageRecorder catalogMessages;
};

TEST_F (OnlineFeaturesTest, TheHelpMenuShowsAProductsReviewsAndAPostedReviewJoinsThem)
{
    server.Script ("/api/products/101/reviews", { 200, oneReview });
    server.Script ("/api/reviews", { 201, "{}" });
    auto& gui = OpenConnectedEditor();

    auto& view = OpenProductView (gui);
    ASSERT_NE (view.GetFrame(), nullptr);
    EXPECT_EQ (view.GetFrame()->GetTitle(), "Reviews and Sounds");
    EXPECT_EQ (view.GetProduct().productID, "101");
    EXPECT_EQ (view.GetProductBox().getText(), "Tape Pads");
    ASSERT_TRUE (WaitUntil ([&] { return view.GetReviewsField().getText().contains ("Big pads."); }));
    EXPECT_TRUE (view.GetReviewsField().getText().startsWith ("Lush  (5/5)  by ana, 2024-02-01"));
    EXPECT_TRUE (view.GetPostButton().isEnabled());

    // Replaced before the click. Set afterwards, the reload that follows the post could still
    // receive the single review.
    server.Script ("/api/products/101/reviews", { 200, twoReviews });
    view.GetTitleField().setText ("Warm");
    view.GetRatingBox().setSelectedId (4);
    view.GetCommentField().setText ("Lovely \"pads\"");
    view.GetPostButton().triggerClick();
    ASSERT_TRUE (WaitUntil ([&] { return server.RequestsTo ("/api/reviews").size() == 1; }));
    // The body is compared as exact text: the id and rating are numbers without quotes, and the
    // quotes in the comment are escaped.
    EXPECT_EQ (server.RequestsTo ("/api/reviews")[0].body,
               R"({"product_id": 101,"title": "Warm","rating": 4,"comment": "Lovely \"pads\"","username": "t"})");

    // The accepted review asks for the reviews again, and their answer refreshes the view.
    ASSERT_TRUE (WaitUntil ([&] { return view.GetReviewsField().getText().contains ("Lovely \"pads\""); }));
    EXPECT_EQ (view.GetReviews().numReviews, 2);
    EXPECT_TRUE (view.GetTitleField().isEmpty());
    ScreenshotFolder().createDirectory();
    CaptureComponent (*view.GetFrame(), "product-view.png");
}

TEST_F (OnlineFeaturesTest, WithoutATokenTheReviewFormIsOffAndSaysWhy)
{
    server.Script ("/api/products/101/reviews", { 200, oneReview });
    auto& gui = OpenConnectedEditor();
    // After opening, because OpenConnectedEditor sets a token, and before the view is created, so
    // the view starts without one.
    client->SetAccessToken ({});

    auto& view = OpenProductView (gui);
    // The list's type is spelled out because the getters return pointers to different component
    // classes, from which no common type would be deduced.
    for (auto* control : std::initializer_list<juce::Component*> { &view.GetTitleField(), &view.GetRatingBox(),
                                                                    &view.GetCommentField(), &view.GetPostButton() })
        EXPECT_FALSE (control->isEnabled());
    EXPECT_EQ (view.GetStatusLabel().getText(), "Reviews can be written once this computer has a web service token.");
    // The reviews are not requested either, although an answer is scripted for them.
    EXPECT_TRUE (server.RequestsTo ("/api/products/101/reviews").empty());
}

TEST_F (OnlineFeaturesTest, AMissingSoundIsAskedForOnceStoredAndPlayed)
{
    // The length is passed because the data contains a zero byte; without it the string would end
    // after four characters.
    const std::string mp3 ("ID3\x03\x00 a few bytes of sound", 25);
    server.Script ("/api/products/101/reviews", { 200, oneReview });
    server.Script ("/api/sounds/tape1", { 200, mp3, "audio/mpeg", 300 });
    std::vector<juce::StringArray> launched;
    // Records the command instead of starting a player, and returns true to report success.
    // Declared after the vector it captures by reference, so it is gone before the vector is.
    ExternalOpener::ScopedLauncher recorder ([&] (const juce::StringArray& arguments) { launched.push_back (arguments); return true; });
    auto& gui = OpenConnectedEditor();

    auto& view = OpenProductView (gui);
    EXPECT_EQ (view.GetSoundBox().getText(), "tape1");
    // Pressed again while the sound is on its way: it is not asked for twice.
    view.GetPlayButton().triggerClick();
    view.GetPlayButton().triggerClick();
    const auto file = client->GetCatalog().GetSoundFile ("tape1");
    ASSERT_TRUE (WaitUntil ([&] { return ! launched.empty(); }));
    // Two clicks, one launch: the second click neither fetches nor plays the sound again.
    ASSERT_EQ (launched.size(), 1u);
    EXPECT_EQ (launched[0], juce::StringArray ("xdg-open", file.getFullPathName()));
    juce::MemoryBlock stored;
    ASSERT_TRUE (file.loadFileAsData (stored));
    EXPECT_EQ (std::string (static_cast<const char*> (stored.getData()), stored.getSize()), mp3);
    EXPECT_EQ (view.GetStatusLabel().getText(), "Playing tape1");

    // Stored, it plays from the Sounds folder without asking the service.
    view.GetPlayButton().triggerClick();
    ASSERT_TRUE (WaitUntil ([&] { return launched.size() == 2; }));
    // Still one request after the second launch, so that playback used the stored file.
    EXPECT_EQ (server.RequestsTo ("/api/sounds/tape1").size(), 1u);
}

TEST_F (OnlineFeaturesTest, ThePublishCommandOpensTheDialogWithTheUsersManufacturersAndPublishes)
{
    // An unused name keeps the test apart from folders left by other runs.
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("zentha-publish", "");
    folder.createDirectory();
    for (const auto* name : { "Demo.resource", "Demo.dll", "Demo.dylib" })
        folder.getChildFile (name).replaceWithText (name);
    // The id in this answer leads to the upload path below: product 123, build 1.
    server.Script ("/api/products", { 201, R"({"data":{"id":"123","name":"Mod","type":"plugins","edit_url":"https://example.invalid/e/123"}})" });
    server.Script ("/api/products/123/builds/1/files", { 201, "{}" });
    auto& gui = OpenConnectedEditor();

    gui.GetToolbar().ApplyHelpChoice (PSToolbar::PublishItem);
    auto* dialog = gui.FindPublishDialog();
    ASSERT_NE (dialog, nullptr);
    ASSERT_NE (dialog->GetFrame(), nullptr);
    EXPECT_EQ (dialog->GetFrame()->GetTitle(), "Publish To The Corvane Cloud");
    auto& makers = dialog->GetManufacturerBox();
    ASSERT_EQ (makers.getNumItems(), 2);
    EXPECT_EQ (makers.getItemText (0), "Maker");
    EXPECT_EQ (makers.getItemText (1), "Other");
    // Nothing has been chosen in the box yet, so these are the values the dialog opens with.
    EXPECT_EQ (dialog->GetInfo().manufacturerId, "7");
    EXPECT_EQ (dialog->GetInfo().buildNumber, 1);
    EXPECT_EQ (dialog->GetInfo().accountUrl, server.BaseAddress() + "/my/settings");

    const char* const names[] = { "Demo.resource", "Demo.dll", "Demo.dylib" };
    for (int i = 0; i < 3; ++i)
        dialog->GetPathField (i).setText (folder.getChildFile (names[i]).getFullPathName(), true);
    dialog->GetNotesField().setText ("First build");
    // The info labels follow the path fields' change messages.
    DeliverPostedMessages();
    EXPECT_TRUE (dialog->GetInfoLabel (0).getText().contains ("KB ("));
    ScreenshotFolder().createDirectory();
    CaptureComponent (*dialog->GetFrame(), "publish-dialog-from-menu.png");

    dialog->GetPublishButton().triggerClick();
    // Given its own time limit, as publishing covers creating the product and three uploads.
    ASSERT_TRUE (WaitUntil ([&] { return dialog->GetSuccessDialog().isShowing(); }, 60000));
    // One upload for each of the three files.
    EXPECT_EQ (server.RequestsTo ("/api/products/123/builds/1/files").size(), 3u);
    folder.deleteRecursively();
}

TEST_F (OnlineFeaturesTest, AWholeCataloguesAnswerAsksForNoFurtherWholeCatalogue)
{
    server.Script ("/api/products", { 200, OnlineJson::Page (1, 1, { "30" }) });
    server.Script ("/api/products/ratings", { 200, R"({"data":[]})" });
    server.Script ("/api/notifications", { 200, R"({"data":[]})" });
    auto& gui = OpenConnectedEditor();
    // A precondition: the test covers a module that is not tied to a product id.
    ASSERT_TRUE (PSPrefs::GetInstance()->ModuleProductId.isEmpty());

    client->Start (&gui);
    // The notifications end the start-up chain, which runs after the whole catalogue.
    ASSERT_TRUE (WaitUntil ([&] { return catalogMessages.messages.contains (Catalog::FullCatalogMessage); }));
    ASSERT_TRUE (WaitUntil ([&] { return ! server.RequestsTo ("/api/notifications").empty(); }));
    DeliverPostedMessages();

    // A repeated request started by the catalogue's answer would leave the download incomplete
    // here.
    EXPECT_TRUE (client->IsCatalogDownloadComplete()) << "another catalogue request is on its way";
    // Counts first pages only, so a catalogue of several pages would still count once, while a
    // second full download would make it 2.
    int wholeCatalogues = 0;
    for (const auto& request : server.RequestsTo ("/api/products"))
        wholeCatalogues += juce::String (request.target).contains ("page=1") ? 1 : 0;
    EXPECT_EQ (wholeCatalogues, 1);
}
