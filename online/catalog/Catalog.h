// The process-wide catalogue of the maker's products: the records the web service
// delivered, in id order, cached in "Catalog.db" in the product's "Cache" folder. It is a
// member of the online client, merges the catalogue pages the client downloads, and tells
// its listeners when (part of) the catalogue has arrived.
//
// Lock order: the client's RequestLock is released before CatalogLock is taken, and
// RequestLock is never taken while CatalogLock is held. The merge takes the downloaded
// pages under RequestLock, lets it go, and only then merges under CatalogLock.
#pragma once

#include "ProductInfo.h"
#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

class PSInternet;

class Catalog : public juce::ActionListener,
                public juce::ActionBroadcaster,
                public juce::CriticalSection   // CatalogLock
{
public:
    inline static const juce::String CatalogReadyMessage { "catalog_ready" };
    inline static const juce::String ReadFromDiskMessage { "catalog_read_from_disk" };
    inline static const juce::String FullCatalogMessage { "full_catalog_received" };
    inline static const juce::String PartCatalogMessage { "catalog_received" };

    explicit Catalog (PSInternet& client);
    ~Catalog() override;

    // Makes the folders and reads the cache; once per process, by the first instance.
    void Init();
    // Stores the records in "Catalog.db"; false when the file could not be written (the
    // previous file then stays).
    bool Write();
    // Replaces the records by those of "Catalog.db"; true when it held any.
    bool ReadCatalog();
    // Deletes the whole cache folder and writes the records in memory back with no date.
    void DeleteCache();

    // Folders, without a trailing separator.
    juce::String GetDataFolder (const juce::String& name, bool allUsers) const;
    juce::String GetSettingsFolder() const;
    juce::String GetPluginFolderPath() const;
    juce::String GetCacheFolder (const juce::String& subFolder) const;
    juce::String GetCatalogFile (bool allUsers) const;

    // Copies the record with this id into record and returns its index, or -1 (record
    // then keeps what the caller put in, with the id set).
    int FindProduct (const juce::String& productId, ProductInfo& record);
    ProductInfo GetPluginProduct();
    ProductInfo GetModuleProduct();
    ProductInfo GetInstallerProduct();
    void UpdateProduct (const ProductInfo& record);
    int GetNumProducts();
    // Copies of every record, in the catalogue's order.
    juce::Array<ProductInfo> GetProducts();
    juce::String GetCatalogUpdateDate();
    juce::StringArray GetManufacturers();
    juce::StringArray GetCategories();

    // Merges one product object of the web service; returns its id, empty when it had none.
    juce::String UpdateProductFromJSON (const juce::var& json);
    // Merges one downloaded page; with validate, drops the products no page named since
    // the last validation.
    void UpdateCatalog (const juce::var& page, bool validate);
    // Copies the ratings of a latest-ratings reply into the records.
    void UpdateCatalogReviews (const juce::var& response);

    // Loads the cached picture of the id into image. A picture not cached, or one that does
    // not decode, is asked for from the web service and gives false; with checkOnly the
    // answer is whether the file is there, and nothing is loaded.
    bool GetImage (const juce::String& imageId, juce::Image& image, bool checkOnly);
    // Store a downloaded picture (PNG, JPEG or GIF, kept as it came) or sound in the cache.
    // False, with no file left behind, for an id that is not a plain id, bytes that are no
    // picture, or a file that could not be written whole.
    bool SaveImage (const juce::String& imageId, juce::InputStream& data);
    bool SaveImageFromMemory (const juce::String& imageId, const void* data, size_t size);
    bool SaveSound (const juce::String& soundId, juce::InputStream& data);
    bool SaveSoundFromMemory (const juce::String& soundId, const void* data, size_t size);
    // The cache file of a plain id; a non-existent file for any other id.
    juce::File GetImageFile (const juce::String& imageId) const;
    juce::File GetSoundFile (const juce::String& soundId) const;

    void actionListenerCallback (const juce::String& message) override;

    juce::File imagesFolder, soundsFolder, pluginFolder, pluginDataFile;

private:
    void Clear();
    // Deletes a stale product's own file: only inside the product's data folder, never
    // through a link, and never a file another record still names.
    void DeleteStaleFile (const juce::String& path);

    PSInternet& client;
    juce::String productFolderName;
    juce::Array<ProductInfo> products;
    juce::StringArray catalogBatchIds;
    juce::StringArray manufacturers;
    juce::StringArray categories;
    juce::String catalogUpdateDate;
    bool writeOnDestroy = false;

    JUCE_DECLARE_NON_COPYABLE (Catalog)
};
