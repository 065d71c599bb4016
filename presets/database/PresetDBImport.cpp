// Importing a zipped preset collection into the user preset folder; the scanner then adds
// the new presets to the database.
#include "presets/database/PresetDB.h"
#include "presets/PresetPaths.h"
#include "presets/database/PresetZipArchive.h"
#include "core/logging/Log.h"

namespace
{
    // Checks a preset zip, works out which collection it belongs to and unpacks it into that
    // collection's folder. The path-based methods open the zip through one shared helper, while
    // the import takes a zip that is already open. The layout is judged from the first preset
    // entry in all of them, so checking, naming and unpacking agree. Unpacking runs with the
    // scanner stopped and the database locked; the folder is queued first and a rescan requested
    // at the end.
    std::unique_ptr<juce::ZipFile> OpenZip (const juce::String& path)
    {
        const auto file = PresetPaths::AbsoluteFile (path);
        if (! file.existsAsFile())
            return {};
        // A missing file gives null, while a file that is no zip gives a ZipFile with no entries;
        // CheckPresetZip reports both as no presets found.
        return std::make_unique<juce::ZipFile> (file);
    }
}

bool PresetDB::ZipHasCollectionFolder (juce::ZipFile& zip)
{
    const auto* first = PresetZipArchive::FirstPresetEntry (zip, presetExtension);
    return first != nullptr && PresetZipArchive::LayoutOf (first->filename) == PresetZipArchive::Layout::CollectionFolder;
}

// The result and the count are independent: only the first preset entry decides the layout, yet
// the loop goes on to count the rest. With three presets and a bad layout in the first, the caller
// gets false, the folder error and a count of 3.
bool PresetDB::CheckPresetZip (const juce::String& zipPath, juce::String& error, int& presetCount)
{
    error = {};
    presetCount = 0;
    bool ok = false;

    const auto zip = OpenZip (zipPath);
    if (zip != nullptr && ! PresetZipArchive::IsWithinLimits (*zip))
    {
        error = "The zip file holds more entries or data than a preset collection can.";
        return false;
    }

    for (int i = 0; zip != nullptr && i < zip->getNumEntries(); ++i)
    {
        const auto& name = zip->getEntry (i)->filename;
        if (! PresetZipArchive::IsPresetEntry (name, presetExtension))
            continue;
        if (presetCount == 0)
        {
            if (PresetZipArchive::LayoutOf (name) != PresetZipArchive::Layout::None)
                ok = true;
            else
                error = "Zip file has incorrect folder structure for presets! Ensure that the category folders are at the top level of the zip file. Presets should be in the category folders.";
        }
        ++presetCount;
    }

    if (! ok && error.isEmpty())
        error = "Could not find any presets in the imported zip file with file extension '" + presetSuffix + "'.";
    return ok;
}

juce::String PresetDB::GetCollectionNameFromZip (const juce::String& zipPath)
{
    const auto zip = OpenZip (zipPath);
    const auto* first = zip != nullptr ? PresetZipArchive::FirstPresetEntry (*zip, presetExtension) : nullptr;
    if (first == nullptr)
        return {};
    // Category folders at the top carry no collection name, so the zip's own file name serves;
    // with a collection folder the first part of the entry's path does.
    switch (PresetZipArchive::LayoutOf (first->filename))
    {
        case PresetZipArchive::Layout::CategoryFolders:
            return PresetBaseName (zipPath);
        case PresetZipArchive::Layout::CollectionFolder:
            return PresetBaseName (PresetPaths::SplitRelative (first->filename)[0]);
        case PresetZipArchive::Layout::None:
            break;
    }
    return {};
}

int PresetDB::ImportCollection (juce::ZipFile& zip, const juce::String& name)
{
    LogText ("PresetDB::ImportCollection - enter ( " + name + " ) ");
    const int c = GetOrCreateCollection (name);
    if (c < 0)
    {
        LogText ("PresetDB::ImportCollection - no collection folder can be named after \"" + name + "\"");
        return 0;
    }

    const bool wasRunning = isThreadRunning();
    // Must come before the lock below: the scanner takes DatabaseLock between its steps, so
    // waiting for it while holding the lock might never end.
    StopScanner();

    int imported = 0;
    juce::File dest;
    {
        const juce::ScopedLock lock (DatabaseLock);
        const bool hasFolder = ZipHasCollectionFolder (zip);
        LogText ("PresetDB::ImportCollection zip contains collection = " + juce::String (hasFolder ? "true" : "false"));

        dest = PresetPaths::SafeChild (juce::File (GetUserPresetFolder()), { collections.getReference (c).folderName });
        if (dest != juce::File())
        {
            dest.createDirectory();
            // A queued folder makes the next scan visit only the queue instead of walking both
            // preset roots.
            foldersToRescan.addIfNotAlreadyThere (dest.getFullPathName());
        }

        if (dest == juce::File() || ! dest.isDirectory() || dest.isSymbolicLink())
            LogText ("PresetDB::ImportCollection - the collection folder cannot be used");
        else if (! PresetZipArchive::IsWithinLimits (zip))
            LogText ("PresetDB::ImportCollection - the zip file holds more entries or data than a preset collection can");
        else
        {
            for (int i = 0; i < zip.getNumEntries(); ++i)
            {
                const auto* entry = zip.getEntry (i);
                const auto unpackTarget = entry != nullptr ? PresetZipArchive::UnpackTarget (*entry, dest, presetExtension, hasFolder)
                                                           : std::nullopt;
                if (! unpackTarget.has_value())
                    continue;
                const auto& target = *unpackTarget;
                // The parent folders are made first, so the link check sees the path as it will be
                // written; a link below dest could lead the file elsewhere.
                if (target == juce::File() || ! target.getParentDirectory().createDirectory()
                    || PresetPaths::HasLinkBelow (dest, target))
                {
                    LogText ("PresetDB::ImportCollection - skipping entry " + entry->filename);
                    continue;
                }
                if (PresetZipArchive::ExtractEntry (zip, i, target))
                    ++imported;
            }
        }
        LogText ("PresetDB::ImportCollection - Extracted to folder : " + dest.getFullPathName());
    }

    if (wasRunning)
        LogText ("PresetDB::ImportCollection  - failed to unzip - but restarting thread");
    // Requested even when nothing was imported, since the scanner was stopped above and any
    // interrupted scan has to resume.
    RequestRescan();
    LogText ("PresetDB::ImportCollection - " + juce::String (imported) + " preset(s) imported");
    return imported;
}
