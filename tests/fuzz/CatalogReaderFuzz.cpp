// The catalogue's readers on bytes from outside: a downloaded page of product JSON merged
// into records (and those records through the cache file and back), or a damaged
// "Catalog.db". The first byte chooses which.
#include "online/catalog/CatalogFile.h"
#include "online/catalog/CatalogReader.h"
#include "online/web/JsonReply.h"

namespace
{
    // Later objects with an ID already seen update the earlier record: IDs B, A, B leave two
    // records, A then B, with both B objects applied in turn.
    void MergePage (const juce::String& text)
    {
        const auto page = JsonReply::Parse (text);
        juce::Array<ProductInfo> products;
        // The search and the insertion must share this order, as indexOfSorted only finds records
        // in an array sorted the same way.
        ProductIdComparator order;
        const juce::File pluginDataFile ("/nonexistent/plugindatafile");

        const auto merge = [&] (const juce::var& object)
        {
            const auto id = CatalogReader::ProductId (object);
            if (id.isEmpty())
                return;
            ProductInfo record;
            record.productID = id;
            const auto index = products.indexOfSorted (order, record);
            if (index >= 0)
                record = products[index];
            CatalogReader::ApplyProductJSON (record, object, pluginDataFile);
            // Replacing in place keeps the array sorted as long as productID is unchanged.
            if (index >= 0)
                products.set (index, record);
            else
                products.addSorted (order, record);
        };

        // Anything but an array, even a missing value, is merged as one object.
        const auto data = page.getProperty ("data", {});
        if (const auto* list = data.getArray())
            for (const auto& item : *list)
                merge (item);
        else
            merge (data);

        juce::MemoryOutputStream out;
        CatalogFile::ToTree (products, page.getProperty ("timestamp", {}).toString()).writeToStream (out);
        const auto back = CatalogFile::ReadFromMemory (out.getData(), out.getDataSize());
        // An empty list must also come back valid. Only the count is compared, not the fields.
        if (! back.valid || back.products.size() != products.size())
            abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // Only the lowest bit counts: 0 and 2 choose the page, 1 and 3 the cache file. The explicit
    // length is needed because the input has no terminating null.
    if ((data[0] & 1) == 0)
        MergePage (juce::String::fromUTF8 ((const char*) data + 1, (int) size - 1));
    else
        CatalogFile::ReadFromMemory (data + 1, size - 1);
    return 0;
}
