// The 16-byte name of a module resource. The resource file and the skins write it as
// hexadecimal text, usually in the UUID form; all zero bytes name no resource.
#pragma once

#include <juce_core/juce_core.h>
#include <array>

class ResourceId
{
public:
    static constexpr int NumBytes = 16;

    // All zero: no resource.
    ResourceId() = default;
    explicit ResourceId (const juce::uint8* bytes);

    // As juce::Uuid reads text: digits in pairs from byte 0, characters that are neither
    // digits nor letters skipped, missing bytes zero, digits beyond 32 ignored. So the UUID
    // form with or without hyphens or braces, in either case, gives the same id.
    static ResourceId FromText (const juce::String& text);

    // The UUID form in lower case, for the log.
    juce::String ToText() const;

    bool IsZero() const;
    const juce::uint8* GetBytes() const { return bytes.data(); }

    bool operator== (const ResourceId& other) const { return bytes == other.bytes; }
    bool operator!= (const ResourceId& other) const { return bytes != other.bytes; }
    // Byte by byte as unsigned values, byte 0 first.
    bool operator< (const ResourceId& other) const { return bytes < other.bytes; }

private:
    std::array<juce::uint8, NumBytes> bytes {};
};
