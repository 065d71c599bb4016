// Reading the web service's JSON replies. JUCE's parser recurses once per nesting level,
// so a reply nested deeper than any real answer is refused before it is parsed.
#pragma once

#include <juce_core/juce_core.h>

namespace JsonReply
{
    constexpr int maxDepth = 64;
    // Larger than any page of the catalogue; a bigger reply is refused unread.
    constexpr juce::int64 maxBytes = 16 * 1024 * 1024;

    // The parsed reply; void when it is not JSON, not well-formed UTF-8 or nested too deeply.
    juce::var Parse (const juce::String& body);

    // The deepest nesting of arrays and objects, strings skipped.
    int NestingDepth (const juce::String& body);
}
