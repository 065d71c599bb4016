/*
 * Copies one JSON product object into a ProductInfo that may already hold stored values.
 * ApplyProductJSON reads the fields in a fixed order and hands status, settings and prices to
 * helpers, while ProductJson gives typed reads that fall back to the stored value when a key is
 * absent. The order matters because some fields have two sources and the later one wins. The
 * record's productID is left untouched.
 */
#include "CatalogReader.h"
#include <climits>
#include <cmath>

namespace
{
    struct ProductJson
    {
        // Only a reference is held, so the var must outlive this reader; ApplyProductJSON
        // therefore keeps settings in a named variable while its reader is in use.
        const juce::var& object;

        // Presence is tested, not content: a key sent as null counts as present and overwrites a
        // stored text with an empty one, or a number with 0.
        bool Has (const char* key) const      { return object.hasProperty (key); }
        juce::var Get (const char* key) const { return object.getProperty (key, {}); }

        // The value as text or the stored text when the key is absent.
        juce::String Text (const char* key, const juce::String& stored) const      { return Has (key) ? Get (key).toString() : stored; }
        // ClampedInt yields 64 bits first, then the limits bring the value into int: 3000000000
        // becomes 2147483647 instead of wrapping round to a negative number.
        int Int (const char* key, int stored) const                                 { return Has (key) ? (int) juce::jlimit<juce::int64> (INT_MIN, INT_MAX, ClampedInt (Get (key))) : stored; }
        juce::int64 Int64 (const char* key, juce::int64 stored) const               { return Has (key) ? ClampedInt (Get (key)) : stored; }
        bool Flag (const char* key, bool stored) const                              { return Has (key) ? (bool) Get (key) : stored; }

        // juce::var's own conversion of a double out of range is undefined.
        static juce::int64 ClampedInt (const juce::var& value)
        {
            if (value.isDouble())
            {
                const auto d = (double) value;
                if (std::isnan (d))
                    return 0;
                // 9.0e18 lies just under the int64 maximum of about 9.22e18, so the cast stays in
                // range. NaN has to be gone by now, as it is neither below nor above a limit and
                // would pass through.
                return (juce::int64) juce::jlimit (-9.0e18, 9.0e18, d);
            }
            return (juce::int64) value;
        }
    };

    // A server time as milliseconds since 1970; an unreadable text gives 0.
    juce::Time ProductTimeOf (const juce::String& text)
    {
        return juce::Time::fromISO8601 (text);
    }

    bool TimeTextHasZone (const juce::String& text)
    {
        // Only the part from the T on is searched, since the hyphens of the date would otherwise
        // pass for a zone sign. A text without a T counts as having no zone.
        const auto timePart = text.indexOfChar ('T');
        return timePart >= 0 && text.substring (timePart).containsAnyOf ("Zz+-");
    }

    // A sale end without a zone means that wall-clock time here; one with a zone is exact.
    juce::Time SaleEndOf (const juce::String& text)
    {
        const auto read = ProductTimeOf (text);
        if (read.toMilliseconds() == 0 || TimeTextHasZone (text))
            return read;
        // fromISO8601 takes a text without a zone as UTC, so the local offset is taken off: two
        // hours ahead of UTC, 12:00 is read as 12:00 UTC and becomes 10:00 UTC, which is 12:00 on
        // the local clock.
        const auto offsetMs = (juce::int64) juce::Time::getCurrentTime().getUTCOffsetSeconds() * 1000;
        return juce::Time (read.toMilliseconds() - offsetMs);
    }

    void ApplyProductStatus (ProductInfo& record, const ProductJson& json)
    {
        const auto status = json.Get ("status").toString();
        record.bIsUnderDevelopment = status == "in_development";
        record.bIsInBeta = status == "in_beta";
        record.bNeedsApproval = status == "testing";
        if (record.bIsUnderDevelopment || record.bIsInBeta || record.bNeedsApproval)
            record.editURL = json.Get ("edit_url").toString();
    }

    void ApplyProductSettings (ProductInfo& record, const ProductJson& settings)
    {
        record.not_sold_individually = settings.Flag ("not_sold_individually", record.not_sold_individually);
        record.release_build = settings.Text ("release_build", record.release_build);
        record.help_url = settings.Text ("help_url", record.help_url);
        // An absent or empty text keeps the stored keywords. "bass,lead" gives two entries; blanks
        // round a comma are not trimmed.
        if (const auto keywords = settings.Text ("keywords", {}); keywords.isNotEmpty())
        {
            record.keywords.clear();
            record.keywords.addTokens (keywords, ",", {});
        }
        record.bHideProduct = settings.Flag ("hide_in_store", record.bHideProduct);
        // Runs after published_at has been applied, so this date wins when both are sent. The
        // blank becomes a T because fromISO8601 reads a time of day only after one.
        if (settings.Has ("last_published_at"))
            record.publishedDate = ProductTimeOf (settings.Get ("last_published_at").toString().replace (" ", "T"));
    }

    void ApplyProductPrices (ProductInfo& record, const ProductJson& json)
    {
        record.priceInUSCents = juce::jmax (0, json.Int ("current_price_in_cents", record.priceInUSCents));
        record.localizedDisplayPrice = json.Text ("price_in_dollars", record.localizedDisplayPrice);
        record.price = json.Text ("current_price", record.price);
        if (record.priceInUSCents == 0 && record.price.isNotEmpty() && record.price != "$0.00")
        {
            // Reached only with 0 cents, so a non-zero amount, sent or stored, is not recomputed.
            // Rounding matters: 19.99 * 100 comes out slightly under 1999, and a plain cast would
            // give 1998. The upper limit keeps the result well inside int.
            const auto cents = juce::roundToInt (juce::jlimit (0.0, 2.0e7, record.price.getDoubleValue() * 100.0));
            record.priceInUSCents = cents;
        }
        record.basePrice = json.Text ("base_price", record.basePrice);
        record.marketingPrice = json.Text ("marketing_price", record.marketingPrice);
        record.bIsUpgradeForUser = json.Flag ("is_discounted", record.bIsUpgradeForUser);
        record.bIsOnSale = json.Flag ("is_on_sale", record.bIsOnSale);
        record.saleName = json.Text ("sale_name", record.saleName);
        if (json.Has ("sale_end_date"))
            record.saleEndDate = SaleEndOf (json.Get ("sale_end_date").toString());
    }
}

namespace CatalogReader
{
    juce::String ProductId (const juce::var& object)
    {
        return object.isObject() ? object.getProperty ("id", {}).toString() : juce::String();
    }

    void ApplyProductJSON (ProductInfo& record, const juce::var& object, const juce::File& pluginDataFile)
    {
        const ProductJson json { object };
        record.name = json.Text ("name", record.name);
        record.shortDescription = json.Text ("tag_line", record.shortDescription);
        record.description = json.Text ("description", record.description);
        record.productType = json.Text ("type", record.productType);
        record.download_size = json.Int64 ("download_size", record.download_size);
        if (json.Has ("published_at"))
            record.publishedDate = ProductTimeOf (json.Get ("published_at").toString().replace (" ", "T"));

        // A category key takes precedence even when its text is empty. Only without it is the
        // first entry of categories used, and with neither the stored category stays.
        if (json.Has ("category"))
            record.category = json.Get ("category").toString();
        else if (const auto* list = json.Get ("categories").getArray(); list != nullptr && ! list->isEmpty())
            record.category = list->getReference (0).toString();
        if (record.category.isEmpty() && record.productType == "bundles")
            record.category = "Bundles";
        record.serverCategory = record.category;

        record.url = json.Text ("url", record.url);
        record.revisionNumberOnServer = json.Int ("current_build", record.revisionNumberOnServer);
        record.apiLevel = json.Int ("api_level", record.apiLevel);
        record.ecosystemID = json.Int ("ecosystem_id", record.ecosystemID);
        record.release_build = json.Text ("release_build", record.release_build);
        if (json.Has ("avg_rating"))
            record.ratings = (float) juce::jlimit (-1.0e30, 1.0e30, (double) json.Get ("avg_rating"));
        if (json.Has ("status"))
            ApplyProductStatus (record, json);
        record.downloadURL = json.Text ("download_url", record.downloadURL);
        if (record.productType == "plugins")
            record.filePath = pluginDataFile.getFullPathName();

        if (const auto settings = json.Get ("settings"); settings.isObject())
            ApplyProductSettings (record, ProductJson { settings });

        // This help_url is applied after the settings and wins over theirs; for release_build it
        // is the other way round.
        record.help_url = json.Text ("help_url", record.help_url);
        record.imageID = json.Text ("icon_id", record.imageID);
        record.placeholder_id = json.Text ("placeholder_id", record.placeholder_id);
        record.manufacturer = json.Text ("manufacturer_name", record.manufacturer);
        record.manufacturerID = json.Int ("manufacturer_id", record.manufacturerID);

        record.sounds.clear();
        if (const auto* sounds = json.Get ("sounds").getArray())
            for (const auto& sound : *sounds)
                record.sounds.add (sound.toString());

        if (const auto* related = json.Get ("products").getArray(); related != nullptr && ! related->isEmpty())
        {
            // An absent or empty list never gets here, so it keeps the stored related products.
            record.relatedProducts.clear();
            for (const auto& item : *related)
                if (const auto text = item.toString(); text.isNotEmpty())
                    record.relatedProducts.addIfNotAlreadyThere (text);
        }

        ApplyProductPrices (record, json);
    }
}
