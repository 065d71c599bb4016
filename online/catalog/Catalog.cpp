/*
 * Keeps the product list in memory, sorted by product id, along with the manufacturer and category
 * names gathered from it. The constructor only works out paths; Init creates the folders and loads
 * the cached file, after which records are looked up, replaced or merged from JSON. The list goes
 * back to disk through Write, from the destructor or DeleteCache. The object is its own lock, and
 * as JUCE's lock is re-entrant, locked methods can call one another.
 */
#include "Catalog.h"
#include "CatalogFile.h"
#include "CatalogReader.h"
#include "core/logging/Log.h"
#include "core/PSPrefs.h"
#include "core/settings/DataFolders.h"
#include "online/client/PSInternet.h"

namespace
{
    // The all-users data folder is not writable on this platform, so the catalogue keeps
    // to the user's own folder.
    constexpr bool catalogForAllUsers = false;
}

Catalog::Catalog (PSInternet& owner)
    : client (owner),
      productFolderName (PSPrefs::GetInstance()->FolderName)
{
    imagesFolder = juce::File (GetCacheFolder ("Images"));
    soundsFolder = juce::File (GetCacheFolder ("Sounds"));
    pluginFolder = juce::File (GetPluginFolderPath());
    pluginDataFile = pluginFolder.getChildFile ("plugindatafile");
}

Catalog::~Catalog()
{
    // The flag is set in Init, so its value at that time decides whether the list is saved here.
    if (writeOnDestroy)
        Write();
}

void Catalog::Init()
{
    imagesFolder = juce::File (GetCacheFolder ("Images"));
    imagesFolder.createDirectory();
    soundsFolder = juce::File (GetCacheFolder ("Sounds"));
    soundsFolder.createDirectory();
    pluginFolder = juce::File (GetPluginFolderPath());
    pluginFolder.createDirectory();
    pluginDataFile = pluginFolder.getChildFile ("plugindatafile");

    const juce::ScopedLock sl (*this);
    // Decided once: only a catalogue initialised while the client has a single user writes when it
    // is destroyed.
    writeOnDestroy = PSInternet::GetReferenceCount() == 1;
    ReadCatalog();
}

//==============================================================================
juce::String Catalog::GetDataFolder (const juce::String& name, bool allUsers) const
{
    // Joins maker folder, product folder and name, so "Cache" ends up as maker/product/Cache. The
    // path is only built; nothing is created on disk.
    return juce::File (GetMakerDataFolder (allUsers, true)).getChildFile (productFolderName).getChildFile (name).getFullPathName();
}

juce::String Catalog::GetSettingsFolder() const    { return GetDataFolder ("Settings", false); }
juce::String Catalog::GetPluginFolderPath() const  { return GetDataFolder ("Plugin", catalogForAllUsers); }

juce::String Catalog::GetCacheFolder (const juce::String& subFolder) const
{
    // An empty subFolder means the cache folder itself, which is how DeleteCache asks for it.
    const juce::File cache (GetDataFolder ("Cache", catalogForAllUsers));
    return (subFolder.isEmpty() ? cache : cache.getChildFile (subFolder)).getFullPathName();
}

juce::String Catalog::GetCatalogFile (bool allUsers) const
{
    // The file sits inside the cache folder, so deleting that folder removes the stored catalogue
    // too.
    return juce::File (GetDataFolder ("Cache", allUsers)).getChildFile ("Catalog.db").getFullPathName();
}

//==============================================================================
bool Catalog::Write()
{
    const juce::ScopedLock sl (*this);
    const juce::File file (GetCatalogFile (catalogForAllUsers));
    LogText ("Catalog::Write() " + file.getFullPathName() + " - Enter ");

    // The lock is held while the list is turned into a tree and written, so no other thread can
    // change it halfway.
    const bool written = CatalogFile::Write (file, CatalogFile::ToTree (products, catalogUpdateDate));
    if (! written)
        LogText ("Catalog::Write() could not write the catalogue cache; the previous one stays");
    return written;
}

bool Catalog::ReadCatalog()
{
    const juce::ScopedLock sl (*this);
    // Emptied before the file is examined, so a missing, read-only or damaged cache leaves an
    // empty catalogue and not the previous one.
    Clear();

    const juce::File file (GetCatalogFile (catalogForAllUsers));
    LogText ("Catalog::ReadCatalog() " + file.getFullPathName() + " - Enter ");

    // Tries to lift a read-only flag; access is tested again below, because this can fail.
    if (file.existsAsFile() && ! file.hasWriteAccess())
        file.setReadOnly (false);

    if (! file.existsAsFile())
    {
        // Nothing cached yet.
    }
    else if (! file.hasWriteAccess())
    {
        LogText ("Catalog is read only...skipping.");
    }
    else if (auto contents = CatalogFile::Read (file); ! contents.valid)
    {
        LogText ("Catalog::ReadCatalog() the cache is damaged and will be rebuilt: " + contents.problem);
    }
    else
    {
        // Taken over even when the file holds no products.
        catalogUpdateDate = contents.updateDate;
        if (contents.hasData)
        {
            for (auto& record : contents.products)
            {
                if (record.manufacturer.isNotEmpty())
                    manufacturers.addIfNotAlreadyThere (record.manufacturer);
                // Local products and the "Bundles" category do not add to the category list.
                if (! record.localProduct && record.category.isNotEmpty() && record.category != "Bundles")
                    categories.addIfNotAlreadyThere (record.category);
                ProductIdComparator order;
                // Moving empties the record, so its manufacturer and category have to be read
                // before this. Sorted insertion keeps the order that the search in FindProduct
                // depends on.
                products.addSorted (order, std::move (record));
            }
            sendActionMessage (CatalogReadyMessage);
        }
    }

    // Sent however the read went, while CatalogReadyMessage is sent only when the file held data.
    sendActionMessage (ReadFromDiskMessage);
    categories.sortNatural();
    LogText ("Catalog::ReadCatalog() - Exit ");
    return ! products.isEmpty();
}

// Takes no lock itself; ReadCatalog calls it with the lock held.
void Catalog::Clear()
{
    LogText ("Catalog::Clear()");
    catalogUpdateDate = {};
    products.clear();
    manufacturers.clear();
    categories.clear();
}

void Catalog::DeleteCache()
{
    const juce::ScopedLock sl (*this);
    LogText ("Catalog::DeleteCache()");
    // A link in place of the folder is removed itself; nothing it points at is touched.
    juce::File (GetCacheFolder ({})).deleteRecursively (false);
    // The products stay in memory and are written again, now with an empty update date.
    catalogUpdateDate = {};
    Write();
}

//==============================================================================
int Catalog::FindProduct (const juce::String& productId, ProductInfo& record)
{
    const juce::ScopedLock sl (*this);
    // The record serves as the search key and as the result. On a miss the index is negative and
    // the record keeps the id with its other fields as passed in, which UpdateProductFromJSON uses
    // as the start of a new product.
    record.productID = productId;
    ProductIdComparator order;
    const auto index = products.indexOfSorted (order, record);
    if (index >= 0)
        record = products.getReference (index);
    return index;
}

// For an id that is not in the catalogue the result is a default record carrying just that id.
ProductInfo Catalog::GetPluginProduct()
{
    ProductInfo record;
    FindProduct (PSPrefs::GetInstance()->PluginProductId, record);
    return record;
}

ProductInfo Catalog::GetModuleProduct()
{
    ProductInfo record;
    FindProduct (PSPrefs::GetInstance()->ModuleProductId, record);
    return record;
}

ProductInfo Catalog::GetInstallerProduct()
{
    ProductInfo record;
    FindProduct (PSPrefs::GetInstance()->InstallerProductId, record);
    return record;
}

void Catalog::UpdateProduct (const ProductInfo& record)
{
    const juce::ScopedLock sl (*this);
    // Receives the stored record, which is not needed; only the index is.
    ProductInfo scratch;
    const auto index = FindProduct (record.productID, scratch);
    if (index >= 0)
    {
        // The id is the same, so replacing the record in place keeps the list sorted.
        products.set (index, record);
    }
    else
    {
        ProductIdComparator order;
        products.addSorted (order, record);
    }
}

int Catalog::GetNumProducts()
{
    const juce::ScopedLock sl (*this);
    return products.size();
}

// Returns a copy made under the lock, so the caller can go through it without holding the lock.
juce::Array<ProductInfo> Catalog::GetProducts()
{
    const juce::ScopedLock sl (*this);
    return products;
}

juce::String Catalog::GetCatalogUpdateDate()
{
    const juce::ScopedLock sl (*this);
    return catalogUpdateDate;
}

juce::StringArray Catalog::GetManufacturers()
{
    const juce::ScopedLock sl (*this);
    return manufacturers;
}

juce::StringArray Catalog::GetCategories()
{
    const juce::ScopedLock sl (*this);
    return categories;
}

//==============================================================================
juce::String Catalog::UpdateProductFromJSON (const juce::var& json)
{
    // JSON without a product id changes nothing, and the caller gets an empty string.
    const auto id = CatalogReader::ProductId (json);
    if (id.isEmpty())
        return {};

    // Held from the lookup to the insert, so that no other thread sees the list between.
    const juce::ScopedLock sl (*this);
    ProductInfo record;
    // Loads the stored record if there is one, so the JSON is applied on top of what is already
    // known.
    const auto index = FindProduct (id, record);
    CatalogReader::ApplyProductJSON (record, json, pluginDataFile);

    if (index < 0)
    {
        ProductIdComparator order;
        products.addSorted (order, record);
    }
    else
    {
        products.set (index, record);
    }

    // Names are only added here: one that no product uses any more stays until Clear.
    if (record.manufacturer.isNotEmpty())
        manufacturers.addIfNotAlreadyThere (record.manufacturer);
    // The same test as in ReadCatalog, so a product counts alike whether it comes from disk or
    // from JSON.
    if (! record.localProduct && record.category.isNotEmpty() && record.category != "Bundles")
        categories.addIfNotAlreadyThere (record.category);
    return id;
}
