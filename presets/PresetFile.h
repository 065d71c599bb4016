// The preset file: one value tree written as a JUCE binary value-tree stream, nothing
// before or after it. PresetManager writes it (SavePresetToValueTree, WritePresetFile) and
// reads it (LoadPresetFromStream, LoadPreset); the keys, the bounds of reading and the
// reading of its properties are here. The same tree is the host's saved state ("pt").
//
//   "main"  "preset_File_Version" (int, 1), "presetName", "presetType" (int),
//           "optionalKeywords", "standaloneTempo" (double, beats per minute)
//     "pd"        the panel's controls and the module's state
//     "mpe"       the MPE links (MPEStateTree)
//     "cables"    the patch cables, only from an instance that has cables
//     "mappings"  the MIDI mappings
#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <optional>
#include "core/settings/ValueTreeStreamReader.h"

namespace PresetFile
{
    inline const juce::Identifier RootType { "main" };
    inline const juce::Identifier VersionKey { "preset_File_Version" };
    inline const juce::Identifier NameKey { "presetName" };
    inline const juce::Identifier TypeKey { "presetType" };
    inline const juce::Identifier KeywordsKey { "optionalKeywords" };
    inline const juce::Identifier TempoKey { "standaloneTempo" };
    inline const juce::Identifier PanelStateType { "pd" };
    inline const juce::Identifier CablesType { "cables" };
    inline const juce::Identifier MappingsType { "mappings" };

    constexpr int CurrentVersion = 1;
    // The stored tempo is applied only within these bounds, both included.
    constexpr double LowestTempo = 1.0;
    constexpr double HighestTempo = 450.0;

    // Presets come from other people's machines: zips, shared folders, the command line.
    inline const ValueTreeStreamReader::Limits ReadLimits { 64 * 1024 * 1024, 16, 1000000, false };

    // The properties as a load reads them: a missing one takes its default.
    struct Properties
    {
        int version = 0;
        juce::String name;
        int presetType = 0;
        juce::String keywords;
        // Only when the tree has a tempo; it may lie outside the bounds or not be a number.
        std::optional<double> tempo;
    };

    Properties ReadProperties (const juce::ValueTree& preset);
    bool IsApplicableTempo (double bpm);
}
