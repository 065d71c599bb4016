// One collection of the preset database. Copies share the tree.
#pragma once

#include <juce_data_structures/juce_data_structures.h>

struct CollectionRecord
{
    juce::ValueTree presetTree;     // "Collection_PresetTree": categories, then preset entries
    juce::String folderName;        // the legal folder name of name
    juce::String name;
    juce::String dbFile;            // full path of the collection file
    juce::String id;                // 32 lowercase hexadecimal digits
};
