// The identity of one preset: where it lives, how it is shown and what kind it is.
#pragma once

#include <juce_core/juce_core.h>

struct PresetInfo
{
    // The fields as keys of a settings file, each key the prefix followed by the field's name.
    void SaveToSettings (juce::PropertySet& settings, const juce::String& prefix) const;
    void LoadFromSettings (const juce::PropertySet& settings, const juce::String& prefix);

    juce::String collection;
    juce::String category;
    juce::String name;
    juce::String displayName;
    juce::String location;
    juce::String keywords;
    juce::String presetID;
    bool bIsEditedFactoryPreset = false;
    bool bIsDeletedFactoryPreset = false;
    int presetType = 0;
};
