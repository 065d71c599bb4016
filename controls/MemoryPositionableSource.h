// The audio source behind sounds loaded from float arrays: it owns its samples and plays
// them from a read position, optionally looping.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

class MemoryPositionableSource : public juce::PositionableAudioSource
{
public:
    // Takes the samples over; the caller's buffer is left empty.
    explicit MemoryPositionableSource (juce::AudioBuffer<float>&& samples);

    void prepareToPlay (int, double) override {}
    void releaseResources() override {}
    // Output channel i reads channel min(i, last); samples beyond the data are not written.
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

    // Any position is stored as given; reads clamp it to the data.
    void setNextReadPosition (juce::int64 newPosition) override { position = newPosition; }
    juce::int64 getNextReadPosition() const override            { return position; }
    juce::int64 getTotalLength() const override                 { return buffer.getNumSamples(); }
    bool isLooping() const override                             { return looping; }
    void setLooping (bool shouldLoop) override                  { looping = shouldLoop; }

private:
    juce::AudioBuffer<float> buffer;
    juce::int64 position = 0;
    bool looping = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MemoryPositionableSource)
};
