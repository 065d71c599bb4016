// One product of the maker's online catalogue, and the order the catalogue keeps them in.
#pragma once

#include <juce_core/juce_core.h>

struct ProductInfo
{
    juce::String productID;
    juce::String name;
    juce::String productType;
    juce::String description;
    juce::String shortDescription;
    juce::String manufacturer;
    int manufacturerID = 0;
    juce::String url;
    juce::String help_url;
    int priceInUSCents = 0;
    juce::String localizedDisplayPrice;
    juce::String price;
    juce::String marketingPrice;
    juce::String basePrice;
    float ratings = 5.0f;
    int num_reviews = 0;
    juce::String imageID;
    juce::String placeholder_id;
    juce::StringArray sounds;
    juce::StringArray keywords;
    bool bIsUnderDevelopment = false;
    bool bIsInBeta = false;
    bool bNeedsApproval = false;
    bool bHideProduct = false;
    bool not_sold_individually = false;
    juce::String editURL;           // never stored in the cache file
    int revisionNumber = 0;
    int revisionNumberOnServer = 0;
    int compatibleBuild = 0;
    int apiLevel = 0;
    bool isNewProduct = false;
    juce::Time publishedDate;
    juce::String release_build;
    juce::String metaTags;
    juce::String serverCategory;
    int ecosystemID = 0;
    bool bIsOnSale = false;
    juce::String saleName;
    juce::Time saleEndDate;
    bool bIsUpgradeForUser = false;
    bool localProduct = false;      // known only here: never stale, its category not listed
    juce::String category;
    juce::String filePath;
    juce::StringArray relatedProducts;
    juce::String downloadURL;
    juce::int64 download_size = 0;
};

// Products are ordered by the number their id starts with ("30" before "100"). Ids with
// the same number ("12", "012", "12a") are told apart by their text, so that a lookup
// never answers with another product's record.
struct ProductIdComparator
{
    static int compareElements (const ProductInfo& first, const ProductInfo& second);

    // The leading decimal integer of an id: blanks skipped, an optional sign, digits up to
    // the first other character; 0 without digits. Saturates instead of overflowing.
    static juce::int64 IdNumber (const juce::String& id);
};
