// The category and preset lists of a PresetManager, built from the preset database.
#include "PresetManager.h"
#include "PresetDB.h"
#include "PresetPaths.h"
#include "../core/PSPrefs.h"

namespace
{
    const PresetCategory emptyCategory;
}

const PresetCategory& PresetManager::GetCategory (int index) const
{
    return juce::isPositiveAndBelow (index, categories.size()) ? categories.getReference (index) : emptyCategory;
}

void PresetManager::GetPresetInfo (int index, PresetInfo& info) const
{
    const auto& presets = GetCategory (currentCategoryIndex).presets;
    info = juce::isPositiveAndBelow (index, presets.size()) ? presets.getReference (index) : PresetInfo();
}

juce::String PresetManager::GetPresetName (int index) const
{
    PresetInfo info;
    GetPresetInfo (index, info);
    return info.name;
}

juce::String PresetManager::GetPresetDisplayName (int index) const
{
    PresetInfo info;
    GetPresetInfo (index, info);
    return info.displayName;
}

int PresetManager::FindPresetIndex (const juce::String& presetID) const
{
    const auto& presets = GetCategory (currentCategoryIndex).presets;
    for (int i = 0; i < presets.size(); ++i)
        if (presets.getReference (i).presetID == presetID)
            return i;
    return -1;
}

int PresetManager::FindPresetIndexByLocation (const juce::String& path) const
{
    const auto& presets = GetCategory (currentCategoryIndex).presets;
    for (int i = 0; i < presets.size(); ++i)
        if (presets.getReference (i).location.equalsIgnoreCase (path))
            return i;
    return -1;
}

int PresetManager::FindPresetIndexByDisplayName (const juce::String& displayName) const
{
    const auto& presets = GetCategory (currentCategoryIndex).presets;
    for (int i = 0; i < presets.size(); ++i)
        if (presets.getReference (i).displayName == displayName)
            return i;
    return -1;
}

int PresetManager::FindPresetIndexByName (const juce::String& name) const
{
    const auto& presets = GetCategory (currentCategoryIndex).presets;
    for (int i = presets.size(); --i >= 0;)
        if (presets.getReference (i).name == name)
            return i;
    return -1;
}

int PresetManager::FindCategoryIndex (const juce::String& name, bool add, bool addToNames)
{
    for (int i = 0; i < categories.size(); ++i)
        if (categories.getReference (i).name == name)
            return i;
    if (! add)
        return -1;
    PresetCategory category;
    category.name = name;
    categories.add (category);
    if (addToNames)
        categoryNames.add (name);
    return categories.size() - 1;
}

juce::String PresetManager::GetCurrentCategoryName (bool ofCurrentPreset) const
{
    return ofCurrentPreset ? CurrentPreset.category : GetCategory (currentCategoryIndex).name;
}

int PresetManager::GetSearchCount (const juce::String& categoryName) const
{
    const auto found = searchCounts.find (categoryName);
    return found != searchCounts.end() ? found->second : 0;
}

void PresetManager::GetCollectionNames (juce::StringArray& names)
{
    const juce::ScopedLock lock (database->DatabaseLock);
    for (int c = 0; c < database->GetNumCollections(); ++c)
    {
        const auto name = database->GetCollectionName (c);
        if (! database->FactoryPresetExists (name) || database->GetNumPresetsInCollection (c) > 0)
            names.add (name);
    }
}

juce::String PresetManager::GetPresetFilePath (const juce::String& collection, const juce::String& category,
                                               const juce::String& name, bool searchFactory)
{
    const auto fileName = juce::File::createLegalFileName (name) + "." + PSPrefs::GetInstance()->PresetFileSuffix;
    const auto compose = [&] (const juce::String& root)
    {
        return juce::File (root).getChildFile (juce::File::createLegalFileName (collection))
                                .getChildFile (juce::File::createLegalFileName (category))
                                .getChildFile (fileName);
    };
    const auto userPath = compose (database->GetUserPresetFolder());
    if (searchFactory && ! userPath.existsAsFile())
        if (const auto factoryPath = compose (database->GetFactoryPresetFolder()); factoryPath.existsAsFile())
            return factoryPath.getFullPathName();
    return userPath.getFullPathName();
}

bool PresetManager::IsFavorite (const juce::String& presetID)
{
    return database->IsFavorite (presetID);
}

//==============================================================================
void PresetManager::SetCollection (const juce::String& collection)
{
    const auto previousCategory = GetCurrentCategoryName (false);
    const int rowBefore = GetCurrentPresetIndex();
    listCollection = collection;

    categories.clearQuick();
    categoryNames.clearQuick();
    const int all = FindCategoryIndex (AllPresetsCategory, true, true);
    searchCounts.clear();

    {
        const juce::ScopedLock lock (database->DatabaseLock);
        juce::Array<int> chosen;
        const int only = collection == AllCollections ? -1 : database->IndexOfCollection (collection);
        if (only >= 0)
            chosen.add (only);
        else
            for (int c = 0; c < database->GetNumCollections(); ++c)
                chosen.add (c);

        for (const int c : chosen)
            for (int k = 0; k < database->GetNumCategories (c); ++k)
            {
                const auto name = database->GetCategoryName (c, k);
                const int row = FindCategoryIndex (name, true, false);
                int entered = 0;
                PresetInfo info;
                for (int p = 0; p < database->GetNumPresetsInCategory (c, k); ++p)
                {
                    if (! database->GetPresetInfo (c, k, p, info) || info.bIsDeletedFactoryPreset
                        || info.location.isEmpty() || (typeFilter != 0 && info.presetType != typeFilter)
                        || (! searchWords.isEmpty() && ! MatchesSearch (info)))
                        continue;
                    categories.getReference (row).presets.add (info);
                    categories.getReference (all).presets.add (info);
                    ++entered;
                }
                if (entered > 0)
                {
                    if (! categoryNames.contains (name))
                        categoryNames.add (name);
                    searchCounts[name] += entered;
                    searchCounts[AllPresetsCategory] += entered;
                }
            }
    }

    // Added in database order, sorted once: the same order as inserting one by one.
    for (auto& category : categories)
        category.Sort();

    RebuildRecentCategory();
    RebuildFavoritesCategory();

    std::stable_sort (categories.begin(), categories.end(), [] (const PresetCategory& a, const PresetCategory& b)
                      { return a.name.compareIgnoreCase (b.name) < 0; });
    categoryNames.sortNatural();

    SelectCategory (categoryNames.contains (previousCategory) ? previousCategory : AllPresetsCategory);

    int row = FindPresetIndex (CurrentPreset.presetID);
    if (row < 0 && CurrentPreset.location.isNotEmpty())
        row = FindPresetIndexByLocation (CurrentPreset.location);
    bool changed = false;
    if (row >= 0)
    {
        PresetInfo listed;
        GetPresetInfo (row, listed);
        changed = row != rowBefore || listed.presetID != CurrentPreset.presetID;
        CurrentPresetIndex = row;
        CurrentPreset = listed;
    }
    // Only a change of the current preset is announced: the editor takes that for a
    // fresh preset and forgets its unsaved changes, which a mere rebuild must not do.
    if (changed)
        sendChangeMessage();
}

void PresetManager::RebuildRecentCategory()
{
    RebuildPseudoCategory (RecentCategory, true);
}

void PresetManager::RebuildFavoritesCategory()
{
    RebuildPseudoCategory (FavoritesCategory, false);
}

void PresetManager::RebuildPseudoCategory (const juce::String& name, bool recents)
{
    const int row = FindCategoryIndex (name, true, true);
    auto& presets = categories.getReference (row).presets;
    presets.clearQuick();
    {
        const juce::ScopedLock lock (database->DatabaseLock);
        const int count = recents ? database->GetNumRecents() : database->GetNumFavorites();
        PresetInfo info;
        for (int i = 0; i < count; ++i)
        {
            const bool found = recents ? database->GetRecentInfo (i, info) : database->GetFavoriteInfo (i, info);
            if (found && ! info.bIsDeletedFactoryPreset && (searchWords.isEmpty() || MatchesSearch (info)))
                presets.add (info);
        }
    }
    searchCounts[name] = presets.size();
    PublishCount();
}

void PresetManager::PublishCount()
{
    PublishedPresetCount.store (GetCategory (currentCategoryIndex).presets.size(), std::memory_order_relaxed);
}

bool PresetManager::SelectCategory (const juce::String& name)
{
    if (name.isEmpty())
        return true;
    currentCategoryIndex = FindCategoryIndex (name, true, true);
    CurrentPresetIndex = FindPresetIndex (CurrentPreset.presetID);
    PublishCount();
    return true;
}

bool PresetManager::SelectCategoryAt (int index)
{
    return SelectCategory (GetCategory (index).name);
}

void PresetManager::SetSearchText (const juce::String& text)
{
    if (text == searchText)
        return;
    searchWords.clearQuick();
    searchCounts.clear();
    for (const auto& word : juce::StringArray::fromTokens (text, " ", {}))
        if (word.trim().isNotEmpty())
            searchWords.add (word.trim());
    searchText = text;
    SetCollection (GetCurrentCollection());
}

bool PresetManager::MatchesSearch (const PresetInfo& info) const
{
    if (searchWords.isEmpty())
        return true;
    for (const auto* text : { &info.category, &info.keywords, &info.displayName })
    {
        if (text->isEmpty())
            continue;
        bool all = true;
        for (const auto& word : searchWords)
            if (! text->containsIgnoreCase (word))
            {
                all = false;
                break;
            }
        if (all)
            return true;
    }
    return false;
}

void PresetManager::SetTypeFilter (int type)
{
    if (type == typeFilter)
        return;
    typeFilter = type;
    SetCollection (GetCurrentCollection());
}

void PresetManager::SelectCollection (const juce::String& collection)
{
    if (collection == AllCollections || collection == browserCollection || database->IndexOfCollection (collection) < 0)
        return;
    browserCollection = collection;
    SetCollection (collection);
}

bool PresetManager::SetCurrentPreset (const PresetInfo& info)
{
    CurrentPreset = info;
    CurrentPresetIndex = FindPresetIndex (info.presetID);
    return GetCurrentPresetIndex() >= 0;
}

void PresetManager::SetFavorite (const PresetInfo& info, bool on)
{
    database->SetFavorite (info.presetID, on);
}

void PresetManager::AddToRecents (const juce::String& presetID, bool broadcast)
{
    database->AddRecentPreset (presetID, broadcast);
}

void PresetManager::RefreshPresets()
{
    database->RequestRescan();
}

//==============================================================================
void PresetManager::actionListenerCallback (const juce::String& message)
{
    if (message == PresetDB::UpdateEverythingMessage)
    {
        SetCollection (GetCurrentCollection());
        UpdateCurrentRow();
    }
    else if (message == PresetDB::UpdateRecentMessage)
    {
        RebuildRecentCategory();
        UpdateCurrentRow();
    }
    else if (message == "preset-drop-showing")
    {
        sendActionMessage (message);
    }
    else if (message == "preset-drop-hiding")
    {
        sendActionMessage (message);
        SetSearchText ({});
    }
}

void PresetManager::UpdateCurrentRow()
{
    if (CurrentPreset.presetID.isEmpty())
        return;
    const int before = GetCurrentPresetIndex();
    int row = FindPresetIndex (CurrentPreset.presetID);
    if (row < 0)
        row = FindPresetIndexByDisplayName (CurrentPreset.displayName);
    CurrentPresetIndex = row;
    if (row != before && row >= 0)
        sendChangeMessage();
}
