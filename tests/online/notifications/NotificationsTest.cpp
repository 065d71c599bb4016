// The user's notifications against the loopback server: the unread list and what is kept
// of it, the read reports, and the wish to receive notifications.
#include "support/OnlineFixture.h"
#include "core/PSPrefs.h"
#include "core/system/ExternalOpener.h"

namespace
{
    using Notifications = OnlineFixture;
    using Reply = LoopbackServer::Reply;

    // Replies are scripted for this target with its query, while the tests count requests by the
    // bare path /api/notifications.
    constexpr const char* listTarget = "/api/notifications?has_read=false";

    // Each entry tries one rule. "n2" is dropped as already read, "n4" for its empty link and the
    // sixth for its null id. A missing image id, a missing link and a missing has_read are
    // accepted, and so is a second "n1".
    const std::string noticeList = R"({"data":[)"
        R"({"id":"n1","title":"Hi","description":"d","image_id":"img1","link":"https://example.invalid/x","has_read":false},)"
        R"({"id":"n2","title":"Read","image_id":"img2","link":"https://example.invalid/y","has_read":true},)"
        R"({"id":"n3","title":"No picture id","link":"https://example.invalid/z"},)"
        R"({"id":"n4","title":"Empty link","image_id":"img4","link":""},)"
        R"({"id":"n5","title":"No link","image_id":5},)"
        R"({"id":null,"title":"No id","image_id":"img6","link":"https://example.invalid/w"},)"
        R"({"id":"n1","title":"Twice","image_id":"img7","link":"https://example.invalid/v"}]})";

    // Joins id and image id, as in "n1:img1", because the id alone could not tell the two "n1"
    // entries apart.
    juce::StringArray NoticeIds (const juce::Array<NotificationInfo>& list)
    {
        juce::StringArray ids;
        for (const auto& notice : list)
            ids.add (notice.id + ":" + notice.imageID);
        return ids;
    }

    // Keeps two shared preferences and puts them back when it goes out of scope. The destructor
    // also runs when an ASSERT leaves the test early, so changed values do not reach later tests.
    struct WishState
    {
        WishState()
        {
            auto* prefs = PSPrefs::GetInstance();
            local = prefs->bLocalWantsNotifications;
            awaiting = prefs->bAwaitingMessageFromServer;
        }
        ~WishState()
        {
            auto* prefs = PSPrefs::GetInstance();
            prefs->bLocalWantsNotifications = local;
            prefs->bAwaitingMessageFromServer = awaiting;
        }
        bool local, awaiting;
    };
}

TEST_F (Notifications, TheUnreadListKeepsOnlyUsableEntries)
{
    server.Script (listTarget, { 200, noticeList });
    auto& online = MakeClient();
    online.RequestNotifications();
    ASSERT_TRUE (Arrives (messages, PSInternet::NotificationsMessage));

    const auto list = online.GetNotifications();
    // A missing image id becomes "0" and the number 5 becomes the text "5". The order of the reply
    // is kept.
    EXPECT_EQ (NoticeIds (list), juce::StringArray ({ "n1:img1", "n3:0", "n5:5", "n1:img7" }));
    EXPECT_EQ (list[0].title, "Hi");
    EXPECT_EQ (list[0].description, "d");
    // Entry 2 is "n5", which has no link at all: it gets the default address, whereas the empty
    // link of "n4" got the entry dropped.
    EXPECT_EQ (list[2].link, ExternalOpener::MakerAddress);
    EXPECT_TRUE (LogHas ("Get Notifications API => " + server.BaseAddress() + listTarget));
    EXPECT_TRUE (LogHas ("Get Notifications API Result Code = 200"));
}

TEST_F (Notifications, RepliesWithoutAListKeepTheOldOne)
{
    server.Script (listTarget, { 200, noticeList });
    auto& online = MakeClient();
    online.RequestNotifications();
    ASSERT_TRUE (Arrives (messages, PSInternet::NotificationsMessage));

    // JSON without a list, text that is not JSON, and an error status with a valid empty list. The
    // last shows that the status decides: its body alone would have emptied the list.
    for (const auto& reply : { Reply { 200, R"({"message":"maintenance"})" }, Reply { 200, "not json" }, Reply { 500, R"({"data":[]})" } })
    {
        // Cleared for each reply, so the check for silence below sees only what this reply caused.
        messages.messages.clear();
        const auto asked = server.RequestsTo ("/api/notifications").size();
        server.Script (listTarget, reply);
        online.RequestNotifications();
        // No broadcast is expected, so there is none to wait for. The test waits until the server
        // has seen one more request, then 200 ms more for the reply to be handled.
        ASSERT_TRUE (WaitUntil ([&] { return server.RequestsTo ("/api/notifications").size() > asked; }));
        WaitUntil ([] { return false; }, 200);
        EXPECT_EQ (online.GetNotifications().size(), 4) << reply.body;
        EXPECT_TRUE (messages.messages.isEmpty()) << reply.body;
    }

    // With status 200 an empty list is a real answer: it replaces the four entries kept so far and
    // has a message of its own.
    server.Script (listTarget, { 200, R"({"data":[]})" });
    online.RequestNotifications();
    ASSERT_TRUE (Arrives (messages, PSInternet::NoNotificationsMessage));
    EXPECT_TRUE (online.GetNotifications().isEmpty());
}

TEST_F (Notifications, EveryReadMarkReachesTheServerInOrder)
{
    server.Script (listTarget, { 200, noticeList });
    server.Script ("/api/notifications/n1/read", { 200, "{}" });
    server.Script ("/api/notifications/n3/read", { 200, "{}" });
    auto& online = MakeClient();
    online.RequestNotifications();
    ASSERT_TRUE (Arrives (messages, PSInternet::NotificationsMessage));

    // Two marks before the worker runs: neither report is lost.
    online.MarkNotificationRead ("n1");
    online.MarkNotificationRead ("n3");
    // An id that is not in the list removes nothing.
    online.MarkNotificationRead ("unknown");
    // Of two entries with one id only the first goes.
    EXPECT_EQ (NoticeIds (online.GetNotifications()), juce::StringArray ({ "n5:5", "n1:img7" }));

    // Reports go out in the order of the marks, so once the one for "n3" is there the one for "n1"
    // has to be there too.
    ASSERT_TRUE (WaitUntil ([&] { return server.RequestsTo ("/api/notifications/n3/read").size() == 1; }));
    const auto requests = server.Requests();
    juce::StringArray reads;
    // Leaves out the list request and writes each report as method, path and body. The empty
    // brackets show that nothing is sent in the body.
    for (const auto& request : requests)
        if (juce::String (request.path).endsWith ("/read"))
            reads.add (juce::String (request.method + " " + request.path) + " [" + juce::String (request.body) + "]");
    EXPECT_EQ (reads, juce::StringArray ({ "POST /api/notifications/n1/read []", "POST /api/notifications/n3/read []" }));
    EXPECT_TRUE (WaitUntil ([&] { return LogHas ("RequestSeen Notification API Result Code = 200"); }));
    EXPECT_TRUE (LogHas ("Seen Notification API => " + server.BaseAddress() + "/api/notifications/n1/read"));
}

TEST_F (Notifications, TheWishIsSentAsItsExactBodyAndWaitsForABusyProfileRequest)
{
    WishState restore;
    auto* prefs = PSPrefs::GetInstance();
    // Starts from a known state, with nothing awaited and notifications wanted, whatever the
    // preferences held before.
    prefs->bAwaitingMessageFromServer = false;
    prefs->bLocalWantsNotifications = true;

    // The profile says notifications are on; the next download of it is slow.
    const std::string profileOn = juce::String (OnlineJson::Profile()).replace ("\"allow_notifications\":false", "\"allow_notifications\":true").toStdString();
    server.Script ("/api/me", { 200, profileOn });
    // The settings request is answered with the unchanged profile, where notifications are off.
    // That agrees with the wish sent below, so the client can treat it as accepted.
    server.Script ("/api/me/settings", { 200, OnlineJson::Profile() });
    auto& online = MakeClient();
    online.RequestUserInfo ({});
    ASSERT_TRUE (Arrives (messages, PSInternet::GotUserInfoMessage));
    // Also guards the text replacement above: had it found nothing, the flag would still be false
    // and turning it off would be no change.
    ASSERT_TRUE (online.GetUserInfo().allowNotifications);
    // Scripted only after the first profile has arrived, so the 500 ms delay affects just the
    // second request.
    server.Script ("/api/me", { 200, profileOn, "application/json", 500 });
    online.RequestUserInfo ({});
    // The second request has reached the server and its reply is held back, so the profile request
    // is certainly under way when the wish changes.
    ASSERT_TRUE (WaitUntil ([&] { return server.RequestsTo ("/api/me").size() == 2; }));

    // Turned off while the profile request is still running: it waits, then goes out.
    online.UpdateShowNotifications (false);
    // The mark is set within the call itself, before the server can have answered.
    EXPECT_TRUE (prefs->bAwaitingMessageFromServer);
    EXPECT_TRUE (LogHas ("Update Show Notifications to -> 0"));
    // Makes the stored wish agree with the value just asked for.
    prefs->bLocalWantsNotifications = false;

    ASSERT_TRUE (WaitUntil ([&] { return server.RequestsTo ("/api/me/settings").size() == 1; }));
    const auto wish = server.RequestsTo ("/api/me/settings")[0];
    EXPECT_EQ (wish.method, "POST");
    // Compared as exact text, so the space after the colon matters too.
    EXPECT_EQ (wish.body, R"({"notifications": false})");

    // The answer shows the wish taken: nothing is awaited any more, and nothing more is sent.
    ASSERT_TRUE (WaitUntil ([&] { return ! prefs->bAwaitingMessageFromServer; }));
    EXPECT_FALSE (online.GetUserInfo().allowNotifications);
    WaitUntil ([] { return false; }, 200);
    // The 200 ms before this give a mistaken second report time to show up.
    EXPECT_EQ (server.RequestsTo ("/api/me/settings").size(), 1u);

    // The value the server has already, with nothing awaited: only kept here.
    online.UpdateShowNotifications (false);
    WaitUntil ([] { return false; }, 200);
    EXPECT_EQ (server.RequestsTo ("/api/me/settings").size(), 1u);
    EXPECT_FALSE (prefs->bLocalWantsNotifications);
}
