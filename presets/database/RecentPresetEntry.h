// One recently used preset. The three names are known only once the entry has been read
// back from the favourites file.
#pragma once

#include <juce_core/juce_core.h>

struct RecentPresetEntry
{
    juce::String presetID;
    juce::Time timeUsed;
    juce::String collection;
    juce::String category;
    juce::String name;
};
