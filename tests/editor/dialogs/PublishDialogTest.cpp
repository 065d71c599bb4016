// The publish dialog against the online client of the loopback server: the file checks
// and their boxes, the manufacturer check, the service's refusal, a cancel that always
// works, and the success box with the product's edit page.
#include "support/OnlineFixture.h"
#include "support/ComponentCapture.h"
#include "core/system/ExternalOpener.h"
#include "editor/dialogs/PublishDialog.h"
#include "editor/dialogs/PublishSuccessDialog.h"
#include "editor/dialogs/SafeDialog.h"
#include "editor/dialogs/SafeDialogManager.h"
#include "editor/dialogs/SafeMsgDialog.h"

namespace
{
    // The id 123 turns up again in the upload path and edit_url in the success box's link.
    const std::string publishedProduct = R"({"data":{"id":"123","name":"Mod","type":"plugins","edit_url":"https://example.invalid/e/123"}})";

    // Runs a dialog against scripted server replies, with real files in a temporary folder.
    // OpenDialog brings it to the point where a press of Publish would pass the checks: the
    // profile has arrived, a manufacturer is chosen and the three paths name files with content.
    // Each test then spoils one of these or scripts a reply, presses the button and reads the
    // outcome from the name of the box shown. The order in OpenDialog matters, as the manufacturer
    // list is filled from the profile.
    class PublishDialogTest : public OnlineFixture
    {
    protected:
        PublishDialogTest()
        {
            SafeDialogManager::AddUser();
            root.setSize (900, 600);
            root.setVisible (true);
            folder.createDirectory();
            // Each file holds its own name, so none of them is empty; empty.so below exists but
            // has no bytes.
            for (const auto* name : { "Demo.resource", "Demo.so", "Demo.dylib" })
                folder.getChildFile (name).replaceWithText (name);
            folder.getChildFile ("empty.so").create();
        }
        ~PublishDialogTest() override
        {
            // The dialog goes while the manager still has its user, and the files are deleted
            // last.
            dialog.reset();
            SafeDialogManager::ReleaseUser();
            folder.deleteRecursively();
        }

        // A dialog on a client that knows the user's profile, its fields filled in.
        PublishDialog& OpenDialog()
        {
            server.Script ("/api/me", { 200, OnlineJson::Profile() });
            auto& online = MakeClient();
            online.RequestUserInfo ({});
            // The profile has to be in before the dialog is built, or there would be no
            // manufacturer to select.
            EXPECT_TRUE (Arrives (messages, PSInternet::GotUserInfoMessage));

            PublishInfo info;
            info.name = "Demo";
            info.buildNumber = 1;
            info.accountUrl = "https://example.invalid/account";
            dialog = std::make_unique<PublishDialog> (online, &root, info);
            dialog->Show();
            // Sent synchronously, so the dialog's info holds the manufacturer before the next line
            // runs.
            dialog->GetManufacturerBox().setSelectedItemIndex (0, juce::sendNotificationSync);
            SetPaths ("Demo.resource", "Demo.so", "Demo.dylib");
            return *dialog;
        }

        void SetPaths (const juce::String& resource, const juce::String& windows, const juce::String& mac)
        {
            const juce::String names[] = { resource, windows, mac };
            for (int i = 0; i < 3; ++i)
                dialog->GetPathField (i).setText (names[i].isEmpty() ? juce::String() : folder.getChildFile (names[i]).getFullPathName(), true);
            // A text field tells its listeners of a change later, on the message loop.
            DeliverPostedMessages();
        }

        juce::String ShownBox()
        {
            auto& box = dialog->GetMessageBox();
            // An empty text stands for no box, so the result can be compared and polled without a
            // null check.
            return box.IsShowing() ? box.GetFrame()->GetDialogName() : juce::String();
        }

        // Answers the showing box with the button of that caption.
        void Answer (const juce::String& caption)
        {
            auto& box = dialog->GetMessageBox();
            for (int i = 0; i < 3; ++i)
                if (auto& button = box.GetButton (i); button.isVisible() && button.getButtonText() == caption)
                    return box.buttonClicked (&button);
            ADD_FAILURE() << "no button " << caption;
        }

        // The same button starts a publish and, while one is running, cancels it.
        void PressPublish()   { dialog->buttonClicked (&dialog->GetPublishButton()); }

        juce::Component root;
        std::unique_ptr<PublishDialog> dialog;
        // A unique name: test processes run side by side, and a name merely free when asked
        // can be taken by two of them at once, one deleting the other's files.
        juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("zentha-publish-dialog-" + juce::Uuid().toString()) };
    };
}

TEST_F (PublishDialogTest, FilesAreCheckedBeforeAnythingIsSent)
{
    OpenDialog();
    ASSERT_NE (dialog->GetFrame(), nullptr);
    EXPECT_EQ (dialog->GetFrame()->GetTitle(), "Publish To The Corvane Cloud");
    EXPECT_EQ (dialog->GetFrame()->GetDialogName(), "publishDlg");
    EXPECT_EQ (dialog->GetInfo().manufacturerId, "7");

    // The last field is the dialog name of the box expected for those paths.
    struct Case { const char* resource; const char* windows; const char* mac; const char* box; };
    // A path left empty is missing data, whichever it is. A path that is given but names no file,
    // an empty file or a directory brings up the box for that file.
    const Case cases[] = {
        { "", "", "", "pub_missing_data" },
        { "Demo.resource", "Demo.so", "", "pub_missing_data" },
        { "missing.resource", "Demo.so", "Demo.dylib", "resource_file_missing" },
        { "Demo.resource", "empty.so", "Demo.dylib", "win_file_missing" },
        { "Demo.resource", "Demo.so", ".", "mac_file_missing" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.box);
        SetPaths (c.resource, c.windows, c.mac);
        PressPublish();
        EXPECT_EQ (ShownBox(), c.box);
        EXPECT_FALSE (dialog->IsPublishing());
        // Closes the box, so the next row cannot pass on one left over from this row.
        Answer ("OK");
    }
    // The condition is never true, so this runs the message loop for the full time and gives a
    // stray request the chance to reach the server.
    WaitUntil ([] { return false; }, 150);
    EXPECT_TRUE (server.RequestsTo ("/api/products").empty());
}

TEST_F (PublishDialogTest, InfoLabelsTellWhatEachPathHolds)
{
    OpenDialog();
    SetPaths ({}, "empty.so", ".");
    EXPECT_EQ (dialog->GetInfoLabel (0).getText(), "(Enter path)");
    // Cut before the bracket, which holds the file's time. An existing file of no bytes still
    // shows its size, but in red.
    EXPECT_EQ (dialog->GetInfoLabel (1).getText().upToFirstOccurrenceOf ("(", false, false), "0.0KB ");
    EXPECT_EQ (dialog->GetInfoLabel (1).findColour (juce::Label::textColourId), juce::Colour (0xffff0000));
    EXPECT_EQ (dialog->GetInfoLabel (2).getText(), "missing!");
    EXPECT_EQ (dialog->GetInfoLabel (2).findColour (juce::Label::textColourId), juce::Colour (0xffff0000));

    const auto file = folder.getChildFile ("Demo.so");
    // 12800 bytes divided by 1024 give the 12.5KB expected below.
    file.replaceWithText (juce::String::repeatedString ("x", 12800));
    SetPaths ({}, "Demo.so", {});
    EXPECT_EQ (dialog->GetInfoLabel (1).getText(), "12.5KB (" + file.getLastModificationTime().toString (true, true, false, false) + ")");
    EXPECT_EQ (dialog->GetInfoLabel (1).findColour (juce::Label::textColourId), juce::Colour (0xffffffff));
}

TEST_F (PublishDialogTest, AManufacturerTheUserIsNotPartOfSendsNothing)
{
    OpenDialog();
    struct Pretender : PublishDialog::Listener
    {
        // Listeners may change the info after the button is pressed, so the manufacturer is
        // checked after they have run: the 7 chosen in the dialog becomes 99, which the user's
        // profile does not list.
        void PreparePublishInfo (PublishInfo& info) override { info.manufacturerId = "99"; info.manufacturerName = "Someone Else"; }
    } pretender;
    dialog->addListener (&pretender);
    PressPublish();
    EXPECT_EQ (ShownBox(), "pub_bad_publisher_id");
    EXPECT_EQ (dialog->GetMessageBox().GetBody().getText(),
               "You are not part of the manufacturer 'Someone Else' and cannot publish this module!");
    EXPECT_FALSE (dialog->IsPublishing());
    // The listener is a local and ends before the dialog does, so it must be taken off here.
    dialog->removeListener (&pretender);
    WaitUntil ([] { return false; }, 150);
    EXPECT_TRUE (server.RequestsTo ("/api/products").empty());
}

TEST_F (PublishDialogTest, TheServicesRefusalAndALostConnectionBothEndThePublish)
{
    OpenDialog();
    server.Script ("/api/products", { 422, R"({"message":"Invalid","errors":{"name":["Name taken"]}})" });
    PressPublish();
    // The reply is handled on the message loop, which has not run since the press, so the
    // publishing state can be seen reliably here.
    EXPECT_TRUE (dialog->IsPublishing());
    EXPECT_EQ (dialog->GetPublishButton().getButtonText(), "Cancel");
    EXPECT_TRUE (dialog->GetProgressBar().isVisible());
    ScreenshotFolder().createDirectory();
    CaptureComponent (*dialog->GetFrame(), "publish-dialog.png");

    ASSERT_TRUE (WaitUntil ([&] { return ShownBox() == "pub_fail"; }));
    // Put together from the status, the reply's message and the error listed for the name.
    EXPECT_EQ (dialog->GetMessageBox().GetBody().getText(), "Error code: 422. InvalidName taken");
    EXPECT_FALSE (dialog->IsPublishing());
    EXPECT_EQ (dialog->GetPublishButton().getButtonText(), "Publish");
    // The next failure shows a box of the same name; with this one still open, the wait for it
    // would end at once.
    Answer ("OK");

    // The service is gone: the dialog still ends, with the reason.
    const auto address = juce::String ("http://127.0.0.1:1");
    // No service is expected at that port, so the connection fails instead of bringing a status,
    // and the body gives a reason without an error code.
    ASSERT_TRUE (client->SetServiceAddresses (address, address));
    PressPublish();
    ASSERT_TRUE (WaitUntil ([&] { return ShownBox() == "pub_fail"; }));
    EXPECT_EQ (dialog->GetMessageBox().GetBody().getText(), "The web service could not be reached.");
    EXPECT_FALSE (dialog->IsPublishing());
}

TEST_F (PublishDialogTest, CancelAlwaysWorksAndCanOpenTheAccountPage)
{
    OpenDialog();
    // The late reply keeps the publish running while the paths are emptied and the button is
    // pressed again.
    server.Script ("/api/products", { 201, publishedProduct, "application/json", 800 });
    PressPublish();
    ASSERT_TRUE (dialog->IsPublishing());

    // A path emptied meanwhile does not stop the cancel.
    SetPaths ({}, {}, {});
    // This press has to be taken as a cancel before the file checks; with the paths empty they
    // would show pub_missing_data instead.
    PressPublish();
    EXPECT_TRUE (client->publishCancelled);
    EXPECT_FALSE (dialog->IsPublishing());
    EXPECT_EQ (ShownBox(), "pub_cancel");
    EXPECT_EQ (dialog->GetMessageBox().GetBody().getText(),
               "Your publish was canceled.  Would you like to go to your account online to clean things up?");

    juce::StringArray opened;
    ExternalOpener::ScopedLauncher recording ([&] (const juce::StringArray& arguments) { opened.addArray (arguments); return true; });
    Answer ("Yes");
    EXPECT_TRUE (opened.contains ("https://example.invalid/account"));
    // The product's reply may still come in after the cancel. Only when the client reports that it
    // is done does an empty upload list prove that no file followed.
    ASSERT_TRUE (Arrives (messages, PSInternet::DoneMessage));
    EXPECT_TRUE (server.RequestsTo ("/api/products/123/builds/1/files").empty());
}

TEST_F (PublishDialogTest, SuccessClosesTheDialogAndLinksToTheEditPage)
{
    OpenDialog();
    server.Script ("/api/products", { 201, publishedProduct });
    server.Script ("/api/products/123/builds/1/files", { 201, "{}" });
    PressPublish();

    // The success box belongs to the publish dialog and can be reached before it is shown; its
    // frame is null until then.
    auto& success = dialog->GetSuccessDialog();
    ASSERT_TRUE (WaitUntil ([&] { return success.GetFrame() != nullptr && success.GetFrame()->GetContent() == &success; }));
    EXPECT_EQ (dialog->GetFrame(), nullptr);
    EXPECT_EQ (success.GetFrame()->GetTitle(), "Success!");
    EXPECT_EQ (success.GetFrame()->GetDialogName(), "publishSuccessDlg");
    EXPECT_EQ (success.GetLink().getButtonText(), "https://example.invalid/e/123");
    EXPECT_EQ (success.GetLink().GetAddress(), "https://example.invalid/e/123");
    EXPECT_FALSE (dialog->IsPublishing());
    // One upload for each of the three paths. The 123 comes from the reply and the 1 is the build
    // number set in OpenDialog.
    EXPECT_EQ (server.RequestsTo ("/api/products/123/builds/1/files").size(), 3u);
}
