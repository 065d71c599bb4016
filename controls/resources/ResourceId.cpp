/*
 * Converts resource ids between raw bytes and text by way of juce::Uuid, copying the bytes so that
 * an id never points into its source.
 */
#include "controls/resources/ResourceId.h"

ResourceId::ResourceId (const juce::uint8* source)
{
    // The source must hold at least NumBytes bytes; no length is passed to check.
    std::copy (source, source + NumBytes, bytes.begin());
}

ResourceId ResourceId::FromText (const juce::String& text)
{
    return ResourceId (juce::Uuid (text).getRawData());
}

juce::String ResourceId::ToText() const
{
    return juce::Uuid (bytes.data()).toDashedString();
}

bool ResourceId::IsZero() const
{
    return std::all_of (bytes.begin(), bytes.end(), [] (juce::uint8 b) { return b == 0; });
}
