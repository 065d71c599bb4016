// Bringing factory presets back: one preset, one collection or all of them. User copies
// of factory presets are deleted, hidden factory presets are shown again; the factory
// folder itself is never written.
#include "presets/database/PresetDB.h"
#include "presets/database/CollectionFile.h"
#include "presets/PresetPaths.h"
#include "core/logging/Log.h"

// Points database entries back at the factory files behind them, for one preset given by the
// caller or for whole collections. The single restore updates the caller's info and the entry
// without stopping the scanner. The collection and full restores stop it, edit the entries under
// the database lock and ask for a rescan afterwards. The scanner has to be stopped before the lock
// is taken, as it may need that lock to reach its next stop check.
void PresetDB::RestoreFactoryPreset (PresetInfo& info)
{
    const juce::ScopedLock lock (DatabaseLock);
    const auto oldFile = PresetPaths::AbsoluteFile (info.location);
    if (! oldFile.exists() || IsInFactoryFolder (info.location))
        return;

    const auto factoryPath = GetFactoryCounterpartPath (info.location);
    if (factoryPath.isNotEmpty())
    {
        info.displayName = GetDisplayName (factoryPath);
        info.name = info.displayName;
        info.location = factoryPath;
        info.bIsEditedFactoryPreset = false;
        info.bIsDeletedFactoryPreset = false;
        // A failed deletion is only logged: info already names the factory file, and the entry is
        // updated with it all the same.
        if (! DeleteUserFile (oldFile.getFullPathName()))
            LogText ("Failed to restore factory preset by deleting file " + oldFile.getFullPathName());
    }
    UpdatePresetEntry (info);
}

void PresetDB::RestoreCollectionFromFactory (const juce::String& name, bool manageScanner)
{
    LogText ("PresetDB::RestoreCollectionFromFactory(" + name + ")");
    if (manageScanner)
        StopScanner();

    {
        const juce::ScopedLock lock (DatabaseLock);
        const int c = IndexOfCollection (name);
        if (c >= 0)
        {
            const auto tree = collections.getReference (c).presetTree;
            for (int k = 0; k < tree.getNumChildren(); ++k)
            {
                const auto category = tree.getChild (k);
                for (int p = category.getNumChildren(); --p >= 0;)
                {
                    auto node = category.getChild (p);
                    PresetInfo info;
                    FindPresetByID (node[CollectionFile::EntryId].toString(), info);
                    // Already the visible factory preset, so there is nothing to bring back.
                    if (IsInFactoryFolder (info.location) && ! info.bIsDeletedFactoryPreset)
                        continue;

                    const auto factoryPath = GetFactoryCounterpartPath (info.location);
                    if (factoryPath.isNotEmpty() && ! info.bIsDeletedFactoryPreset)
                        DeleteUserFile (info.location);

                    node.setProperty (CollectionFile::EntryIsFactory, false, nullptr);
                    node.removeProperty (CollectionFile::EntryFakeDeleted, nullptr);
                    node.setProperty (CollectionFile::EntryLocation, factoryPath, nullptr);
                    const juce::File factoryFile (factoryPath.isEmpty() ? juce::File() : juce::File (factoryPath));
                    // Without a factory counterpart the location becomes empty and the date falls
                    // back to time zero, older than the user's own file, so the next scan reads
                    // that file again and fills the entry under the same ID.
                    node.setProperty (CollectionFile::EntryFileDate,
                                      CollectionFile::TimeText (factoryFile.existsAsFile() ? factoryFile.getLastModificationTime() : juce::Time (0)), nullptr);
                }
            }
        }
    }

    if (manageScanner)
        RequestRescan();
}

void PresetDB::RestoreAllFromFactory()
{
    LogText ("PresetDB::RestoreAllFromFactory()");
    StopScanner();
    {
        const juce::ScopedLock lock (DatabaseLock);
        // DatabaseLock is re-entrant, so the nested call may take it again; passing false keeps
        // that call from stopping or restarting the scanner while the lock is held.
        for (int i = collections.size(); --i >= 0;)
            RestoreCollectionFromFactory (collections.getReference (i).name, false);
    }
    RequestRescan();
}
