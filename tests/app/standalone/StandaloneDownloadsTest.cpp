// The standalone program as a user meets it while the online client works: the window
// title carries the build the catalogue records, and closing the window while only the
// catalogue or the last picture is on its way ends the program without a question: both
// are asked for again at the next start. (The question itself, asked while pictures wait
// for their turn, is tried in the editor's own tests.)
#include <gtest/gtest.h>
#include <sys/stat.h>
#include "app/standalone/StandaloneOnDisplay.h"
#include "support/LoopbackServer.h"
#include "support/OnlineFixture.h"
#include "core/PSPrefs.h"
#include "online/client/PSInternet.h"
#include "plugin/ProductCatalogIds.h"

class StandaloneDownloadsTest : public StandaloneOnDisplay
{
protected:
    // A catalogue file in the program's home recording build 12 of this plug-in, written
    // by the shell's own catalogue code.
    void StoreCatalogueWithBuild (int build)
    {
        auto& prefs = *PSPrefs::GetInstance();
        const auto folder = prefs.FolderName;
        prefs.FolderName = "Zentha";
        {
            PSInternet writer;
            ProductInfo plugin;
            plugin.productID = ProductCatalogIds::plugin;
            plugin.name = "Zentha";
            plugin.revisionNumber = build;
            plugin.localProduct = true;
            writer.GetCatalog().UpdateProduct (plugin);
            ASSERT_TRUE (writer.GetCatalog().Write());
        }
        prefs.FolderName = folder;
        ASSERT_TRUE (program.ProductFolder().getChildFile ("Cache/Catalog.db").existsAsFile());
    }

    // Points the program at the test's server with a token, so that it starts downloading.
    void UseServer()
    {
        program.StoreSettings ({ { "WebServiceAddress", server.BaseAddress() }, { "TestServerAddress", server.BaseAddress() } });
        const auto token = program.ProductFolder().getChildFile ("Settings/web-service-token");
        ASSERT_TRUE (token.replaceWithText (LoopbackServer::testToken));
        ASSERT_EQ (chmod (token.getFullPathName().toRawUTF8(), 0600), 0);
    }

    // The program started with build 12 in its catalogue, its window shown once the server
    // has been asked for the path, whose answer takes longer than the test; 0 if the window
    // did not come or the request was not made.
    Window LaunchWhileWaitingFor (const std::string& path)
    {
        UseServer();
        StoreCatalogueWithBuild (12);
        server.Script ("/api/me", { 200, OnlineJson::Profile() });
        process = &program.Launch();
        const auto window = program.WaitForWindow ("Zentha 1.0.8 (B12)");
        if (window != 0 && ! WaitUntil ([&] { return ! server.RequestsTo (path).empty(); }, 60000))
            return 0;
        return window;
    }

    static LoopbackServer::Reply Slow (const std::string& body, const std::string& type)
    {
        LoopbackServer::Reply reply;
        reply.body = body;
        reply.contentType = type;
        reply.delayMs = 120000;
        return reply;
    }

    LoopbackServer server;
    juce::ChildProcess* process = nullptr;
};

TEST_F (StandaloneDownloadsTest, TheTitleCarriesTheBuildAndClosingWhileTheCatalogueComesAsksNothing)
{
    server.Script ("/api/products", Slow (OnlineJson::Page (1, 1, { "30" }), "application/json"));
    const auto window = LaunchWhileWaitingFor ("/api/products");
    ASSERT_NE (window, 0u) << program.Log();

    program.Close (window);
    EXPECT_TRUE (StandaloneProgram::Ends (*process)) << program.Log();
}

TEST_F (StandaloneDownloadsTest, ClosingWhileTheLastPictureIsReadAsksNothing)
{
    // The notification's picture is the only one asked for: nothing waits behind it.
    server.Script ("/api/products", { 200, OnlineJson::Page (1, 1, { "30" }) });
    server.Script ("/api/products/ratings", { 200, R"({"data":[]})" });
    server.Script ("/api/notifications", { 200, R"({"data":[{"id":"n1","title":"New sounds","image_id":"notice1","link":"https://example.invalid/n1"}]})" });
    server.Script ("/api/images/notice1", Slow ("not yet", "image/png"));
    const auto window = LaunchWhileWaitingFor ("/api/images/notice1");
    ASSERT_NE (window, 0u) << program.Log();

    program.Close (window);
    EXPECT_TRUE (StandaloneProgram::Ends (*process)) << program.Log();
}
