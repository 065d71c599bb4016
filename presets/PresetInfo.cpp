/*
 * Stores a preset record as ten separate settings entries and reads it back, and makes new preset
 * ids. The key names are spelled out once in each direction, so a change to one must be made in
 * the other, or that field comes back as its default.
 */
#include "PresetInfo.h"

juce::String PresetInfo::NewPresetID()
{
    return juce::Uuid().toString();
}

void PresetInfo::SaveToSettings (juce::PropertySet& settings, const juce::String& prefix) const
{
    // No separator is added: prefix "p3." gives "p3.collection". Records sharing one settings set
    // need different prefixes, or the later save overwrites the earlier.
    settings.setValue (prefix + "collection", collection);
    settings.setValue (prefix + "category", category);
    settings.setValue (prefix + "name", name);
    settings.setValue (prefix + "displayName", displayName);
    settings.setValue (prefix + "location", location);
    settings.setValue (prefix + "keywords", keywords);
    settings.setValue (prefix + "presetID", presetID);
    settings.setValue (prefix + "bIsEditedFactoryPreset", bIsEditedFactoryPreset);
    settings.setValue (prefix + "bIsDeletedFactoryPreset", bIsDeletedFactoryPreset);
    settings.setValue (prefix + "presetType", presetType);
}

// Assigns every field, so nothing of the record's former content survives a load from missing
// keys.
void PresetInfo::LoadFromSettings (const juce::PropertySet& settings, const juce::String& prefix)
{
    collection = settings.getValue (prefix + "collection", {});
    category = settings.getValue (prefix + "category", {});
    name = settings.getValue (prefix + "name", {});
    displayName = settings.getValue (prefix + "displayName", {});
    location = settings.getValue (prefix + "location", {});
    keywords = settings.getValue (prefix + "keywords", {});
    presetID = settings.getValue (prefix + "presetID", {});
    bIsEditedFactoryPreset = settings.getBoolValue (prefix + "bIsEditedFactoryPreset", false);
    bIsDeletedFactoryPreset = settings.getBoolValue (prefix + "bIsDeletedFactoryPreset", false);
    presetType = settings.getIntValue (prefix + "presetType", 0);
}
