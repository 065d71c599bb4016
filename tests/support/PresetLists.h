// Presets for the lists of an editor: real preset files in a category of their own under
// the user preset folder, entered in the preset database, with that category current.
#pragma once

#include "presets/database/PresetDB.h"
#include "presets/PresetManager.h"

namespace PresetLists
{
    // One preset file per display name, in a new category of "User Presets"; the lists
    // then show that category (its presets in natural order of their names).
    inline juce::String FillNewCategory (PresetManager& presets, const juce::StringArray& displayNames)
    {
        auto& database = *PresetDB::GetInstance();
        const auto category = "Category " + PresetInfo::NewPresetID().substring (0, 8);
        for (const auto& displayName : displayNames)
        {
            PresetInfo info;
            info.collection = PresetDB::UserPresetsCollection;
            info.category = category;
            info.name = displayName;
            info.displayName = displayName;
            info.presetID = PresetInfo::NewPresetID();
            info.location = presets.GetPresetFilePath (info.collection, category, displayName, false);
            const juce::File file (info.location);
            file.getParentDirectory().createDirectory();
            {
                juce::FileOutputStream out (file);
                presets.WritePresetFile (out, info);
            }
            database.UpdatePresetEntry (info);
        }
        presets.SetCollection (PresetDB::UserPresetsCollection);
        presets.SelectCategory (category);
        return category;
    }
}
