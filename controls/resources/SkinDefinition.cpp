/*
 * Turns the loosely written values of a skin's tree into sizes, flags and entry types. Read
 * produces the tree from a resource's bytes, and the other functions each take a tree or a text
 * and keep no state. Text that cannot be understood yields a neutral value, 0 by 0, false or none,
 * and no error, so callers must expect these.
 */
#include "controls/resources/SkinDefinition.h"
#include "controls/resources/SkinEntryType.h"
#include <limits>

namespace SkinDefinition
{
namespace
{
    // The integer at the start of the text: leading spaces and a sign allowed, reading stops
    // at the first non-digit, no digits give 0. Values beyond the int range stop at its
    // ends instead of wrapping round into small numbers.
    int LeadingInt (const juce::String& text)
    {
        constexpr juce::int64 largest = std::numeric_limits<int>::max();
        auto t = text.getCharPointer().findEndOfWhitespace();
        const bool negative = *t == '-';
        if (*t == '-' || *t == '+')
            ++t;

        juce::int64 value = 0;
        // Stops once the value passes the int range, long before 64 bits could overflow:
        // "99999999999" ends at 9999999999 and is cut to 2147483647. The negative end is therefore
        // -2147483647.
        for (auto c = *t; c >= '0' && c <= '9' && value <= largest; c = *++t)
            value = value * 10 + (c - '0');
        value = juce::jmin (value, largest);
        return (int) (negative ? -value : value);
    }

    bool IsDigitsOnly (const juce::String& text)
    {
        // The empty test is needed because containsOnly is true for an empty string.
        return text.isNotEmpty() && text.containsOnly ("0123456789");
    }
}

ValueTreeStreamReader::Result Read (const void* data, size_t size)
{
    ValueTreeStreamReader::Limits limits;
    // The byte limit is the data's own length; the other limits keep their defaults.
    limits.maxBytes = size;
    return ValueTreeStreamReader::Read (data, size, limits);
}

Size ReadDefaultSize (const juce::ValueTree& skin)
{
    for (const auto& key : DefaultSizeKeys)
    {
        const auto text = skin.getProperty (key).toString();
        if (text.isEmpty())
            continue;

        juce::StringArray fields;
        fields.addTokens (text, ",", "\"");
        // A malformed size ends the search: "300" gives 0 by 0 even if a later key or defaultWidth
        // is usable.
        if (fields.size() != 2)
            return {};
        return { LeadingInt (fields[0]), LeadingInt (fields[1]) };
    }

    const auto width = skin.getProperty (DefaultWidthKey).toString();
    const auto height = skin.getProperty (DefaultHeightKey).toString();
    // Stricter than the fields above: "12px" counts as 12 in "12px,8" but rules out both values
    // here.
    if (IsDigitsOnly (width) && IsDigitsOnly (height))
        return { LeadingInt (width), LeadingInt (height) };
    return {};
}

bool ReadHoverIsOverlay (const juce::ValueTree& skin)
{
    return skin.hasProperty (HoverIsOverlayKey) && skin.getProperty (HoverIsOverlayKey).toString() == "1";
}

int EntryTypeFromText (const juce::String& text)
{
    const auto word = text.toLowerCase();
    if (word == "image")  return SkinEntryType::Image;
    if (word == "color")  return SkinEntryType::Color;
    if (word == "data")   return SkinEntryType::Data;
    if (word == "audio")  return SkinEntryType::Audio;

    // "3x" gives 3, while 7 is out of range and becomes none.
    const int value = LeadingInt (text);
    return value >= SkinEntryType::None && value <= SkinEntryType::Audio ? value : SkinEntryType::None;
}
}
