/*
 * Reads blocks from a memory-backed source that holds a known ramp and compares each output sample
 * with the ramp value of the source position it should come from. Output buffers are filled
 * beforehand with a marker value, so a sample the source left alone can be told from one it wrote.
 * The position is set first, one block is pulled, and the position is read back to see how far the
 * source moved.
 */
#include <gtest/gtest.h>
#include "controls/MemoryPositionableSource.h"
#include "support/SoundFiles.h"

namespace
{
    juce::AudioBuffer<float> MemorySourceOutput (int channels, int length, float fill)
    {
        // A sized AudioBuffer starts with undefined contents, so each channel is filled before
        // use.
        juce::AudioBuffer<float> out (channels, length);
        for (int c = 0; c < channels; ++c)
            juce::FloatVectorOperations::fill (out.getWritePointer (c), fill, length);
        return out;
    }
}

TEST (MemoryPositionableSource, ALoopingSourceDeliversTheEndThenTheStartInOneBlock)
{
    MemoryPositionableSource source (SoundFiles::Ramp (2, 100));
    source.setLooping (true);
    source.setNextReadPosition (70);

    auto out = MemorySourceOutput (2, 100, 9.0f);
    source.getNextAudioBlock (juce::AudioSourceChannelInfo (&out, 0, 100));

    for (int i = 0; i < 100; ++i)
    {
        // With 100 samples read from 70, outputs 0 to 29 come from 70 to 99; output 30 wraps to 0
        // and output 99 comes from 69.
        const int from = i < 30 ? 70 + i : i - 30;
        ASSERT_EQ (out.getSample (0, i), SoundFiles::RampSample (from, 0)) << i;
        ASSERT_EQ (out.getSample (1, i), SoundFiles::RampSample (from, 1)) << i;
    }
    // 70 + 100 = 170, which wraps at length 100 back to 70.
    EXPECT_EQ (source.getNextReadPosition(), 70);
}

TEST (MemoryPositionableSource, WithoutLoopingTheEndLeavesTheRestOfTheBlockUntouched)
{
    MemoryPositionableSource source (SoundFiles::Ramp (1, 50));
    source.setNextReadPosition (40);
    auto out = MemorySourceOutput (2, 20, 9.0f);
    source.getNextAudioBlock (juce::AudioSourceChannelInfo (&out, 0, 20));

    for (int i = 0; i < 10; ++i)
    {
        // One channel feeds both outputs.
        EXPECT_EQ (out.getSample (0, i), SoundFiles::RampSample (40 + i, 0));
        EXPECT_EQ (out.getSample (1, i), SoundFiles::RampSample (40 + i, 0));
    }
    for (int i = 10; i < 20; ++i)
        EXPECT_EQ (out.getSample (0, i), 9.0f);
    // The position stops at the length, 50, and does not run on to 40 + 20 = 60.
    EXPECT_EQ (source.getNextReadPosition(), 50);

    // Past the end, and before the start, nothing is read.
    for (const juce::int64 position : { (juce::int64) 50, (juce::int64) 1000, (juce::int64) -5 })
    {
        source.setNextReadPosition (position);
        auto untouched = MemorySourceOutput (1, 8, 3.0f);
        source.getNextAudioBlock (juce::AudioSourceChannelInfo (&untouched, 0, 8));
        EXPECT_EQ (untouched.getSample (0, 0), 3.0f) << position;
        // An outside position is kept as it was set, neither clamped nor advanced.
        EXPECT_EQ (source.getNextReadPosition(), position);
    }
}
