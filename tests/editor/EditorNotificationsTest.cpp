// Notifications from the web service reaching an editor on the desktop: the editor shows
// the first one in its notification dialog once its picture has arrived, and the service
// hears that it was read. Notifications that came before any editor was open are shown by
// the first editor of the process to paint, and by no later one.
#include "support/EditorAccess.h"
#include "support/LoopbackServer.h"
#include "support/ModuleFixture.h"
#include "support/ResourceFixtures.h"
#include "support/WaitUntil.h"
#include "core/ProcessWide.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"
#include "editor/dialogs/NotificationDialog.h"
#include "editor/dialogs/SafeDialog.h"
#include "online/client/PSInternet.h"

class EditorNotificationsTest : public ModuleFixture
{
protected:
    // The process's client, made by a processor, pointed at the server with the test's
    // token and without the picture in its cache; null if it could not be.
    static PSInternet* ClientFor (const LoopbackServer& server, const juce::String& imageId)
    {
        auto* client = ProcessWide<PSInternet>::Get();
        if (client == nullptr || ! client->SetServiceAddresses (server.BaseAddress(), server.BaseAddress()))
            return nullptr;
        client->SetAccessToken (LoopbackServer::testToken);
        client->GetCatalog().GetImageFile (imageId).deleteFile();
        return client;
    }
};

TEST_F (EditorNotificationsTest, AShowingEditorShowsTheFirstNotificationOnceItsPictureArrives)
{
    LoopbackServer server;
    server.Script ("/api/notifications", { 200, R"({"data":[{"id":"n7","title":"Tape pads","description":"Out now.","image_id":"notice7","link":"https://example.invalid/tape"},)"
                                                R"({"id":"n8","title":"Later","image_id":"notice8","link":"https://example.invalid/later"}]})" });
    const auto png = ResourceFixtures::PngBytes (juce::Colours::darkcyan, 120, 80);
    server.Script ("/api/images/notice7", { 200, std::string (static_cast<const char*> (png.getData()), png.getSize()), "image/png" });
    server.Script ("/api/notifications/n7/read", { 200, "{}" });

    auto processor = MakeProcessor();
    auto editor = OpenEditorOnDesktop (*processor);
    auto& gui = *processor->GetCore()->Gui;
    ASSERT_TRUE (WaitUntil ([&] { return gui.isShowing(); }));

    auto* client = ClientFor (server, "notice7");
    ASSERT_NE (client, nullptr);

    client->RequestNotifications();
    ASSERT_TRUE (WaitUntil ([&] { return gui.FindNotificationDialog() != nullptr && gui.FindNotificationDialog()->GetFrame() != nullptr; }));
    auto* frame = gui.FindNotificationDialog()->GetFrame();
    EXPECT_EQ (frame->GetTitle(), "Tape pads");
    EXPECT_EQ (frame->getParentComponent() != nullptr, true);
    EXPECT_EQ (gui.FindNotificationDialog()->GetImageView()->getWidth(), 120);

    ASSERT_TRUE (WaitUntil ([&] { return server.RequestsTo ("/api/notifications/n7/read").size() == 1; }));
    const auto left = client->GetNotifications();
    ASSERT_EQ (left.size(), 1);
    EXPECT_EQ (left[0].id, "n8");
    client->SetAccessToken ({});
}

namespace
{
    // The process acted out as fresh for the first-paint job, and left as a process whose
    // editors have painted.
    struct FreshProcessForFirstPaint
    {
        FreshProcessForFirstPaint()  { GuiManager::SetFirstPaintDone (false); }
        ~FreshProcessForFirstPaint() { GuiManager::SetFirstPaintDone (true); }
    };

    bool ShowsNotificationFrame (GuiManager& gui)
    {
        auto* dialog = gui.FindNotificationDialog();
        return dialog != nullptr && dialog->GetFrame() != nullptr;
    }
}

TEST_F (EditorNotificationsTest, NotificationsThatCameFirstAreShownByTheFirstEditorToPaintOnly)
{
    LoopbackServer server;
    server.Script ("/api/notifications", { 200, R"({"data":[{"id":"n21","title":"Strings added","image_id":"notice21","link":"https://example.invalid/strings"},)"
                                                R"({"id":"n22","title":"Second","image_id":"notice21","link":"https://example.invalid/second"}]})" });
    const auto png = ResourceFixtures::PngBytes (juce::Colours::orange, 90, 60);
    server.Script ("/api/images/notice21", { 200, std::string (static_cast<const char*> (png.getData()), png.getSize()), "image/png" });
    server.Script ("/api/notifications/n21/read", { 200, "{}" });

    auto first = MakeProcessor();
    auto* client = ClientFor (server, "notice21");
    ASSERT_NE (client, nullptr);

    // Both arrive and are announced while no editor is open.
    client->RequestNotifications();
    ASSERT_TRUE (WaitUntil ([&] { return client->GetNotifications().size() == 2; }));
    DeliverPostedMessages();

    FreshProcessForFirstPaint fresh;
    auto firstEditor = OpenEditor (*first);
    auto& firstGui = *first->GetCore()->Gui;
    DeliverPostedMessages();
    EXPECT_FALSE (ShowsNotificationFrame (firstGui)) << "shown before the editor painted";

    firstEditor->setVisible (true);
    firstEditor->addToDesktop (0);
    ASSERT_TRUE (WaitUntil ([&] { return ShowsNotificationFrame (firstGui); }));
    EXPECT_EQ (firstGui.FindNotificationDialog()->GetFrame()->GetTitle(), "Strings added");
    EXPECT_EQ (firstGui.FindNotificationDialog()->GetImageView()->getWidth(), 90);
    ASSERT_TRUE (WaitUntil ([&] { return server.RequestsTo ("/api/notifications/n21/read").size() == 1; }));
    ASSERT_EQ (client->GetNotifications().size(), 1);

    // A second editor of the process paints with a notification still waiting: its picture
    // is in the cache, so only the once-per-process rule keeps it from showing.
    auto second = MakeProcessor();
    auto secondEditor = OpenEditorOnDesktop (*second);
    auto& secondGui = *second->GetCore()->Gui;
    ASSERT_TRUE (WaitUntil ([&] { return secondGui.isShowing(); }));
    secondEditor->getPeer()->performAnyPendingRepaintsNow();
    DeliverPostedMessages();
    EXPECT_FALSE (ShowsNotificationFrame (secondGui));
    EXPECT_EQ (client->GetNotifications().size(), 1);
    client->SetAccessToken ({});
}

// The first editor to paint asks for notifications; with none waiting it makes no dialog,
// whose text field would cost its first frame a round trip to the display.
TEST_F (EditorNotificationsTest, AFirstPaintWithNoNotificationWaitingMakesNoDialog)
{
    LoopbackServer server;
    server.Script ("/api/notifications", { 200, R"({"data":[]})" });

    auto processor = MakeProcessor();
    auto* client = ClientFor (server, "none");
    ASSERT_NE (client, nullptr);
    client->RequestNotifications();
    ASSERT_TRUE (WaitUntil ([&] { return server.RequestsTo ("/api/notifications").size() == 1 && client->GetNotifications().isEmpty(); }));
    DeliverPostedMessages();

    FreshProcessForFirstPaint fresh;
    auto editor = OpenEditorOnDesktop (*processor);
    auto& gui = *processor->GetCore()->Gui;
    ASSERT_TRUE (WaitUntil ([&] { return gui.isShowing(); }));
    ASSERT_TRUE (WaitUntil ([&] { return GuiManager::IsFirstPaintDone(); }));
    DeliverPostedMessages();
    EXPECT_EQ (gui.FindNotificationDialog(), nullptr);
    client->SetAccessToken ({});
}
