// One instance's sound bookkeeping: the sounds playing now, the audio formats every sound
// is decoded with, and the waveform thumbnails of the sound views with their stored cache.
// Sounds reach the output only through the module's own reads; the mixer is never pulled.
#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

class PSCore;
class PSComponent;
class PSSound;

class PSSoundManager : public juce::MixerAudioSource
{
public:
    explicit PSSoundManager (PSCore& owner);
    ~PSSoundManager() override;

    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;
    void releaseResources() override;

    // Once per sound; its audio joins the mixer's inputs, not owned.
    void AddPlaying (PSSound& sound);
    // True when the sound was in the list.
    bool RemovePlaying (PSSound& sound);
    bool IsPlaying (const PSSound& sound) const;

    juce::AudioFormatManager& GetFormatManager()        { return formatManager; }
    juce::AudioThumbnailCache& GetThumbnailCache()      { return thumbnailCache; }
    // "PSSoundsThumb.db" in the folder "Cache" of the product data folder.
    static juce::File GetThumbnailCacheFile();
    // Empties the thumbnails in memory and deletes the stored ones.
    void ClearThumbnailCache();
    void ReadThumbnailCache();
    void WriteThumbnailCache();

    // Guards the playing list.
    juce::CriticalSection PlayingLock;

private:
    PSCore& core;
    juce::Array<juce::WeakReference<PSComponent>> playing;
    juce::AudioBuffer<float> blockBuffer;
    juce::AudioFormatManager formatManager;
    juce::AudioThumbnailCache thumbnailCache;
    double sampleRate = 0.0;

    JUCE_DECLARE_NON_COPYABLE (PSSoundManager)
};
