/*
 * Tests the length as well, because containsOnly alone accepts an empty id.
 */
#include "CacheId.h"

namespace CacheId
{
    bool IsValid (const juce::String& id)
    {
        return id.length() >= 1 && id.length() <= 64
               && id.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-");
    }
}
