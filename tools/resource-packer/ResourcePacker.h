// Turns a folder of panel art and its manifest into an instrument module's resource file.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ResourcePacker
{
    // The manifest every art folder holds.
    inline const char* const manifestFileName = "manifest.json";

    struct Result
    {
        juce::String error;         // empty when the folder was packed
        juce::MemoryBlock file;     // the resource file: a JUCE value-tree stream
        juce::StringArray inputs;   // full paths of every file read, for the build's dependency list
        juce::var manifest;         // the parsed manifest (its "layout" drives the preview)
    };

    // Packs folder/manifest.json. The same inputs always give the same bytes.
    Result Pack (const juce::File& folder);
}
