// The standalone program as a user meets it while the online client works: the window
// title carries the build the catalogue records, and closing the window during a
// download asks first; the question's window closed keeps the program open, Yes ends it.
// The key goes through an X server of the test's own: on a shared one, a window another
// test shows may take the focus, and the key with it.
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

    // The program started with build 12 in its catalogue, its window shown while the
    // catalogue it asked for is still on its way; 0 if the window did not come.
    Window LaunchWhileDownloading()
    {
        UseServer();
        StoreCatalogueWithBuild (12);
        server.Script ("/api/me", { 200, OnlineJson::Profile() });
        LoopbackServer::Reply slowCatalogue;
        slowCatalogue.body = OnlineJson::Page (1, 1, { "30" });
        slowCatalogue.delayMs = 60000;
        server.Script ("/api/products", slowCatalogue);

        process = &program.Launch();
        const auto window = program.WaitForWindow ("Zentha 1.0.8 (B12)");
        if (window != 0 && ! WaitUntil ([&] { return ! server.RequestsTo ("/api/products").empty(); }, 60000))
            return 0;
        return window;
    }

    LoopbackServer server;
    juce::ChildProcess* process = nullptr;
};

TEST_F (StandaloneDownloadsTest, TheTitleCarriesTheBuildAndClosingDuringADownloadAsksFirst)
{
    const auto window = LaunchWhileDownloading();
    ASSERT_NE (window, 0u) << program.Log();

    // Closing the question's own window cancels it: the program stays.
    program.Close (window);
    const auto question = program.WaitForWindow ("Downloads In Progress");
    ASSERT_NE (question, 0u);
    program.Close (question);
    ASSERT_TRUE (WaitUntil ([&] { return program.WindowsTitled ("Downloads In Progress").empty(); }, 30000));
    EXPECT_TRUE (process->isRunning());
    EXPECT_FALSE (program.WindowsTitled ("Zentha 1.0.8 (B12)").empty());
}

TEST_F (StandaloneDownloadsTest, YesToTheQuestionEndsTheProgramDuringADownload)
{
    const auto window = LaunchWhileDownloading();
    ASSERT_NE (window, 0u) << program.Log();

    program.Close (window);
    const auto question = program.WaitForWindow ("Downloads In Progress");
    ASSERT_NE (question, 0u);
    // "Y" is the Yes button's key. The press cannot report that it was handled: the
    // window it waits on goes with the program.
    program.PressKey (question, XK_y);
    EXPECT_TRUE (StandaloneProgram::Ends (*process)) << program.Log();
}
