/*
 * Keeps the preset index in memory as one value tree per collection and moves it to and from disk.
 * Loading reads the collection files first, because favourites and recents are then resolved
 * against those trees by id or by collection, category and name. Saving resolves them again, so
 * what is written describes presets as they stand now. Collections and categories are passed
 * around as positions, with -1 for "not found"; a position holds only until something is removed,
 * so a caller combining several calls keeps DatabaseLock throughout.
 */
#include "presets/database/PresetDB.h"
#include "presets/database/CollectionFile.h"
#include "presets/database/FavoritesFile.h"
#include "presets/PresetPaths.h"
#include "core/logging/Log.h"
#include "core/PSPrefs.h"

namespace
{
    // Points at an object owned elsewhere. It is null before the first database is constructed and
    // after the published one is destroyed, so callers of GetInstance must allow for null.
    PresetDB* instance = nullptr;

    juce::String BoolText (bool value) { return value ? "true" : "false"; }
}

PresetDB::PresetDB() : juce::Thread ("Preset Scanner")
{
    instance = this;
    excludedFolderNames.add ("__Module_Presets__");
    // The preferences object must exist before the database is built. The suffix is kept both bare
    // and with its dot, the second form being the one appended to file names and used in delete
    // checks.
    presetSuffix = PSPrefs::GetInstance()->PresetFileSuffix;
    presetExtension = "." + presetSuffix;
    userPresetFolder = GetDefaultUserPresetFolder();
}

PresetDB::~PresetDB()
{
    // Waits for the scanner's current step rather than killing it mid-step.
    signalThreadShouldExit();
    // -1 means no time limit. The wait has to happen in this body, while the lock, arrays and
    // trees the thread works on are still alive.
    waitForThreadToExit (-1);
    // A database constructed later has replaced the pointer, and destroying the earlier one must
    // not unpublish it.
    if (instance == this)
        instance = nullptr;
}

PresetDB* PresetDB::GetInstance()
{
    return instance;
}

//==============================================================================
bool PresetDB::Load()
{
    // Held for the whole load; the methods called below lock again, which works because the lock
    // is re-entrant. Records are appended without clearing the array, so the load expects to start
    // with no collections.
    const juce::ScopedLock lock (DatabaseLock);
    LogText ("PresetDB::Load() enter");

    bool accepted = false;
    const juce::File folder (GetUserPresetFolder());
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, juce::String ("*") + CollectionFile::Extension))
    {
        // A new record for each file, since a read that ends as Incomplete has already filled some
        // fields and these must not carry over to the next file.
        CollectionRecord record;
        const auto outcome = CollectionFile::Read (file, record);
        if (outcome == CollectionFile::ReadOutcome::Accepted)
        {
            collections.add (record);
            accepted = true;
            continue;
        }
        // The file holds the collection's id, its presets' ids and their deleted-factory
        // marks; a scan can rebuild the presets but not those. It stays for a later start.
        LogText ("Collection file " + file.getFullPathName()
                 + (outcome == CollectionFile::ReadOutcome::Unreadable ? " cannot be read" : " holds no collection")
                 + "; it is kept and not used");
        // The key is the full path, the same text a record holds in dbFile. If Foo.presetdb is
        // unreadable and a collection Foo is created later, the new record gets that same path,
        // and Save and RemoveCollection then leave the file alone.
        unreadCollectionFiles.insert (file.getFullPathName());
    }

    // Must follow the loop above: entries that match no loaded preset are dropped from the lists.
    LoadFavoritesAndRecents();
    // Finds the collection if its file was just loaded, otherwise adds an empty one. It does not
    // affect the result, which is true only when at least one collection file was accepted.
    GetOrCreateCollection (UserPresetsCollection);
    LogText ("PresetDB::Load() exit");
    return accepted;
}

// Returns whether at least one collection file was written. The favourites file does not count, so
// Save (false, true) returns false even after writing it.
bool PresetDB::Save (bool saveCollections, bool saveRecentsAndFavs)
{
    const juce::ScopedLock lock (DatabaseLock);
    LogText ("PresetDB::Save : saveCollections = " + BoolText (saveCollections) + " saveRecentsAndFavs = " + BoolText (saveRecentsAndFavs));

    bool opened = false;
    if (saveCollections)
    {
        for (const auto& record : collections)
        {
            if (unreadCollectionFiles.count (record.dbFile) > 0)
                continue;
            // The write stands to the left of ||; the other way round, the first success would
            // stop the remaining collections from being written.
            opened = CollectionFile::Write (juce::File (record.dbFile), record) || opened;
        }
    }

    if (saveRecentsAndFavs)
    {
        juce::ValueTree stuff (FavoritesFile::RootType);

        // A favourite or recent is written only while it resolves: first by its id, then
        // by its names.
        auto resolve = [this] (const juce::String& presetID, const juce::String& collection, const juce::String& category,
                               const juce::String& name, PresetInfo& found)
        {
            // A known id settles the matter: if its file is gone or it is marked deleted, the
            // entry is dropped without trying the names.
            if (FindPresetByID (presetID, found))
                return found.location.isNotEmpty() && PresetPaths::AbsoluteFile (found.location).existsAsFile() && ! found.bIsDeletedFactoryPreset;
            // A recent added during this session has empty names and so can be resolved only by
            // its id.
            return collection.isNotEmpty() && ResolveByName (collection, category, name, found);
        };

        // An empty list writes no element, which reads back as no entries.
        if (! favorites.isEmpty())
        {
            juce::ValueTree list (FavoritesFile::FavoritesType);
            for (int i = 0; i < favorites.size(); ++i)
            {
                const auto& favorite = favorites.getReference (i);
                PresetInfo found;
                if (! resolve (favorite.presetID, favorite.collection, favorite.category, favorite.name, found))
                    continue;
                // The number is the position in the list, not in the output, so a skipped entry
                // leaves a gap: with the second of three unresolved, f0 and f2 are written. The
                // reader ignores these names.
                juce::ValueTree child ("f" + juce::String (i));
                child.setProperty (FavoritesFile::FavoriteId, found.presetID, nullptr);
                // The file's base name rather than the display name, because ResolveByName
                // compares with the entry's type name, which is normally the file's base name.
                child.setProperty (FavoritesFile::Name, PresetPaths::AbsoluteFile (found.location).getFileNameWithoutExtension(), nullptr);
                child.setProperty (FavoritesFile::Category, found.category, nullptr);
                child.setProperty (FavoritesFile::Collection, found.collection, nullptr);
                child.setProperty (FavoritesFile::Location, found.location, nullptr);
                list.appendChild (child, nullptr);
            }
            stuff.appendChild (list, nullptr);
        }

        if (! recents.isEmpty())
        {
            juce::ValueTree list (FavoritesFile::RecentsType);
            for (int n = 0; n < recents.size(); ++n)
            {
                const auto& recent = recents.getReference (n);
                PresetInfo found;
                if (! resolve (recent.presetID, recent.collection, recent.category, recent.name, found))
                    continue;
                juce::ValueTree child ("r" + juce::String (n));
                child.setProperty (FavoritesFile::RecentId, found.presetID, nullptr);
                child.setProperty (FavoritesFile::TimeUsed, CollectionFile::TimeText (recent.timeUsed), nullptr);
                child.setProperty (FavoritesFile::Name, PresetPaths::AbsoluteFile (found.location).getFileNameWithoutExtension(), nullptr);
                child.setProperty (FavoritesFile::Category, found.category, nullptr);
                child.setProperty (FavoritesFile::Collection, found.collection, nullptr);
                child.setProperty (FavoritesFile::Location, found.location, nullptr);
                list.appendChild (child, nullptr);
            }
            stuff.appendChild (list, nullptr);
        }

        // Written even when both lists are empty, since otherwise the last removed favourite would
        // return at the next load.
        FavoritesFile::Write (juce::File (GetUserPresetFolder()).getChildFile (FavoritesFile::FileName), stuff);
    }

    LogText ("PresetDB::Save() exit");
    return opened;
}

// On a false result info may still have been filled, as the deleted mark is checked after the
// lookup; callers must go by the return value.
bool PresetDB::ResolveByName (const juce::String& collection, const juce::String& category, const juce::String& name, PresetInfo& info)
{
    const juce::ScopedLock lock (DatabaseLock);
    // A stale entry must not leave empty collections behind: look up, never create.
    const int c = IndexOfCollectionFolder (PresetPaths::LegalFolderName (collection));
    // An unknown collection arrives here as -1 and comes back as -1, so one test covers both
    // lookups.
    const int k = IndexOfCategory (c, category, false);
    if (k < 0 || name.isEmpty())
        return false;
    const int p = IndexOfPresetByName (c, k, name);
    return p >= 0 && GetPresetInfo (c, k, p, info) && ! info.bIsDeletedFactoryPreset;
}

void PresetDB::LoadFavoritesAndRecents()
{
    const juce::ScopedLock lock (DatabaseLock);
    juce::ValueTree stuff;
    if (FavoritesFile::Read (juce::File (GetUserPresetFolder()).getChildFile (FavoritesFile::FileName), stuff) == FavoritesFile::ReadOutcome::Missing)
        return;

    // Reached also when the file exists but holds no usable tree; both lists then end up empty.
    // Only a missing file leaves the current lists as they were.
    recents.clear();
    favorites.clear();

    for (const auto& child : stuff.getChildWithName (FavoritesFile::RecentsType))
    {
        RecentPresetEntry entry;
        entry.presetID = child[FavoritesFile::RecentId].toString();
        const auto timeText = child[FavoritesFile::TimeUsed].toString();
        if (entry.presetID.isEmpty() || timeText.isEmpty())
            continue;
        entry.timeUsed = juce::Time::fromISO8601 (timeText);

        PresetInfo found;
        // Names are refreshed from the database when the id is known. A preset marked deleted is
        // dropped here without a lookup by name.
        if (FindPresetByID (entry.presetID, found))
        {
            entry.name = PresetPaths::AbsoluteFile (found.location).getFileNameWithoutExtension();
            entry.category = found.category;
            entry.collection = found.collection;
            if (! found.bIsDeletedFactoryPreset)
                recents.add (entry);
            continue;
        }
        entry.name = child[FavoritesFile::Name].toString();
        entry.category = child[FavoritesFile::Category].toString();
        entry.collection = child[FavoritesFile::Collection].toString();
        if (entry.name.isNotEmpty() && ResolveByName (entry.collection, entry.category, entry.name, found))
        {
            // Takes over the id of the entry found by name, so that later lookups by id succeed.
            entry.presetID = found.presetID;
            recents.add (entry);
        }
    }

    for (const auto& child : stuff.getChildWithName (FavoritesFile::FavoritesType))
    {
        PresetInfo found;
        if (FindPresetByID (child[FavoritesFile::FavoriteId].toString(), found) && ! found.bIsDeletedFactoryPreset)
            favorites.add (found);
        else if (ResolveByName (child[FavoritesFile::Collection].toString(), child[FavoritesFile::Category].toString(),
                                child[FavoritesFile::Name].toString(), found))
            favorites.add (found);
    }

    SortFavorites();
}

//==============================================================================
int PresetDB::IndexOfCollectionFolder (const juce::String& folderName)
{
    // Compares legal folder names, so two display names that reduce to the same folder count as
    // one collection. IndexOfCollection compares the display name itself.
    const juce::ScopedLock lock (DatabaseLock);
    if (folderName.isEmpty())
        return -1;
    for (int i = 0; i < collections.size(); ++i)
        if (collections.getReference (i).folderName == folderName)
            return i;
    return -1;
}

int PresetDB::CreateCollection (const juce::String& name, const juce::String& folderName, bool logFailure)
{
    const juce::ScopedLock lock (DatabaseLock);
    const juce::File root (GetUserPresetFolder());
    // An empty File means the folder name was refused; nothing has been added at that point.
    const auto folder = PresetPaths::SafeChild (root, { folderName });
    if (folder == juce::File())
        return -1;

    CollectionRecord record;
    record.folderName = folderName;
    record.name = name;
    record.presetTree = juce::ValueTree (CollectionFile::PresetTreeType);
    record.id = PresetInfo::NewPresetID();
    record.dbFile = root.getChildFile (folderName + CollectionFile::Extension).getFullPathName();
    // The record is added before its folder is made and stays if that fails. Its file appears
    // beside the folder, Foo.presetdb next to Foo, but not until the next Save.
    collections.add (record);

    if (! folder.createDirectory() && logFailure)
        LogText ("Failed to create folder  = " + folder.getFullPathName());
    return collections.size() - 1;
}

int PresetDB::GetOrCreateCollection (const juce::String& name)
{
    const juce::ScopedLock lock (DatabaseLock);
    const auto folderName = PresetPaths::LegalFolderName (name);
    if (folderName.isEmpty())
        return -1;
    if (const int i = IndexOfCollectionFolder (folderName); i >= 0)
        return i;
    return CreateCollection (name, folderName, true);
}

int PresetDB::AddCollection (const juce::String& name)
{
    const juce::ScopedLock lock (DatabaseLock);
    // Looks for the exact display name, where GetOrCreateCollection looks for the folder name. A
    // folder that cannot be created is not logged on this path.
    if (const int i = IndexOfCollection (name); i >= 0)
        return i;
    const auto folderName = PresetPaths::LegalFolderName (name);
    if (folderName.isEmpty())
        return -1;
    return CreateCollection (name, folderName, false);
}

void PresetDB::RemoveCollection (const juce::String& name)
{
    const juce::ScopedLock lock (DatabaseLock);
    const int c = IndexOfCollection (name);
    if (c < 0)
        return;
    const juce::File dbFile (collections.getReference (c).dbFile);
    if (PresetPaths::IsDeletableFile (dbFile, juce::File (GetUserPresetFolder()), CollectionFile::Extension)
        && unreadCollectionFiles.count (dbFile.getFullPathName()) == 0)
        dbFile.deleteFile();
    // Later collections move down by one, so positions obtained earlier are no longer valid. The
    // folder with the presets themselves is left on disk.
    collections.remove (c);
}

// The result is a handle to the shared tree, so changing it changes the database. Positions out of
// range, -1 included, give an invalid tree with no children, which lets callers loop or count
// without checks of their own.
juce::ValueTree PresetDB::GetCategoryTree (int collection, int category)
{
    const juce::ScopedLock lock (DatabaseLock);
    if (! juce::isPositiveAndBelow (collection, collections.size()))
        return {};
    const auto& tree = collections.getReference (collection).presetTree;
    if (! tree.isValid() || ! juce::isPositiveAndBelow (category, tree.getNumChildren()))
        return {};
    return tree.getChild (category);
}

int PresetDB::IndexOfPresetByID (int collection, int category, const juce::String& presetID)
{
    const juce::ScopedLock lock (DatabaseLock);
    const auto categoryTree = GetCategoryTree (collection, category);
    for (int i = 0; i < categoryTree.getNumChildren(); ++i)
        if (categoryTree.getChild (i)[CollectionFile::EntryId].toString() == presetID)
            return i;
    return -1;
}

int PresetDB::IndexOfPresetByName (int collection, int category, const juce::String& name)
{
    const juce::ScopedLock lock (DatabaseLock);
    const auto categoryTree = GetCategoryTree (collection, category);
    // An entry's type name serves as its preset name; the display name is a separate property and
    // is not compared here.
    for (int i = 0; i < categoryTree.getNumChildren(); ++i)
        if (categoryTree.getChild (i).getType().toString() == name)
            return i;
    return -1;
}

juce::String PresetDB::CategoryFolderPath (int collection, int category)
{
    const juce::ScopedLock lock (DatabaseLock);
    const auto categoryTree = GetCategoryTree (collection, category);
    if (! categoryTree.isValid())
        return {};
    // The collection position is in range here, because a valid category tree came from it. The
    // folder need not exist, and a refused name gives an empty text.
    const auto folder = PresetPaths::SafeChild (juce::File (GetUserPresetFolder()),
                                                { collections.getReference (collection).folderName, categoryTree.getType().toString() });
    return folder == juce::File() ? juce::String() : folder.getFullPathName();
}

void PresetDB::RemoveFactoryEntries (const juce::String& collectionName)
{
    const juce::ScopedLock lock (DatabaseLock);
    const int c = GetOrCreateCollection (collectionName);
    if (c < 0)
        return;
    auto tree = collections.getReference (c).presetTree;
    // Both loops run backwards so that removing a child does not shift those still to be visited.
    for (int k = tree.getNumChildren(); --k >= 0;)
    {
        auto category = tree.getChild (k);
        for (int p = category.getNumChildren(); --p >= 0;)
        {
            const auto entry = category.getChild (p);
            auto location = entry[CollectionFile::EntryLocation].toString();
            if (location.isEmpty())
            {
                const auto folder = CategoryFolderPath (c, k);
                const auto expected = folder.isEmpty() ? juce::File() : juce::File (folder).getChildFile (entry.getType().toString() + presetExtension);
                // Without a stored location, a file in the user folder wins over its factory
                // counterpart, so an entry with a user copy is kept.
                location = expected.existsAsFile() ? expected.getFullPathName() : GetFactoryCounterpartPath (expected.getFullPathName());
            }
            if (IsInFactoryFolder (location))
                category.removeChild (p, nullptr);
        }
        // Tested after the inner loop, so it also removes categories that were empty to begin
        // with.
        if (category.getNumChildren() == 0)
            tree.removeChild (k, nullptr);
    }
}

bool PresetDB::IsInUserPresetFolder (const juce::String& path)
{
    const juce::ScopedLock lock (DatabaseLock);
    // Compares paths without asking whether the file exists; the folder itself does not count as
    // inside.
    return PresetPaths::AbsoluteFile (path).isAChildOf (juce::File (GetUserPresetFolder()));
}
