/*
 * Loads and saves JUCE's thumbnail cache so that only checked entries get into it. Read opens the
 * file and passes it to Sanitise, which tests the entries with IsSoundThumbnail and copies the
 * good ones into an image in memory; JUCE is given that image and not the file itself. A file with
 * a fault is then moved aside. Write saves to a temporary file first.
 */
#include "controls/ThumbnailCacheFile.h"
#include "core/logging/Log.h"

bool ThumbnailCacheFile::IsSoundThumbnail (const void* data, size_t size)
{
    if (size < (size_t) ThumbnailHeaderSize)
        return false;

    juce::MemoryInputStream in (data, size, false);
    if (in.readByte() != 'j' || in.readByte() != 'a' || in.readByte() != 't' || in.readByte() != 'm')
        return false;

    const int samplesPerPoint = in.readInt();
    const juce::int64 totalSamples = in.readInt64();
    const juce::int64 finishedSamples = in.readInt64();
    const int points = in.readInt();
    const int channels = in.readInt();
    const int sampleRate = in.readInt();

    // A zero samplesPerPoint has to be refused here, before the divisions below. With 1000 samples
    // at 512 per point the quotient is 1, so the next test accepts 1 or 2 points.
    if (samplesPerPoint < 1 || totalSamples < 0 || finishedSamples < 0 || finishedSamples > totalSamples
        || sampleRate < 1 || channels < 1 || channels > MaxThumbnailChannels
        || points < 0 || points > MaxThumbnailPoints)
        return false;

    // JUCE's thumbnails hold one point per samplesPerPoint samples, give or take the last;
    // a length far beyond its points would overflow the point indices JUCE draws with.
    if (totalSamples / samplesPerPoint > points || points > 1 + totalSamples / samplesPerPoint)
        return false;

    // Each point holds a minimum and a maximum byte per channel.
    return (juce::int64) size == ThumbnailHeaderSize + (juce::int64) points * channels * 2;
}

ThumbnailCacheFile::Check ThumbnailCacheFile::Sanitise (juce::InputStream& in, juce::MemoryBlock& clean, juce::String& problem)
{
    clean.reset();
    if (in.getNumBytesRemaining() < 8 || in.readInt() != Magic)
    {
        problem = "not a thumbnail cache";
        return Check::foreign;
    }

    const int count = in.readInt();
    auto check = Check::intact;
    // A negative count still yields a valid, empty image: jlimit turns it into 0 and the loop
    // never runs.
    if (count < 0)
    {
        problem = "negative entry count " + juce::String (count);
        check = Check::damaged;
    }

    juce::MemoryOutputStream entries;
    int kept = 0;
    // Entries past MaxEntries are dropped without marking the file as damaged: a count of 1500
    // copies 1000.
    const int wanted = juce::jlimit (0, MaxEntries, count);
    juce::MemoryBlock data;

    while (kept < wanted)
    {
        if (in.getNumBytesRemaining() < 16)
        {
            problem = "truncated after " + juce::String (kept) + " of " + juce::String (wanted) + " entries";
            check = Check::damaged;
            break;
        }

        const juce::int64 hash = in.readInt64();
        const juce::int64 size = in.readInt64();
        // Tested before data is resized, so a wrong size cannot ask for more memory than the
        // stream has bytes left.
        if (size < 0 || size > in.getNumBytesRemaining())
        {
            problem = "entry " + juce::String (kept) + " claims " + juce::String (size) + " bytes";
            check = Check::damaged;
            break;
        }

        data.setSize ((size_t) size);
        if (size > 0 && in.read (data.getData(), (int) size) != (int) size)
        {
            problem = "entry " + juce::String (kept) + " is cut short";
            check = Check::damaged;
            break;
        }

        // An empty entry loads as no thumbnail: harmless, and JUCE may write one itself.
        if (size > 0 && ! IsSoundThumbnail (data.getData(), data.getSize()))
        {
            problem = "entry " + juce::String (kept) + " holds no sound thumbnail";
            check = Check::damaged;
            break;
        }

        // Reached only after the tests above, so a fault leaves no half-written entry and kept
        // matches what was copied.
        entries.writeInt64 (hash);
        entries.writeInt64 (size);
        entries.write (data.getData(), data.getSize());
        ++kept;
    }

    // The count stands before the entries but is known only now, which is why they were gathered
    // in a stream of their own.
    juce::MemoryOutputStream image (clean, false);
    image.writeInt (Magic);
    image.writeInt (kept);
    image << entries.getMemoryBlock();
    return check;
}

bool ThumbnailCacheFile::Read (const juce::File& file, juce::AudioThumbnailCache& cache)
{
    if (! file.existsAsFile())
        return false;

    juce::MemoryBlock clean;
    juce::String problem;
    auto check = Check::foreign;
    {
        // The stream ends with this block, so the file is closed before it is moved below; Windows
        // can refuse to rename an open file.
        juce::FileInputStream in (file);
        if (! in.openedOk())
        {
            LogText ("Thumbnail cache " + file.getFullPathName() + " cannot be read: " + in.getStatus().getErrorMessage());
            return false;
        }
        check = Sanitise (in, clean, problem);
    }

    if (check != Check::foreign)
    {
        juce::MemoryInputStream image (clean, false);
        cache.readFromStream (image);
    }

    if (check == Check::intact)
        return true;

    // Kept for a look, out of the way of the next write.
    const auto aside = file.getSiblingFile (file.getFileName() + DamagedSuffix);
    aside.deleteFile();
    file.moveFileTo (aside);
    LogText ("Thumbnail cache " + file.getFullPathName() + " refused (" + problem + "); kept as "
             + aside.getFileName() + " and started anew");
    return false;
}

bool ThumbnailCacheFile::Write (const juce::File& file, juce::AudioThumbnailCache& cache)
{
    if (! file.getParentDirectory().createDirectory())
        return false;

    juce::TemporaryFile temporary (file);
    {
        juce::FileOutputStream out (temporary.getFile(), 16384);
        if (! out.openedOk())
            return false;
        cache.writeToStream (out);
        // Buffered bytes may fail only when they reach the disk, so the flush has to come before
        // the status is read.
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}
