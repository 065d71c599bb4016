// The stored thumbnail cache: written and read back, trimmed to its limit, and damaged
// files refused before any entry reaches JUCE.
#include <gtest/gtest.h>
#include "controls/ThumbnailCacheFile.h"
#include "controls/PSSoundManager.h"
#include "support/ModuleFixture.h"
#include "support/SoundFiles.h"

namespace
{
    // JUCE's thumbnail data of a short ramp, as a sound view's thumbnail stores it.
    juce::MemoryBlock ThumbnailDataOfRamp (int channels, int length)
    {
        // No audio formats are registered, because the samples are handed over directly and no
        // file is decoded.
        juce::AudioFormatManager formats;
        juce::AudioThumbnailCache cache (4);
        juce::AudioThumbnail thumbnail (64, formats, cache);
        const auto ramp = SoundFiles::Ramp (channels, length);
        // The reset fixes channels, rate and length and clears old data, so it has to come before
        // the samples are added.
        thumbnail.reset (channels, 48000.0, length);
        thumbnail.addBlock (0, ramp, 0, length);
        juce::MemoryOutputStream out;
        thumbnail.saveTo (out);
        return out.getMemoryBlock();
    }

    struct CacheEntryBytes
    {
        juce::int64 hash;
        juce::MemoryBlock data;
    };

    // The marker for "no count given" is the lowest int, which leaves other negative counts, such
    // as the -3 used below, free to be written as given.
    constexpr int countOfEntriesGiven = std::numeric_limits<int>::min();

    // A cache image of the entries; its count field says how many there are unless given.
    juce::MemoryBlock CacheImage (const std::vector<CacheEntryBytes>& entries, int count = countOfEntriesGiven)
    {
        juce::MemoryOutputStream out;
        out.writeInt (ThumbnailCacheFile::Magic);
        out.writeInt (count != countOfEntriesGiven ? count : (int) entries.size());
        for (const auto& entry : entries)
        {
            // Each entry is its hash, its size and then its bytes. With 8 bytes of file header,
            // the first entry has its hash at byte 8, its size at byte 16 and its data from byte
            // 24.
            out.writeInt64 (entry.hash);
            out.writeInt64 ((juce::int64) entry.data.getSize());
            out << entry.data;
        }
        return out.getMemoryBlock();
    }

    // The entry count of a cache image.
    int CountOfImage (const juce::MemoryBlock& image)
    {
        juce::MemoryInputStream in (image, false);
        // The first int is the magic number, read only to get past it to the count.
        in.readInt();
        return in.readInt();
    }

    juce::MemoryBlock ImageOfCache (juce::AudioThumbnailCache& cache)
    {
        juce::MemoryOutputStream out;
        cache.writeToStream (out);
        return out.getMemoryBlock();
    }

    // Thumbnail data with one header field replaced.
    juce::MemoryBlock WithField (juce::MemoryBlock data, int offset, int value)
    {
        // The value is written through a stream so that it has the byte order of the rest of the
        // data. The block comes in by value, so the caller's good data stays unchanged.
        juce::MemoryOutputStream field;
        field.writeInt (value);
        data.copyFrom (field.getData(), offset, 4);
        return data;
    }
}

class ThumbnailCacheFileTest : public ::testing::Test
{
protected:
    int CountLogLines (const juce::String& start) const
    {
        const auto lines = log.Lines();
        return (int) std::count_if (lines.begin(), lines.end(), [&] (const juce::String& l) { return l.startsWith (start); });
    }

    juce::TemporaryFile temporary { ".db" };
    // It is initialised from the member above, so the order of these two declarations matters.
    juce::File file = temporary.getFile();
    LogCapture log;
    ScopedShellLog shellLog;
};

TEST_F (ThumbnailCacheFileTest, AWrittenCacheReadsBackTheSame)
{
    const auto stereo = ThumbnailDataOfRamp (2, 5000);
    // The starting data has to count as sound, or reading it back would say little about the file.
    ASSERT_TRUE (ThumbnailCacheFile::IsSoundThumbnail (stereo.getData(), stereo.getSize()));

    juce::AudioThumbnailCache cache (ThumbnailCacheFile::MaxEntries);
    // The image is a temporary, so the stream is told to keep its own copy. The third entry has no
    // data at all and has to survive the round trip too.
    juce::MemoryInputStream in (CacheImage ({ { 11, stereo }, { 12, ThumbnailDataOfRamp (1, 300) }, { 13, {} } }), true);
    ASSERT_TRUE (cache.readFromStream (in));

    ASSERT_TRUE (ThumbnailCacheFile::Write (file, cache));
    juce::AudioThumbnailCache restored (ThumbnailCacheFile::MaxEntries);
    EXPECT_TRUE (ThumbnailCacheFile::Read (file, restored));
    // Comparing the written images covers the hashes, sizes, data and order of all entries at
    // once.
    EXPECT_EQ (ImageOfCache (restored), ImageOfCache (cache));

    // Written twice, the file holds one image.
    ASSERT_TRUE (ThumbnailCacheFile::Write (file, restored));
    // A second write replaces the contents; if it appended, the file would be twice as long.
    EXPECT_EQ (file.getSize(), (juce::int64) ImageOfCache (cache).getSize());

    // The thumbnail comes back from the cache with its data.
    juce::AudioFormatManager formats;
    juce::AudioThumbnail thumbnail (64, formats, restored);
    ASSERT_TRUE (restored.loadThumb (thumbnail, 11));
    EXPECT_EQ (thumbnail.getNumChannels(), 2);
    // 5000 samples at 48000 per second are about 0.104 seconds. The stored length may come out a
    // little longer, so only the lower limit is checked.
    EXPECT_GE (thumbnail.getTotalLength(), 5000.0 / 48000.0);
}

TEST_F (ThumbnailCacheFileTest, FiveThousandEntriesAreTrimmedToOneThousand)
{
    const auto data = ThumbnailDataOfRamp (1, 200);
    std::vector<CacheEntryBytes> entries;
    // The hashes run from 1 to 5000 while the data is the same in each entry, which makes the size
    // of the trimmed file predictable.
    for (int i = 0; i < 5000; ++i)
        entries.push_back ({ i + 1, data });
    SoundFiles::WriteFile (file, CacheImage (entries));

    juce::AudioThumbnailCache cache (ThumbnailCacheFile::MaxEntries);
    // Too many entries do not count as damage: the read succeeds and the surplus is dropped.
    EXPECT_TRUE (ThumbnailCacheFile::Read (file, cache));
    ASSERT_TRUE (ThumbnailCacheFile::Write (file, cache));

    juce::MemoryBlock written;
    file.loadFileAsData (written);
    EXPECT_EQ (CountOfImage (written), 1000);
    // As the entries are equally long, this size fits any thousand of them; it does not tell which
    // ones were kept.
    EXPECT_EQ (written.getSize(), CacheImage (std::vector<CacheEntryBytes> (entries.begin(), entries.begin() + 1000)).getSize());
}

TEST_F (ThumbnailCacheFileTest, DamagedFilesAreKeptAsideAndOnlyTheirSoundEntriesLoad)
{
    const auto good = ThumbnailDataOfRamp (2, 1000);
    auto truncatedImage = CacheImage ({ { 1, good }, { 2, good } });
    // Ten bytes off the end cut into the data of the second entry only, so the first one still
    // loads.
    truncatedImage.setSize (truncatedImage.getSize() - 10);
    // Header fields: points per sample at 4, total samples at 8 (high half at 12), point count
    // at 24, channels at 28, rate at 32.
    const struct { const char* what; juce::MemoryBlock image; int soundEntries; } cases[] {
        { "foreign magic", juce::MemoryBlock ("RIFF\0\0\0\0WAVE", 12), 0 },
        { "too short for a header", juce::MemoryBlock ("Thm", 3), 0 },
        { "negative count", CacheImage ({}, -3), 0 },
        { "truncated entry", truncatedImage, 1 },
        { "count beyond the entries", CacheImage ({ { 1, good } }, 7), 1 },
        { "size beyond the file", [&] { auto m = CacheImage ({ { 1, good } }); m[22] = 0x10; return m; }(), 0 },
        { "a million channels", CacheImage ({ { 1, good }, { 2, WithField (good, 28, 1000000) } }), 1 },
        { "no channels", CacheImage ({ { 1, WithField (good, 28, 0) } }), 0 },
        { "huge point count", CacheImage ({ { 1, WithField (good, 24, 0x7fffffff) } }), 0 },
        { "negative point count", CacheImage ({ { 1, WithField (good, 24, -1) } }), 0 },
        { "zero points per sample", CacheImage ({ { 1, WithField (good, 4, 0) } }), 0 },
        { "sample rate 0", CacheImage ({ { 1, WithField (good, 32, 0) } }), 0 },
        { "length far beyond its points", CacheImage ({ { 1, WithField (good, 12, 0x1000) } }), 0 },
        { "not thumbnail data", CacheImage ({ { 1, juce::MemoryBlock (good.getSize()) } }), 0 },
    };

    // The last field of a case is the number of entries that must still load. With a count of 7
    // but one entry present, that one loads. The size case changes byte 22, a high byte of the
    // first entry's size, which makes the entry far longer than the file, so none load.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SoundFiles::WriteFile (file, c.image);
        const auto aside = file.getSiblingFile (file.getFileName() + ThumbnailCacheFile::DamagedSuffix);
        // A file left here from before would let the check for the kept copy pass wrongly.
        aside.deleteFile();
        // The log grows from case to case, so only the difference counts: one line for each
        // damaged file.
        const int linesBefore = CountLogLines ("Thumbnail cache");

        juce::AudioThumbnailCache cache (ThumbnailCacheFile::MaxEntries);
        // The answer is false even when some entries were loaded, so a caller cannot take it to
        // mean that the cache is empty.
        EXPECT_FALSE (ThumbnailCacheFile::Read (file, cache));
        EXPECT_EQ (CountLogLines ("Thumbnail cache"), linesBefore + 1);
        // The damaged file is moved, not copied: its old name is free and the contents are found
        // under the suffix.
        EXPECT_FALSE (file.exists());
        EXPECT_TRUE (aside.existsAsFile());
        // The cache is written out again to count its entries, using the count field of the image.
        EXPECT_EQ (CountOfImage (ImageOfCache (cache)), c.soundEntries);
        aside.deleteFile();

        // The next write starts the file anew.
        ASSERT_TRUE (ThumbnailCacheFile::Write (file, cache));
        // A new cache reads the rewritten file without complaint, so no trace of the damage was
        // carried over.
        juce::AudioThumbnailCache again (ThumbnailCacheFile::MaxEntries);
        EXPECT_TRUE (ThumbnailCacheFile::Read (file, again));
    }
}

TEST_F (ThumbnailCacheFileTest, TheManagerKeepsItsCacheInTheProductCacheFolder)
{
    // The location is checked from the file name upwards through two folders. Changing one of
    // these names would leave caches already stored on disk unread.
    const auto cacheFile = PSSoundManager::GetThumbnailCacheFile();
    EXPECT_EQ (cacheFile.getFileName(), "PSSoundsThumb.db");
    EXPECT_EQ (cacheFile.getParentDirectory().getFileName(), "Cache");
    EXPECT_EQ (cacheFile.getParentDirectory().getParentDirectory().getFileName(), "Zentha");
}
