// What reading a sound costs the module's thread: a 30 s stereo sound at 44.1 kHz streamed
// in blocks of 512 through the host's read slot at a host rate of 48 kHz, against JUCE's
// resampler over a reader of the same data (the floor), with the heap calls of the reading
// thread counted. And what a waveform thumbnail of a 10-minute file costs against reading
// the file once.
#include "tests/support/TemporaryHome.h"
#include "controls/PSSoundManager.h"
#include "core/PSCore.h"
#include "core/PSHost.h"
#include "CountingAllocator.h"

#include <benchmark/benchmark.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <thread>

namespace
{
    constexpr double soundRate = 44100.0;
    constexpr double hostRate = 48000.0;
    constexpr int soundBlock = 512;

    // The fixed seed gives the same noise, between -0.25 and 0.25, on every run, so results can be
    // compared. The result is a complete 16-bit stereo WAV held in memory.
    juce::MemoryBlock SoundBenchWav (double seconds, double rate)
    {
        // 30 s at 44100 Hz gives 1,323,000 samples per channel, and 600 s gives 26,460,000.
        const int length = (int) (seconds * rate);
        juce::AudioBuffer<float> buffer (2, length);
        juce::Random random (7);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < length; ++i)
                buffer.setSample (c, i, random.nextFloat() * 0.5f - 0.25f);

        juce::MemoryBlock bytes;
        juce::WavAudioFormat wav;
        // The writer owns the stream and deletes it. The stream only refers to bytes, which must
        // therefore outlive the writer.
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::MemoryOutputStream (bytes, false),
                                                                              rate, 2, 16, {}, 0));
        writer->writeFromAudioSampleBuffer (buffer, 0, length);
        // Destroying the writer completes the WAV header and flushes the stream into bytes, so
        // this has to come before the return.
        writer.reset();
        return bytes;
    }

    const juce::MemoryBlock& ThirtySeconds()
    {
        // Built on the first call and kept until the program ends, so readers may point into it
        // without copying.
        static const auto bytes = SoundBenchWav (30.0, soundRate);
        return bytes;
    }

    // An instance hub with its host and one loaded sound, as a module sees it.
    struct SoundBenchInstance
    {
        SoundBenchInstance()
        {
            core.CreateHost (ModuleInterface::HostApiLevel);
            core.Host->SampleRate = hostRate;
            handle = core.Host->CreateSound (nullptr);
            const auto& bytes = ThirtySeconds();
            core.Host->LoadSoundFromMemory (handle, bytes.getData(), (int) bytes.getSize());
        }

        PSCore core { nullptr };
        int handle = 0;
    };

    void BM_ReadSlot (benchmark::State& state)
    {
        SoundBenchInstance instance;
        auto& host = *instance.core.Host;
        std::vector<float> left (soundBlock), right (soundBlock);
        AllocationCounter::Counts heap {};
        juce::int64 samples = 0;

        for (auto _ : state)
        {
            // Rewinding is kept out of the measured time. Starting and joining the thread is
            // inside it, here as in the resampler benchmark, so both carry the same overhead.
            state.PauseTiming();
            host.SetSoundPosition (instance.handle, 0);
            state.ResumeTiming();

            // The module's own thread.
            std::thread reader ([&]
            {
                // Begin and End enclose just the reads, on the thread that makes them, so starting
                // and joining that thread stay out of the count.
                AllocationCounter::Begin();
                int n;
                // A read shorter than a block ends the sound, and its samples are added after the
                // loop. For 1,440,000 samples that means 2812 full blocks and a last one of 256.
                while ((n = host.ReadSoundSamples (instance.handle, soundBlock, left.data(), right.data())) == soundBlock)
                    samples += n;
                samples += n;
                const auto counts = AllocationCounter::End();
                // No lock is needed: the benchmark's thread looks at heap and samples only after
                // join.
                heap.newCalls += counts.Allocations();
                heap.deleteCalls += counts.Releases();
            });
            reader.join();
        }
        // Allocations and releases are summed over all runs and divided by their number, so a
        // block allocated and freed once in each run shows as 2.
        state.counters["heap calls per run"] = benchmark::Counter ((double) (heap.newCalls + heap.deleteCalls) / (double) state.iterations());
        state.counters["samples"] = benchmark::Counter ((double) samples / (double) state.iterations());
    }

    void BM_JuceResamplerFloor (benchmark::State& state)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        // The stream reads ThirtySeconds() in place (false means no copy), which works because
        // that block is static.
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (
            std::make_unique<juce::MemoryInputStream> (ThirtySeconds(), false)));
        // False leaves the reader with the unique_ptr above, which is declared first and so is
        // destroyed after the source.
        juce::AudioFormatReaderSource source (reader.get(), false);
        juce::ResamplingAudioSource resampler (&source, false, 2);
        // Input samples used per output sample: 44100 / 48000 = 0.91875.
        resampler.setResamplingRatio (soundRate / hostRate);
        resampler.prepareToPlay (soundBlock, hostRate);
        juce::AudioBuffer<float> block (2, soundBlock);
        // The length after resampling: 1,323,000 * 48000 / 44100 = 1,440,000 samples.
        const auto total = (juce::int64) ((double) reader->lengthInSamples * hostRate / soundRate);
        juce::int64 samples = 0;

        for (auto _ : state)
        {
            state.PauseTiming();
            // Moving the source back does not empty the resampler, which still holds input from
            // the end of the previous run. Both steps are needed for each run to start alike.
            source.setNextReadPosition (0);
            resampler.flushBuffers();
            state.ResumeTiming();

            std::thread readerThread ([&]
            {
                for (juce::int64 done = 0; done < total; done += soundBlock)
                {
                    const auto n = (int) juce::jmin ((juce::int64) soundBlock, total - done);
                    resampler.getNextAudioBlock (juce::AudioSourceChannelInfo (&block, 0, n));
                    samples += n;
                }
            });
            readerThread.join();
        }
        state.counters["samples"] = benchmark::Counter ((double) samples / (double) state.iterations());
    }

    const juce::File& TenMinuteFile()
    {
        // The static's initialiser writes the file on the first call only; later calls just return
        // its path.
        static const auto file = []
        {
            auto f = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("ZenthaSoundBench10min.wav");
            const auto bytes = SoundBenchWav (600.0, soundRate);
            f.replaceWithData (bytes.getData(), bytes.getSize());
            return f;
        }();
        return file;
    }

    void BM_ReadTenMinuteFileOnce (benchmark::State& state)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        juce::AudioBuffer<float> block (2, 65536);
        for (auto _ : state)
        {
            // Opening the file and parsing its header are part of the measured time, as in the
            // thumbnail benchmark.
            std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (TenMinuteFile()));
            // 26,460,000 samples take 404 reads, the last one cut to the 48,992 samples that
            // remain.
            for (juce::int64 at = 0; at < reader->lengthInSamples; at += block.getNumSamples())
                reader->read (&block, 0, (int) juce::jmin ((juce::int64) block.getNumSamples(), reader->lengthInSamples - at), at, true, true);
            benchmark::DoNotOptimize (block.getSample (0, 0));
        }
    }

    // A sound view's thumbnail at 10 ms per point, filled on the cache's own thread.
    void BM_ThumbnailOfTenMinuteFile (benchmark::State& state)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        juce::AudioThumbnailCache cache (4);
        int key = 1;
        for (auto _ : state)
        {
            // 44100 * 10 / 1000 = 441 samples per point, so the file gives 60,000 points.
            juce::AudioThumbnail thumbnail ((int) (soundRate * 10 / 1000), formats, cache);
            // The thumbnail takes ownership of the reader. The key changes on every run because
            // the cache would otherwise hand back the finished thumbnail of an earlier run.
            thumbnail.setReader (formats.createReaderFor (TenMinuteFile()), key++);
            // Loading happens on another thread, so this polls; a run can measure longer than the
            // loading took by about one sleep.
            while (! thumbnail.isFullyLoaded())
                std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    }
}

// Wall-clock time is used because the work runs on other threads, which the CPU time of the
// benchmark's own thread would not show.
BENCHMARK (BM_ReadSlot)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_JuceResamplerFloor)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_ReadTenMinuteFileOnce)->Unit (benchmark::kMillisecond)->UseRealTime();
BENCHMARK (BM_ThumbnailOfTenMinuteFile)->Unit (benchmark::kMillisecond)->UseRealTime();

int main (int argc, char** argv)
{
    const auto home = UseTemporaryHome ("zentha-sound-bench");
    if (const char* problem = AllocationCounter::SelfCheck())
    {
        std::fprintf (stderr, "heap counting does not work: %s\n", problem);
        return 1;
    }

    {
        // The inner block shuts JUCE down before the temporary home is deleted.
        juce::ScopedJuceInitialiser_GUI juce;
        // Written before any timing starts.
        TenMinuteFile();
        ThirtySeconds();
        benchmark::Initialize (&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        TenMinuteFile().deleteFile();
    }
    home.deleteRecursively();
    return 0;
}
