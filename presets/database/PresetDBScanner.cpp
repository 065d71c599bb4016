// The "Preset Scanner": keeps the database in step with the preset folders. It holds the
// database lock one step at a time and never while it reads a preset file, and it looks
// for a stop request between folders and files, so stopping it takes at most one read.
#include "presets/database/PresetDB.h"
#include "presets/database/CollectionFile.h"
#include "presets/PresetFile.h"
#include "presets/PresetPaths.h"
#include "core/logging/Log.h"

#include <utility>
#include <vector>

// Runs the background scan that compares the collection folders on disk with the database entries.
// LoadAndStartScanner starts the thread, whose run loop calls ScanPresets; that walks either the
// queued folders or both preset roots and hands each collection folder to ScanCollectionFolder,
// which reads new or changed files and then drops entries whose files have gone. Two locks divide
// the shared state: DatabaseLock covers the collections and the rescan queue, runStateLock covers
// whether a run is active. RequestRescan either flags the active run or starts a new one, and
// StopScanner waits until the thread has left.
struct PresetDB::PresetFileSummary
{
    PresetFile::Properties properties;
    bool hasName = false;
};

bool PresetDB::ReadPresetFile (const juce::File& file, PresetFileSummary& summary)
{
    const auto read = ValueTreeStreamReader::ReadFile (file, PresetFile::ReadLimits);
    if (! read.tree.isValid())
        return false;
    summary.properties = PresetFile::ReadProperties (read.tree);
    // Tells a file without a name from one whose name is empty; the file name stands in only for
    // the first.
    summary.hasName = read.tree.hasProperty (PresetFile::NameKey);
    return true;
}

juce::String PresetDB::GetDisplayName (const juce::String& presetFile)
{
    const auto file = PresetPaths::AbsoluteFile (presetFile);
    PresetFileSummary summary;
    if (ReadPresetFile (file, summary) && summary.hasName)
        return summary.properties.name;
    return file.getFileNameWithoutExtension();
}

//==============================================================================
void PresetDB::AddUser()
{
    // With the scanner at rest no finishing message is due, so a further user is served at once;
    // while it runs, a completed scan sends the message.
    if (userCount > 0 && ! isThreadRunning())
        sendActionMessage (UpdateEverythingMessage);
    ++userCount;
}

void PresetDB::ReleaseUser()
{
    // The old value is compared: going from 2 users to 1 saves nothing, going from 1 to 0 saves.
    if (userCount-- == 1)
        Save (true, true);
}

void PresetDB::LoadAndStartScanner()
{
    Load();
    {
        const std::lock_guard<std::mutex> state (runStateLock);
        // Set before the thread starts, so that a request arriving at once is flagged for this run
        // and does not start a second one.
        runActive = true;
        startThread();
    }
    scannerStarted = true;
}

// Holding runStateLock makes the choice final: either the active run can still see the flag before
// it ends, or it has already given up and a new thread is started. Requests made before the first
// LoadAndStartScanner are dropped.
void PresetDB::RequestRescan()
{
    const std::lock_guard<std::mutex> state (runStateLock);
    if (runActive)
    {
        rescanRequested = true;
        return;
    }
    if (! scannerStarted)
        return;
    // A run that has just decided to end may not have left the thread yet.
    waitForThreadToExit (-1);
    rescanRequested = false;
    runActive = true;
    startThread();
}

// The caller must hold neither DatabaseLock nor runStateLock, as the thread may need both to reach
// its end. The ten seconds only decide what is logged; after them the wait has no limit.
void PresetDB::StopScanner()
{
    if (! isThreadRunning())
        return;
    signalThreadShouldExit();
    const bool stopped = waitForThreadToExit (10000);
    LogText ("PresetDB::ImportCollection thread was running - stopping stopped result:" + juce::String (stopped ? "true" : "false"));
    // Never killed: its next check ends it, and a killed scanner could leave the lock held.
    if (! stopped)
        waitForThreadToExit (-1);
}

void PresetDB::run()
{
    LogText ("Scanning presets from folder : " + GetUserPresetFolder());
    for (;;)
    {
        ScanPresets();
        while (rescanRequested && ! threadShouldExit())
        {
            rescanRequested = false;
            ScanPresets();
        }
        if (threadShouldExit())
            break;

        Save (true, false);
        LoadFavoritesAndRecents();

        // A request that came during the save: one more scan.
        const std::lock_guard<std::mutex> state (runStateLock);
        // Looking at the flag and clearing runActive happen under one lock; done apart, a request
        // could fall between them and be lost.
        if (rescanRequested && ! threadShouldExit())
        {
            rescanRequested = false;
            continue;
        }
        runActive = false;
        return;
    }
    const std::lock_guard<std::mutex> state (runStateLock);
    runActive = false;
}

void PresetDB::ScanPresets()
{
    juce::StringArray queued;
    {
        const juce::ScopedLock lock (DatabaseLock);
        queued = foldersToRescan;
    }

    if (! queued.isEmpty())
    {
        for (int i = queued.size(); --i >= 0 && ! threadShouldExit();)
        {
            const auto& folder = queued[i];
            int c = -1;
            CollectionRecord record;
            {
                const juce::ScopedLock lock (DatabaseLock);
                c = GetOrCreateCollection (juce::File (folder).getFileName());
                if (c >= 0)
                    record = collections.getReference (c);
            }
            if (c >= 0)
            {
                ScanCollectionFolder (folder, record, false);
                const juce::ScopedLock lock (DatabaseLock);
                collections.set (c, record);
            }
            // Taken off the queue only when no stop was asked for, so an interrupted folder is
            // scanned again. A folder that no collection can be named after goes too, or it would
            // be retried on each scan.
            if (! threadShouldExit())
            {
                const juce::ScopedLock lock (DatabaseLock);
                foldersToRescan.removeString (folder);
            }
        }
    }
    else
    {
        juce::StringArray seen;
        // Factory first, user second: where both roots hold the same collection, category and
        // preset name, the user's file replaces the factory entry.
        for (const bool factory : { true, false })
        {
            const juce::File root (factory ? GetFactoryPresetFolder() : GetUserPresetFolder());
            const auto folders = root.findChildFiles (juce::File::findDirectories, false);
            LogText (factory ? "Scanning for FACTORY PRESETS" : "Scanning for USER PRESETS");

            for (const auto& folder : folders)
            {
                if (threadShouldExit())
                    break;
                if (excludedFolderNames.contains (folder.getFileName()))
                    continue;
                LogText ("Scanning for db file = " + folder.getFullPathName());

                int c = -1;
                CollectionRecord record;
                {
                    const juce::ScopedLock lock (DatabaseLock);
                    c = GetOrCreateCollection (folder.getFileName());
                    if (c < 0)
                        continue;
                    record = collections.getReference (c);
                }
                // The folder that was listed, whatever its name turns into as a folder name.
                seen.addIfNotAlreadyThere (record.name);
                ScanCollectionFolder (folder.getFullPathName(), record, factory);
                const juce::ScopedLock lock (DatabaseLock);
                collections.set (c, record);
            }
        }

        // Only a full walk has a complete seen list; after a stopped one, collections not reached
        // yet would be taken for gone.
        if (! threadShouldExit())
        {
            const juce::ScopedLock lock (DatabaseLock);
            for (int i = collections.size(); --i >= 0;)
                if (i < collections.size() && ! seen.contains (collections.getReference (i).name))
                    RemoveCollection (collections.getReference (i).name);
        }
    }

    if (! threadShouldExit())
        sendActionMessage (UpdateEverythingMessage);
}

// Returns true if a file was picked for reading, even if the read then failed, or if an entry was
// removed. After a stop listedFiles is incomplete, but pruning looks on the disk for user files
// that are not in it.
bool PresetDB::ScanCollectionFolder (const juce::String& folder, CollectionRecord& record, bool factory)
{
    bool changed = false;
    std::unordered_set<juce::String> listedFiles;
    const auto categoryFolders = juce::File (folder).findChildFiles (juce::File::findDirectories, false);
    for (const auto& categoryFolder : categoryFolders)
    {
        if (threadShouldExit())
            break;

        const auto categoryName = categoryFolder.getFileName();
        juce::ValueTree category;
        {
            const juce::ScopedLock lock (DatabaseLock);
            if (! record.presetTree.isValid())
                return changed;
            category = record.presetTree.getChildWithName (categoryName);
            if (! category.isValid())
            {
                category = juce::ValueTree (categoryName);
                record.presetTree.appendChild (category, nullptr);
            }
        }

        // The listing's own look at each file gives its modification time: one call per file.
        std::vector<std::pair<juce::File, juce::Time>> files;
        for (const auto& listed : juce::RangedDirectoryIterator (categoryFolder, false, "*" + presetExtension, juce::File::findFiles))
            files.emplace_back (listed.getFile(), listed.getModificationTime());
        LogText ("Scan folder " + categoryName + " " + juce::String ((int) files.size()) + " preset(s) found");

        for (const auto& [file, lastWrite] : files)
        {
            if (threadShouldExit())
                break;

            // Done before the skips below, so that an unchanged or unreadable file still counts as
            // present when entries are pruned.
            listedFiles.insert (file.getFullPathName());
            const auto entryName = file.getFileNameWithoutExtension();
            if (entryName.isEmpty())
                continue;
            // Pooled once: each look-up by a text would search the string pool again.
            const juce::Identifier entryType (entryName);

            juce::String presetID;
            {
                const juce::ScopedLock lock (DatabaseLock);
                const auto existing = category.getChildWithName (entryType);
                if (existing.isValid())
                {
                    bool dateTest = true;
                    // A factory preset marked as deleted stays hidden: reading it again would
                    // build an entry without the mark.
                    if (factory && (bool) existing.getProperty (CollectionFile::EntryFakeDeleted, false))
                        continue;
                    if (! factory && (bool) existing[CollectionFile::EntryIsFactory])
                    {
                        if (! IsInFactoryFolder (existing[CollectionFile::EntryLocation].toString()))
                            continue;
                        // The user's copy takes over from the factory entry whatever its date; a
                        // comparison would keep the factory one if the copy were older.
                        dateTest = false;
                    }
                    if (dateTest)
                    {
                        const auto fileDate = existing[CollectionFile::EntryFileDate].toString();
                        // Only a file newer than its entry is read: an entry dated 10:00 is read
                        // again for a file of 10:05, but not for one of 10:00. An entry without a
                        // date is read too.
                        if (fileDate.isNotEmpty() && ! (juce::Time::fromISO8601 (fileDate) < lastWrite))
                            continue;
                    }
                    presetID = existing[CollectionFile::EntryId].toString();
                }
            }

            changed = true;
            PresetFileSummary summary;
            const bool read = ReadPresetFile (file, summary);

            const juce::ScopedLock lock (DatabaseLock);
            if (! read)
            {
                // An entry of an older version stays until the file can be read (it may be
                // in the middle of being saved); its date makes the next scan try again.
                LogText ("Corrupted preset file : " + file.getFullPathName());
                continue;
            }
            // The lock was free during the read, so the entry is looked up again instead of
            // relying on the earlier find.
            if (const auto existing = category.getChildWithName (entryType); existing.isValid())
                category.removeChild (existing, nullptr);
            if (presetID.isEmpty())
                presetID = PresetInfo::NewPresetID();

            // Built from nothing, so properties not set here, such as the deleted mark, do not
            // survive a re-read; the entry also moves to the end of its category.
            juce::ValueTree entry (entryType);
            entry.setProperty (CollectionFile::EntryId, presetID, nullptr);
            entry.setProperty (CollectionFile::EntryType, summary.properties.presetType, nullptr);
            entry.setProperty (CollectionFile::EntryKeywords, summary.properties.keywords, nullptr);
            entry.setProperty (CollectionFile::EntryDisplayName, summary.hasName ? summary.properties.name : entryName, nullptr);
            entry.setProperty (CollectionFile::EntryVersion, summary.properties.version, nullptr);
            entry.setProperty (CollectionFile::EntryLocation, file.getFullPathName(), nullptr);
            entry.setProperty (CollectionFile::EntryFileDate, CollectionFile::TimeText (lastWrite), nullptr);
            entry.setProperty (CollectionFile::EntryIsFactory, factory, nullptr);
            category.appendChild (entry, nullptr);
        }
    }

    const juce::ScopedLock lock (DatabaseLock);
    // Pruning is the left operand so that it runs even when changed is already true.
    return PruneMissingPresets (record.presetTree, listedFiles) || changed;
}

// ValueTree copies share their data, so removals here reach the caller's tree. An entry stays if
// its file was just listed, if it belongs to the factory presets, or if its file lies below the
// user folder and exists; user entries left from an earlier user folder therefore go.
bool PresetDB::PruneMissingPresets (juce::ValueTree presetTree, const std::unordered_set<juce::String>& listedFiles)
{
    const juce::ScopedLock lock (DatabaseLock);
    if (userPresetFolder.isEmpty())
        userPresetFolder = GetDefaultUserPresetFolder();
    // The same test as File::isAChildOf on these absolute paths, without making a File
    // for each parent of each entry.
    const auto userRoot = juce::File (userPresetFolder).getFullPathName();
    // The closing separator keeps neighbours apart: with /U/Presets as root, /U/Presets2/Bass/a
    // does not start with /U/Presets/. A root that already ends in a separator, such as /, gets no
    // second one.
    const auto userPrefix = userRoot.endsWithChar (juce::File::getSeparatorChar())
                                ? userRoot : userRoot + juce::File::getSeparatorString();

    bool removed = false;
    for (int k = presetTree.getNumChildren(); --k >= 0;)
    {
        auto category = presetTree.getChild (k);
        for (int p = category.getNumChildren(); --p >= 0;)
        {
            const auto entry = category.getChild (p);
            const auto location = entry[CollectionFile::EntryLocation].toString();
            // A file this scan has just listed stays, whichever folder listed it: the first
            // test, since on a first scan it holds for every entry.
            if (listedFiles.count (location) > 0)
                continue;
            if ((bool) entry[CollectionFile::EntryIsFactory] || IsInFactoryFolder (location))
                continue;
            const auto file = PresetPaths::AbsoluteFile (location);
            // A file this scan has just listed, named another way, needs no look on the disk.
            const auto path = file.getFullPathName();
            if (userRoot.isNotEmpty() && path.length() > userPrefix.length() && path.startsWith (userPrefix)
                && (listedFiles.count (path) > 0 || file.exists()))
                continue;
            category.removeChild (p, nullptr);
            removed = true;
        }
        // This also clears a category that ScanCollectionFolder has just added for a folder
        // without presets.
        if (category.getNumChildren() == 0)
            presetTree.removeChild (k, nullptr);
    }
    return removed;
}
