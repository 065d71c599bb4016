// One product object of the web service merged into the catalogue.
#include "support/OnlineFixture.h"
#include <climits>

namespace
{
    using CatalogReader = OnlineFixture;

    // Merges one object and hands back a copy of the stored record, which later merges of the same
    // id do not touch. Tests can so compare the state after each step.
    ProductInfo Merged (Catalog& catalog, const juce::String& json)
    {
        const auto id = catalog.UpdateProductFromJSON (juce::JSON::parse (json));
        ProductInfo record;
        catalog.FindProduct (id, record);
        return record;
    }

    // juce::Time counts months from 0, so March goes in as 2. The last argument asks for UTC
    // instead of the machine's zone.
    juce::int64 UtcMs (int y, int mo, int d, int h, int mi, int s)
    {
        return juce::Time (y, mo - 1, d, h, mi, s, 0, false).toMilliseconds();
    }
}

TEST_F (CatalogReader, ObjectsWithoutAnIdChangeNothing)
{
    auto& catalog = MakeClient().GetCatalog();
    // A missing id and an empty one are refused alike, and so is valid JSON that is no object. The
    // first text names a manufacturer and a category, which must not reach their lists, so the id
    // has to be checked before anything is stored.
    for (const auto* json : { R"({"name":"x","manufacturer_name":"M","category":"C"})", R"({"id":"","name":"x"})", "[1,2]", "7" })
        EXPECT_TRUE (catalog.UpdateProductFromJSON (juce::JSON::parse (json)).isEmpty()) << json;
    EXPECT_EQ (catalog.GetNumProducts(), 0);
    EXPECT_TRUE (catalog.GetManufacturers().isEmpty());
    EXPECT_TRUE (catalog.GetCategories().isEmpty());
    // A numeric id is accepted and becomes text.
    EXPECT_EQ (catalog.UpdateProductFromJSON (juce::JSON::parse (R"({"id":42})")), "42");
}

TEST_F (CatalogReader, PresentKeysOverwriteAndAbsentKeysKeep)
{
    auto& catalog = MakeClient().GetCatalog();
    // Some keys come twice, and the winner differs: for help_url the outer "top" beats the inner
    // one, while for release_build the "r1" inside settings beats "r0". Related products lose
    // blanks and repeats, but keywords are cut at the commas as they stand, so the space in "
    // analog" and the empty entry stay.
    Merged (catalog, R"({"id":"7","name":"Pad","type":"presets","tag_line":"t","sounds":["a","b"],"products":["1","1","","2"],)"
                     R"("help_url":"top","release_build":"r0","settings":{"help_url":"inner","release_build":"r1","keywords":"warm, analog,,pad"},)"
                     R"("status":"in_beta","edit_url":"https://e","avg_rating":3.5})");
    // An empty "products" list counts like an absent one and keeps "1" and "2", while the new
    // status takes the beta mark away.
    const auto again = Merged (catalog, R"({"id":"7","status":"published","products":[]})");

    EXPECT_EQ (again.name, "Pad");
    EXPECT_EQ (again.shortDescription, "t");
    EXPECT_TRUE (again.sounds.isEmpty());           // emptied on every merge
    EXPECT_EQ (again.relatedProducts, juce::StringArray ({ "1", "2" }));
    EXPECT_EQ (again.help_url, "top");
    EXPECT_EQ (again.release_build, "r1");
    EXPECT_EQ (again.keywords, juce::StringArray ({ "warm", " analog", "", "pad" }));
    EXPECT_FALSE (again.bIsInBeta);
    EXPECT_EQ (again.editURL, "https://e");
    EXPECT_FLOAT_EQ (again.ratings, 3.5f);
}

TEST_F (CatalogReader, CategoriesStatusAndFiles)
{
    auto& catalog = MakeClient().GetCatalog();
    // An empty category falls back to a name made from the type. That name does not enter the
    // category list, as the check further down shows.
    EXPECT_EQ (Merged (catalog, R"({"id":"1","type":"bundles","category":""})").category, "Bundles");
    EXPECT_EQ (Merged (catalog, R"({"id":"2","categories":["Synths","Keys"]})").category, "Synths");
    EXPECT_EQ (Merged (catalog, R"({"id":"2","categories":[]})").category, "Synths");
    Merged (catalog, R"({"id":"3","category":"synths"})");
    // The list tells upper and lower case apart. "Keys" is missing because only the first entry of
    // "categories" is taken.
    EXPECT_EQ (catalog.GetCategories(), juce::StringArray ({ "Synths", "synths" }));

    const auto plugin = Merged (catalog, R"({"id":"4","type":"plugins"})");
    // Plug-in records do not get a file each; they point to one shared data file.
    EXPECT_EQ (plugin.filePath, catalog.pluginDataFile.getFullPathName());

    struct Row { const char* status; bool dev, beta, approval; };
    // The rows reuse one id, so each status must also clear the mark set by the row before. The
    // comparison is case-sensitive: "Testing" sets none of the three.
    for (const auto& row : { Row { "in_development", true, false, false }, Row { "in_beta", false, true, false },
                             Row { "testing", false, false, true }, Row { "Testing", false, false, false } })
    {
        const auto record = Merged (catalog, juce::String (R"({"id":"5","status":")") + row.status + R"("})");
        EXPECT_EQ (record.bIsUnderDevelopment, row.dev) << row.status;
        EXPECT_EQ (record.bIsInBeta, row.beta) << row.status;
        EXPECT_EQ (record.bNeedsApproval, row.approval) << row.status;
    }
}

TEST_F (CatalogReader, PricesInCents)
{
    auto& catalog = MakeClient().GetCatalog();
    struct Row { const char* json; int cents; };
    // 19.99 * 100 is slightly below 1999 as a double, so cutting it would give 1998; the price
    // must be rounded. Text that starts with a currency sign counts as 0, as do negative cents. A
    // price in cents wins over the text, and one too large for an int stops at INT_MAX.
    for (const auto& row : { Row { R"("current_price":"12.50")", 1250 }, Row { R"("current_price":"19.99")", 1999 },
                             Row { R"("current_price":"$12.50")", 0 }, Row { R"("current_price":"$0.00")", 0 },
                             Row { R"("current_price":"")", 0 }, Row { R"("current_price_in_cents":-5)", 0 },
                             Row { R"("current_price_in_cents":700,"current_price":"12.50")", 700 },
                             Row { R"("current_price_in_cents":1e300)", INT_MAX } })
    {
        const auto record = Merged (catalog, juce::String (R"({"id":"1",)") + row.json + "}");
        EXPECT_EQ (record.priceInUSCents, row.cents) << row.json;
        // Absent keys keep their values, so without this reset the 1999 of one row could show up
        // in the next.
        catalog.UpdateProductFromJSON (juce::JSON::parse (R"({"id":"1","current_price_in_cents":0,"current_price":""})"));
    }
}

TEST_F (CatalogReader, DatesWithAndWithoutAZone)
{
    auto& catalog = MakeClient().GetCatalog();
    // The offset in force now, in milliseconds. A sale date without a zone is taken as local time,
    // so one hour ahead of UTC means a moment 3,600,000 ms earlier.
    const auto offsetMs = (juce::int64) juce::Time::getCurrentTime().getUTCOffsetSeconds() * 1000;
    const auto at = UtcMs (2021, 3, 4, 5, 6, 7);

    // The published date has no zone either but is read as UTC. If it cannot be read, the date
    // inside settings takes its place.
    EXPECT_EQ (Merged (catalog, R"({"id":"1","published_at":"2021-03-04 05:06:07"})").publishedDate.toMilliseconds(), at);
    EXPECT_EQ (Merged (catalog, R"({"id":"1","published_at":"x","settings":{"last_published_at":"2021-03-04 05:06:07"}})")
                   .publishedDate.toMilliseconds(), at);

    struct Row { const char* text; juce::int64 expected; };
    // 07:06:07 at +02:00 is 05:06:07 in UTC. The form with a space, fine for the published date,
    // is refused here, and a refused text gives 0 instead of keeping the date of the row before.
    for (const auto& row : { Row { "2021-03-04T05:06:07", at - offsetMs }, Row { "2021-03-04T05:06:07Z", at },
                             Row { "2021-03-04T07:06:07+02:00", at }, Row { "2021-03-04 05:06:07", 0 },
                             Row { "soon", 0 } })
    {
        const auto record = Merged (catalog, juce::String (R"({"id":"1","sale_end_date":")") + row.text + R"("})");
        EXPECT_EQ (record.saleEndDate.toMilliseconds(), row.expected) << row.text;
    }
}
