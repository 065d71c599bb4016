// The category and preset lists of a PresetManager, built from the preset database.
#include "PresetManager.h"
#include <algorithm>
#include <utility>
#include "presets/database/PresetDB.h"
#include "PresetPaths.h"
#include "../core/PSPrefs.h"
#include "presets/browser/PresetDropList.h"

namespace
{
    // Has static lifetime, so GetCategory can hand out a reference to it for an index that does
    // not exist.
    const PresetCategory emptyCategory;
}

// Accepts any index. Callers can read the result's presets without a range check, which matters
// while the lists are empty or being rebuilt. The reference is good until categories next changes.
const PresetCategory& PresetManager::GetCategory (int index) const
{
    return juce::isPositiveAndBelow (index, categories.size()) ? categories.getReference (index) : emptyCategory;
}

// The index counts rows of the current category. Outside the list the caller's record is
// overwritten with a default one, so nothing of its earlier content remains.
void PresetManager::GetPresetInfo (int index, PresetInfo& info) const
{
    const auto& presets = GetCategory (currentCategoryIndex).presets;
    info = juce::isPositiveAndBelow (index, presets.size()) ? *presets.getUnchecked (index) : PresetInfo();
}

// Takes the names PublishList left under the same lock and does not touch categories, which the
// rebuilds change without a lock. StringArray answers an out-of-range index with an empty string.
juce::String PresetManager::GetPublishedPresetName (int index) const
{
    const juce::SpinLock::ScopedLockType lock (PublishedNamesLock);
    return PublishedPresetNames[index];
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

// Looks in the current category only, so -1 means "not in the shown list" and not "unknown to the
// database".
int PresetManager::FindPresetIndex (const juce::String& presetID) const
{
    const auto& presets = GetCategory (currentCategoryIndex).presets;
    for (int i = 0; i < presets.size(); ++i)
        if (presets.getUnchecked (i)->presetID == presetID)
            return i;
    return -1;
}

// Letter case is ignored, so the same file is found when its path was written with other capitals.
int PresetManager::FindPresetIndexByLocation (const juce::String& path) const
{
    const auto& presets = GetCategory (currentCategoryIndex).presets;
    for (int i = 0; i < presets.size(); ++i)
        if (presets.getUnchecked (i)->location.equalsIgnoreCase (path))
            return i;
    return -1;
}

int PresetManager::FindPresetIndexByDisplayName (const juce::String& displayName) const
{
    const auto& presets = GetCategory (currentCategoryIndex).presets;
    for (int i = 0; i < presets.size(); ++i)
        if (presets.getUnchecked (i)->displayName == displayName)
            return i;
    return -1;
}

// Searches from the end: with the name at rows 2 and 7 it gives 7, where the display name search
// above would give the first match.
int PresetManager::FindPresetIndexByName (const juce::String& name) const
{
    const auto& presets = GetCategory (currentCategoryIndex).presets;
    for (int i = presets.size(); --i >= 0;)
        if (presets.getUnchecked (i)->name == name)
            return i;
    return -1;
}

// addToNames has an effect only when the category is created here; a category that exists already
// is not added to categoryNames later. Adding may move the array's elements, so a reference from
// getReference must not be kept across a call with add set.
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

// Uses find instead of the index operator, which would add an entry for an unknown name.
int PresetManager::GetSearchCount (const juce::String& categoryName) const
{
    const auto found = searchCounts.find (categoryName);
    return found != searchCounts.end() ? found->second : 0;
}

// Appends to the caller's array without clearing it. The lock spans the loop because the index c
// means something only while the database does not change.
void PresetManager::GetCollectionNames (juce::StringArray& names)
{
    const juce::ScopedLock lock (database->DatabaseLock);
    for (int c = 0; c < database->GetNumCollections(); ++c)
    {
        const auto name = database->GetCollectionName (c);
        // A collection that has a factory counterpart is left out when it holds no presets; one
        // without a counterpart is listed even when empty.
        if (! database->FactoryPresetExists (name) || database->GetNumPresetsInCollection (c) > 0)
            names.add (name);
    }
}

// Builds root/collection/category/name plus the suffix from the preferences. Each part loses
// characters that a file name may not hold, so "Sub/Low" becomes "SubLow" and shares its file with
// a preset of that very name.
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
    // The factory path is given only when it was asked for, the user file is missing and the
    // factory file exists. Otherwise the user path comes back, whether or not a file is there, so
    // it also serves as the target of a save.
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
    // A full rebuild: the snapshot is read anew and BuildLists reads the recents and favourites
    // too. Filter changes go through RebuildForNewFilter, which spares the database where it can.
    TakeListSnapshot (collection);
    BuildLists (collection, true);
}

// A name the database does not know stands for every collection, just like AllCollections. Both
// give one key, so switching between them does not count as a new snapshot.
juce::String PresetManager::SnapshotKey (const juce::String& collection)
{
    const int only = collection == AllCollections ? -1 : database->IndexOfCollection (collection);
    return only >= 0 ? collection : AllCollections;
}

// Filters the snapshot already held and reads a new one only when none was taken or the collection
// differs. With a new snapshot the recents and favourites are read again even if the caller did
// not ask for it.
void PresetManager::RebuildForNewFilter (bool readPseudoCategories)
{
    const auto collection = GetCurrentCollection();
    const bool fresh = ! listSnapshot.taken || listSnapshot.collection != SnapshotKey (collection);
    if (fresh)
        TakeListSnapshot (collection);
    BuildLists (collection, fresh || readPseudoCategories);
}

void PresetManager::TakeListSnapshot (const juce::String& collection)
{
    // The lists point into the records about to go; BuildLists fills them again.
    for (auto& category : categories)
        category.presets.clearQuick();
    collectionsChanged = true;

    auto& snapshot = listSnapshot;
    snapshot.taken = true;
    snapshot.collection = SnapshotKey (collection);
    snapshot.categoryNames.clearQuick();
    snapshot.sourceNames.clear();
    snapshot.presets.clear();

    {
        // Held over the whole walk, because the collection, category and preset indices are
        // positions that a change of the database would shift. The sort below works on the copies
        // and needs no lock.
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
                // Categories of the same name in different collections become one. If collection 0
                // has "Bass" and "Pads" and collection 1 has "Pads" and "Keys", categoryNames is
                // Bass, Pads, Keys and sourceNames is 0, 1, 1, 2.
                const auto name = database->GetCategoryName (c, k);
                int nameIndex = snapshot.categoryNames.indexOf (name);
                if (nameIndex < 0)
                {
                    nameIndex = snapshot.categoryNames.size();
                    snapshot.categoryNames.add (name);
                }
                const int source = (int) snapshot.sourceNames.size();
                snapshot.sourceNames.push_back (nameIndex);

                PresetInfo info;
                for (int p = 0; p < database->GetNumPresetsInCategory (c, k); ++p)
                {
                    // Deleted factory presets and records without a file location cannot be
                    // loaded, so they do not enter the snapshot and need no test later.
                    if (! database->GetPresetInfo (c, k, p, info) || info.bIsDeletedFactoryPreset || info.location.isEmpty())
                        continue;
                    // Growing the vector and sorting it both move the entries, so no pointer to
                    // one may be taken before the snapshot is finished. BuildLists collects its
                    // pointers afterwards.
                    snapshot.presets.push_back (ListSnapshot::MakeEntry (info, source));
                }
            }
    }

    // Once in display-name order, every filtered list keeps that order: the same as inserting
    // the shown records one by one in database order.
    std::stable_sort (snapshot.presets.begin(), snapshot.presets.end(),
                      [] (const ListSnapshot::Entry& a, const ListSnapshot::Entry& b)
                      { return PresetCategory::ComesBefore (a.info, b.info); });
}

// The upper-case forms are made once here, so a search step compares bytes without converting any
// record again. The source matters for ordinary records; the recents and favourites pass 0, which
// is not read.
PresetManager::ListSnapshot::Entry PresetManager::ListSnapshot::MakeEntry (const PresetInfo& info, int source)
{
    return { info,
             { info.category.toUpperCase().toStdString(), info.keywords.toUpperCase().toStdString(),
               info.displayName.toUpperCase().toStdString() },
             source };
}

// Fills the lists from the snapshot in two passes, one to count and one to add, then adds the
// recents and favourites, sorts, and finds the current preset again. The lists hold pointers into
// the snapshot, not copies, so the snapshot must not change while they are in use.
void PresetManager::BuildLists (const juce::String& collection, bool readPseudoCategories)
{
    // Taken before the lists are cleared, because the current category's name is stored in the
    // array about to be emptied.
    const auto previousCategory = GetCurrentCategoryName (false);
    const int rowBefore = GetCurrentPresetIndex();
    listCollection = collection;

    categories.clearQuick();
    categoryNames.clearQuick();
    const int all = FindCategoryIndex (AllPresetsCategory, true, true);
    searchCounts.clear();

    const auto& snapshot = listSnapshot;
    std::vector<int> rows;
    rows.reserve ((size_t) snapshot.categoryNames.size());
    // Maps each snapshot name to its place in categories. The names are not offered yet: a
    // category enters categoryNames further down, once a preset of it has passed the filter.
    for (const auto& name : snapshot.categoryNames)
        rows.push_back (FindCategoryIndex (name, true, false));

    // Counted first, so that each list is allocated once.
    std::vector<bool> shown (snapshot.presets.size());
    // entered counts by database category and perName by merged name. If 3 presets pass in the
    // first "Pads" above and 2 in the second, entered is 0, 3, 2, 0 and perName is 0, 5, 0.
    std::vector<int> entered (snapshot.sourceNames.size(), 0);
    std::vector<int> perName ((size_t) snapshot.categoryNames.size(), 0);
    int total = 0;
    for (size_t i = 0; i < shown.size(); ++i)
    {
        const auto& entry = snapshot.presets[i];
        // A type filter of 0 lets every type through. A record has to pass both the type and the
        // search to be shown.
        shown[i] = (typeFilter == 0 || entry.info.presetType == typeFilter) && MatchesSearchTexts (entry);
        if (shown[i])
        {
            ++entered[(size_t) entry.source];
            ++perName[(size_t) snapshot.sourceNames[(size_t) entry.source]];
            ++total;
        }
    }
    categories.getReference (all).presets.ensureStorageAllocated (total);
    for (size_t n = 0; n < rows.size(); ++n)
        categories.getReference (rows[n]).presets.ensureStorageAllocated (perName[n]);
    for (size_t i = 0; i < shown.size(); ++i)
    {
        if (! shown[i])
            continue;
        // The same record is entered twice, under its own category and under "<All Presets>".
        // Walking the sorted snapshot gives both lists display-name order without another sort.
        const auto* info = &snapshot.presets[i].info;
        categories.getReference (rows[(size_t) snapshot.sourceNames[(size_t) snapshot.presets[i].source]]).presets.add (info);
        categories.getReference (all).presets.add (info);
    }

    // Names and counts in database order, as the categories were met.
    for (size_t source = 0; source < entered.size(); ++source)
    {
        if (entered[source] == 0)
            continue;
        const auto& name = snapshot.categoryNames[snapshot.sourceNames[source]];
        if (! categoryNames.contains (name))
            categoryNames.add (name);
        // Added up, not set, because one name can have several sources: 3 and 2 give "Pads" 5, and
        // the total grows by the same 5.
        searchCounts[name] += entered[source];
        searchCounts[AllPresetsCategory] += entered[source];
    }

    // A search step skips the reading and filters the records already held. These two lists are
    // filled in either case, since the categories they belong to were cleared above.
    if (readPseudoCategories)
    {
        ReadPseudoCategory (listSnapshot.recents, true);
        ReadPseudoCategory (listSnapshot.favorites, false);
    }
    FillPseudoCategory (RecentCategory, listSnapshot.recents);
    FillPseudoCategory (FavoritesCategory, listSnapshot.favorites);

    // Sorting moves the categories, so all, rows and currentCategoryIndex no longer point at the
    // right ones. ChooseCategory therefore finds its category by name.
    std::stable_sort (categories.begin(), categories.end(), [] (const PresetCategory& a, const PresetCategory& b)
                      { return a.name.compareIgnoreCase (b.name) < 0; });
    categoryNames.sortNatural();

    // A category that lost its last match is missing from categoryNames, and the choice then falls
    // back to "<All Presets>", which is present after each build.
    ChooseCategory (categoryNames.contains (previousCategory) ? previousCategory : AllPresetsCategory);

    // ChooseCategory has just looked the current preset up in the chosen list.
    int row = CurrentPresetIndex.load();
    // The location is the second try, for a record that came back from the database under another
    // ID but for the same file.
    if (row < 0 && CurrentPreset.location.isNotEmpty())
        row = FindPresetIndexByLocation (CurrentPreset.location);
    bool changed = false;
    if (row >= 0)
    {
        PresetInfo listed;
        GetPresetInfo (row, listed);
        // A preset that moved from row 3 to row 5 counts as changed, and so does another ID in the
        // same row. When no row is found, CurrentPreset keeps its content and nothing is
        // announced.
        changed = row != rowBefore || listed.presetID != CurrentPreset.presetID;
        CurrentPresetIndex = row;
        SetCurrentPresetInfo (listed);
    }
    RefreshDropList();
    // Only a change of the current preset is announced: the editor takes that for a
    // fresh preset and forgets its unsaved changes, which a mere rebuild must not do.
    if (changed)
        sendChangeMessage();
}

// Reading clears the records that the category's list points to, so the list has to be filled
// again straight afterwards. Publishing follows because this may be the category the host sees.
void PresetManager::RebuildRecentCategory()
{
    ReadPseudoCategory (listSnapshot.recents, true);
    FillPseudoCategory (RecentCategory, listSnapshot.recents);
    PublishList();
}

void PresetManager::RebuildFavoritesCategory()
{
    ReadPseudoCategory (listSnapshot.favorites, false);
    FillPseudoCategory (FavoritesCategory, listSnapshot.favorites);
    PublishList();
}

// Keeps the database's order instead of sorting by name, so the sequence of the recents is
// preserved. The lock covers the count and the reads, which keeps the index in range.
void PresetManager::ReadPseudoCategory (std::vector<ListSnapshot::Entry>& records, bool recents)
{
    records.clear();
    const juce::ScopedLock lock (database->DatabaseLock);
    const int count = recents ? database->GetNumRecents() : database->GetNumFavorites();
    PresetInfo info;
    for (int i = 0; i < count; ++i)
    {
        const bool found = recents ? database->GetRecentInfo (i, info) : database->GetFavoriteInfo (i, info);
        if (found && ! info.bIsDeletedFactoryPreset)
            records.push_back (ListSnapshot::MakeEntry (info, 0));
    }
}

// The category is offered even when it is empty, so "<Recent>" can stay chosen during a search
// that matches nothing in it. The pointers lead into records, which must therefore outlive this
// list unchanged.
void PresetManager::FillPseudoCategory (const juce::String& name, const std::vector<ListSnapshot::Entry>& records)
{
    const int row = FindCategoryIndex (name, true, true);
    auto& presets = categories.getReference (row).presets;
    presets.clearQuick();
    for (const auto& entry : records)
        if (MatchesSearchTexts (entry))
            presets.add (&entry.info);
    searchCounts[name] = presets.size();
}

// Copies the current category's names for threads that may not touch the lists. It has to run
// after each change of that category, or the host goes on seeing the former programs.
void PresetManager::PublishList()
{
    const auto& presets = GetCategory (currentCategoryIndex).presets;
    juce::StringArray names;
    names.ensureStorageAllocated (presets.size());
    for (const auto* info : presets)
        names.add (info->displayName);
    {
        // The names are gathered beforehand and only swapped under the spin lock, so another
        // thread waits briefly. The old strings are freed after the lock is released.
        const juce::SpinLock::ScopedLockType lock (PublishedNamesLock);
        PublishedPresetNames.swapWith (names);
    }
    // Stored apart from the names, so a reader may briefly combine a new count with old names; a
    // name past the end then reads as empty.
    PublishedPresetCount.store (presets.size(), std::memory_order_relaxed);
}

bool PresetManager::SelectCategory (const juce::String& name)
{
    if (name.isEmpty())
        return true;
    ChooseCategory (name);
    RefreshDropList();
    return true;
}

// The order matters: FindPresetIndex searches the category chosen on the line before it, and
// PublishList publishes that one. The row becomes -1 when the current preset is not in the
// category.
void PresetManager::ChooseCategory (const juce::String& name)
{
    if (name.isEmpty())
        return;
    currentCategoryIndex = FindCategoryIndex (name, true, true);
    CurrentPresetIndex = FindPresetIndex (CurrentPreset.presetID);
    PublishList();
}

// Does nothing while the browser is hidden, which leaves collectionsChanged set until a refresh
// that is really shown uses it up.
void PresetManager::RefreshDropList()
{
    if (dropList == nullptr || ! dropList->IsShowing())
        return;
    dropList->Refresh (std::exchange (collectionsChanged, false));
    const int row = categoryNames.indexOf (GetCurrentCategoryName (false));
    auto& list = dropList->GetCategoryList();
    // The chosen category can be missing from categoryNames when none of its presets passes the
    // filter; then no row is marked, instead of leaving a wrong one selected.
    if (row >= 0)
        list.selectRow (row, false, true);
    else
        list.deselectAllRows();
    dropList->SelectPresetRow (GetCurrentPresetIndex());
}

// The index counts categories, not categoryNames. The first also holds categories without a shown
// preset, so a row of the name list must be turned into a name and passed to SelectCategory.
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
    // Splits at spaces and drops empty pieces: "Warm  pad" gives the words "Warm" and "pad" and
    // the keys "WARM" and "PAD". Text of spaces alone gives no words and so shows everything.
    for (const auto& word : juce::StringArray::fromTokens (text, " ", {}))
        if (word.trim().isNotEmpty())
            searchWords.add (word.trim());
    searchText = text;
    searchKeys.clear();
    for (const auto& word : searchWords)
        searchKeys.push_back (word.toUpperCase().toStdString());
    // The words and keys have to be complete before this, since the rebuild filters with them. The
    // recents and favourites are not read again, as a search changes what is shown and not what
    // they contain.
    RebuildForNewFilter (false);
}

// Every word must occur in the same field. "warm pad" finds the display name "Warm Pad 2", but not
// a preset "Warm Keys" in the category "Pads", where the words are spread over two fields. A
// change of this rule belongs in MatchesSearchTexts as well, or the lists and this test would
// disagree.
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

// MatchesSearch on the snapshot's upper-case texts: two letters are equal ignoring case
// exactly when their upper-case forms are equal, and a byte match of a whole UTF-8 word
// starts and ends on character boundaries.
bool PresetManager::MatchesSearchTexts (const ListSnapshot::Entry& entry) const
{
    if (searchKeys.empty())
        return true;
    for (const auto& text : entry.searchTexts)
        if (! text.empty()
            && std::all_of (searchKeys.begin(), searchKeys.end(),
                            [&text] (const std::string& key) { return text.find (key) != std::string::npos; }))
            return true;
    return false;
}

void PresetManager::SetTypeFilter (int type)
{
    if (type == typeFilter)
        return;
    typeFilter = type;
    RebuildForNewFilter (true);
}

// The browser's header holds the choice. The test for null covers calls made while the constructor
// is still building the browser or after the destructor has released it.
juce::String PresetManager::GetCurrentCollection() const
{
    return dropList != nullptr ? dropList->GetHeader().currentCollection : juce::String();
}

// Returns without a word for AllCollections, for the collection already chosen and for a name the
// database does not know, so a caller cannot count on a rebuild having happened.
void PresetManager::SelectCollection (const juce::String& collection)
{
    if (collection == AllCollections || collection == GetCurrentCollection() || database->IndexOfCollection (collection) < 0)
        return;
    dropList->SetCollectionText (collection);
    SetCollection (collection);
}

// The record becomes current in either case. False only tells that the shown category does not
// list it, which leaves the row at -1.
bool PresetManager::SetCurrentPreset (const PresetInfo& info)
{
    SetCurrentPresetInfo (info);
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
        // The rebuild finds the current preset by ID or location. UpdateCurrentRow follows with
        // its own search, which can also fall back to the display name.
        SetCollection (GetCurrentCollection());
        UpdateCurrentRow();
    }
    else if (message == PresetDB::UpdateRecentMessage)
    {
        // Only the recents are read again here, so adding one preset to them does not cost a new
        // snapshot of the collection.
        RebuildRecentCategory();
        UpdateCurrentRow();
    }
    else if (message == "preset-drop-showing")
    {
        // Passed on to the manager's own listeners, which thus learn of the browser's state
        // without listening to the browser itself.
        sendActionMessage (message);
    }
    else if (message == "preset-drop-hiding")
    {
        sendActionMessage (message);
        SetSearchText ({});
    }
}

// Finds the row again after the lists changed, first by ID and then by display name, where the
// first of several equal names wins. A message goes out only when the preset is found in another
// row: from 3 to 5 is announced, from 3 to -1 is not.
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
