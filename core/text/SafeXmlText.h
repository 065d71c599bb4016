// JUCE's XML reader trusts its input: it never returns from a processing instruction that
// text follows inside an element ("<a><?x?>b</a>"), it reads past the end of a string
// holding malformed UTF-8, and it recurses once per nested element. The XML files this
// program writes itself (settings, favourites) are checked with this before JUCE reads
// them, and a file that fails is treated as unreadable.
#pragma once

#include <cstddef>

namespace SafeXmlText
{
    // True when the bytes are one well-formed XML document in UTF-8 (an optional byte
    // order mark, declarations and comments, one root element, then only comments and
    // white space), nested no deeper than maxDepth elements, with no DOCTYPE and no
    // processing instruction after the root element starts.
    bool IsWellFormed (const char* text, size_t numBytes, int maxDepth = 64);
}
