// A sound control: one audio sample (from the module's resources, encoded bytes, a file or
// float arrays) that the module reads itself, block by block, resampled to its rate. It
// has no place on the panel. Starting and stopping it is bookkeeping in the sound manager,
// announced to action listeners and to the module.
//
// The module reads from its own thread while loads may run on another. The playback chain
// (reader, source, resampler) is therefore built outside the lock, swapped in under it, and
// the old chain is deleted once nobody reads it; the reading side only tries the lock, so
// it never waits for a load.
#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <atomic>
#include "controls/PSComponent.h"

class PSSoundManager;

class PSSound : public PSComponent,
                public juce::AudioSource,
                public juce::Timer,
                public juce::ActionBroadcaster
{
public:
    // Float-array sounds play against this rate, not the host's; modules correct the ratio
    // with SetTargetSampleRate.
    static constexpr int BufferReferenceRate = 48000;
    // Sounds with more channels, or longer (in source samples), are refused: positions reach
    // the module as int, and a damaged header must not make a thumbnail allocate gigabytes.
    static constexpr int MaxChannels = 8;
    static constexpr juce::int64 MaxLength = std::numeric_limits<int>::max() / 4;
    static constexpr double MaxSampleRate = 1536000.0;

    // A sound view hands its own component; a plain sound has none.
    explicit PSSound (PSCore* core, juce::Component* component = nullptr);
    ~PSSound() override;

    juce::String GetTypeName() override { return "sound"; }
    // Deletes the sound; on another thread the deletion waits for the message thread.
    void Destroy() override;

    //==============================================================================
    // Loading; each unloads first and answers true when the sound is loaded.
    bool LoadResource (const juce::String& name);
    bool LoadFromMemory (const void* data, size_t size);
    bool LoadFromFile (const juce::File& file);
    // Plays the samples at sourceRate / targetRate source samples per delivered sample.
    virtual bool LoadFromBuffer (juce::AudioBuffer<float>&& buffer, int sourceRate, int targetRate);

    // With deleteWhenStopped the sound goes once stopped by Stop.
    virtual void Play (bool deleteWhenStopped);
    virtual void Stop();

    // The reader the next CreateSources builds on; true when the format manager made one.
    virtual bool CreateReaderFromStream (std::unique_ptr<juce::InputStream> stream);
    virtual bool CreateReaderFromFile (const juce::File& file);
    bool CreateSources();
    void Unload();

    //==============================================================================
    // The module's read: the next samples into its arrays (right may be null), at most
    // numSamples; the count written. 0 while a load swaps the sound's data. Allocates
    // nothing unless the count grows beyond any asked before.
    int ReadSamples (int numSamples, float* left, float* right);

    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;
    void releaseResources() override;
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

    //==============================================================================
    // Positions and lengths count delivered samples while resampling, else source samples.
    juce::int64 GetLength() const;
    juce::int64 GetPosition() const;
    double GetPositionFraction() const;
    using PSComponent::SetPosition;
    bool SetPosition (juce::int64 position);
    void SetLooping (bool looping);
    bool IsLooping() const;
    void SetResampling (bool on)                { resampling = on; }
    bool IsResampling() const                   { return resampling; }
    bool IsStereo() const                       { return stereo; }
    bool IsLoaded() const;
    double GetSampleRate() const;
    double GetSourceSampleRate() const          { return sourceRate; }
    double GetResamplingRatio() const;
    // Ratio = source rate / rate; rates of 0 or less are ignored.
    void SetTargetSampleRate (double rate);
    // Empty without a reader or for a key it lacks; the text stays valid until the next call.
    const juce::String& GetMetadata (const juce::String& key);
    bool IsPlaying() const;
    // Stopped for deletion and waiting for the message thread: the host treats it as gone.
    bool IsRetired() const                      { return retired; }

    void timerCallback() override;

protected:
    PSSoundManager* GetSoundManager() const;
    // The id of the resource being played; all zero for sounds from elsewhere.
    const ResourceId& GetResourceIdOfSound() const  { return resourceId; }
    // The bytes of the last stream load, for a second reader of the same data.
    const juce::MemoryBlock& GetLoadedBytes() const { return loadedBytes; }
    // Sends "sound_stopped" and control event 12.
    void ReportStopped();
    // Checks a new reader and keeps it for CreateSources; a refusal is logged.
    bool AcceptReader (juce::AudioFormatReader* reader);

private:
    // Everything the reading side touches, swapped in and out as one.
    struct Playback
    {
        std::unique_ptr<juce::AudioFormatReader> reader;
        std::unique_ptr<juce::PositionableAudioSource> source;
        std::unique_ptr<juce::ResamplingAudioSource> resampler;
        int preparedBlockSize = 0;
        double ratio = 1.0;
        // Source samples delivered so far. The resampler reads ahead of what it delivers,
        // so the source's own read position would count samples not played yet.
        double played = 0.0;
    };

    // Puts the new chain in place; the old one is deleted after the lock is left.
    void SwapPlayback (std::unique_ptr<Playback> next);
    double HostSampleRate() const;
    void SendControlEvent (int event);
    // The number of delivered samples the chain still holds, under the lock.
    juce::int64 RemainingLocked() const;
    juce::int64 ToSoundSamples (double sourceSamples) const;

    mutable juce::CriticalSection playbackLock;
    std::unique_ptr<Playback> playback;
    // Loads run one at a time; the reading side never takes this one.
    juce::CriticalSection loadLock;
    std::unique_ptr<juce::AudioFormatReader> newReader;
    juce::MemoryBlock loadedBytes;

    std::atomic<bool> deleteWhenStopped { false };
    std::atomic<bool> stereo { true };
    std::atomic<bool> resampling { true };
    std::atomic<double> sourceRate { 48000.0 };
    ResourceId resourceId;
    bool holdsResource = false;
    juce::String metadataText;
    // Set when the sound is gone for the module but its deletion waits for the message thread.
    std::atomic<bool> retired { false };
    // What the current load reads, for its log line.
    juce::String loadDescription;

    JUCE_DECLARE_NON_COPYABLE (PSSound)
};
