// Audio made by code for the sound tests: WAV files and bytes of a known content, a ramp
// so that positions can be read back from the samples.
#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

namespace SoundFiles
{
    // Sample i of channel c: a ramp that stays inside -1..1.
    inline float RampSample (int i, int channel)
    {
        return (float) ((i % 1000) / 1000.0) * (channel == 0 ? 1.0f : -1.0f);
    }

    inline juce::AudioBuffer<float> Ramp (int channels, int length)
    {
        juce::AudioBuffer<float> buffer (channels, length);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < length; ++i)
                buffer.setSample (c, i, RampSample (i, c));
        return buffer;
    }

    // A 24-bit WAV image of the buffer, with optional metadata.
    inline juce::MemoryBlock WavBytes (const juce::AudioBuffer<float>& buffer, double rate,
                                       const juce::StringPairArray& metadata = {})
    {
        juce::MemoryBlock bytes;
        {
            juce::WavAudioFormat wav;
            std::unique_ptr<juce::AudioFormatWriter> writer (
                wav.createWriterFor (new juce::MemoryOutputStream (bytes, false), rate,
                                     (unsigned int) buffer.getNumChannels(), 24, metadata, 0));
            if (writer == nullptr)
                return {};
            writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
        }
        return bytes;
    }

    inline juce::MemoryBlock RampWav (int channels, int length, double rate)
    {
        return WavBytes (Ramp (channels, length), rate);
    }

    inline juce::File WriteFile (const juce::File& file, const juce::MemoryBlock& bytes)
    {
        file.getParentDirectory().createDirectory();
        file.replaceWithData (bytes.getData(), bytes.getSize());
        return file;
    }
}
