#include "core/text/StrictUtf8.h"
#include <cstring>

namespace StrictUtf8
{
bool IsValid (const char* text, size_t numBytes)
{
    const auto* next = reinterpret_cast<const unsigned char*> (text);
    const auto* const end = next + numBytes;
    while (next < end)
    {
        const unsigned lead = *next++;
        if (lead == 0)
            return false;
        if (lead < 0x80)
            continue;

        // The lead byte gives the number of continuation bytes and the least code point
        // that needs that many (anything less is an overlong form).
        size_t extra = 0;
        unsigned codePoint = 0, least = 0;
        if ((lead & 0xe0) == 0xc0)      { extra = 1; codePoint = lead & 0x1f; least = 0x80; }
        else if ((lead & 0xf0) == 0xe0) { extra = 2; codePoint = lead & 0x0f; least = 0x800; }
        else if ((lead & 0xf8) == 0xf0) { extra = 3; codePoint = lead & 0x07; least = 0x10000; }
        else
            return false;

        if ((size_t) (end - next) < extra)
            return false;
        for (size_t i = 0; i < extra; ++i)
        {
            const unsigned continuation = *next++;
            if ((continuation & 0xc0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (continuation & 0x3f);
        }
        // A lone surrogate passes: JUCE makes one from a JSON escape and writes it as these
        // three bytes, and reads them back the same.
        if (codePoint < least || codePoint > 0x10ffff)
            return false;
    }
    return true;
}

bool IsValid (const juce::String& text)
{
    const auto* raw = text.toRawUTF8();
    return IsValid (raw, std::strlen (raw));
}
}
