// The identity of one preset: where it lives, how it is shown and what kind it is.
#pragma once

#include <juce_core/juce_core.h>

struct PresetInfo
{
    // Values of presetType.
    enum Type
    {
        NoType = 0,
        EffectPreset = 1,
        InstrumentPreset = 2
    };

    // A new identity: the 32 lowercase hexadecimal digits of a random (version 4) UUID.
    static juce::String NewPresetID();

    // The fields as keys of a settings file, each key the prefix followed by the field's name.
    void SaveToSettings (juce::PropertySet& settings, const juce::String& prefix) const;
    void LoadFromSettings (const juce::PropertySet& settings, const juce::String& prefix);

    juce::String collection;
    juce::String category;
    juce::String name;              // the file name without its extension
    juce::String displayName;
    juce::String location;          // the full path of the file; empty when there is none
    juce::String keywords;
    // The key of favourites, recents and the database entry; never stored in the file.
    juce::String presetID;
    int presetType = NoType;
    // A user copy that shadows a factory preset of the same collection, category and name.
    bool bIsEditedFactoryPreset = false;
    // A factory preset the user deleted; kept hidden.
    bool bIsDeletedFactoryPreset = false;
};
