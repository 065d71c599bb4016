/*
 * Copies a preset tree's root properties into plain values without judging them; the tempo's range
 * is left to IsApplicableTempo.
 */
#include "PresetFile.h"

namespace PresetFile
{
Properties ReadProperties (const juce::ValueTree& preset)
{
    Properties properties;
    properties.version = ValueTreeStreamReader::IntOf (preset[VersionKey]);
    properties.name = preset[NameKey].toString();
    properties.presetType = ValueTreeStreamReader::IntOf (preset[TypeKey]);
    properties.keywords = preset[KeywordsKey].toString();
    // Without this test a missing tempo would read as a stored 0.
    if (preset.hasProperty (TempoKey))
        properties.tempo = (double) preset[TempoKey];
    return properties;
}

bool IsApplicableTempo (double bpm)
{
    // False for a value that is not a number.
    return bpm >= LowestTempo && bpm <= HighestTempo;
}
}
