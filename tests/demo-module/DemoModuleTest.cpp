// The demo instrument as the shell runs it: loaded from its library by a real processor.
#include "support/ModuleFixture.h"

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;

    class DemoModuleTest : public ModuleFixture
    {
    protected:
        std::unique_ptr<PspluginAudioProcessor> MakeDemo (int quality = 1)
        {
            auto processor = MakeProcessor (ZENTHA_DEMO_MODULE_PATH);
            processor->SetOversamplingFactor (quality);
            processor->prepareToPlay (rate, blockSize);
            return processor;
        }

        // Renders the given number of samples; midi is played in the first block and
        // receives the MIDI the instrument sent back.
        static juce::AudioBuffer<float> Render (PspluginAudioProcessor& processor, int numSamples,
                                                juce::MidiBuffer midi = {}, juce::MidiBuffer* sentBack = nullptr)
        {
            juce::AudioBuffer<float> out (2, numSamples);
            juce::AudioBuffer<float> block (2, blockSize);
            for (int start = 0; start < numSamples; start += blockSize)
            {
                const int n = juce::jmin (blockSize, numSamples - start);
                block.setSize (2, n, false, false, true);
                processor.processBlock (block, midi);
                if (sentBack != nullptr)
                    sentBack->addEvents (midi, 0, n, start);
                midi.clear();
                for (int c = 0; c < 2; ++c)
                    out.copyFrom (c, start, block, c, 0, n);
            }
            return out;
        }

        static juce::MidiBuffer Note (bool on, int note, int position = 0)
        {
            juce::MidiBuffer midi;
            midi.addEvent (on ? juce::MidiMessage::noteOn (1, note, (juce::uint8) 100)
                              : juce::MidiMessage::noteOff (1, note), position);
            return midi;
        }

        // The lag, within the range, at which the left channel best matches itself.
        static int PeriodOf (const juce::AudioBuffer<float>& audio, int minLag, int maxLag)
        {
            const float* x = audio.getReadPointer (0);
            const int n = audio.getNumSamples() - maxLag;
            int best = minLag;
            double bestScore = -1.0e300;
            for (int lag = minLag; lag <= maxLag; ++lag)
            {
                double score = 0.0;
                for (int i = 0; i < n; ++i)
                    score += (double) x[i] * x[i + lag];
                if (score > bestScore)
                {
                    bestScore = score;
                    best = lag;
                }
            }
            return best;
        }
    };
}

TEST_F (DemoModuleTest, SoundsForANoteAndIsSilentWithoutOne)
{
    auto processor = MakeDemo();
    EXPECT_NE (processor->GetCore()->Module, nullptr);

    EXPECT_EQ (Render (*processor, 24000).getMagnitude (0, 24000), 0.0f);

    const auto note = Render (*processor, 9600, Note (true, 60));
    for (int c = 0; c < 2; ++c)
    {
        EXPECT_GT (note.getRMSLevel (c, 0, 9600), 0.02f);
        EXPECT_LT (note.getMagnitude (c, 0, 9600), 0.95f);
    }

    // After the release has run out the instrument is silent again.
    Render (*processor, 48000, Note (false, 60));
    EXPECT_LT (Render (*processor, 4800).getMagnitude (0, 4800), 1.0e-9f);
}

TEST_F (DemoModuleTest, EchoesItsNotesOnChannelSixteen)
{
    auto processor = MakeDemo();
    juce::MidiBuffer sent;
    auto midi = Note (true, 64, 100);
    midi.addEvent (juce::MidiMessage::noteOff (1, 64), 300);
    Render (*processor, blockSize, midi, &sent);

    std::vector<std::tuple<int, bool, int, int>> echoes;
    for (const auto event : sent)
    {
        const auto message = event.getMessage();
        echoes.emplace_back (event.samplePosition, message.isNoteOn(), message.getChannel(), message.getNoteNumber());
    }
    EXPECT_EQ (echoes, (std::vector<std::tuple<int, bool, int, int>> { { 100, true, 16, 64 }, { 300, false, 16, 64 } }));
}

TEST_F (DemoModuleTest, KeepsItsPitchAndLevelWhenOversampled)
{
    // A4 is 440 Hz: a period of about 109 samples at 48 kHz, whatever the module's own rate.
    std::vector<int> periods;
    std::vector<float> levels;
    for (const int quality : { 1, 4 })
    {
        auto processor = MakeDemo (quality);
        const auto audio = Render (*processor, 9600, Note (true, 69));
        periods.push_back (PeriodOf (audio, 60, 160));
        levels.push_back (audio.getRMSLevel (0, 4800, 4800));
    }

    EXPECT_NEAR (periods[0], 109, 1);
    EXPECT_NEAR (periods[1], 109, 1);
    EXPECT_NEAR (levels[1], levels[0], levels[0] * 0.2f);
}

TEST_F (DemoModuleTest, PreparationCutsSoundingNotes)
{
    auto processor = MakeDemo();
    Render (*processor, 4800, Note (true, 60));
    processor->prepareToPlay (rate, blockSize);
    EXPECT_EQ (Render (*processor, blockSize).getMagnitude (0, blockSize), 0.0f);
}

TEST_F (DemoModuleTest, StateTravelsWithTheHostAndDamagedStateIsIgnored)
{
    auto processor = MakeDemo();
    auto* module = processor->GetCore()->Module;
    int size = 0;
    const auto* blob = static_cast<const uint8_t*> (module->GetState (&size));
    ASSERT_GT (size, 8);
    std::vector<uint8_t> changed (blob, blob + size);
    // The last value is the volume: halve it.
    double volume;
    std::memcpy (&volume, changed.data() + size - 8, 8);
    volume *= 0.5;
    std::memcpy (changed.data() + size - 8, &volume, 8);
    module->SetState (changed.data(), size);

    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    auto restored = MakeDemo();
    restored->setStateInformation (saved.getData(), (int) saved.getSize());
    const auto* restoredBlob = static_cast<const uint8_t*> (restored->GetCore()->Module->GetState (&size));
    EXPECT_EQ (std::vector<uint8_t> (restoredBlob, restoredBlob + size), changed);

    // Truncated, garbage and out-of-range blobs leave the sound as it was.
    std::vector<uint8_t> outOfRange = changed;
    const double tooLoud = 7.0;
    std::memcpy (outOfRange.data() + size - 8, &tooLoud, 8);
    const std::vector<std::vector<uint8_t>> damaged { { changed.begin(), changed.begin() + size / 2 },
                                                      std::vector<uint8_t> ((size_t) size, 0xff),
                                                      outOfRange, {} };
    for (const auto& bad : damaged)
    {
        restored->GetCore()->Module->SetState (bad.data(), (int) bad.size());
        restoredBlob = static_cast<const uint8_t*> (restored->GetCore()->Module->GetState (&size));
        EXPECT_EQ (std::vector<uint8_t> (restoredBlob, restoredBlob + size), changed);
    }
}
