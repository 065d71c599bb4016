// "Favorites-And-Recents.xml": the XML text of a "Stuff" tree holding "Favorites" and
// "RecentPresets", with CR LF line ends and one zero byte after the text.
#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace FavoritesFile
{
    inline const char* const FileName = "Favorites-And-Recents.xml";
    inline const juce::Identifier RootType { "Stuff" };
    inline const juce::Identifier FavoritesType { "Favorites" };
    inline const juce::Identifier RecentsType { "RecentPresets" };

    // Favourite attributes, in their order.
    inline const juce::Identifier FavoriteId { "id" };
    inline const juce::Identifier Name { "name" };
    inline const juce::Identifier Category { "category" };
    inline const juce::Identifier Collection { "collection" };
    inline const juce::Identifier Location { "location" };
    // Recent attributes not shared with favourites.
    inline const juce::Identifier RecentId { "presetID" };
    inline const juce::Identifier TimeUsed { "timeUsed" };

    // Replaces the file once the new one is complete.
    bool Write (const juce::File& file, const juce::ValueTree& stuff);

    enum class ReadOutcome { Missing, Read };
    // The tree of the file; invalid when its text is not a tree. Missing when the file
    // could not be opened.
    ReadOutcome Read (const juce::File& file, juce::ValueTree& stuff);
}
