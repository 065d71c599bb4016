// The stored waveform thumbnails of the sound views, "PSSoundsThumb.db": the magic "ThmC",
// an entry count, then per entry a hash key, a data size and JUCE's own thumbnail data.
// JUCE trusts the counts inside the thumbnail data and allocates from them, so every entry
// is checked here before it reaches JUCE's cache.
#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

class ThumbnailCacheFile
{
public:
    static constexpr const char* FileName = "PSSoundsThumb.db";
    static constexpr const char* DamagedSuffix = ".damaged";
    static constexpr int Magic = 0x436D6854;   // the bytes "ThmC"
    static constexpr int MaxEntries = 1000;
    // A thumbnail's header: "jatm", points per sample, total and finished samples, point
    // count, channel count, sample rate, 16 reserved bytes.
    static constexpr int ThumbnailHeaderSize = 52;
    static constexpr int MaxThumbnailChannels = 8;
    // No sound view makes more points than this per channel.
    static constexpr int MaxThumbnailPoints = 1 << 22;

    enum class Check
    {
        intact,    // every entry (up to MaxEntries) is sound
        foreign,   // not a thumbnail cache at all
        damaged    // the entries before the fault were kept
    };

    // Copies the sound entries of a cache image, at most MaxEntries, into a clean image
    // JUCE can read; tells what was wrong in the problem text.
    static Check Sanitise (juce::InputStream& in, juce::MemoryBlock& clean, juce::String& problem);
    // Whether the bytes are thumbnail data JUCE can load without trusting a wrong count.
    static bool IsSoundThumbnail (const void* data, size_t size);

    // Fills the cache from the file. A foreign or damaged file is logged in one line and
    // moved aside, so that the next write starts it anew; true when the file was intact.
    static bool Read (const juce::File& file, juce::AudioThumbnailCache& cache);
    // Replaces the file with the cache's image only once the image is complete.
    static bool Write (const juce::File& file, juce::AudioThumbnailCache& cache);
};
