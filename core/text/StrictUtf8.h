// JUCE's own UTF-8 check lets overlong forms and code points past U+10FFFF through, and its
// decoder then reads them as other characters: a name read that way is written back as
// different bytes, and a malformed lead byte can make it read past the end. Text from
// files other programs write is checked with this before JUCE decodes it.
#pragma once

#include <juce_core/juce_core.h>
#include <cstddef>

namespace StrictUtf8
{
    // True when the bytes are well-formed UTF-8 holding no NUL (lone surrogates allowed).
    bool IsValid (const char* text, size_t numBytes);
    // The same for the bytes a JUCE string holds: JUCE keeps malformed UTF-8 as it came (a
    // zip entry's name, for one), and its string functions then disagree on where each
    // character ends.
    bool IsValid (const juce::String& text);
}
