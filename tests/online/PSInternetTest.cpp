// The online client against a real HTTP server on the loopback interface: the start-up
// requests, their failures, the catalogue download and the client's threading.
#include "support/OnlineFixture.h"

namespace
{
    using OnlineClient = OnlineFixture;
    using Reply = LoopbackServer::Reply;

    // Records each message with whether it arrived on the message thread.
    struct ThreadCheckingRecorder : juce::ActionListener
    {
        // The client broadcasts to this recorder like to any listener. Each call adds one entry to
        // both arrays, so the entry at an index in one belongs to the message at the same index in
        // the other.
        void actionListenerCallback (const juce::String& message) override
        {
            messages.add (message);
            onMessageThread.add (juce::MessageManager::existsAndIsCurrentThread());
        }
        juce::StringArray messages;
        // A single false here means that at least one message came in on another thread, which is
        // why the test only has to look for false.
        juce::Array<bool> onMessageThread;
    };
}

TEST_F (OnlineClient, StartAsksForTheProfileWithTheBearerTokenAndReportsOnTheMessageThread)
{
    server.Script ("/api/me", { 200, OnlineJson::Profile() });
    auto& online = MakeClient();
    ThreadCheckingRecorder recorder;
    // The recorder has to be listening before Start, because the test later checks which message
    // came first and a late listener could miss it.
    online.addActionListener (&recorder);

    online.Start ({});
    ASSERT_TRUE (WaitUntil ([&] { return recorder.messages.contains (PSInternet::GotUserInfoMessage); }));
    // The recorder is a local while the client belongs to the fixture and goes on to the
    // catalogue, so it is taken off before it can be called after its end.
    online.removeActionListener (&recorder);

    const auto asked = server.RequestsTo ("/api/me");
    // An ASSERT, since the lines below index into the list. It also shows that one Start asks for
    // the profile once.
    ASSERT_EQ (asked.size(), 1u);
    EXPECT_EQ (asked[0].method, "GET");
    EXPECT_EQ (asked[0].Header ("Authorization"), std::string ("Bearer ") + LoopbackServer::testToken);
    EXPECT_EQ (asked[0].Header ("Accept"), "application/json");

    // The refreshing message has to come before the result, so that listeners can show that work
    // is under way.
    EXPECT_EQ (recorder.messages[0], PSInternet::RefreshingMessage);
    EXPECT_FALSE (recorder.onMessageThread.contains (false));

    const auto user = online.GetUserInfo();
    EXPECT_TRUE (user.valid);
    EXPECT_EQ (user.id, "42");
    EXPECT_EQ (user.roles, juce::StringArray ("logs"));
    ASSERT_EQ (user.manufacturers.size(), 2);
    EXPECT_EQ (user.manufacturers[0].website, "https://example.invalid");
    ManufacturerInfo maker;
    EXPECT_TRUE (online.GetManufacturer ("Other", maker));
    EXPECT_EQ (maker.id, "8");
    // The lookup by name is case sensitive: "Other" gives the maker with id 8, while "other" finds
    // nothing.
    EXPECT_FALSE (online.GetManufacturer ("other", maker));

    // The chain went on to the catalogue.
    EXPECT_TRUE (WaitUntil ([&] { return ! server.RequestsTo ("/api/products").empty(); }));
    EXPECT_TRUE (LogHas ("Get User Info => " + server.BaseAddress() + "/api/me"));
    EXPECT_TRUE (LogHas ("Get User info Status Code = 200"));
    // The log may name the address and the status, but neither the user's mail address from the
    // profile nor the token may appear in any line.
    for (const auto& line : log.Lines())
    {
        EXPECT_FALSE (line.contains ("t@example.invalid")) << line;
        EXPECT_FALSE (line.contains (LoopbackServer::testToken)) << line;
    }
}

TEST_F (OnlineClient, SendsNothingWithoutAToken)
{
    // The profile is scripted all the same, so a request sent by mistake would succeed and show up
    // in the server's list and in the messages.
    server.Script ("/api/me", { 200, OnlineJson::Profile() });
    auto& online = MakeClient (false);
    online.Start ({});
    online.RequestCatalog ({}, {});
    online.RequestUserInfo ({});

    // The condition is never true, so this runs to its limit and gives a stray request time to
    // arrive. Its result is expected to be false and is not checked.
    WaitUntil ([] { return false; }, 300);
    EXPECT_TRUE (server.Requests().empty());
    EXPECT_TRUE (messages.messages.isEmpty());
}

TEST_F (OnlineClient, AFailedProfileGivesItsMessageAndStopsTheChain)
{
    // A second server on the same host has a different port and so a different origin. It holds a
    // valid profile, so a client that followed the redirect would succeed and leave a request
    // here.
    LoopbackServer otherOrigin;
    otherOrigin.Script ("/api/me", { 200, OnlineJson::Profile() });

    struct Case
    {
        const char* what;
        // Runs once the client has been made for the case's server and before Start, so a case can
        // change either side.
        std::function<void (PSInternet&, LoopbackServer&)> arrange;
        juce::String expectedLine;
    };
    // The expected line shows where each failure is told apart: no connection gives the general
    // text without a code, while an HTTP error gives its code and then the message from the JSON
    // body, as in "500. x". The redirect has an empty body, so nothing is expected after "302.".
    const Case cases[] {
        { "server down", [] (PSInternet& c, LoopbackServer&) { c.SetServiceAddresses ("http://127.0.0.1:1", "http://127.0.0.1:1"); },
          "Bad request for Get User Info -> Possibly bad access token or no internet" },
        { "wrong token", [] (PSInternet& c, LoopbackServer&) { c.SetAccessToken ("not-the-token"); },
          "Get User Info failed => Error code: 401. Unauthenticated." },
        { "server error", [] (PSInternet&, LoopbackServer& s) { s.Script ("/api/me", { 500, R"({"message":"x"})" }); },
          "Get User Info failed => Error code: 500. x" },
        { "redirect to another origin", [&otherOrigin] (PSInternet&, LoopbackServer& s) {
              // The last field is the redirect's target, given here as an absolute address because
              // it has to name the other server's port.
              s.Script ("/api/me", { 302, "", "text/plain", 0, (otherOrigin.BaseAddress() + "/api/me").toStdString() }); },
          "Get User Info failed => Error code: 302." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Server and log are new for each case, so a line or request left by an earlier case
        // cannot satisfy a later check.
        LoopbackServer caseServer;
        LogCapture caseLog;
        auto& online = MakeClientFor (caseServer);
        c.arrange (online, caseServer);

        online.Start ({});
        EXPECT_TRUE (WaitUntil ([&] { return caseLog.IndexOf (c.expectedLine) >= 0; }));
        // Nothing follows a failed profile: no catalogue request, no success message.
        WaitUntil ([] { return false; }, 200);
        EXPECT_TRUE (caseServer.RequestsTo ("/api/products").empty());
        EXPECT_FALSE (messages.messages.contains (PSInternet::GotUserInfoMessage));
        EXPECT_FALSE (online.HasUserInfo());
        // The client has to go before the server and the log of this round, which end with the
        // loop body.
        DropClient();
    }
    EXPECT_TRUE (otherOrigin.Requests().empty());
}

TEST_F (OnlineClient, FollowsARedirectWithinTheSameOrigin)
{
    // The target is a bare path, so the client has to resolve it against the address it asked.
    // Host and port stay the same, which is what permits it to follow.
    server.Script ("/api/me", { 301, "", "text/plain", 0, "/api/v2/me" });
    server.Script ("/api/v2/me", { 200, OnlineJson::Profile() });
    auto& online = MakeClient();
    online.RequestUserInfo ({});

    ASSERT_TRUE (Arrives (messages, PSInternet::GotUserInfoMessage));
    const auto followed = server.RequestsTo ("/api/v2/me");
    ASSERT_EQ (followed.size(), 1u);
    // The token goes along on the second request too. Without it the new address would refuse the
    // profile.
    EXPECT_EQ (followed[0].Header ("Authorization"), std::string ("Bearer ") + LoopbackServer::testToken);
}

TEST_F (OnlineClient, ThreeCataloguePagesAreMergedAndValidated)
{
    server.Script (firstPage, { 200, OnlineJson::Page (1, 3, { "1", "2" }) });
    server.Script (LaterPage (2), { 200, OnlineJson::Page (2, 3, { "3" }) });
    server.Script (LaterPage (3), { 200, OnlineJson::Page (3, 3, { "4" }) });
    auto& online = MakeClient();
    auto& catalog = online.GetCatalog();
    // Product 999 is on none of the three pages. It stands for a record that the server no longer
    // offers and that validation must remove.
    catalog.UpdateProductFromJSON (OnlineJson::Product ("999"));

    online.RequestCatalog ({}, {});
    ASSERT_TRUE (Arrives (catalogMessages, Catalog::FullCatalogMessage));

    // The numbers are the page asked for and the total known at that time. The total is 0 for the
    // first page, as only its reply tells that there are 3.
    for (const auto* line : { "Get Catalog page (1/0) Status Code = 200", "Get Catalog page (2/3) Status Code = 200",
                              "Get Catalog page (3/3) Status Code = 200" })
        EXPECT_TRUE (LogHas (line)) << line;
    EXPECT_TRUE (LogHas ("Catalog::UpdateCatalog Removing item from catalog :  Product 999 product ID: 999"));

    EXPECT_TRUE (online.IsCatalogDownloadComplete());
    EXPECT_EQ (catalog.GetNumProducts(), 4);
    ProductInfo found;
    EXPECT_EQ (catalog.FindProduct ("999", found), -1);
    // With 999 gone the products stand as 1, 2, 3, 4, so product 3 is at index 2. A product that
    // is not found gives -1.
    EXPECT_EQ (catalog.FindProduct ("3", found), 2);
    EXPECT_EQ (found.name, "Product 3");
    EXPECT_EQ (catalog.GetCatalogUpdateDate(), "2024-01-01T00:00:00Z");
    EXPECT_GT (online.lastCatalogCheck.load(), 0);
    EXPECT_TRUE (messages.messages.contains (PSInternet::CatalogInfoMessage));
    EXPECT_TRUE (messages.messages.contains (PSInternet::CatalogSuccessMessage));
    EXPECT_EQ (server.RequestsTo ("/api/products").size(), 3u);
}

TEST_F (OnlineClient, ASingleProductDownloadDoesNotValidate)
{
    // Here "data" holds one product object, not a list as in the pages.
    server.Script ("/api/products/5", { 200, OnlineJson::Text (OnlineJson::Object ({ { "data", OnlineJson::Product ("5") } })) });
    auto& online = MakeClient();
    auto& catalog = online.GetCatalog();
    catalog.UpdateProductFromJSON (OnlineJson::Product ("1"));
    catalog.UpdateProductFromJSON (OnlineJson::Product ("2"));

    // The second argument picks one product; left empty, as in the other tests, it asks for the
    // whole catalogue.
    online.RequestCatalog ({}, "5");
    ASSERT_TRUE (Arrives (catalogMessages, Catalog::PartCatalogMessage));

    EXPECT_EQ (server.Requests().back().target, "/api/products/5");
    // Products 1 and 2 stay and 5 is added, which makes 3. Validating against this reply would
    // have removed the first two, as it names only product 5.
    EXPECT_EQ (catalog.GetNumProducts(), 3);
    EXPECT_FALSE (catalogMessages.messages.contains (Catalog::FullCatalogMessage));
    EXPECT_FALSE (online.IsCatalogDownloadComplete());
}

TEST_F (OnlineClient, IdsArePercentEncodedIntoThePath)
{
    auto& online = MakeClient();
    // Put into the path as it stands, this id would climb from /api/products to /api/me and add a
    // query. Encoded, the dots, slash, question mark, equals sign and space remain part of one
    // path segment.
    online.RequestCatalog ({}, "../me?x=1 2");
    // Nothing is scripted for this path, so the request fails. The failure only marks the moment
    // when the target can be read.
    ASSERT_TRUE (Arrives (messages, PSInternet::CatalogFailMessage));
    EXPECT_EQ (server.Requests().back().target, "/api/products/%2E%2E%2Fme%3Fx%3D1%202");
}

TEST_F (OnlineClient, A404OnPage2LeavesTheDownloadIncomplete)
{
    // The reply announces 3 pages but only the first is scripted, so the server answers page 2
    // with a 404.
    server.Script (firstPage, { 200, OnlineJson::Page (1, 3, { "1" }) });
    auto& online = MakeClient();
    auto& catalog = online.GetCatalog();
    catalog.UpdateProductFromJSON (OnlineJson::Product ("999"));

    online.RequestCatalog ({}, {});
    ASSERT_TRUE (Arrives (messages, PSInternet::CatalogFailMessage));
    ASSERT_TRUE (Arrives (catalogMessages, Catalog::PartCatalogMessage));

    // One failed page ends the download with one message; page 3 does not add another.
    EXPECT_EQ (std::count (messages.messages.begin(), messages.messages.end(), PSInternet::CatalogFailMessage), 1);
    EXPECT_FALSE (online.IsCatalogDownloadComplete());
    EXPECT_FALSE (catalogMessages.messages.contains (Catalog::FullCatalogMessage));
    ProductInfo kept;
    // What page 1 brought is merged, but nothing is removed: 999 might have been on a page that
    // never came.
    EXPECT_GE (catalog.FindProduct ("999", kept), 0);
    EXPECT_TRUE (LogHas ("Update Catalog failed => Error code: 404. Not Found"));
}

TEST_F (OnlineClient, PagesAreCountedByTheClientNotByTheServer)
{
    // A server that answers every page as page 1 of 3, then one that claims absurdly many.
    for (const auto* target : { firstPage, "/api/products" })
        server.Script (target, { 200, OnlineJson::Page (1, 3, { "1" }) });
    // Each reply says it is page 1. A client that took its position from the reply would ask for
    // page 2 again and again, while one that counts for itself stops after 3 requests.
    auto& online = MakeClient();
    online.RequestCatalog ({}, {});
    ASSERT_TRUE (Arrives (catalogMessages, Catalog::FullCatalogMessage));
    EXPECT_EQ (server.RequestsTo ("/api/products").size(), 3u);

    server.Script (firstPage, { 200, OnlineJson::Page (1, 100000, { "1" }) });
    online.RequestCatalog ({}, {});
    ASSERT_TRUE (Arrives (messages, PSInternet::CatalogFailMessage));
    EXPECT_TRUE (LogHas ("Catalogue refused: the server reports 100000 pages"));
    // Three requests from the first download and one from the second make 4, so the refusal comes
    // right after the first page and before any other is asked for.
    EXPECT_EQ (server.RequestsTo ("/api/products").size(), 4u);
}

TEST_F (OnlineClient, BadRepliesAreRefusedAndTheCatalogueKept)
{
    struct Case
    {
        const char* what;
        Reply reply;
        juce::String expectedLine;
        // The catalogue starts with product 999 alone. A count of 1 therefore means that 999 was
        // kept when the reply was refused, and that product 5 took its place in the last case,
        // where the page was good and complete.
        int productsAfter;
    };
    // With its closing half this is well-formed JSON 10000 levels deep, so it is refused for its
    // depth and not for its syntax.
    const std::string deep (10000, '[');
    const Case cases[] {
        { "not JSON", { 200, "<html>hello</html>", "text/html" }, "ERROR!! Could not read catalog data from server!", 1 },
        { "deeply nested", { 200, deep + std::string (10000, ']') }, "ERROR!! Could not read catalog data from server!", 1 },
        { "wrong shape", { 200, R"({"data":"none","meta":{"current_page":-5,"last_page":-7}})" }, "ERROR!! Could not read catalog data from server!", 1 },
        { "closed mid-body", { 200, OnlineJson::Page (1, 1, { "1", "2" }), "application/json", 0, {}, false, true },
          "Get Catalog page (1/0) reply cut off after", 1 },
        { "chunked without a length", { 200, OnlineJson::Page (1, 1, { "1", "2", "3" }), "application/json", 0, {}, true },
          "Get Catalog page (1/0) reply: ", 3 },
        { "wrong content type", { 200, OnlineJson::Page (1, 1, { "5" }), "text/plain" }, "Get Catalog page (1/0) reply: ", 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        LoopbackServer caseServer;
        LogCapture caseLog;
        caseServer.Script (firstPage, c.reply);
        auto& online = MakeClientFor (caseServer);
        // Gives each case a record that a wrongly accepted reply could remove.
        online.GetCatalog().UpdateProductFromJSON (OnlineJson::Product ("999"));

        online.RequestCatalog ({}, {});
        EXPECT_TRUE (WaitUntil ([&] { return caseLog.IndexOf (c.expectedLine) >= 0; }));
        // A page that arrived is merged once its message is handled.
        if (c.expectedLine.contains ("reply: ") || c.expectedLine.startsWith ("ERROR"))
        {
            EXPECT_TRUE (WaitUntil ([&] { return ! catalogMessages.messages.isEmpty(); }));
        }
        // The reply that was cut off has no catalogue message to wait for. Delivering what is
        // already posted gives a wrong merge its chance to show before the count.
        DeliverPostedMessages();
        EXPECT_EQ (online.GetCatalog().GetNumProducts(), c.productsAfter);
        DropClient();
    }
}

TEST_F (OnlineClient, TheMessageThreadNeverWaitsOnTheNetwork)
{
    // The profile's reply hangs for longer than the test runs.
    server.Script ("/api/me", { 200, OnlineJson::Profile(), "application/json", 120000 });
    auto& online = MakeClient();

    // A timer that also asks the client what the editor and the pages ask it.
    struct Ticker : juce::Timer
    {
        // Keeps a reference only, so the client has to live for as long as the timer runs.
        explicit Ticker (PSInternet& c) : client (c) {}
        void timerCallback() override
        {
            ++ticks;
            client.HasUserInfo();
            client.IsCatalogDownloadComplete();
            // The profile never arrives during the test, so each tick asks for it again. The
            // client has to see that a request is under way and send no second one.
            if (! client.HasUserInfo())
                client.RequestUserInfo ({});
        }
        PSInternet& client;
        int ticks = 0;
    } ticker (online);

    online.Start ({});
    // The timer starts only once the server has the request, so that the ticks are sure to fall
    // while the client is waiting for the reply.
    ASSERT_TRUE (WaitUntil ([&] { return ! server.RequestsTo ("/api/me").empty(); }));
    // Had any of those calls waited on the request, the timer would stand still until the
    // reply came, long after the wait's limit.
    ticker.startTimer (20);
    // At 20 ms a tick, 50 ticks take about one second, far less than the 120000 for which the
    // reply is held back.
    EXPECT_TRUE (WaitUntil ([&] { return ticker.ticks >= 50; }));
    ticker.stopTimer();
    EXPECT_FALSE (online.HasUserInfo());
    // Some 50 further calls to RequestUserInfo have led to no second request.
    EXPECT_EQ (server.RequestsTo ("/api/me").size(), 1u);
}

TEST_F (OnlineClient, TheDestructorReturnsSoonWhileARequestHangs)
{
    server.Script ("/api/me", { 200, OnlineJson::Profile(), "application/json", 120000 });
    auto& online = MakeClient();
    online.Start ({});
    // Without this wait the client could be dropped before the request has gone out, and the test
    // would not exercise the cancelling at all.
    ASSERT_TRUE (WaitUntil ([&] { return ! server.RequestsTo ("/api/me").empty(); }));

    // Well before the request would end, however busy the machine.
    const auto started = juce::Time::getMillisecondCounter();
    DropClient();
    // The limit is half of the reply's delay, so a destructor that waited for the reply would
    // exceed it. The subtraction is unsigned and stays right if the counter wraps in between.
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 60000u);
    // The destructor also has to get through the cancelling to its end, which this line shows.
    EXPECT_TRUE (LogHas ("PSInternet::CancelDownloads exit"));
}
