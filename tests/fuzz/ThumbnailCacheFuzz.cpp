// Feeds arbitrary bytes to the thumbnail cache file's checks and hands what they let through
// to JUCE's cache, as the sound manager does; then loads every entry into a thumbnail and
// draws and measures it, as a sound view does. The checks must never let through an entry
// JUCE would trust into a wrong allocation, and what they let through must check again as
// intact.
#include "controls/ThumbnailCacheFile.h"
#include "core/logging/Log.h"

// The fuzz target keeps no log.
void LogText (const juce::String&) {}

namespace
{
    void UseThumbnail (juce::AudioThumbnail& thumbnail)
    {
        const double total = thumbnail.getTotalLength();
        float low = 0.0f, high = 0.0f;
        thumbnail.getApproximateMinMax (0.0, total, 0, low, high);
        thumbnail.getApproximatePeak();
        thumbnail.getNumSamplesFinished();

        juce::Image image (juce::Image::ARGB, 64, 24, true, juce::SoftwareImageType());
        juce::Graphics g (image);
        thumbnail.drawChannels (g, image.getBounds(), 0.0, total, 1.0f);
        thumbnail.drawChannels (g, image.getBounds(), total * 0.25, total * 0.5, 2.0f);
    }
}

// JUCE stays initialised until the process ends: shutting it down from a static destructor
// would run after JUCE's own statics are gone.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    juce::initialiseJuce_GUI();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Kept to the end of the process for the same reason.
    static auto& formats = *new juce::AudioFormatManager();

    juce::MemoryInputStream in (data, size, false);
    juce::MemoryBlock clean;
    juce::String problem;
    if (ThumbnailCacheFile::Sanitise (in, clean, problem) == ThumbnailCacheFile::Check::foreign)
        return 0;

    juce::MemoryInputStream again (clean, false);
    juce::MemoryBlock cleanAgain;
    if (ThumbnailCacheFile::Sanitise (again, cleanAgain, problem) != ThumbnailCacheFile::Check::intact || cleanAgain != clean)
        __builtin_trap();

    juce::AudioThumbnailCache cache (ThumbnailCacheFile::MaxEntries);
    juce::MemoryInputStream image (clean, false);
    if (! cache.readFromStream (image))
        __builtin_trap();

    // Every hash the clean image names, loaded the way a sound view's thumbnail loads it.
    juce::MemoryInputStream entries (clean, false);
    entries.readInt();
    const int count = entries.readInt();
    for (int i = 0; i < count; ++i)
    {
        const auto hash = entries.readInt64();
        entries.skipNextBytes (entries.readInt64());

        juce::AudioThumbnail thumbnail (512, formats, cache);
        if (cache.loadThumb (thumbnail, hash))
            UseThumbnail (thumbnail);
    }
    return 0;
}
