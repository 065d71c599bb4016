/*
 * Takes a preset archive from its first look to files on disk, in separate calls that share no
 * state. One group judges entry names and declared sizes without unpacking, another turns an entry
 * into a target file below the destination, and the last copies the bytes. Declared sizes can be
 * untrue, so the copy counts real bytes again. The copy checks neither the total size nor the
 * target path itself, so a caller has to run the limit check and resolve the target first.
 */
#include "presets/database/PresetZipArchive.h"
#include "presets/PresetPaths.h"
#include "core/text/StrictUtf8.h"

namespace PresetZipArchive
{
// An empty extension accepts any well-formed name.
bool IsPresetEntry (const juce::String& entryName, const juce::String& extension)
{
    // A name in malformed UTF-8 could not be searched safely, nor made a path.
    return StrictUtf8::IsValid (entryName) && (extension.isEmpty() || entryName.contains (extension));
}

const juce::ZipFile::ZipEntry* FirstPresetEntry (const juce::ZipFile& zip, const juce::String& extension)
{
    for (int i = 0; i < zip.getNumEntries(); ++i)
        if (const auto* entry = zip.getEntry (i); entry != nullptr && IsPresetEntry (entry->filename, extension))
            return entry;
    return nullptr;
}

Layout LayoutOf (const juce::String& entryName)
{
    const auto parts = PresetPaths::SplitRelative (entryName);
    // Pads/Warm.preset has two parts, Mine/Pads/Warm.preset three.
    if (parts.size() == 2)
        return Layout::CategoryFolders;
    if (parts.size() == 3)
        return Layout::CollectionFolder;
    return Layout::None;
}

bool IsWithinLimits (const juce::ZipFile& zip)
{
    if (zip.getNumEntries() > MaxEntries)
        return false;
    // Needs 64 bits: 20000 entries of 64 MiB add up to about 1.3 trillion bytes before the total
    // is compared.
    juce::int64 total = 0;
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto* entry = zip.getEntry (i);
        if (entry == nullptr || entry->uncompressedSize < 0 || entry->uncompressedSize > MaxEntrySize)
            return false;
        total += entry->uncompressedSize;
    }
    return total <= MaxTotalSize;
}

std::optional<juce::File> UnpackTarget (const juce::ZipFile::ZipEntry& entry, const juce::File& dest,
                                        const juce::String& extension, bool hasCollectionFolder)
{
    if (entry.isSymbolicLink)
        return std::nullopt;
    auto parts = PresetPaths::SplitRelative (entry.filename);
    // JUCE returns the extension with its dot, so the caller has to pass it that way too.
    if (parts.isEmpty() || dest.getChildFile (parts[parts.size() - 1]).getFileExtension() != extension)
        return std::nullopt;
    if (hasCollectionFolder)
    {
        if (parts.size() < 2)
            return std::nullopt;
        // Mine/Pads/Warm.preset becomes Pads/Warm.preset: the archive's own collection name is
        // dropped in favour of dest.
        parts = { parts[parts.size() - 2], parts[parts.size() - 1] };
    }
    return PresetPaths::SafeChild (dest, parts);
}

bool ExtractEntry (juce::ZipFile& zip, int index, const juce::File& target)
{
    const auto* entry = zip.getEntry (index);
    std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (index));
    if (entry == nullptr || in == nullptr)
        return false;
    const auto declared = entry->uncompressedSize;
    return PresetPaths::WriteAtomically (target, [&in, declared] (juce::OutputStream& out)
    {
        juce::int64 copied = 0;
        char buffer[16384];
        for (;;)
        {
            const int got = in->read (buffer, (int) sizeof (buffer));
            // A damaged entry simply ends early: only the declared length counts as whole.
            if (got <= 0)
                return copied == declared;
            copied += got;
            // Counted before writing, so the block that crosses a limit never reaches the output.
            if (copied > declared || copied > MaxEntrySize || ! out.write (buffer, (size_t) got))
                return false;
        }
    });
}
}
