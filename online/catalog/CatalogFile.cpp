/*
 * Turns product records and their update date into a binary value tree on disk, and back again. On
 * the way out, ToTree builds the root and has ToProductTree make one node per record, and Write
 * stores that tree in a file. On the way in, Read and ReadFromMemory pass the bytes through
 * ValueTreeStreamReader under the same limits, then FromTree rebuilds the records with
 * FromProductTree. Both directions use the property names in CatalogKey, which are therefore the
 * file format. No state is kept between calls and no lock is taken here, so callers guard the
 * arrays they pass in.
 */
#include "CatalogFile.h"
#include "core/settings/ValueTreeStreamReader.h"

namespace
{
    namespace CatalogKey
    {
        const juce::Identifier catalog ("catalog"), data ("data"), catalog_update_date ("catalog_update_date");

        // These texts are the keys inside the file. Changing one makes an existing cache read as
        // if that property were missing: a text comes back empty and a flag false, with no error
        // reported.
        const juce::Identifier productID ("productID"), name ("name"), productType ("productType"),
            description ("description"), shortDescription ("shortDescription"), manufacturer ("manufacturer"),
            priceInUSCents ("priceInUSCents"), localizedDisplayPrice ("localizedDisplayPrice"),
            publishedDate ("publishedDate"), price ("price"), marketingPrice ("marketingPrice"),
            basePrice ("basePrice"), bIsOnSale ("bIsOnSale"), saleName ("saleName"),
            bIsUpgradeForUser ("bIsUpgradeForUser"), saleEndDate ("saleEndDate"), ratings ("ratings"),
            num_reviews ("num_reviews"), bIsUnderDevelopment ("bIsUnderDevelopment"), bIsInBeta ("bIsInBeta"),
            bNeedsApproval ("bNeedsApproval"), revisionNumber ("revisionNumber"), compatibleBuild ("compatibleBuild"),
            apiLevel ("apiLevel"), revisionNumberOnServer ("revisionNumberOnServer"), localProduct ("localProduct"),
            not_sold_individually ("not_sold_individually"), category ("category"), serverCategory ("serverCategory"),
            ecosystemID ("ecosystemID"), url ("url"), help_url ("help_url"), filePath ("filePath"),
            relatedProducts ("relatedProducts"), keywords ("keywords"), imageID ("imageID"), sounds ("sounds"),
            placeholder_id ("placeholder_id"), manufacturerID ("manufacturerID"), isNewProduct ("isNewProduct"),
            release_build ("release_build"), bHideProduct ("bHideProduct"), downloadURL ("downloadURL"),
            download_size ("download_size"), metaTags ("metaTags");
    }

    // An array value keeps the bounds of each item: the two keywords "a,b" and "c" stay two, where
    // the joined text "a,b,c" would come back as three.
    juce::var CatalogListValue (const juce::StringArray& list)
    {
        juce::Array<juce::var> items;
        for (const auto& item : list)
            items.add (item);
        return items;
    }

    // Accepts both stored forms. An array is taken item by item; any other value is taken as text
    // and split at commas, so "a,b" gives two entries. The empty quote set means that quotation
    // marks do not protect a comma. A missing property has empty text and so gives an empty list,
    // not a list with one empty entry.
    juce::StringArray CatalogListOf (const juce::var& value)
    {
        juce::StringArray list;
        if (const auto* items = value.getArray())
        {
            for (const auto& item : *items)
                list.add (item.toString());
        }
        else if (const auto text = value.toString(); text.isNotEmpty())
        {
            list.addTokens (text, ",", {});
        }
        return list;
    }

    // The text carries milliseconds and the UTC offset, so it names the same instant when it is
    // read back in another time zone.
    juce::String CatalogTimeText (juce::Time t)           { return t.toISO8601 (true); }
    // A missing or unreadable text gives time zero, the same as a default juce::Time, so the
    // caller gets no separate sign of failure.
    juce::Time CatalogTimeOf (const juce::var& value)     { return juce::Time::fromISO8601 (value.toString()); }
}

namespace CatalogFile
{
    // The index only forms the node's name, "i0" for the first record. Reading goes by child order
    // and does not look at that name. The nullptr arguments mean that no undo manager records the
    // changes.
    juce::ValueTree ToProductTree (const ProductInfo& p, int index)
    {
        using namespace CatalogKey;
        juce::ValueTree t ("i" + juce::String (index));
        t.setProperty (productID, p.productID, nullptr);
        t.setProperty (name, p.name, nullptr);
        t.setProperty (productType, p.productType, nullptr);
        t.setProperty (description, p.description, nullptr);
        t.setProperty (shortDescription, p.shortDescription, nullptr);
        t.setProperty (manufacturer, p.manufacturer, nullptr);
        t.setProperty (priceInUSCents, p.priceInUSCents, nullptr);
        t.setProperty (localizedDisplayPrice, p.localizedDisplayPrice, nullptr);
        t.setProperty (publishedDate, CatalogTimeText (p.publishedDate), nullptr);
        t.setProperty (price, p.price, nullptr);
        t.setProperty (marketingPrice, p.marketingPrice, nullptr);
        t.setProperty (basePrice, p.basePrice, nullptr);
        t.setProperty (bIsOnSale, p.bIsOnSale, nullptr);
        t.setProperty (saleName, p.saleName, nullptr);
        t.setProperty (bIsUpgradeForUser, p.bIsUpgradeForUser, nullptr);
        t.setProperty (saleEndDate, CatalogTimeText (p.saleEndDate), nullptr);
        // A double holds every float value exactly, so narrowing it again in FromProductTree gives
        // back the same rating.
        t.setProperty (ratings, (double) p.ratings, nullptr);
        t.setProperty (num_reviews, p.num_reviews, nullptr);
        t.setProperty (bIsUnderDevelopment, p.bIsUnderDevelopment, nullptr);
        t.setProperty (bIsInBeta, p.bIsInBeta, nullptr);
        t.setProperty (bNeedsApproval, p.bNeedsApproval, nullptr);
        t.setProperty (revisionNumber, p.revisionNumber, nullptr);
        t.setProperty (compatibleBuild, p.compatibleBuild, nullptr);
        t.setProperty (apiLevel, p.apiLevel, nullptr);
        t.setProperty (revisionNumberOnServer, p.revisionNumberOnServer, nullptr);
        t.setProperty (localProduct, p.localProduct, nullptr);
        t.setProperty (not_sold_individually, p.not_sold_individually, nullptr);
        t.setProperty (category, p.category, nullptr);
        t.setProperty (serverCategory, p.serverCategory, nullptr);
        t.setProperty (ecosystemID, p.ecosystemID, nullptr);
        t.setProperty (url, p.url, nullptr);
        t.setProperty (help_url, p.help_url, nullptr);
        t.setProperty (filePath, p.filePath, nullptr);
        t.setProperty (relatedProducts, CatalogListValue (p.relatedProducts), nullptr);
        t.setProperty (keywords, CatalogListValue (p.keywords), nullptr);
        t.setProperty (imageID, p.imageID, nullptr);
        t.setProperty (sounds, CatalogListValue (p.sounds), nullptr);
        t.setProperty (placeholder_id, p.placeholder_id, nullptr);
        t.setProperty (manufacturerID, p.manufacturerID, nullptr);
        t.setProperty (isNewProduct, p.isNewProduct, nullptr);
        t.setProperty (release_build, p.release_build, nullptr);
        t.setProperty (bHideProduct, p.bHideProduct, nullptr);
        t.setProperty (downloadURL, p.downloadURL, nullptr);
        t.setProperty (download_size, p.download_size, nullptr);
        return t;
    }

    // Each assignment replaces the default that ProductInfo set, so a missing text key ends as
    // empty text, whatever the default was. The result also depends on the disk: filePath survives
    // only if it is absolute and names an existing file or folder, so one tree can give different
    // records on two machines.
    ProductInfo FromProductTree (const juce::ValueTree& t)
    {
        using namespace CatalogKey;
        using ValueTreeStreamReader::IntOf;
        // Indexing the tree by an absent property gives a void value and does not fail, so these
        // helpers need no test for the key's presence.
        const auto text = [&t] (const juce::Identifier& key) { return t[key].toString(); };
        const auto flag = [&t] (const juce::Identifier& key) { return (bool) t[key]; };
        const auto number = [&t] (const juce::Identifier& key) { return IntOf (t[key]); };

        ProductInfo p;
        p.productID = text (productID);
        p.name = text (name);
        p.productType = text (productType);
        p.description = text (description);
        p.shortDescription = text (shortDescription);
        p.manufacturer = text (manufacturer);
        p.priceInUSCents = number (priceInUSCents);
        p.localizedDisplayPrice = text (localizedDisplayPrice);
        p.publishedDate = CatalogTimeOf (t[publishedDate]);
        p.price = text (price);
        p.marketingPrice = text (marketingPrice);
        p.basePrice = text (basePrice);
        p.bIsOnSale = flag (bIsOnSale);
        p.saleName = text (saleName);
        p.bIsUpgradeForUser = flag (bIsUpgradeForUser);
        p.saleEndDate = CatalogTimeOf (t[saleEndDate]);
        p.ratings = (float) (double) t[ratings];
        p.num_reviews = number (num_reviews);
        p.bIsUnderDevelopment = flag (bIsUnderDevelopment);
        p.bIsInBeta = flag (bIsInBeta);
        p.bNeedsApproval = flag (bNeedsApproval);
        p.revisionNumber = number (revisionNumber);
        p.compatibleBuild = number (compatibleBuild);
        p.apiLevel = number (apiLevel);
        p.revisionNumberOnServer = number (revisionNumberOnServer);
        p.localProduct = flag (localProduct);
        p.not_sold_individually = flag (not_sold_individually);
        p.category = text (category);
        p.serverCategory = text (serverCategory);
        p.ecosystemID = number (ecosystemID);
        p.url = text (url);
        p.help_url = text (help_url);
        p.filePath = text (filePath);
        p.relatedProducts = CatalogListOf (t[relatedProducts]);
        p.keywords = CatalogListOf (t[keywords]);
        p.imageID = text (imageID);
        p.sounds = CatalogListOf (t[sounds]);
        p.placeholder_id = text (placeholder_id);
        p.manufacturerID = number (manufacturerID);
        p.isNewProduct = flag (isNewProduct);
        p.release_build = text (release_build);
        p.bHideProduct = flag (bHideProduct);
        p.downloadURL = text (downloadURL);
        // Read as 64 bits, since a download above 2,147,483,647 bytes does not fit an int.
        p.download_size = (juce::int64) t[download_size];
        p.metaTags = text (metaTags);

        // A file of the product that is gone is no longer the product's.
        if (p.filePath.isNotEmpty() && (! juce::File::isAbsolutePath (p.filePath) || ! juce::File (p.filePath).exists()))
            p.filePath = {};
        return p;
    }

    juce::ValueTree ToTree (const juce::Array<ProductInfo>& products, const juce::String& updateDate)
    {
        juce::ValueTree root (CatalogKey::catalog);
        root.setProperty (CatalogKey::catalog_update_date, updateDate, nullptr);
        juce::ValueTree data (CatalogKey::data);
        // A ValueTree is a handle to shared content, so the products added to data after this line
        // still appear under root.
        root.appendChild (data, nullptr);
        for (int i = 0; i < products.size(); ++i)
            data.appendChild (ToProductTree (products.getReference (i), i), nullptr);
        return root;
    }

    // Separates three outcomes: an invalid root gives !valid, a root with no "data" child gives
    // valid without hasData, and an empty "data" gives both flags with no products. Looping over
    // an invalid "data" visits nothing, so the second case needs no branch of its own.
    Contents FromTree (const juce::ValueTree& root)
    {
        Contents contents;
        contents.valid = root.isValid();
        if (! contents.valid)
            return contents;

        contents.updateDate = root[CatalogKey::catalog_update_date].toString();
        const auto data = root.getChildWithName (CatalogKey::data);
        contents.hasData = data.isValid();
        for (const auto& child : data)
            contents.products.add (FromProductTree (child));
        return contents;
    }

    namespace
    {
        // A catalogue is a root, "data" and flat products whose lists hold texts.
        ValueTreeStreamReader::Limits CatalogLimits()
        {
            // The nesting to allow for is "catalog", "data", a product node, and the items of a
            // list in its properties. A format change that nests deeper has to raise this number
            // too, or the reader's limit stands in its way.
            ValueTreeStreamReader::Limits limits;
            limits.maxDepth = 4;
            return limits;
        }

        Contents FromReadResult (const ValueTreeStreamReader::Result& result)
        {
            // FromTree starts from fresh Contents, so the problem text can only be filled in
            // afterwards. Whether the result is valid is decided by the tree alone, not by this
            // text.
            auto contents = FromTree (result.tree);
            contents.problem = result.problem;
            return contents;
        }
    }

    Contents Read (const juce::File& file)
    {
        return FromReadResult (ValueTreeStreamReader::ReadFile (file, CatalogLimits()));
    }

    Contents ReadFromMemory (const void* data, size_t size)
    {
        return FromReadResult (ValueTreeStreamReader::Read (data, size, CatalogLimits()));
    }

    // The existing file is untouched until the last call. The temporary file sits in the same
    // folder, so replacing the target is a move within one folder, and its destructor removes it
    // on every early return.
    bool Write (const juce::File& file, const juce::ValueTree& root)
    {
        // Also succeeds when the folder is already there; it fails only if the folder cannot be
        // made.
        if (! file.getParentDirectory().createDirectory())
            return false;

        juce::TemporaryFile sibling (file, juce::TemporaryFile::useHiddenFile);
        {
            // The inner block closes the stream before the replacement below, because Windows does
            // not let an open file be moved. On an early return the stream is likewise destroyed
            // before sibling, which then deletes a closed file.
            juce::FileOutputStream out (sibling.getFile(), 16384);
            if (! out.openedOk())
                return false;
            root.writeToStream (out);
            // Output is buffered in 16384 bytes, so a full disk may show only when the rest is
            // flushed. The status is therefore checked after this call, not before it.
            out.flush();
            if (out.getStatus().failed())
                return false;
        }
        return sibling.overwriteTargetFileWithTemporary();
    }
}
