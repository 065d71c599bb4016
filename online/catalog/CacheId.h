// Ids the web service hands out become file names in the cache only when they are plain:
// letters, digits, '_' and '-', 1 to 64 of them. Anything else ("../x", an absolute path)
// could name a file outside the cache.
#pragma once

#include <juce_core/juce_core.h>

namespace CacheId
{
    bool IsValid (const juce::String& id);
}
