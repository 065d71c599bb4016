// The file of one collection: a JUCE binary value-tree stream of one tree, root
// "Collection" with "Collection_ID" and "Collection_Name", and the collection's preset tree
// as its only child.
#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <optional>
#include "presets/database/CollectionRecord.h"

namespace CollectionFile
{
    inline const juce::Identifier RootType { "Collection" };
    inline const juce::Identifier IdKey { "Collection_ID" };
    inline const juce::Identifier NameKey { "Collection_Name" };
    inline const juce::Identifier PresetTreeType { "Collection_PresetTree" };
    inline const char* const Extension = ".presetdb";

    // Entry properties of the preset tree.
    inline const juce::Identifier EntryId { "id" };
    inline const juce::Identifier EntryType { "presetType" };
    inline const juce::Identifier EntryKeywords { "optionalKeywords" };
    inline const juce::Identifier EntryDisplayName { "displayName" };
    inline const juce::Identifier EntryVersion { "preset_File_Version" };
    inline const juce::Identifier EntryLocation { "location" };
    inline const juce::Identifier EntryFileDate { "file_date" };
    inline const juce::Identifier EntryIsFactory { "isfactorypreset" };
    inline const juce::Identifier EntryFakeDeleted { "bFakeDeleted" };

    enum class ReadOutcome
    {
        Accepted,
        Unreadable,     // could not be opened or holds no well-formed tree
        Incomplete      // a tree without a preset tree or without a name
    };

    // Fills id, name, dbFile, folderName and presetTree.
    ReadOutcome Read (const juce::File& file, CollectionRecord& record);
    // Replaces the file once the new one is complete; false when it could not be written.
    bool Write (const juce::File& file, const CollectionRecord& record);

    // The form of "file_date" and "timeUsed": ISO 8601 without dividers.
    juce::String TimeText (juce::Time time);
}
