// The file "plugin_properties": the module's named values, shared by every instance of the
// product on this machine, as one binary ValueTree stream (type, properties, no children).
// One reader and one writer; the file is shared with other processes, so the reader treats
// it as untrusted and the writer replaces it whole or not at all.
#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <optional>

namespace PluginPropertiesFile
{
    inline const juce::Identifier StoreType { "plugin_properties" };
    inline const juce::String FileName { "plugin_properties" };

    // The reader refuses larger files and the writer does not write them.
    constexpr juce::int64 MaxFileSize = 16 * 1024 * 1024;

    // What tells one version of the file from the next. The modification time alone is not
    // enough: file times advance in coarse ticks, so two quick writes can share one. Every
    // write makes a new file, so its file number changes too.
    struct Stamp
    {
        juce::int64 modifiedMs = 0;
        juce::uint64 fileId = 0;
        juce::int64 size = 0;

        bool operator== (const Stamp& other) const
        {
            return modifiedMs == other.modifiedMs && fileId == other.fileId && size == other.size;
        }
        bool operator!= (const Stamp& other) const { return ! operator== (other); }
    };

    // All zero when the file cannot be examined.
    Stamp ReadStamp (const juce::File& file);

    struct ReadResult
    {
        juce::ValueTree store;   // invalid when the file is not a property store
        juce::String problem;    // why not, for the log
    };

    ReadResult Read (const juce::File& file);

    // Writes a temporary file beside the target, readable by the user only, and renames it
    // over the target once it is complete. Returns the new file's stamp, or nothing when the
    // old file was left as it was.
    std::optional<Stamp> Write (const juce::File& file, const juce::ValueTree& store);
}
