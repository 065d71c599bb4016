// A zipped preset collection: preset files either in category folders at the top
// (category/name.ext) or inside one collection folder (collection/category/name.ext). The
// first preset entry decides the layout. The archive comes from anywhere, so its size is
// checked before anything is unpacked and every entry name must be a plain relative path.
#pragma once

#include <juce_core/juce_core.h>
#include <optional>

namespace PresetZipArchive
{
    enum class Layout { None, CategoryFolders, CollectionFolder };

    // More entries or bytes than a preset collection plausibly holds.
    constexpr int MaxEntries = 20000;
    constexpr juce::int64 MaxEntrySize = 64 * 1024 * 1024;
    constexpr juce::int64 MaxTotalSize = 1024 * 1024 * 1024;

    bool IsPresetEntry (const juce::String& entryName, const juce::String& extension);
    // The first preset entry, or null.
    const juce::ZipFile::ZipEntry* FirstPresetEntry (const juce::ZipFile& zip, const juce::String& extension);
    // The layout the entry's name has; None for any other depth or an unsafe name.
    Layout LayoutOf (const juce::String& entryName);
    // False when the archive holds too many entries or declares too many bytes.
    bool IsWithinLimits (const juce::ZipFile& zip);

    // Where an import into the collection folder dest unpacks the entry: its own path, or for
    // an archive with a collection folder its last two parts (category/name). Nothing for an
    // entry that is no preset of that extension or a link; an empty File for a name that
    // would lead outside dest.
    std::optional<juce::File> UnpackTarget (const juce::ZipFile::ZipEntry& entry, const juce::File& dest,
                                            const juce::String& extension, bool hasCollectionFolder);

    // Copies the entry's bytes into the file through a temporary file, stopping when more
    // than MaxEntrySize bytes come out whatever the archive declared. False, and nothing
    // written, when the entry cannot be read completely within the limit.
    bool ExtractEntry (juce::ZipFile& zip, int index, const juce::File& target);
}
