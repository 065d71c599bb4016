// "Catalog.db": the cached catalogue as a binary value tree. Root "catalog" with the
// catalogue's update date, one child "data", and one child "i<n>" per product in list
// order, each property named after its product field. Lists are stored as lists, so a
// keyword holding a comma comes back whole; a list stored as comma-joined text by an
// older writer is still read.
#pragma once

#include "ProductInfo.h"
#include <juce_data_structures/juce_data_structures.h>

namespace CatalogFile
{
    struct Contents
    {
        bool valid = false;         // the bytes held one catalogue tree
        bool hasData = false;       // it had a "data" child
        juce::String updateDate;
        juce::Array<ProductInfo> products;     // in file order
        juce::String problem;       // why not valid, for the log
    };

    juce::ValueTree ToTree (const juce::Array<ProductInfo>& products, const juce::String& updateDate);
    Contents FromTree (const juce::ValueTree& root);

    // One product as stored and back. Reading starts from a default record and leaves any
    // missing key at the empty value of its kind.
    juce::ValueTree ToProductTree (const ProductInfo& product, int index);
    ProductInfo FromProductTree (const juce::ValueTree& tree);

    // The file's bytes read through the checked reader: a damaged file gives !valid.
    Contents Read (const juce::File& file);
    Contents ReadFromMemory (const void* data, size_t size);

    // Writes a sibling and puts it in place only when complete; false when anything failed,
    // the old file then stays as it was.
    bool Write (const juce::File& file, const juce::ValueTree& root);
}
