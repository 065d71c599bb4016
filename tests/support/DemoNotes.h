// A note held on a demo processor and how often its left channel rises through zero: for
// the tests of what moves the demo's pitch.
#pragma once

#include "support/ModuleFixture.h"
#include "support/PlaybackSettings.h"

namespace DemoNotes
{
    // The left channel of the note's second half of twice the length, past its attack.
    // The note is released afterwards and its release left to end.
    inline juce::AudioBuffer<float> HeldNote (PspluginAudioProcessor& processor, int note, int length = 4096)
    {
        const int blockSize = PlaybackSettings::blockSize;
        juce::AudioBuffer<float> audio (1, 2 * length + blockSize);
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
        for (int start = 0; start < 2 * length; start += blockSize)
        {
            processor.processBlock (block, midi);
            midi.clear();
            audio.copyFrom (0, start, block, 0, 0, blockSize);
        }
        juce::MidiBuffer off;
        off.addEvent (juce::MidiMessage::noteOff (1, note), 0);
        processor.processBlock (block, off);
        for (int i = 0; i < 200; ++i)
            processor.processBlock (block, midi);

        juce::AudioBuffer<float> held (1, length);
        held.copyFrom (0, 0, audio, 0, length, length);
        return held;
    }

    inline int RisingZeroCrossings (const juce::AudioBuffer<float>& audio)
    {
        const float* x = audio.getReadPointer (0);
        int crossings = 0;
        for (int i = 1; i < audio.getNumSamples(); ++i)
            if (x[i - 1] < 0.0f && x[i] >= 0.0f)
                ++crossings;
        return crossings;
    }
}
