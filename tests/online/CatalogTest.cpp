// The catalogue: its order of products, its cache file and what a merge keeps and removes.
#include "online/catalog/CatalogFile.h"
#include "support/OnlineFixture.h"
#include <unistd.h>

namespace
{
    using CatalogStore = OnlineFixture;

    // A record with every stored field away from its default.
    ProductInfo FullRecord (const juce::File& existingFile)
    {
        // Several values are picked to break a careless format: a keyword with a comma inside, a
        // repeated and an empty sound, dates with odd milliseconds and a download size of
        // 5,000,000,000, which does not fit into 32 bits. The path must name a file that exists,
        // because reading drops any other.
        ProductInfo p;
        p.productID = "77"; p.name = "Name"; p.productType = "presets"; p.description = "Long";
        p.shortDescription = "Short"; p.manufacturer = "Maker"; p.manufacturerID = 7; p.url = "https://u";
        p.help_url = "https://h"; p.priceInUSCents = 1250; p.localizedDisplayPrice = "$12.50"; p.price = "12.50";
        p.marketingPrice = "15"; p.basePrice = "20"; p.ratings = 4.25f; p.num_reviews = 3; p.imageID = "img";
        p.placeholder_id = "ph"; p.sounds = { "s1", "s1", "" }; p.keywords = { "warm, soft", "pad" };
        p.bIsUnderDevelopment = true; p.bIsInBeta = true; p.bNeedsApproval = true; p.bHideProduct = true;
        p.not_sold_individually = true; p.editURL = "https://edit"; p.revisionNumber = 5; p.revisionNumberOnServer = 6;
        p.compatibleBuild = 4; p.apiLevel = 2; p.isNewProduct = true; p.publishedDate = juce::Time (1614834367123);
        p.release_build = "1.0.9"; p.serverCategory = "Keys"; p.ecosystemID = 3; p.bIsOnSale = true; p.saleName = "Sale";
        p.saleEndDate = juce::Time (1700000000456); p.bIsUpgradeForUser = true; p.localProduct = true; p.category = "Keys";
        p.filePath = existingFile.getFullPathName(); p.relatedProducts = { "1", "2" }; p.downloadURL = "https://d";
        p.download_size = 5000000000LL;
        return p;
    }
}

TEST (ProductOrder, SortsByNumberAndTellsEqualNumbersApartByText)
{
    juce::Array<ProductInfo> list;
    ProductIdComparator order;
    // "abc" has no number and sorts as 0. Four ids share the number 12 and are ordered by their
    // text: the space comes before '0', '0' before '1', and "12" before the longer "12a".
    for (const auto* id : { "30", "4", "100", "12", "012", "12a", " 12", "abc" })
    {
        ProductInfo record;
        record.productID = id;
        list.addSorted (order, record);
    }

    juce::StringArray ids;
    for (const auto& record : list)
        ids.add (record.productID);
    EXPECT_EQ (ids.joinIntoString ("|"), "abc|4| 12|012|12|12a|30|100");

    // Looks up every id by binary search. If ids with the same number counted as equal, asking for
    // "12" could return "012".
    for (const auto& wanted : ids)
    {
        ProductInfo key;
        // The comparator needs no more than the id, so an otherwise empty record works as a key.
        key.productID = wanted;
        EXPECT_EQ (list[list.indexOfSorted (order, key)].productID, wanted) << wanted;
    }

    ProductInfo missing;
    missing.productID = "31";
    EXPECT_EQ (list.indexOfSorted (order, missing), -1);
    EXPECT_EQ (juce::Array<ProductInfo>().indexOfSorted (order, missing), -1);
    // A number too long for 64 bits stops at the largest value instead of wrapping round to a
    // negative one, which would sort it to the front.
    EXPECT_EQ (ProductIdComparator::IdNumber ("99999999999999999999999"), std::numeric_limits<juce::int64>::max());
}

TEST_F (CatalogStore, EveryStoredFieldSurvivesTheCacheFile)
{
    auto& catalog = MakeClient().GetCatalog();
    const auto existing = juce::File (catalog.GetDataFolder ("Plugin", false)).getChildFile ("owned.bin");
    existing.create();
    catalog.UpdateProduct (FullRecord (existing));
    ASSERT_TRUE (catalog.Write());

    // Reading replaces the products in memory, so what is found next has been through the file.
    ASSERT_TRUE (catalog.ReadCatalog());
    ProductInfo back;
    ASSERT_EQ (catalog.FindProduct ("77", back), 0);

    // Both records are turned into trees, so a single loop can compare all the stored fields.
    const auto tree = CatalogFile::ToProductTree (back, 0);
    const auto expected = CatalogFile::ToProductTree (FullRecord (existing), 0);
    // A newly stored field changes this count, a reminder to give it a value in FullRecord() too;
    // with a default there, a field that gets lost would go unnoticed.
    EXPECT_EQ (tree.getNumProperties(), 44);
    for (int i = 0; i < expected.getNumProperties(); ++i)
    {
        const auto key = expected.getPropertyName (i);
        // Compares the type as well as the value, so a number that came back as text fails.
        EXPECT_TRUE (tree[key].equalsWithSameType (expected[key])) << key.toString() << ": " << tree[key].toString();
    }
    EXPECT_EQ (back.keywords, juce::StringArray ({ "warm, soft", "pad" }));
    EXPECT_EQ (back.sounds.size(), 3);
    // FullRecord() sets an edit address, but this field is not stored, so it has to come back
    // empty.
    EXPECT_TRUE (back.editURL.isEmpty());
    existing.deleteFile();
}

TEST_F (CatalogStore, OlderCommaListsAndGoneFilesAreReadAsTheyMeant)
{
    auto& catalog = MakeClient().GetCatalog();
    // The file is put together by hand and written past the catalogue. Even without products the
    // root has its "data" child, and the type name of a product's tree does not matter.
    auto root = CatalogFile::ToTree ({}, "then");
    juce::ValueTree product ("anything");
    product.setProperty ("productID", "5", nullptr);
    // In this format a list is one text with commas. The empty middle entry survives, yet the
    // empty text for the sounds below means no entries, not one empty entry.
    product.setProperty ("keywords", "warm,,pad", nullptr);
    product.setProperty ("sounds", "", nullptr);
    product.setProperty ("metaTags", "tagged", nullptr);
    product.setProperty ("filePath", "/nowhere/at/all.bin", nullptr);
    root.getChildWithName ("data").appendChild (product, nullptr);
    ASSERT_TRUE (CatalogFile::Write (catalog.GetCatalogFile (false), root));

    ASSERT_TRUE (catalog.ReadCatalog());
    ProductInfo back;
    ASSERT_EQ (catalog.FindProduct ("5", back), 0);
    EXPECT_EQ (back.keywords, juce::StringArray ({ "warm", "", "pad" }));
    EXPECT_TRUE (back.sounds.isEmpty());
    EXPECT_EQ (back.metaTags, "tagged");
    EXPECT_TRUE (back.filePath.isEmpty());
    EXPECT_EQ (back.ratings, 0.0f);
    EXPECT_EQ (catalog.GetCatalogUpdateDate(), "then");
}

TEST_F (CatalogStore, ADamagedCacheIsRefusedWithOneLineAndNoCrash)
{
    auto& catalog = MakeClient().GetCatalog();
    for (int i = 0; i < 40; ++i)
        catalog.UpdateProductFromJSON (OnlineJson::Product (juce::String (i)));
    ASSERT_TRUE (catalog.Write());
    const juce::File file (catalog.GetCatalogFile (false));
    juce::MemoryBlock whole;
    file.loadFileAsData (whole);

    // Cut in half, down to three bytes, and by just the last byte. Even the mildest damage must
    // leave no products behind, instead of the part that could still be read.
    for (const auto size : { whole.getSize() / 2, (size_t) 3, whole.getSize() - 1 })
    {
        SCOPED_TRACE (size);
        file.replaceWithData (whole.getData(), size);
        LogCapture caseLog;
        // Emptied for each size, since exactly one message is expected per read. It is sent after
        // a failed read too, so listeners learn that the catalogue is now empty.
        catalogMessages.messages.clear();
        EXPECT_FALSE (catalog.ReadCatalog());
        EXPECT_EQ (catalog.GetNumProducts(), 0);
        EXPECT_GE (caseLog.IndexOf ("Catalog::ReadCatalog() the cache is damaged and will be rebuilt"), 0);
        DeliverPostedMessages();
        EXPECT_EQ (catalogMessages.messages, juce::StringArray (Catalog::ReadFromDiskMessage));
    }

    file.replaceWithText ("plain text, not a tree");
    EXPECT_FALSE (catalog.ReadCatalog());
}

TEST_F (CatalogStore, AFailedWriteSaysSoAndLeavesWhatWasThere)
{
    auto& catalog = MakeClient().GetCatalog();
    catalog.UpdateProductFromJSON (OnlineJson::Product ("1"));
    const juce::File file (catalog.GetCatalogFile (false));
    // Clears the path so that create() below can use it as a folder: juce::File makes missing
    // parent folders on its own.
    file.deleteFile();
    // A folder where the file should be cannot be replaced.
    ASSERT_TRUE (file.getChildFile ("keep").create().wasOk());

    EXPECT_FALSE (catalog.Write());
    EXPECT_TRUE (file.getChildFile ("keep").existsAsFile());
    file.deleteRecursively();
    // The same product is still in memory, so the write succeeds once the folder is out of the
    // way.
    EXPECT_TRUE (catalog.Write());
    EXPECT_TRUE (file.existsAsFile());
}

TEST_F (CatalogStore, DeleteCacheLeavesOnlyTheRewrittenCatalogue)
{
    auto& catalog = MakeClient().GetCatalog();
    catalog.Init();
    catalog.UpdateCatalog (juce::JSON::parse (OnlineJson::Page (1, 1, { "1", "2" })), true);
    // One file in a subfolder and one at the top, so that both levels have something to delete.
    juce::File (catalog.GetCacheFolder ("Images")).getChildFile ("x.png").create();
    juce::File (catalog.GetCacheFolder ({})).getChildFile ("LastSession.preset").create();

    catalog.DeleteCache();

    // Searches all levels and counts folders too, so an emptied "Images" folder left behind would
    // also fail.
    const auto left = juce::File (catalog.GetCacheFolder ({})).findChildFiles (juce::File::findFilesAndDirectories, true);
    ASSERT_EQ (left.size(), 1);
    EXPECT_EQ (left[0].getFileName(), "Catalog.db");
    // Both products return from the new file, so it was written from memory. The update date,
    // however, is now blank.
    EXPECT_TRUE (catalog.ReadCatalog());
    EXPECT_EQ (catalog.GetNumProducts(), 2);
    EXPECT_TRUE (catalog.GetCatalogUpdateDate().isEmpty());
}

TEST_F (CatalogStore, ValidationRemovesStaleProductsAndOnlyTheirOwnFiles)
{
    auto& catalog = MakeClient().GetCatalog();
    catalog.Init();
    const juce::File productFolder (catalog.GetDataFolder ({}, false));
    const auto ownFile = productFolder.getChildFile ("Plugin/own.bin");
    const auto outside = juce::File::createTempFile ("outside");
    const auto linkTarget = juce::File::createTempFile ("target");
    const auto link = productFolder.getChildFile ("Plugin/link.bin");
    for (const auto& f : { ownFile, outside, linkTarget })
        f.create();
    // The link sits inside the product folder but leads out of it. Deleting must not follow it to
    // the target.
    ASSERT_EQ (symlink (linkTarget.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
    catalog.pluginDataFile.create();

    // Merges first and then changes what the test needs to control. FindProduct() fills a copy, so
    // the record has to be stored again with UpdateProduct(). An empty path keeps the one from the
    // merge, which for plug-ins is the shared data file.
    const auto add = [&catalog] (const juce::String& id, const juce::String& type, const juce::String& path, bool approval, bool local)
    {
        auto json = OnlineJson::Product (id, type);
        catalog.UpdateProductFromJSON (json);
        ProductInfo record;
        catalog.FindProduct (id, record);
        if (path.isNotEmpty())
            record.filePath = path;
        record.bNeedsApproval = approval;
        record.localProduct = local;
        catalog.UpdateProduct (record);
    };
    add ("1", "plugins", {}, false, false);         // stale, shares the plug-in data file
    add ("2", "plugins", {}, false, false);         // stays, still names it
    add ("3", "presets", ownFile.getFullPathName(), false, false);
    add ("4", "presets", outside.getFullPathName(), false, false);
    add ("5", "presets", link.getFullPathName(), false, false);
    add ("6", "presets", {}, true, false);
    add ("7", "presets", {}, false, true);

    // The page lists "2" alone and asks for validation, so 1, 3, 4 and 5 are stale. 6 stays
    // because it needs approval and 7 because it is local, though the page names neither.
    catalog.UpdateCatalog (juce::JSON::parse (OnlineJson::Page (1, 1, { "2" })), true);

    juce::StringArray left;
    for (const auto* id : { "1", "2", "3", "4", "5", "6", "7" })
        if (ProductInfo r; catalog.FindProduct (id, r) >= 0)
            left.add (id);
    EXPECT_EQ (left, juce::StringArray ({ "2", "6", "7" }));
    // Product 1 is gone, but 2 still names this file. Of the other paths, just the real file
    // inside the product folder is deleted.
    EXPECT_TRUE (catalog.pluginDataFile.existsAsFile());
    EXPECT_FALSE (ownFile.exists());
    EXPECT_TRUE (outside.existsAsFile());
    EXPECT_TRUE (linkTarget.existsAsFile());
    EXPECT_TRUE (LogHas ("Catalog::UpdateCatalog -> Deleting file: " + ownFile.getFullPathName()));

    // With every "plugins" record gone the shared file goes too.
    catalog.UpdateCatalog (juce::JSON::parse (OnlineJson::Page (1, 1, { "6" })), true);
    EXPECT_FALSE (catalog.pluginDataFile.exists());
    for (const auto& f : { outside, linkTarget, link })
        f.deleteFile();
}

TEST_F (CatalogStore, APageMergesAnArrayOrOneObjectAndRefusesAnythingElse)
{
    auto& catalog = MakeClient().GetCatalog();
    // "data" may be one object in place of an array, and counts as a batch of one.
    catalog.UpdateCatalog (OnlineJson::Object ({ { "data", OnlineJson::Product ("9") } }), false);
    EXPECT_TRUE (LogHas ("Update Catalog - update mode=Catalog Count in this batch = 1 Do validation = false"));

    // Validation is on and the page lists nothing, so going ahead would remove product 9. The
    // refusal comes first: the product stays and the timestamp "x" is not taken over.
    catalog.UpdateCatalog (OnlineJson::Object ({ { "data", juce::var() }, { "timestamp", "x" } }), true);
    EXPECT_TRUE (LogHas ("ERROR!! Could not read catalog data from server!"));
    EXPECT_EQ (catalog.GetNumProducts(), 1);
    EXPECT_TRUE (catalog.GetCatalogUpdateDate().isEmpty());
}

TEST_F (CatalogStore, RatingsMergeTouchesOnlyKnownProducts)
{
    auto& catalog = MakeClient().GetCatalog();
    catalog.UpdateProductFromJSON (OnlineJson::Product ("101"));
    catalog.UpdateProductFromJSON (OnlineJson::Product ("102"));
    // The ids are numbers here but match the text ids of the catalogue. An entry without ratings
    // leaves its product at 0, and the unknown 555 is skipped, not added.
    catalog.UpdateCatalogReviews (juce::JSON::parse (
        R"({"data":[{"product_id":101,"avg_rating":4.2,"num_reviews":3},{"product_id":102},{"product_id":555,"avg_rating":1}]})"));

    ProductInfo first, second;
    catalog.FindProduct ("101", first);
    catalog.FindProduct ("102", second);
    EXPECT_FLOAT_EQ (first.ratings, 4.2f);
    EXPECT_EQ (first.num_reviews, 3);
    EXPECT_EQ (second.ratings, 0.0f);
    EXPECT_EQ (catalog.GetNumProducts(), 2);
    // Listeners hear of the merge through a message that may come later, so the test waits for it.
    EXPECT_TRUE (Arrives (catalogMessages, Catalog::CatalogReadyMessage));
}
