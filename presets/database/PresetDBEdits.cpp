// The lookups and edits of the preset database: presets by id or position, favourites and
// recents, saved and deleted presets, and how a user copy relates to its factory preset.
#include "presets/database/PresetDB.h"
#include "presets/database/CollectionFile.h"
#include "presets/PresetPaths.h"
#include "core/logging/Log.h"

namespace
{
    // A factory preset is recognised by this name on the folder three levels above its file.
    const juce::String factoryFolderName ("Factory Presets");

    // The collection folder, category folder and file name of a preset path.
    juce::StringArray LastThreeParts (const juce::String& path)
    {
        // For root/Warm/Bass/Deep.ext the parts are Warm, Bass and Deep.ext, which can be appended
        // to another root to find the same preset there. A path that gives no file yields an empty
        // array, which callers test for.
        const auto file = PresetPaths::AbsoluteFile (path);
        if (file == juce::File())
            return {};
        const auto category = file.getParentDirectory();
        return { category.getParentDirectory().getFileName(), category.getFileName(), file.getFileName() };
    }
}

// Walks the collections in order and takes the first entry with the id. Presets marked as deleted
// are found too, so callers that must not show them check bIsDeletedFactoryPreset. When the id is
// unknown, info is left untouched.
bool PresetDB::FindPresetByID (const juce::String& presetID, PresetInfo& info)
{
    const juce::ScopedLock lock (DatabaseLock);
    for (int c = 0; c < collections.size(); ++c)
    {
        const auto& tree = collections.getReference (c).presetTree;
        for (int k = 0; k < tree.getNumChildren(); ++k)
        {
            const auto category = tree.getChild (k);
            for (int p = 0; p < category.getNumChildren(); ++p)
                if (category.getChild (p)[CollectionFile::EntryId].toString() == presetID)
                    return GetPresetInfo (c, k, p, info);
        }
    }
    return false;
}

bool PresetDB::GetPresetInfo (int collection, int category, int preset, PresetInfo& info)
{
    const juce::ScopedLock lock (DatabaseLock);
    const auto categoryTree = GetCategoryTree (collection, category);
    // An invalid category tree or a position out of range, -1 included, gives an invalid entry.
    // Callers can therefore pass on failed lookups unchecked, and info is not modified.
    const auto entry = categoryTree.getChild (preset);
    if (! entry.isValid())
        return false;

    info.category = categoryTree.getType().toString();
    info.collection = collections.getReference (collection).name;
    info.keywords = entry[CollectionFile::EntryKeywords].toString();
    info.name = entry[CollectionFile::EntryDisplayName].toString();
    if (info.name.isEmpty())
        info.name = entry.getType().toString();
    info.displayName = info.name;

    info.location = entry[CollectionFile::EntryLocation].toString();
    // A stored location may be out of date. The next choice is a file named after the display name
    // in the category's user folder, then the factory file of the same collection, category and
    // name. If none exists the location is empty. The result goes into info alone; the entry keeps
    // its old text.
    if (! PresetPaths::AbsoluteFile (info.location).existsAsFile())
    {
        const auto folder = CategoryFolderPath (collection, category);
        const auto candidate = folder.isEmpty() ? juce::File()
                                                : PresetPaths::SafeChild (juce::File (folder), { juce::File::createLegalFileName (info.name) + presetExtension });
        info.location = candidate.existsAsFile() ? candidate.getFullPathName() : GetFactoryCounterpartPath (candidate.getFullPathName());
    }

    info.presetID = entry[CollectionFile::EntryId].toString();
    // A missing property converts to 0, so entries without a type are treated as instrument
    // presets.
    info.presetType = (int) entry[CollectionFile::EntryType];
    if (info.presetType == 0)
        info.presetType = PresetInfo::InstrumentPreset;
    // "Edited" means that the file lies outside the factory folder while a factory preset with the
    // same last three path parts exists. The contents are not compared.
    info.bIsEditedFactoryPreset = ! IsInFactoryFolder (info.location) && FactoryCounterpartExists (info.location);
    info.bIsDeletedFactoryPreset = (bool) entry.getProperty (CollectionFile::EntryFakeDeleted, false);
    return true;
}

int PresetDB::IndexOfCollection (const juce::String& name)
{
    const juce::ScopedLock lock (DatabaseLock);
    for (int i = 0; i < collections.size(); ++i)
        if (collections.getReference (i).name == name)
            return i;
    return -1;
}

int PresetDB::IndexOfCategory (int collection, const juce::String& name, bool create)
{
    const juce::ScopedLock lock (DatabaseLock);
    if (! juce::isPositiveAndBelow (collection, collections.size()))
        return -1;
    auto tree = collections.getReference (collection).presetTree;
    // An empty name must stop here, since it would become a tree type below and JUCE identifiers
    // may not be empty.
    if (! tree.isValid() || name.isEmpty())
        return -1;
    for (int k = 0; k < tree.getNumChildren(); ++k)
        if (tree.getChild (k).getType().toString() == name)
            return k;
    if (! create)
        return -1;
    // The local tree is a handle to the record's own, so the append changes the database. The new
    // category is last, which keeps existing positions valid.
    tree.appendChild (juce::ValueTree (name), nullptr);
    return tree.getNumChildren() - 1;
}

juce::String PresetDB::GetCategoryName (int collection, int category)
{
    const juce::ScopedLock lock (DatabaseLock);
    const auto tree = GetCategoryTree (collection, category);
    return tree.isValid() ? tree.getType().toString() : juce::String();
}

int PresetDB::GetNumCategories (int collection)
{
    const juce::ScopedLock lock (DatabaseLock);
    return juce::isPositiveAndBelow (collection, collections.size()) ? collections.getReference (collection).presetTree.getNumChildren() : 0;
}

int PresetDB::GetNumPresetsInCategory (int collection, int category)
{
    const juce::ScopedLock lock (DatabaseLock);
    // Includes factory presets marked as deleted, which stay in the tree; positions out of range
    // count as 0.
    return GetCategoryTree (collection, category).getNumChildren();
}

int PresetDB::GetNumPresetsInCollection (int collection)
{
    // Locked across the loop so that the categories cannot change between counting them and adding
    // up their presets.
    const juce::ScopedLock lock (DatabaseLock);
    int count = 0;
    for (int k = 0; k < GetNumCategories (collection); ++k)
        count += GetNumPresetsInCategory (collection, k);
    return count;
}

juce::String PresetDB::GetCollectionName (int collection)
{
    const juce::ScopedLock lock (DatabaseLock);
    return juce::isPositiveAndBelow (collection, collections.size()) ? collections.getReference (collection).name : juce::String();
}

int PresetDB::GetNumCollections()
{
    const juce::ScopedLock lock (DatabaseLock);
    return collections.size();
}

int PresetDB::GetNumFavorites()
{
    const juce::ScopedLock lock (DatabaseLock);
    return favorites.size();
}

bool PresetDB::GetFavoriteInfo (int index, PresetInfo& info)
{
    const juce::ScopedLock lock (DatabaseLock);
    // Looks the preset up again by id, so the caller sees its present state rather than the copy
    // kept in the list. This can fail for a valid index if the preset has since gone, so callers
    // must check the result.
    return juce::isPositiveAndBelow (index, favorites.size()) && FindPresetByID (favorites.getReference (index).presetID, info);
}

int PresetDB::GetNumRecents()
{
    const juce::ScopedLock lock (DatabaseLock);
    return recents.size();
}

bool PresetDB::GetRecentInfo (int index, PresetInfo& info)
{
    const juce::ScopedLock lock (DatabaseLock);
    // Only the id of the recent is used; its stored names may be empty.
    return juce::isPositiveAndBelow (index, recents.size()) && FindPresetByID (recents.getReference (index).presetID, info);
}

bool PresetDB::IsFavorite (const juce::String& presetID)
{
    const juce::ScopedLock lock (DatabaseLock);
    for (const auto& favorite : favorites)
        if (favorite.presetID == presetID)
            return true;
    return false;
}

bool PresetDB::IsInFactoryFolder (const juce::String& path)
{
    const auto file = PresetPaths::AbsoluteFile (path);
    if (file == juce::File())
        return false;
    // The depth is fixed: Factory Presets/Warm/Bass/Deep.ext qualifies, while a file one level
    // higher or deeper does not.
    const auto root = file.getParentDirectory().getParentDirectory().getParentDirectory();
    // The name first: the scanner asks this of every entry, and the disk only when it may be.
    return root.getFileName() == factoryFolderName && root.isDirectory();
}

juce::String PresetDB::GetFactoryCounterpartPath (const juce::String& path)
{
    const auto parts = LastThreeParts (path);
    if (parts.isEmpty())
        return {};
    // A path already inside the factory folder maps to itself, so a non-empty result does not
    // prove that the argument is a user copy. Callers that need the difference also ask
    // IsInFactoryFolder.
    const auto counterpart = PresetPaths::SafeChild (juce::File (GetFactoryPresetFolder()), parts);
    return counterpart.existsAsFile() ? counterpart.getFullPathName() : juce::String();
}

bool PresetDB::FactoryCounterpartExists (const juce::String& path)
{
    return GetFactoryCounterpartPath (path).isNotEmpty();
}

bool PresetDB::FactoryPresetExists (const juce::String& relativePath)
{
    const auto parts = PresetPaths::SplitRelative (relativePath);
    // Tests for existence rather than for a file, so a relative path naming a folder is also
    // accepted.
    return ! parts.isEmpty() && PresetPaths::SafeChild (juce::File (GetFactoryPresetFolder()), parts).exists();
}

juce::String PresetDB::GetUserPresetPath (const juce::String& path)
{
    const auto parts = LastThreeParts (path);
    if (parts.isEmpty())
        return {};
    // Unlike the factory lookup this does not require the file to exist, so it can name the place
    // where a user copy would go.
    const auto userPath = PresetPaths::SafeChild (juce::File (GetUserPresetFolder()), parts);
    return userPath == juce::File() ? juce::String() : userPath.getFullPathName();
}

//==============================================================================
void PresetDB::SortFavorites()
{
    // Takes no lock itself; the caller must hold DatabaseLock.
    if (favorites.size() < 2)
        return;
    std::sort (favorites.begin(), favorites.end(), [] (const PresetInfo& a, const PresetInfo& b)
    {
        // Natural order compares runs of digits as numbers, so "Pad 2" comes before "Pad 10";
        // upper and lower case are treated alike.
        return a.name.compareNatural (b.name, false) < 0;
    });
}

void PresetDB::SetFavorite (const juce::String& presetID, bool on)
{
    {
        const juce::ScopedLock lock (DatabaseLock);
        PresetInfo info;
        if (! FindPresetByID (presetID, info))
            return;

        if (on)
        {
            // Setting a state the preset already has returns early, without a save or a message.
            if (IsFavorite (presetID))
                return;
            favorites.add (info);
        }
        else
        {
            int index = -1;
            for (int i = 0; i < favorites.size() && index < 0; ++i)
                if (favorites.getReference (i).presetID == presetID)
                    index = i;
            if (index < 0)
                return;
            favorites.remove (index);
        }

        SortFavorites();
        // Writes just the favourites file, as no collection has changed.
        Save (false, true);
    }
    // Sent after the lock is released, and reached only when the list has changed.
    sendActionMessage (UpdateEverythingMessage);
}

void PresetDB::AddRecentPreset (const juce::String& presetID, bool broadcast)
{
    {
        const juce::ScopedLock lock (DatabaseLock);
        const auto now = juce::Time::getCurrentTime();
        for (int i = 0; i < recents.size(); ++i)
        {
            if (recents.getReference (i).presetID == presetID)
            {
                // A copy, because removing the element would leave a reference to it invalid.
                // Using a listed preset again just moves it to the front with a new time; this
                // path neither saves nor broadcasts.
                auto entry = recents.getReference (i);
                entry.timeUsed = now;
                recents.remove (i);
                recents.insert (0, entry);
                return;
            }
        }

        // The names stay empty until the list is next loaded from disk, so the entry depends on
        // its id until then.
        recents.insert (0, { presetID, now, {}, {}, {} });
        // The second argument is a number of elements, which JUCE limits to what is there. With 21
        // entries the one at index 20 goes; with 5 nothing is removed.
        recents.removeRange (MaxRecents, recents.size());
        // Saves the collections as well, so that the id stored with the recent is also on disk in
        // the preset's collection file.
        Save (true, true);
    }
    if (broadcast)
        sendActionMessage (UpdateRecentMessage);
}

juce::String PresetDB::PresetBaseName (const juce::String& path)
{
    const int b = path.lastIndexOfChar (juce::File::getSeparatorChar());
    const int d = path.lastIndexOfChar ('.');
    // Only the last dot after the last separator ends the name: "/a/Deep.v2.ext" gives "Deep.v2".
    // For "/a.b/Deep" the dot belongs to a folder and the result is "Deep"; a name that starts
    // with its only dot, such as ".ext", is kept whole.
    return b + 1 < d ? path.substring (b + 1, d) : path.substring (b + 1);
}

// Updates or adds the entry of a preset in memory. It neither saves nor sends a message; both are
// left to the caller.
void PresetDB::UpdatePresetEntry (PresetInfo& info)
{
    const juce::ScopedLock lock (DatabaseLock);
    int c = IndexOfCollection (info.collection);
    if (c < 0)
        c = AddCollection (info.collection);
    // Creates the category if needed. If the collection could not be created, c is -1 and so is k,
    // and nothing is changed.
    const int k = IndexOfCategory (c, info.category, true);
    if (k < 0)
        return;

    auto category = collections.getReference (c).presetTree.getChild (k);
    const auto base = PresetBaseName (info.location);
    // The file's base name is tried first, then the preset's name, which also finds an entry whose
    // type name differs from the file. Such an entry is reused under its old type name rather than
    // duplicated.
    auto node = base.isEmpty() ? juce::ValueTree() : category.getChildWithName (base);
    if (! node.isValid() && info.name.isNotEmpty())
        node = category.getChildWithName (info.name);
    if (! node.isValid())
    {
        if (base.isEmpty())
            return;
        node = juce::ValueTree (base);
    }

    node.setProperty (CollectionFile::EntryType, info.presetType, nullptr);
    node.setProperty (CollectionFile::EntryKeywords, info.keywords, nullptr);
    node.setProperty (CollectionFile::EntryId, info.presetID, nullptr);
    node.setProperty (CollectionFile::EntryVersion, 1, nullptr);
    node.setProperty (CollectionFile::EntryDisplayName, info.displayName, nullptr);
    node.setProperty (CollectionFile::EntryIsFactory, false, nullptr);
    // Updating a preset that was marked deleted makes it visible again.
    node.removeProperty (CollectionFile::EntryFakeDeleted, nullptr);

    info.bIsDeletedFactoryPreset = false;
    info.bIsEditedFactoryPreset = ! IsInFactoryFolder (info.location) && FactoryCounterpartExists (info.location);

    const auto file = PresetPaths::AbsoluteFile (info.location);
    node.setProperty (CollectionFile::EntryLocation, info.location, nullptr);
    // A file that does not exist is dated at the start of 1970.
    node.setProperty (CollectionFile::EntryFileDate,
                      CollectionFile::TimeText (file.existsAsFile() ? file.getLastModificationTime() : juce::Time (0)), nullptr);

    // Only a newly made node has no parent. It joins the category last, when its properties are
    // complete.
    if (! node.getParent().isValid())
        category.appendChild (node, nullptr);
}

bool PresetDB::DeleteUserFile (const juce::String& path)
{
    // Only a preset file of the user preset folder: a tampered collection file must not
    // make a delete remove anything else.
    const auto file = PresetPaths::AbsoluteFile (path);
    if (! PresetPaths::IsDeletableFile (file, juce::File (GetUserPresetFolder()), presetExtension))
    {
        if (file.exists())
            LogText ("Not deleting " + path + ": not a preset file of the user preset folder");
        // A file that is already gone also ends here with false, but without a log line.
        return false;
    }
    return file.deleteFile();
}

bool PresetDB::DeletePreset (PresetInfo& info, bool broadcast)
{
    bool result = false;
    {
        const juce::ScopedLock lock (DatabaseLock);
        LogText (" PresetDB::DeletePreset - enter for " + info.location + " for collection " + info.collection + " category = " + info.category);

        // The lookups pass -1 along, so an unknown collection, category or id makes GetPresetInfo
        // fail and the method return false. On success info is refilled from the entry, and the
        // steps below use its location rather than the caller's.
        const int c = IndexOfCollection (info.collection);
        const int k = IndexOfCategory (c, info.category, false);
        const int p = IndexOfPresetByID (c, k, info.presetID);
        if (GetPresetInfo (c, k, p, info))
        {
            // The file is deleted if it is an edited copy or has no factory counterpart. An
            // unedited factory preset maps to itself as counterpart, so its file is left alone.
            if (info.location.isNotEmpty() && ! (! info.bIsEditedFactoryPreset && FactoryCounterpartExists (info.location)))
                DeleteUserFile (info.location);

            bool hide = IsInFactoryFolder (info.location);
            // Deleting an edited copy also hides the factory preset behind it. The location stored
            // in the entry still names the user file; once that is gone, GetPresetInfo falls back
            // to the factory file.
            if (! hide && FactoryCounterpartExists (info.location))
            {
                info.location = GetFactoryCounterpartPath (info.location);
                hide = true;
            }

            auto category = collections.getReference (c).presetTree.getChild (k);
            if (hide)
            {
                // The entry has to stay to carry the mark, as the factory file remains on disk. A
                // preset with no factory file loses its entry altogether. Neither change is saved
                // here.
                category.getChild (p).setProperty (CollectionFile::EntryFakeDeleted, true, nullptr);
                info.bIsDeletedFactoryPreset = true;
            }
            else
            {
                category.removeChild (p, nullptr);
            }
            result = true;
        }
        LogText (" PresetDB::DeletePreset finished result=" + juce::String (result ? "true" : "false"));
    }
    if (result && broadcast)
        sendActionMessage (UpdateEverythingMessage);
    return result;
}

// Returns true whenever the collection exists, even if the category position is out of range; the
// message is sent in that case too. The changes stay in memory until the caller saves.
bool PresetDB::DeleteCategory (int collection, int category)
{
    {
        const juce::ScopedLock lock (DatabaseLock);
        if (! juce::isPositiveAndBelow (collection, collections.size()))
            return false;

        auto tree = collections.getReference (collection).presetTree;
        auto categoryTree = GetCategoryTree (collection, category);
        if (categoryTree.isValid())
        {
            const juce::File folder (CategoryFolderPath (collection, category));
            // Backwards, because entries may be removed on the way.
            for (int p = categoryTree.getNumChildren(); --p >= 0;)
            {
                auto entry = categoryTree.getChild (p);
                // The file is derived from the entry's type name and the category folder; the
                // stored location is not consulted.
                const auto file = folder == juce::File() ? juce::File()
                                                         : PresetPaths::SafeChild (folder, { entry.getType().toString() + presetExtension });
                juce::String factoryPath;
                if (IsInFactoryFolder (file.getFullPathName()))
                {
                    factoryPath = file.getFullPathName();
                }
                else
                {
                    // Looked up before the user file is deleted, though it depends only on the
                    // path and on the factory file.
                    factoryPath = GetFactoryCounterpartPath (file.getFullPathName());
                    if (file != juce::File())
                        DeleteUserFile (file.getFullPathName());
                }

                if (factoryPath.isNotEmpty() && juce::File (factoryPath).existsAsFile())
                {
                    entry.setProperty (CollectionFile::EntryFakeDeleted, true, nullptr);
                    // Points the entry at the factory file, since the user copy it may have named
                    // has been deleted.
                    entry.setProperty (CollectionFile::EntryLocation, factoryPath, nullptr);
                }
                else
                {
                    categoryTree.removeChild (p, nullptr);
                }
            }
        }
        // A category that still holds entries marked deleted remains, because dropping it would
        // lose those marks.
        if (categoryTree.isValid() && categoryTree.getNumChildren() == 0)
            tree.removeChild (categoryTree, nullptr);
    }
    sendActionMessage (UpdateEverythingMessage);
    return true;
}
