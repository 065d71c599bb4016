// Publishing a module build against the loopback server: the product request and the
// three uploads, and every way the sequence can end.
#include "support/OnlineFixture.h"

namespace
{
    using Publishing = OnlineFixture;
    using Reply = LoopbackServer::Reply;

    // Its id 123 is the one in the upload paths, so uploads arrive there only if the client uses
    // the id from this reply.
    const std::string createdProduct = R"({"data":{"id":"123","name":"Mod","type":"plugins","edit_url":"https://example.invalid/e/123"}})";

    // Three module files in a folder of their own, removed afterwards.
    struct ModuleBuildFiles
    {
        // The folder is created first, since the three files are written into it. Their contents
        // differ, so a mixed-up upload would be noticed.
        ModuleBuildFiles()
        {
            folder.createDirectory();
            resource.replaceWithText ("resource bytes");
            windows.replaceWithText ("windows code");
            mac.replaceWithText ("mac code");
        }
        // Removes the folder with whatever is left in it, also when a test ends early or has
        // already deleted one of the files.
        ~ModuleBuildFiles() { folder.deleteRecursively(); }

        PublishInfo Info (int build = 1) const
        {
            PublishInfo info;
            // The quotes here and the backslash in the build comments have to be escaped in the
            // request body, which the tests compare as exact text.
            info.name = "My \"Module\"";
            // A first build has no product yet, so its id is empty; a later one names the product
            // 123 it belongs to.
            info.productId = build > 1 ? "123" : "";
            info.buildComments = "first\\try";
            info.manufacturerId = "7";
            info.buildNumber = build;
            info.resourceFile = resource.getFullPathName();
            info.windowsCodeFile = windows.getFullPathName();
            info.macCodeFile = mac.getFullPathName();
            return info;
        }

        // A unique name: test processes run side by side, and a name merely free when asked
        // can be taken by two of them at once, one deleting the other's files.
        juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("zentha-publish-" + juce::Uuid().toString()) };
        // Built from the folder, so the folder has to stay declared above: members are initialised
        // in the order of their declaration.
        juce::File resource { folder.getChildFile ("Demo.resource") };
        juce::File windows { folder.getChildFile ("Demo.so") };
        juce::File mac { folder.getChildFile ("Demo.dylib") };
    };

}

TEST_F (Publishing, CreatesTheProductThenUploadsTheThreeFilesUnderTheirNames)
{
    ModuleBuildFiles build;
    server.Script ("/api/products", { 201, createdProduct });
    server.Script ("/api/products/123/builds/1/files", { 201, "{}" });
    auto& online = MakeClient();

    online.RequestPublish ({}, build.Info());
    ASSERT_TRUE (Arrives (messages, PSInternet::PublishSuccessMessage));

    const auto created = server.RequestsTo ("/api/products");
    ASSERT_EQ (created.size(), 1u);
    EXPECT_EQ (created[0].method, "POST");
    // The manufacturer id is held as the text "7" but is sent as a bare number, while the other
    // values are quoted and escaped.
    EXPECT_EQ (created[0].body, R"({"name": "My \"Module\"","manufacturer_id": 7,"build_comments": "first\\try","api_version": "9","product_type": "plugins"})");

    const auto uploads = server.RequestsTo ("/api/products/123/builds/1/files");
    ASSERT_EQ (uploads.size(), 3u);
    // The upload name depends on the role of the file and not on its own name: Demo.so goes out as
    // "windows.dll" and Demo.dylib as "mac". The order is part of the check.
    const std::pair<const char*, juce::File> expected[] = { { "module.resource", build.resource }, { "windows.dll", build.windows }, { "mac", build.mac } };
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (expected[i].first);
        // One file for each request, so the three files make three requests to the same path.
        ASSERT_EQ (uploads[i].uploads.size(), 1u);
        EXPECT_EQ (uploads[i].uploads[0].field, "file");
        EXPECT_EQ (uploads[i].uploads[0].fileName, expected[i].first);
        EXPECT_EQ (uploads[i].uploads[0].contentType, "application/octet-stream");
        EXPECT_EQ (uploads[i].uploads[0].content, expected[i].second.loadFileAsString().toStdString());
        EXPECT_EQ (uploads[i].headers.count ("Content-Type"), 1u);
        // Only the part before the semicolon is compared, because the multipart boundary after it
        // is not known in advance.
        EXPECT_EQ (juce::String (uploads[i].Header ("Content-Type")).upToFirstOccurrenceOf (";", false, false), "multipart/form-data");
        EXPECT_EQ (uploads[i].Header ("Authorization"), std::string ("Bearer ") + LoopbackServer::testToken);
    }

    EXPECT_LT (messages.messages.indexOf (PSInternet::PublishStartMessage), messages.messages.indexOf (PSInternet::PublishSuccessMessage));
    EXPECT_DOUBLE_EQ (online.publishProgress, 1.0);
    EXPECT_EQ (online.GetPublishedEditUrl(), "https://example.invalid/e/123");
    ProductInfo record;
    // FindProduct gives an index of 0 or more when the product is there, so publishing also put it
    // into the catalogue.
    EXPECT_GE (online.GetCatalog().FindProduct ("123", record), 0);
    // Nothing of the module was left in the shared temporary folder.
    EXPECT_FALSE (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("module.resource").exists());
}

TEST_F (Publishing, ALaterBuildUpdatesItsProduct)
{
    ModuleBuildFiles build;
    // A later build sends its request to the product's own path instead of the general one, and
    // the build number 4 appears in the upload path.
    server.Script ("/api/products/123", { 200, createdProduct });
    server.Script ("/api/products/123/builds/4/files", { 200, "{}" });
    auto& online = MakeClient();

    online.RequestPublish ({}, build.Info (4));
    ASSERT_TRUE (Arrives (messages, PSInternet::PublishSuccessMessage));
    const auto updated = server.RequestsTo ("/api/products/123");
    ASSERT_EQ (updated.size(), 1u);
    // Unlike the first build, an update sends neither the manufacturer nor the product type, and
    // its fields come in another order.
    EXPECT_EQ (updated[0].body, R"({"name": "My \"Module\"","api_version": "9","build_comments": "first\\try"})");
    EXPECT_EQ (server.RequestsTo ("/api/products/123/builds/4/files").size(), 3u);
}

TEST_F (Publishing, EveryFailureEndsWithPublishFailedAndItsReason)
{
    // "uploads" is the number of upload requests the server should see before the sequence ends,
    // which shows how far it got.
    struct Case
    {
        const char* name;
        Reply product, upload;
        int build;
        bool removeResource;
        const char* errorText;
        size_t uploads;
    };
    // In "refused" the error text joins the message and the field errors without separators, and
    // "Bad" comes before "Name taken" although the reply lists them the other way round. In
    // "upload refused" the count is 1: the first refusal stops the other two uploads.
    const Case cases[] = {
        { "refused", { 422, R"({"message":"Invalid","errors":{"name":["Name taken"],"product_type":["Bad"]}})" }, { 201, "{}" }, 1, false,
          "Error code: 422. InvalidBadName taken", 0 },
        { "no id returned", { 201, R"({"data":{"name":"x"}})" }, { 201, "{}" }, 1, false, "The web service returned no product id.", 0 },
        { "later build without id", { 201, createdProduct }, { 201, "{}" }, 4, false,
          "No product id: a later build needs the product it belongs to.", 0 },
        { "resource gone", { 201, createdProduct }, { 201, "{}" }, 1, true, "Failed to create temp file for resource", 0 },
        { "upload refused", { 201, createdProduct }, { 401, R"({"message":"Unauthenticated."})" }, 1, false, "Error code: 401. Unauthenticated.", 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ModuleBuildFiles build;
        // A server of its own for each case, so the upload count starts at zero.
        LoopbackServer local;
        local.Script ("/api/products", c.product);
        local.Script ("/api/products/123", c.product);
        local.Script ("/api/products/123/builds/1/files", c.upload);
        auto& online = MakeClientFor (local);
        // Removed after the build files were made and before publishing starts, so the path is
        // filled in but leads to no file.
        if (c.removeResource)
            build.resource.deleteFile();

        auto info = build.Info (c.build);
        // Info fills in 123 for a later build, so the id is cleared again to get a later build
        // without a product.
        if (c.build > 1)
            info.productId = {};
        online.RequestPublish ({}, info);
        ASSERT_TRUE (Arrives (messages, PSInternet::PublishFailedMessage));
        EXPECT_EQ (online.GetPublishErrorText(), c.errorText);
        EXPECT_EQ (local.RequestsTo ("/api/products/123/builds/1/files").size(), c.uploads);
        EXPECT_FALSE (messages.messages.contains (PSInternet::PublishSuccessMessage));
        // Even the case that gets as far as an upload ends with the progress no higher than one
        // half.
        EXPECT_LE (online.publishProgress, 0.5);
    }
}

TEST_F (Publishing, NoConnectionAndACancelBothEndTheSequence)
{
    ModuleBuildFiles build;
    {
        // This server is started only to get an address and is stopped before use, so the client
        // then connects to a port where it no longer listens.
        auto gone = std::make_unique<LoopbackServer>();
        const auto address = gone->BaseAddress();
        gone.reset();
        auto& online = MakeClient();
        ASSERT_TRUE (online.SetServiceAddresses (address, address));
        online.RequestPublish ({}, build.Info());
        ASSERT_TRUE (Arrives (messages, PSInternet::PublishFailedMessage));
        EXPECT_EQ (online.GetPublishErrorText(), "The web service could not be reached.");
        EXPECT_TRUE (LogHas ("Bad request for publish -> Possibly bad access token or no internet"));
    }

    // Cancelled while the service takes its time over the product: nothing more is sent.
    server.Script ("/api/products", { 201, createdProduct, "application/json", 600 });
    server.Script ("/api/products/123/builds/1/files", { 201, "{}" });
    auto& online = MakeClient();
    online.RequestPublish ({}, build.Info());
    // Cancelling only after the server has seen the request makes sure the cancel falls in the
    // middle of the sequence and not before it.
    ASSERT_TRUE (WaitUntil ([&] { return server.RequestsTo ("/api/products").size() == 1; }));
    online.publishCancelled = true;
    // A cancelled sequence still ends with the done message, which is therefore what the test can
    // wait for.
    ASSERT_TRUE (Arrives (messages, PSInternet::DoneMessage));
    // Waits 300 ms more, so that an upload sent in spite of the cancel would be counted.
    WaitUntil ([] { return false; }, 300);
    EXPECT_TRUE (server.RequestsTo ("/api/products/123/builds/1/files").empty());
    // A cancel is reported neither as a failure nor as a success.
    EXPECT_FALSE (messages.messages.contains (PSInternet::PublishFailedMessage));
    EXPECT_FALSE (messages.messages.contains (PSInternet::PublishSuccessMessage));
}
