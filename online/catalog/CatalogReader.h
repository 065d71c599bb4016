// Turning one product object of the web service into a catalogue record: keys that the
// object carries overwrite the stored fields, absent keys keep them.
#pragma once

#include "ProductInfo.h"

namespace CatalogReader
{
    // The object's "id" as text; empty when it is not an object or has none.
    juce::String ProductId (const juce::var& object);

    // Applies every key the object carries to the record ("plugins" products get the
    // plug-in data file as their file).
    void ApplyProductJSON (ProductInfo& record, const juce::var& object, const juce::File& pluginDataFile);
}
