// The notification dialog over an editor-like root, fed by the online client of the
// loopback server: shown once its picture is cached, laid out around picture and text,
// reported read, and its picture opening the link through the shell's opener.
#include "support/OnlineFixture.h"
#include "support/ComponentCapture.h"
#include "support/ResourceFixtures.h"
#include "core/system/ExternalOpener.h"
#include "editor/dialogs/NotificationDialog.h"
#include "editor/dialogs/SafeDialog.h"
#include "editor/dialogs/SafeDialogManager.h"

namespace
{
    // Gives every test a plain 800 by 500 root to show the dialog in, and a dialog built on the
    // fixture's client. A test either puts the picture in the cache first, so that SetNotification
    // shows the frame at once, or leaves it out, so that the frame stays null until the picture's
    // arrival is announced. The dialog is made per test, because it needs a client and each test
    // decides what that client has cached or what the server answers.
    class NotificationDialogTest : public OnlineFixture
    {
    protected:
        NotificationDialogTest()
        {
            SafeDialogManager::AddUser();
            root.setSize (800, 500);
            root.setVisible (true);
        }
        ~NotificationDialogTest() override
        {
            // The dialog goes first, while the manager still has this fixture as a user and the
            // root and client still exist.
            dialog.reset();
            SafeDialogManager::ReleaseUser();
        }

        // The client with one picture of that size in its cache.
        PSInternet& ClientWithPicture (const juce::String& imageId, int width, int height)
        {
            auto& online = MakeClient();
            const auto png = ResourceFixtures::PngBytes (juce::Colours::teal, width, height);
            // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function
            // that returns a value.
            EXPECT_TRUE (online.GetCatalog().SaveImageFromMemory (imageId, png.getData(), png.getSize()));
            dialog = std::make_unique<NotificationDialog> (nullptr, online);
            return online;
        }

        static NotificationInfo Notice (const juce::String& id, const juce::String& imageId, const juce::String& description)
        {
            NotificationInfo notice;
            notice.id = id;
            notice.title = "News from the maker";
            notice.description = description;
            notice.imageID = imageId;
            notice.link = "https://example.invalid/news";
            return notice;
        }

        // Declared before the dialog that is shown in it, so it also outlives it.
        juce::Component root;
        std::unique_ptr<NotificationDialog> dialog;
    };

    // The service's reply for the download test; its id and image_id have to match the paths
    // scripted there, n1 and img1.
    const std::string oneNotice = R"({"data":[{"id":"n1","title":"News from the maker","description":"d","image_id":"img1","link":"https://example.invalid/news"}]})";
}

TEST_F (NotificationDialogTest, ACachedPictureShowsAtOnceWithItsTextUnderneath)
{
    auto& online = ClientWithPicture ("img300", 300, 200);
    const juce::String text ("A new sound set is out: forty warm pads, recorded through old tape machines and a spring reverb.");
    dialog->SetNotification (&root, Notice ("n1", "img300", text));

    ASSERT_NE (dialog->GetFrame(), nullptr);
    EXPECT_EQ (dialog->GetFrame()->GetDialogName(), "notificationDlg");
    EXPECT_EQ (dialog->GetFrame()->GetTitle(), "News from the maker");
    EXPECT_FALSE (dialog->GetFrame()->IsModal());
    ASSERT_NE (dialog->GetImageView(), nullptr);
    // A margin of 5 surrounds the picture. The text starts at 5 + 200 + 5 = 210, and the dialog is
    // 5 + 300 + 5 = 310 wide.
    EXPECT_EQ (dialog->GetImageView()->getBounds(), juce::Rectangle<int> (5, 5, 300, 200));

    const auto& field = dialog->GetDescriptionField();
    EXPECT_TRUE (field.isVisible());
    EXPECT_EQ (field.getText(), text);
    EXPECT_EQ (field.getPosition(), juce::Point<int> (5, 210));
    EXPECT_EQ (field.getWidth(), 300);
    // The text wraps onto more than one line inside the picture's width, with 15 spare.
    EXPECT_GT (field.getHeight(), (int) (2 * field.getFont().getHeight()) + 15 - 1);
    EXPECT_EQ (dialog->getWidth(), 310);
    EXPECT_EQ (dialog->getHeight(), 210 + field.getHeight());
    ScreenshotFolder().createDirectory();
    CaptureComponent (*dialog->GetFrame(), "notification-dialog.png");

    // A notification without text: the frame fits the picture alone.
    dialog->SetNotification (&root, Notice ("n2", "img300", {}));
    EXPECT_FALSE (dialog->GetDescriptionField().isVisible());
    EXPECT_EQ (dialog->getHeight(), 200);
    juce::ignoreUnused (online);
}

TEST_F (NotificationDialogTest, ShowsOnlyOnceItsOwnPictureHasArrived)
{
    // The cached picture has another id, so the client and dialog exist but picture 171 is still
    // awaited.
    auto& online = ClientWithPicture ("other", 20, 20);
    dialog->SetNotification (&root, Notice ("n1", "171", "text"));
    EXPECT_EQ (dialog->GetFrame(), nullptr);
    EXPECT_TRUE (dialog->IsWaitingForPicture());

    const auto png = ResourceFixtures::PngBytes (juce::Colours::orange, 40, 30);
    ASSERT_TRUE (online.GetCatalog().SaveImageFromMemory ("171", png.getData(), png.getSize()));
    // Picture 171 is in the cache by now, so only the message decides. Its id 17 is the beginning
    // of 171, and a comparison by prefix or by part of the text would show the dialog here.
    dialog->actionListenerCallback ("downloaded_image_17");
    EXPECT_EQ (dialog->GetFrame(), nullptr);
    EXPECT_TRUE (dialog->IsWaitingForPicture());

    // Blanks around the message are ignored. The width of 40 then proves that picture 171 is shown
    // and not the cached one, which is 20 wide.
    dialog->actionListenerCallback (" downloaded_image_171 ");
    ASSERT_NE (dialog->GetFrame(), nullptr);
    EXPECT_EQ (dialog->GetImageView()->getWidth(), 40);
    EXPECT_FALSE (dialog->IsWaitingForPicture());
}

TEST_F (NotificationDialogTest, ADownloadedPictureShowsTheNotificationAndMarksItRead)
{
    server.Script ("/api/notifications", { 200, oneNotice });
    const auto png = ResourceFixtures::PngBytes (juce::Colours::purple, 64, 48);
    // The length is passed along because PNG data contains zero bytes, at which a string built
    // from the pointer alone would end.
    server.Script ("/api/images/img1", { 200, std::string (static_cast<const char*> (png.getData()), png.getSize()), "image/png" });
    server.Script ("/api/notifications/n1/read", { 200, "{}" });
    auto& online = MakeClient();
    dialog = std::make_unique<NotificationDialog> (nullptr, online);

    online.RequestNotifications();
    ASSERT_TRUE (Arrives (messages, PSInternet::NotificationsMessage));
    dialog->SetNotification (&root, online.GetNotifications().getFirst());
    // The picture is not cached yet, so this call only starts the wait; the frame appears once the
    // message loop has delivered the download.
    EXPECT_EQ (dialog->GetFrame(), nullptr);

    ASSERT_TRUE (WaitUntil ([&] { return dialog->GetFrame() != nullptr; }));
    EXPECT_EQ (dialog->GetImageView()->getWidth(), 64);
    // Showing the notification takes it off the client's list at once, while the report to the
    // server travels separately and has to be waited for.
    EXPECT_TRUE (online.GetNotifications().isEmpty());
    ASSERT_TRUE (WaitUntil ([&] { return server.RequestsTo ("/api/notifications/n1/read").size() == 1; }));
    EXPECT_EQ (server.RequestsTo ("/api/notifications/n1/read")[0].method, "POST");
}

TEST_F (NotificationDialogTest, OnlyAClickOnThePictureOpensTheLink)
{
    ClientWithPicture ("img", 50, 40);
    juce::StringArray opened;
    // All launches are added to one flat list. One launch contributes two entries, the opener and
    // the address, so the size of 2 checked at the end also rules out a second launch.
    ExternalOpener::ScopedLauncher recording ([&] (const juce::StringArray& arguments) { opened.addArray (arguments); return true; });
    dialog->SetNotification (&root, Notice ("n1", "img", "Some text"));
    ASSERT_NE (dialog->GetImageView(), nullptr);

    const auto releaseOn = [] (juce::Component& component)
    {
        const auto source = juce::Desktop::getInstance().getMainMouseSource();
        // The position is zero for each event, so the three releases differ only in the component
        // they name, and that is what the dialog has to go by.
        const juce::MouseEvent event (source, {}, {}, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                      &component, &component, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false);
        return event;
    };
    dialog->mouseUp (releaseOn (dialog->GetDescriptionField()));
    dialog->mouseUp (releaseOn (*dialog));
    EXPECT_TRUE (opened.isEmpty());

    dialog->mouseUp (releaseOn (*dialog->GetImageView()));
    ASSERT_FALSE (opened.isEmpty());
    EXPECT_EQ (opened[opened.size() - 1], "https://example.invalid/news");
    EXPECT_EQ (opened.size(), 2);
}

TEST_F (NotificationDialogTest, TheSameNotificationAgainWhileItsPictureComesAsksForItOnce)
{
    const auto png = ResourceFixtures::PngBytes (juce::Colours::purple, 64, 48);
    // A slow reply keeps the picture on its way while the second SetNotification is made.
    LoopbackServer::Reply slow { 200, std::string (static_cast<const char*> (png.getData()), png.getSize()), "image/png", 1000 };
    server.Script ("/api/images/img1", slow);
    auto& online = MakeClient();
    dialog = std::make_unique<NotificationDialog> (nullptr, online);

    dialog->SetNotification (&root, Notice ("n1", "img1", "text"));
    dialog->SetNotification (&root, Notice ("n1", "img1", "text"));
    // The repeated call has left no second request waiting in the queue.
    EXPECT_TRUE (online.GetImageQueue().isEmpty());
    EXPECT_FALSE (online.IsDownloading());

    ASSERT_TRUE (WaitUntil ([&] { return dialog->GetFrame() != nullptr; }));
    // Counted only after the frame is up, when a doubled request would have had the time of the
    // whole download to reach the server.
    EXPECT_EQ (server.RequestsTo ("/api/images/img1").size(), 1u);
}
