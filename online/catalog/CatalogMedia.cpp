// The catalogue's cached pictures and sounds. The bytes come from the web service, so a
// file is named only from a plain id, pictures are decoded with the shell's own decoder,
// and a file is replaced only once its new content was written whole.
#include "Catalog.h"
#include "CacheId.h"
#include "controls/resources/PictureDecoder.h"
#include "core/logging/Log.h"
#include "online/client/PSInternet.h"

namespace
{
    // Writes the bytes to a temporary sibling and moves it over the target, so that a
    // failed write leaves no partial file; a failure removes the old file too, since its
    // download was asked for because it was missing or damaged.
    bool WriteCacheFileWhole (const juce::File& target, const void* data, size_t size)
    {
        if (! target.getParentDirectory().createDirectory())
            return false;
        juce::TemporaryFile temporary (target);
        bool written = false;
        {
            juce::FileOutputStream out (temporary.getFile(), 16384);
            written = out.openedOk() && out.write (data, size);
            out.flush();
            written = written && out.getStatus().wasOk();
        }
        if (written && temporary.overwriteTargetFileWithTemporary())
            return true;
        target.deleteFile();
        return false;
    }

    juce::MemoryBlock ReadWholeCacheStream (juce::InputStream& data)
    {
        juce::MemoryBlock bytes;
        data.readIntoMemoryBlock (bytes);
        return bytes;
    }
}

juce::File Catalog::GetImageFile (const juce::String& imageId) const
{
    return CacheId::IsValid (imageId) ? imagesFolder.getChildFile (imageId + ".png") : juce::File();
}

juce::File Catalog::GetSoundFile (const juce::String& soundId) const
{
    return CacheId::IsValid (soundId) ? soundsFolder.getChildFile (soundId + ".mp3") : juce::File();
}

bool Catalog::GetImage (const juce::String& imageId, juce::Image& image, bool checkOnly)
{
    if (imageId.isEmpty())
        return false;
    const auto file = GetImageFile (imageId);
    if (file == juce::File())
    {
        LogText ("Image id refused (not a plain id): " + imageId.substring (0, 80));
        return false;
    }

    if (file.existsAsFile())
    {
        if (checkOnly)
            return true;

        // Keyed by the file's content too, so that a picture downloaded anew is not served
        // from the old decoding.
        const auto key = (file.getFullPathName() + juce::String (file.getLastModificationTime().toMilliseconds())
                          + juce::String (file.getSize())).hashCode64();
        auto cached = juce::ImageCache::getFromHashCode (key);
        if (! cached.isValid())
        {
            juce::MemoryBlock bytes;
            juce::String problem;
            if (file.loadFileAsData (bytes))
                cached = PictureDecoder::Decode (bytes.getData(), bytes.getSize(), problem);
            if (cached.isValid())
                juce::ImageCache::addImageToCache (cached, key);
        }
        if (cached.isValid())
        {
            image = cached;
            return true;
        }
    }

    client.RequestImage (imageId);
    return false;
}

bool Catalog::SaveImage (const juce::String& imageId, juce::InputStream& data)
{
    const auto file = GetImageFile (imageId);
    if (file == juce::File())
        return false;

    const auto bytes = ReadWholeCacheStream (data);
    juce::String problem;
    if (! PictureDecoder::Decode (bytes.getData(), bytes.getSize(), problem).isValid())
    {
        LogText ("Downloaded image " + imageId + " not stored: " + problem);
        file.deleteFile();
        return false;
    }
    return WriteCacheFileWhole (file, bytes.getData(), bytes.getSize());
}

bool Catalog::SaveImageFromMemory (const juce::String& imageId, const void* data, size_t size)
{
    juce::MemoryInputStream stream (data, size, false);
    return SaveImage (imageId, stream);
}

bool Catalog::SaveSound (const juce::String& soundId, juce::InputStream& data)
{
    const auto file = GetSoundFile (soundId);
    if (file == juce::File())
        return false;

    const auto bytes = ReadWholeCacheStream (data);
    const auto total = data.getTotalLength();
    if (total >= 0 && (juce::int64) bytes.getSize() != total)
    {
        file.deleteFile();
        return false;
    }
    return WriteCacheFileWhole (file, bytes.getData(), bytes.getSize());
}

bool Catalog::SaveSoundFromMemory (const juce::String& soundId, const void* data, size_t size)
{
    juce::MemoryInputStream stream (data, size, false);
    return SaveSound (soundId, stream);
}
