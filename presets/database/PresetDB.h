// The process-wide index of every preset: factory and user presets grouped into
// collections and categories, the favourites and the recently used presets. Its own
// thread, the "Preset Scanner", keeps it in step with the preset folders; every
// collection is stored in its collection file, favourites and recents in the favourites
// file, all in the root of the user preset folder.
#pragma once

#include <juce_events/juce_events.h>
#include <juce_data_structures/juce_data_structures.h>
#include <atomic>
#include <mutex>
#include <set>
#include <unordered_set>
#include "presets/database/CollectionRecord.h"
#include "presets/PresetInfo.h"
#include "presets/database/RecentPresetEntry.h"

class PresetDB : public juce::Thread, public juce::ActionBroadcaster
{
public:
    PresetDB();
    // Waits for the scanner to finish its current step; saves nothing.
    ~PresetDB() override;

    static PresetDB* GetInstance();

    inline static const juce::String UpdateEverythingMessage { "pdb_update_everything" };
    inline static const juce::String UpdateRecentMessage { "pdb_update_recent" };
    inline static const juce::String UserPresetsCollection { "User Presets" };
    static constexpr int MaxRecents = 20;

    // Files and loading.
    bool Load();
    bool Save (bool saveCollections, bool saveRecentsAndFavs);
    void LoadFavoritesAndRecents();
    // -1 only for a name that gives no legal folder name.
    int GetOrCreateCollection (const juce::String& name);
    int AddCollection (const juce::String& name);
    void RemoveCollection (const juce::String& name);
    int IndexOfPresetByID (int collection, int category, const juce::String& presetID);
    int IndexOfPresetByName (int collection, int category, const juce::String& name);
    juce::String CategoryFolderPath (int collection, int category);
    void RemoveFactoryEntries (const juce::String& collectionName);
    bool IsInUserPresetFolder (const juce::String& path);
    bool ZipHasCollectionFolder (juce::ZipFile& zip);

    // Lookups.
    bool FindPresetByID (const juce::String& presetID, PresetInfo& info);
    bool GetPresetInfo (int collection, int category, int preset, PresetInfo& info);
    int IndexOfCollection (const juce::String& name);
    int IndexOfCategory (int collection, const juce::String& name, bool create);
    juce::String GetCategoryName (int collection, int category);
    int GetNumCategories (int collection);
    int GetNumPresetsInCategory (int collection, int category);
    int GetNumPresetsInCollection (int collection);
    juce::String GetCollectionName (int collection);
    int GetNumCollections();
    int GetNumFavorites();
    bool GetFavoriteInfo (int index, PresetInfo& info);
    int GetNumRecents();
    bool GetRecentInfo (int index, PresetInfo& info);
    bool IsFavorite (const juce::String& presetID);
    bool IsInFactoryFolder (const juce::String& path);
    bool FactoryCounterpartExists (const juce::String& path);
    juce::String GetFactoryCounterpartPath (const juce::String& path);
    bool FactoryPresetExists (const juce::String& relativePath);
    juce::String GetUserPresetPath (const juce::String& path);

    // Edits.
    void SetFavorite (const juce::String& presetID, bool on);
    void AddRecentPreset (const juce::String& presetID, bool broadcast);
    void UpdatePresetEntry (PresetInfo& info);
    bool DeletePreset (PresetInfo& info, bool broadcast);
    bool DeleteCategory (int collection, int category);

    // Users and the scanner's life.
    void AddUser();
    void ReleaseUser();
    int GetUserCount() const { return userCount; }
    void RequestRescan();
    void LoadAndStartScanner();

    // The scanner.
    void run() override;
    void ScanPresets();
    bool ScanCollectionFolder (const juce::String& folder, CollectionRecord& record, bool factory);
    // Drops user entries whose files are gone; those in `listedFiles` were just seen.
    bool PruneMissingPresets (juce::ValueTree presetTree, const std::unordered_set<juce::String>& listedFiles);
    juce::String GetDisplayName (const juce::String& presetFile);

    // Factory restore.
    void RestoreFactoryPreset (PresetInfo& info);
    void RestoreCollectionFromFactory (const juce::String& name, bool manageScanner);
    void RestoreAllFromFactory();

    // Zip import.
    bool CheckPresetZip (const juce::String& zipPath, juce::String& error, int& presetCount);
    juce::String GetCollectionNameFromZip (const juce::String& zipPath);
    // The number of presets written into the collection's folder; 0 is a failure.
    int ImportCollection (juce::ZipFile& zip, const juce::String& name);

    // Folders. Every folder text ends with a path separator.
    juce::String GetDefaultUserPresetFolder();
    juce::String GetFactoryPresetFolder();
    juce::String GetUserPresetFolder();
    bool SetUserPresetFolder (juce::String folder);

    // Guards the collections, favourites, recents, the queued folders and the user preset
    // folder; re-entrant.
    juce::CriticalSection DatabaseLock;

private:
    // Stops a running scan, waiting for it however long its current step takes: a scanner
    // killed in the middle of a step could leave the lock held.
    void StopScanner();
    bool ResolveByName (const juce::String& collection, const juce::String& category, const juce::String& name, PresetInfo& info);
    int IndexOfCollectionFolder (const juce::String& folderName);
    int CreateCollection (const juce::String& name, const juce::String& folderName, bool logFailure);
    juce::ValueTree GetCategoryTree (int collection, int category);
    void SortFavorites();
    bool DeleteUserFile (const juce::String& path);
    juce::String PresetBaseName (const juce::String& path);
    // The file's properties and display name, read without the lock.
    struct PresetFileSummary;
    static bool ReadPresetFile (const juce::File& file, PresetFileSummary& summary);

    juce::Array<RecentPresetEntry> recents;
    juce::Array<PresetInfo> favorites;
    juce::StringArray excludedFolderNames;
    juce::Array<CollectionRecord> collections;
    std::atomic<bool> rescanRequested { false };
    std::atomic<bool> scannerStarted { false };
    juce::String userPresetFolder;
    juce::StringArray foldersToRescan;
    int userCount = 0;
    juce::String presetExtension;
    juce::String presetSuffix;

    // Collection files that could not be read at load: kept for a later start, never
    // replaced by a save.
    std::set<juce::String> unreadCollectionFiles;
    // Whether a run of the thread is under way, decided together with rescanRequested so
    // that a request meeting the end of a run is not lost.
    std::mutex runStateLock;
    bool runActive = false;
};
