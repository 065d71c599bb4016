// One picture or sound download: what it is, and the bytes read so far.
#pragma once

#include <juce_core/juce_core.h>

struct DownloadItem
{
    juce::String kind;          // "image" or "sound"
    juce::String id;
    juce::int64 bytesReceived = 0;
    juce::MemoryBlock data;
};
