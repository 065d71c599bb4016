/*
 * Keeps the list of playing sounds, mirrored in the inputs of a JUCE mixer, and owns the format
 * manager and the thumbnail cache that the sounds use. Construction registers the decoders and
 * reads the stored cache; destruction writes it back. The methods that use the list share
 * PlayingLock.
 */
#include "controls/PSSoundManager.h"
#include "controls/PSSound.h"
#include "controls/ThumbnailCacheFile.h"
#include "core/PSPrefs.h"

PSSoundManager::PSSoundManager (PSCore& owner)
    : core (owner), thumbnailCache (ThumbnailCacheFile::MaxEntries)
{
    formatManager.registerBasicFormats();
    ReadThumbnailCache();
}

PSSoundManager::~PSSoundManager()
{
    WriteThumbnailCache();
    removeAllInputs();
}

void PSSoundManager::prepareToPlay (int samplesPerBlockExpected, double newSampleRate)
{
    sampleRate = newSampleRate;
    blockBuffer.setSize (2, samplesPerBlockExpected);
    juce::MixerAudioSource::prepareToPlay (samplesPerBlockExpected, newSampleRate);
}

void PSSoundManager::releaseResources()
{
    blockBuffer.setSize (0, 0);
    juce::MixerAudioSource::releaseResources();
}

void PSSoundManager::AddPlaying (PSSound& sound)
{
    const juce::ScopedLock sl (PlayingLock);
    for (const auto& entry : playing)
        if (entry.get() == &sound)
            return;

    playing.add (&sound);
    // A prepared mixer calls the sound's prepareToPlay from here, which takes the sound's playback
    // lock. Code that holds that lock must therefore not call into this list.
    addInputSource (&sound, false);
}

bool PSSoundManager::RemovePlaying (PSSound& sound)
{
    const juce::ScopedLock sl (PlayingLock);
    for (int i = 0; i < playing.size(); ++i)
    {
        if (playing.getReference (i).get() == &sound)
        {
            // The mixer calls releaseResources on the sound, so a later read has to prepare its
            // resampler again.
            removeInputSource (&sound);
            playing.remove (i);
            return true;
        }
    }
    return false;
}

bool PSSoundManager::IsPlaying (const PSSound& sound) const
{
    const juce::ScopedLock sl (PlayingLock);
    for (const auto& entry : playing)
        if (entry.get() == &sound)
            return true;
    return false;
}

juce::File PSSoundManager::GetThumbnailCacheFile()
{
    return juce::File (PSPrefs::GetInstance()->GetProductDataPath ({}, false))
        .getChildFile ("Cache").getChildFile (ThumbnailCacheFile::FileName);
}

void PSSoundManager::ClearThumbnailCache()
{
    // Memory must be emptied too, or the destructor would write the old thumbnails back.
    thumbnailCache.clear();
    GetThumbnailCacheFile().deleteFile();
}

void PSSoundManager::ReadThumbnailCache()
{
    ThumbnailCacheFile::Read (GetThumbnailCacheFile(), thumbnailCache);
}

void PSSoundManager::WriteThumbnailCache()
{
    ThumbnailCacheFile::Write (GetThumbnailCacheFile(), thumbnailCache);
}
