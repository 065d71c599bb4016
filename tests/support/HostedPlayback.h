// Playing a hosted plug-in instance block by block, as a host does, and reading back what
// it rendered; shared by the tests of the plug-in formats.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <cmath>
#include <map>
#include "support/PlaybackSettings.h"

namespace HostedPlayback
{
    inline int BlocksFor (double seconds)
    {
        return (int) std::ceil (seconds * PlaybackSettings::rate / PlaybackSettings::blockSize);
    }

    // The whole output of a run of blocks, one block after the other.
    struct Render
    {
        juce::AudioBuffer<float> audio;

        bool IsFinite() const
        {
            for (int c = 0; c < audio.getNumChannels(); ++c)
                for (int i = 0; i < audio.getNumSamples(); ++i)
                    if (! std::isfinite (audio.getSample (c, i)))
                        return false;
            return true;
        }

        // Over the samples [start, start + length) of the run, counted from its first block.
        float Rms (int channel, int start, int length) const  { return audio.getRMSLevel (channel, start, length); }
        float Magnitude (int start, int length) const         { return audio.getMagnitude (start, length); }
    };

    // Plays the blocks, handing each block's MIDI from `midiAtBlock` (keyed by block
    // number). Every buffer arrives dirty, as a host reusing its buffers would hand it over.
    inline Render Play (juce::AudioPluginInstance& plugin, int numBlocks, const std::map<int, juce::MidiBuffer>& midiAtBlock)
    {
        const int blockSize = PlaybackSettings::blockSize;
        const int channels = juce::jmax (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
        Render render { juce::AudioBuffer<float> (channels, numBlocks * blockSize) };
        juce::AudioBuffer<float> block (channels, blockSize);

        for (int b = 0; b < numBlocks; ++b)
        {
            for (int c = 0; c < channels; ++c)
                juce::FloatVectorOperations::fill (block.getWritePointer (c), 0.25f, blockSize);

            juce::MidiBuffer midi;
            if (const auto found = midiAtBlock.find (b); found != midiAtBlock.end())
                midi = found->second;

            plugin.processBlock (block, midi);

            for (int c = 0; c < channels; ++c)
                render.audio.copyFrom (c, b * blockSize, block, c, 0, blockSize);
        }
        return render;
    }

    inline juce::MidiBuffer Event (const juce::MidiMessage& message, int position = 0)
    {
        juce::MidiBuffer midi;
        midi.addEvent (message, position);
        return midi;
    }

    // The controls' values and the module's bytes: the panel's part of the preset the
    // shell's state carries.
    inline juce::ValueTree PanelStateOf (const juce::ValueTree& shellState)
    {
        return shellState.getChildWithName ("pt").getChildWithName ("pd");
    }
}
