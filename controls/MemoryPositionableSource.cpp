/*
 * Plays the owned samples into the caller's blocks in chunks, each ending where the data or the
 * block ends, and moves the read position on by what was copied. While looping, a block takes as
 * many chunks as it needs; otherwise at most one is copied and the rest of the block stays as it
 * was.
 */
#include "controls/MemoryPositionableSource.h"

MemoryPositionableSource::MemoryPositionableSource (juce::AudioBuffer<float>&& samples)
    : buffer (std::move (samples))
{
}

void MemoryPositionableSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    const juce::int64 length = buffer.getNumSamples();
    const int sourceChannels = buffer.getNumChannels();
    // With no samples a looping source would never leave the loop below, since n would stay 0.
    if (length == 0 || sourceChannels == 0)
        return;

    int written = 0;
    while (written < info.numSamples)
    {
        // A position set outside the data (before 0 or past the end) reads nothing.
        if (position < 0)
            return;

        // Looping over 100 samples from position 90, a block of 30 gets 10, then 20 after the
        // wrap, and leaves the position at 20.
        const auto n = (int) juce::jmin (length - position, (juce::int64) (info.numSamples - written));
        if (n < 1)
        {
            if (! looping)
                return;
            position = 0;
            continue;
        }

        for (int channel = 0; channel < info.buffer->getNumChannels(); ++channel)
        {
            const int from = juce::jmin (channel, sourceChannels - 1);
            if (buffer.hasBeenCleared())
            {
                if (! info.buffer->hasBeenCleared())
                    info.buffer->clear (channel, info.startSample + written, n);
            }
            else
            {
                info.buffer->copyFrom (channel, info.startSample + written, buffer, from, (int) position, n);
            }
        }

        position += n;
        written += n;
        if (! looping)
            return;
    }
}
