// A sound that shows its waveform on the panel: the part already played in the played
// colour, a line at the play position while it plays, and, when interactive, a click moves
// the position. The waveform comes from a JUCE thumbnail on the sound manager's cache.
#pragma once

#include <juce_audio_utils/juce_audio_utils.h>
#include "controls/PSSound.h"

class PSSoundView : public juce::Component, public PSSound
{
public:
    static constexpr juce::uint32 DefaultPlayedColor = 0xFFFDE613;
    static constexpr juce::uint32 DefaultWaveformColor = 0xFFA6A6A6;
    static constexpr juce::uint32 DefaultBackgroundColor = 0xFF000000;
    static constexpr juce::uint32 DefaultFourthColor = 0xFFFDE613;
    // Clicks this close to the start seek to the very start.
    static constexpr double StartZone = 0.025;

    PSSoundView (PSCore* core, bool interactive, int resolutionMs);
    ~PSSoundView() override;

    juce::String GetTypeName() override { return "soundview"; }

    void SetPlayedColor (juce::Colour colour);
    void SetWaveformColor (juce::Colour colour);
    void SetBackgroundColor (juce::Colour colour);
    void SetFourthColor (juce::Colour colour);
    void SetColors (juce::Colour played, juce::Colour waveform, juce::Colour background, juce::Colour fourth);
    juce::Colour GetPlayedColor() const     { return playedColor; }
    juce::Colour GetWaveformColor() const   { return waveformColor; }
    juce::Colour GetBackgroundColor() const { return backgroundColor; }
    juce::Colour GetFourthColor() const     { return fourthColor; }
    bool IsInteractive() const              { return interactive; }

    bool LoadFromBuffer (juce::AudioBuffer<float>&& buffer, int sourceRate, int targetRate) override;
    void Play (bool deleteWhenStopped) override;
    void Stop() override;
    bool CreateReaderFromStream (std::unique_ptr<juce::InputStream> stream) override;
    bool CreateReaderFromFile (const juce::File& file) override;

    void timerCallback() override;
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;

    // Null until a sound was loaded. Message thread.
    juce::AudioThumbnail* GetThumbnail() const { return thumbnail.get(); }

    // Cache keys: a file by its full path, a resource by its id, other bytes by their content.
    static juce::int64 KeyForFile (const juce::File& file);
    static juce::int64 KeyForResource (const ResourceId& id);
    static juce::int64 KeyForData (const void* data, size_t size);

private:
    // Source samples per thumbnail point: the resolution's worth, at least one, and enough
    // that a long sound stays within what the thumbnail cache file accepts.
    int SamplesPerPoint (double sampleRate, juce::int64 length) const;
    // A new thumbnail reading the reader under the key; on the message thread, at once or later.
    void StartThumbnail (std::function<juce::AudioFormatReader*()> makeReader, juce::int64 key);
    void RunOnMessageThread (std::function<void (PSSoundView&)> job);

    const bool interactive;
    const int resolutionMs;
    std::atomic<bool> wasPlaying { false };
    juce::Colour playedColor { DefaultPlayedColor };
    juce::Colour waveformColor { DefaultWaveformColor };
    juce::Colour backgroundColor { DefaultBackgroundColor };
    juce::Colour fourthColor { DefaultFourthColor };
    std::unique_ptr<juce::AudioThumbnail> thumbnail;

    JUCE_DECLARE_NON_COPYABLE (PSSoundView)
};
