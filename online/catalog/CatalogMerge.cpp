// Merging downloaded catalogue pages and latest ratings into the records.
#include "Catalog.h"
#include "core/logging/Log.h"
#include "online/client/PSInternet.h"

// Merges the waiting pages in order and validates only with the last page of a complete download.
// With three pages that is i == 2, when catalogBatchIds already holds the ids of all three;
// validating earlier would drop products named on later pages.
void Catalog::actionListenerCallback (const juce::String& message)
{
    if (message != PSInternet::CatalogSuccessMessage)
        return;

    // Taken in one hold of RequestLock, which is released before CatalogLock is taken.
    juce::Array<juce::var> pages;
    bool complete = false;
    {
        // If the flag were read in a later hold, a page arriving in between could make the
        // download look complete while that page was not among those taken, and validation would
        // drop its products.
        const juce::ScopedLock sl (client);
        pages = client.TakeCatalogPages();
        complete = client.IsCatalogDownloadComplete();
    }

    LogText ("actionListenerCallback TW_CATALOG_SUCCESS: parsing " + juce::String (pages.size()) + " json data dumps");
    for (int i = 0; i < pages.size(); ++i)
        UpdateCatalog (pages.getReference (i), complete && i == pages.size() - 1);

    if (! pages.isEmpty())
        sendActionMessage (complete ? FullCatalogMessage : PartCatalogMessage);
}

void Catalog::UpdateCatalog (const juce::var& page, bool validate)
{
    LogText ("Catalog::UpdateCatalog() - Enter ");
    const juce::ScopedLock sl (*this);

    // A page without a timestamp falls back to the present date. The date is stored only on
    // validation, so a partial download leaves the old one.
    const auto date = page.hasProperty ("timestamp") ? page["timestamp"].toString() : catalogUpdateDate;

    const auto data = page["data"];
    juce::Array<juce::var> items;
    if (const auto* list = data.getArray())
        items = *list;
    else if (data.isObject())
        items.add (data);
    else
    {
        // The page itself is not written out: it may hold what the server says of the user.
        LogText ("ERROR!! Could not read catalog data from server!");
        // Leaves before validation: no product is dropped, and the ids gathered so far stay for a
        // later page.
        return;
    }

    int count = 0;
    for (const auto& item : items)
    {
        const auto id = UpdateProductFromJSON (item);
        catalogBatchIds.add (id);
        if (id.isNotEmpty())
            ++count;
    }

    categories.sortNatural();
    LogText ("Update Catalog - update mode=Catalog Count in this batch = " + juce::String (count)
             + " Do validation = " + (validate ? "true" : "false"));

    if (validate && ! products.isEmpty())
    {
        // Runs from the end, so removing entry i shifts only entries already visited.
        for (int i = products.size(); --i >= 0;)
        {
            // A copy, because the path and name are still needed after the entry is removed.
            const auto record = products.getReference (i);
            if (record.localProduct || record.bNeedsApproval || catalogBatchIds.contains (record.productID))
                continue;

            products.remove (i);
            // Must follow the removal: DeleteStaleFile keeps a file that any record in products
            // names, and this record would protect its own.
            DeleteStaleFile (record.filePath);
            LogText ("Catalog::UpdateCatalog Removing item from catalog :  " + record.name + " product ID: " + record.productID);
        }
        catalogBatchIds.clear();
        if (date.isNotEmpty())
            catalogUpdateDate = date;
    }

    LogText ("Catalog::UpdateCatalog() - Exit ");
}

// Reads products, so the caller must hold CatalogLock, as UpdateCatalog does.
void Catalog::DeleteStaleFile (const juce::String& path)
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return;

    const juce::File file (path);
    const juce::File productFolder (GetDataFolder ({}, false));
    // The isAChildOf test also guarantees that the walk up the parents below reaches productFolder
    // and ends.
    if (! file.existsAsFile() || file.isSymbolicLink() || ! file.isAChildOf (productFolder))
        return;

    // The folders between the product's folder and the file must not be links either.
    for (auto folder = file.getParentDirectory(); folder != productFolder; folder = folder.getParentDirectory())
        if (folder.isSymbolicLink())
            return;

    for (const auto& other : products)
        if (juce::File (other.filePath) == file)
            return;

    LogText ("Catalog::UpdateCatalog -> Deleting file: " + file.getFullPathName());
    file.deleteFile();
}

void Catalog::UpdateCatalogReviews (const juce::var& response)
{
    LogText ("Catalog::UpdateCatalogReviews() - Enter ");
    {
        const juce::ScopedLock sl (*this);
        if (const auto* list = response["data"].getArray())
        {
            for (const auto& item : *list)
            {
                const auto id = item["product_id"].toString();
                if (id.isEmpty())
                    continue;

                ProductInfo record;
                // FindProduct fills a copy, which is written back below under the same hold of the
                // lock, so index still fits.
                const auto index = FindProduct (id, record);
                if (index < 0)
                    continue;

                // Clamped because converting a double beyond float's range is undefined: 1.0e300
                // becomes 1.0e30. A missing rating is stored as 0.
                record.ratings = (float) juce::jlimit (-1.0e30, 1.0e30, (double) item.getProperty ("avg_rating", 0.0));
                record.num_reviews = (int) item.getProperty ("num_reviews", 0);
                products.set (index, record);
            }
            // Sent even if no record matched. The message is posted, so listeners do not run
            // inside this lock.
            sendActionMessage (CatalogReadyMessage);
        }
    }
    LogText ("Catalog::UpdateCatalogReviews() - Exit ");
}
