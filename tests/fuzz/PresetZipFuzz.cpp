// Feeds arbitrary bytes to the zip import as a zipped preset collection: the checks an
// import makes before it unpacks anything, then the unpacking of each preset entry into a
// collection folder as the import does it. Nothing may be written outside that folder, and
// an entry unpacked must hold exactly the bytes it declared.
#include "presets/PresetPaths.h"
#include "presets/database/PresetZipArchive.h"
#include "FuzzFile.h"

// The fuzz target keeps no log.
void LogText (const juce::String&) {}

namespace
{
    const juce::String extension (".zpreset");

    void Unpack (juce::ZipFile& zip, const juce::File& dest)
    {
        const auto* first = PresetZipArchive::FirstPresetEntry (zip, extension);
        const bool hasFolder = first != nullptr
                               && PresetZipArchive::LayoutOf (first->filename) == PresetZipArchive::Layout::CollectionFolder;
        for (int i = 0; i < zip.getNumEntries(); ++i)
        {
            const auto* entry = zip.getEntry (i);
            const auto target = entry != nullptr ? PresetZipArchive::UnpackTarget (*entry, dest, extension, hasFolder)
                                                 : std::nullopt;
            if (! target.has_value() || *target == juce::File())
                continue;
            if (! target->isAChildOf (dest))
                __builtin_trap();
            if (! target->getParentDirectory().createDirectory() || PresetPaths::HasLinkBelow (dest, *target))
                continue;
            if (PresetZipArchive::ExtractEntry (zip, i, *target) && target->getSize() != entry->uncompressedSize)
                __builtin_trap();
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::ZipFile zip (new juce::MemoryInputStream (data, size, false), true);
    for (int i = 0; i < zip.getNumEntries(); ++i)
        if (const auto* entry = zip.getEntry (i))
        {
            PresetZipArchive::IsPresetEntry (entry->filename, extension);
            PresetZipArchive::LayoutOf (entry->filename);
        }
    if (! PresetZipArchive::IsWithinLimits (zip))
        return 0;

    const auto dest = FuzzFile::Folder().getChildFile ("collection");
    dest.createDirectory();
    Unpack (zip, dest);
    dest.deleteRecursively();
    return 0;
}
