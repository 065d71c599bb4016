// Zipped preset collections built by code: each entry a minimal preset named after the
// entry, or a text of its own.
#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <vector>
#include "presets/PresetFile.h"

namespace PresetZips
{
    struct ZipEntry { juce::String name; juce::String content; };

    // The bytes of a preset file with that name and an empty panel state.
    inline juce::MemoryBlock PresetBytes (const juce::String& name)
    {
        juce::ValueTree tree (PresetFile::RootType);
        tree.setProperty (PresetFile::NameKey, name, nullptr);
        tree.appendChild (juce::ValueTree (PresetFile::PanelStateType), nullptr);
        juce::MemoryOutputStream out;
        tree.writeToStream (out);
        return out.getMemoryBlock();
    }

    // An entry without content holds a preset named after the entry's path.
    inline void WriteZip (const juce::File& zipFile, const std::vector<ZipEntry>& entries, int compression = 9)
    {
        juce::ZipFile::Builder builder;
        for (const auto& entry : entries)
        {
            const auto bytes = entry.content.isEmpty() ? PresetBytes (entry.name)
                                                       : juce::MemoryBlock (entry.content.toRawUTF8(), entry.content.getNumBytesAsUTF8());
            builder.addEntry (new juce::MemoryInputStream (bytes, true),
                              compression, entry.name, juce::Time::getCurrentTime());
        }
        zipFile.deleteFile();
        juce::FileOutputStream out (zipFile);
        ASSERT_TRUE (builder.writeToStream (out, nullptr));
    }
}
