// Renders one dense MIDI part with the demo module and prints how long each path takes:
//   floor     the module's ProcessSample called in a bare loop, with only what the module
//             reads from its host set per sample (sample index, that sample's MIDI, the
//             output buffer);
//   1x 2x 4x  the real processor's processBlock at oversampling quality 1, 2 and 4.
// Every path of every run gets a fresh processor, so each starts from the same module
// state and the floor's audio can be compared with the processor's sample for sample.
// The paths render side by side, block by block, so a busy spell of the machine costs
// them all alike. The heap calls of the rendering thread are counted in every block
// after a short warm-up.
#include "tests/support/TemporaryHome.h"
#include "core/PSCore.h"
#include "core/PSPrefs.h"
#include "core/processor/PspluginAudioProcessor.h"
#include "CountingAllocator.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
    constexpr double sampleRate = 48000.0;
    // At 48 kHz a block lasts 512 / 48000 s, about 10.7 ms. Every buffer, offset and copy here
    // assumes full blocks of this size.
    constexpr int blockSize = 512;
    constexpr double tempo = 120.0;
    // Blocks 0 to 7, about 85 ms of audio. The warm-up only separates the heap counts; the timings
    // include these blocks.
    constexpr int warmUpBlocks = 8;
    // What JUCE's VST3 wrapper reserves for its block MIDI buffer when it prepares.
    constexpr size_t hostMidiReservation = 2048;

    using Clock = std::chrono::steady_clock;

    // With ZENTHA_BENCH_TRACE_ALL set, backtraces cover the warm-up blocks and the host's
    // own MIDI filling as well, not only the steady-state blocks.
    bool traceEverything = false;

    //==========================================================================
    struct ScoreEvent
    {
        // Position from the start of the part, not within a block.
        int64_t sample;
        uint8_t bytes[3];
    };

    struct Score
    {
        // Sorted by sample once MakeScore returns; AddBlockEvents and MakeSampleMidi both depend
        // on that order.
        std::vector<ScoreEvent> events;
        int numBlocks = 0;
        // A whole number of blocks, so the output arrays and the per-sample figures cover exactly
        // what was rendered.
        int64_t totalSamples = 0;
        int noteOns = 0, noteOffs = 0, controllers = 0, bends = 0;
    };

    // A xorshift step that updates the caller's state in place. The state must not start at 0,
    // because 0 only ever yields 0 again. The fixed seed in MakeScore makes the same part on each
    // start of the program.
    uint32_t nextRandom (uint32_t& state)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }

    // Eight-note chords changing every eighth note, their notes struck and released at
    // scattered positions; the mod wheel and pitch bend move continuously at rates that
    // land on every position within a block.
    Score MakeScore (double seconds)
    {
        Score score;
        // Rounded up to whole blocks: 30 s is 2812.5 blocks, so the part gets 2813 blocks, or
        // 1,440,256 samples.
        score.numBlocks = (int) std::ceil (seconds * sampleRate / blockSize);
        score.totalSamples = (int64_t) score.numBlocks * blockSize;

        static const int chords[4][8] = {
            { 36, 48, 55, 60, 64, 67, 71, 74 },
            { 33, 45, 52, 57, 60, 64, 67, 71 },
            { 29, 41, 48, 53, 57, 60, 64, 71 },
            { 31, 43, 50, 53, 57, 59, 64, 69 },
        };

        uint32_t random = 0x2545f491u;
        // At 120 beats a minute a beat is 24,000 samples and an eighth note 12,000.
        const auto eighth = (int64_t) std::llround (sampleRate * 60.0 / tempo / 2.0);
        auto& events = score.events;

        for (int64_t step = 0; step * eighth < score.totalSamples; ++step)
        {
            const int64_t start = step * eighth;
            const int* chord = chords[step % 4];
            // Moves up two semitones after every 8 steps and returns after 24: steps 0 to 7 add 0,
            // 8 to 15 add 2, 16 to 23 add 4. The highest note is 74 + 4 = 78, well inside the MIDI
            // range.
            const int transpose = (int) ((step / 8) % 3) * 2;

            for (int n = 0; n < 8; ++n)
            {
                const auto note = (uint8_t) (chord[n] + transpose);
                // Notes start 0 to 599 samples into the step and end 11,100 to 11,999 samples into
                // it. Each release therefore follows its own strike and comes before the next
                // chord can strike the same note again.
                const int64_t on = start + (int64_t) (nextRandom (random) % 600);
                const int64_t off = start + eighth - 1 - (int64_t) (nextRandom (random) % 900);
                // Ranges from 50 to 119, so a strike never has velocity 0, which would mean a
                // release.
                const auto velocity = (uint8_t) (50 + nextRandom (random) % 70);

                events.push_back ({ on, { 0x90, note, velocity } });
                // Some keyboards send a note-off as a note-on with velocity 0.
                if (n % 3 == 0)
                    events.push_back ({ off, { 0x90, note, 0 } });
                else
                    events.push_back ({ off, { 0x80, note, 64 } });
                // Counts what was written to the score. Events of the last step can lie past
                // totalSamples, where no block picks them up, yet they are included here.
                ++score.noteOns;
                ++score.noteOffs;
            }
        }

        // One event every 250 samples, about 5.2 ms, so a block carries two or three of them.
        for (int64_t s = 37; s < score.totalSamples; s += 250)
        {
            const double t = (double) s / sampleRate;
            // The sine swings the value over the full 0 to 127 once every 4 s; the clamp holds the
            // result to a valid data byte.
            const int value = (int) std::lround (63.5 + 63.5 * std::sin (2.0 * M_PI * 0.25 * t));
            events.push_back ({ s, { 0xb0, 1, (uint8_t) std::clamp (value, 0, 127) } });
            ++score.controllers;
        }

        for (int64_t s = 101; s < score.totalSamples; s += 170)
        {
            const double t = (double) s / sampleRate;
            // Swings around the centre 8192 between 1 and 16383, which fits the 14 bits of a pitch
            // bend.
            const int value = std::clamp ((int) std::lround (8192.0 + 8191.0 * std::sin (2.0 * M_PI * 0.6 * t)), 0, 16383);
            // The low 7 bits go first, then the high 7: the centre, 8192 = 64 * 128, is sent as 0
            // and 64.
            events.push_back ({ s, { 0xe0, (uint8_t) (value & 0x7f), (uint8_t) (value >> 7) } });
            ++score.bends;
        }

        // The sort has to be stable so that events on the same sample keep the order they were
        // added in: notes, then mod wheel, then pitch bend. The floor and the processor then get
        // them in the same order.
        std::stable_sort (events.begin(), events.end(),
                          [] (const ScoreEvent& a, const ScoreEvent& b) { return a.sample < b.sample; });
        return score;
    }

    // Adds the events of the block starting at blockStart; returns the cursor past them.
    size_t AddBlockEvents (const Score& score, size_t cursor, int64_t blockStart, juce::MidiBuffer& midi)
    {
        const auto& events = score.events;
        // Only the block's end is tested, so blocks must be asked for in rising order with the
        // cursor the previous call returned. An event left over from an earlier block would get a
        // negative position.
        while (cursor < events.size() && events[cursor].sample < blockStart + blockSize)
        {
            // Positions are relative to the block: an event at sample 1000 falls in block 1, which
            // starts at 512, and gets position 488.
            midi.addEvent (events[cursor].bytes, 3, (int) (events[cursor].sample - blockStart));
            ++cursor;
        }
        return cursor;
    }

    // The score cut into per-sample buffers for the floor, each holding its events at
    // position 0 as the module expects them.
    struct SampleMidi
    {
        // Rising, with no repeats; samples[i] is the time of buffers[i], so the two lists must
        // grow together.
        std::vector<int64_t> samples;
        std::vector<juce::MidiBuffer> buffers;
    };

    SampleMidi MakeSampleMidi (const Score& score)
    {
        SampleMidi result;
        for (const auto& event : score.events)
        {
            // The events are sorted, so comparing with the last entry is enough to gather all
            // those of one sample into one buffer.
            if (result.samples.empty() || result.samples.back() != event.sample)
            {
                result.samples.push_back (event.sample);
                result.buffers.emplace_back();
            }
            result.buffers.back().addEvent (event.bytes, 3, 0);
        }
        return result;
    }

    //==========================================================================
    std::unique_ptr<PspluginAudioProcessor> MakeProcessor()
    {
        // Set before the processor is created, since the check below expects the module to be
        // loaded as soon as creation returns.
        PSPrefs::GetInstance()->pluginFileLocation = ZENTHA_DEMO_MODULE_PATH;
        std::unique_ptr<PspluginAudioProcessor> processor (static_cast<PspluginAudioProcessor*> (createPluginFilter()));
        // Ends the program instead of returning null, so the runners and probes can use the core
        // and its module without checking.
        if (processor->GetCore() == nullptr || processor->GetCore()->Module == nullptr)
        {
            std::fprintf (stderr, "The demo module did not load from %s\n", ZENTHA_DEMO_MODULE_PATH);
            std::exit (1);
        }
        // Sets the rate and block size the processor object reports before prepareToPlay runs, so
        // both agree from the start.
        processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor->prepareToPlay (sampleRate, blockSize);
        return processor;
    }

    //==========================================================================
    struct Output
    {
        std::vector<float> left, right;

        // Allocates the whole part up front, so storing a block only copies into memory that is
        // already there.
        explicit Output (int64_t samples) : left ((size_t) samples), right ((size_t) samples) {}

        void Store (const juce::AudioBuffer<float>& buffer, int block)
        {
            // Block 3 starts at frame 1536. The buffer must have two channels of blockSize
            // samples, and the block must lie within the score the arrays were sized for.
            const size_t offset = (size_t) block * blockSize;
            std::memcpy (left.data() + offset, buffer.getReadPointer (0), blockSize * sizeof (float));
            std::memcpy (right.data() + offset, buffer.getReadPointer (1), blockSize * sizeof (float));
        }
    };

    struct RunResult
    {
        double seconds = 0.0;
        double callsPerSample = 0.0;              // module calls per output sample
        AllocationCounter::Counts warmUp {};      // inside processBlock, first blocks
        AllocationCounter::Counts steady {};      // inside processBlock, after the warm-up
        AllocationCounter::Counts hostFill {};    // the host filling its MIDI buffer, after the warm-up
        int steadyBlocksAllocating = 0;
        // Stays at -1 as long as no steady-state block makes a heap call.
        int firstSteadyBlockAllocating = -1;
        int hostFillBlocksAllocating = 0;
    };

    void Accumulate (AllocationCounter::Counts& total, const AllocationCounter::Counts& more)
    {
        total.newCalls += more.newCalls;
        total.deleteCalls += more.deleteCalls;
        total.mallocCalls += more.mallocCalls;
        total.freeCalls += more.freeCalls;
        total.bytes += more.bytes;
    }

    // One path being measured. The runs render all paths side by side, block by block,
    // so a slow spell of the machine weighs on every path alike.
    class Runner
    {
    public:
        virtual ~Runner() = default;
        virtual void RenderBlock (int block) = 0;
        virtual RunResult Finish() = 0;

    protected:
        // Files one block's counts from inside the timed section under warm-up or steady state.
        // The first steady block with heap calls is kept, because its number hints at what set
        // them off.
        void Count (int block, const AllocationCounter::Counts& counts)
        {
            if (block < warmUpBlocks)
            {
                Accumulate (result.warmUp, counts);
            }
            else if (counts.Any())
            {
                Accumulate (result.steady, counts);
                ++result.steadyBlocksAllocating;
                if (result.firstSteadyBlockAllocating < 0)
                    result.firstSteadyBlockAllocating = block;
            }
        }

        RunResult result;
        // Grows by the timed section alone; Finish turns it into seconds.
        Clock::duration elapsed {};
    };

    class ProcessorRunner final : public Runner
    {
    public:
        ProcessorRunner (const Score& scoreToPlay, int quality, Output* outputToFill)
            : score (scoreToPlay), output (outputToFill), processor (MakeProcessor())
        {
            // This and the reservation below happen in the constructor, outside the counted and
            // timed sections, so heap work done here shows up in no figure.
            processor->SetOversamplingFactor (quality);
            buffer.clear();
            midi.ensureSize (hostMidiReservation);
        }

        void RenderBlock (int block) override
        {
            const bool steady = block >= warmUpBlocks;

            // The host's side: its one MIDI buffer, reused for every block as the plug-in
            // wrappers do, filled outside the timed call.
            AllocationCounter::Begin (traceEverything);
            // Clearing a JUCE MIDI buffer keeps its storage, so in steady state the fill should
            // need no heap call unless the buffer came back with less room than was reserved.
            midi.clear();
            cursor = AddBlockEvents (score, cursor, (int64_t) block * blockSize, midi);
            const auto fill = AllocationCounter::End();
            // Only steady blocks are recorded; what the host's fill allocates during the warm-up
            // is dropped.
            if (steady)
            {
                Accumulate (result.hostFill, fill);
                result.hostFillBlocksAllocating += fill.Any() ? 1 : 0;
            }

            // The flag only decides whether backtraces are wanted; the calls are counted either
            // way, which is how the warm-up gets its figures. The clock is read inside the counted
            // section, so switching the counter on and off is not timed.
            AllocationCounter::Begin (steady || traceEverything);
            const auto start = Clock::now();
            processor->processBlock (buffer, midi);
            const auto end = Clock::now();
            const auto counts = AllocationCounter::End();
            elapsed += end - start;
            Count (block, counts);

            // Copied after the clock and the counter have stopped, so comparing outputs costs the
            // measured path nothing.
            if (output != nullptr)
                output->Store (buffer, block);
        }

        RunResult Finish() override
        {
            result.seconds = std::chrono::duration<double> (elapsed).count();
            // The number of module calls comes from the host object's own counter, so the
            // oversampling factor really applied shows in the figure.
            result.callsPerSample = (double) processor->GetCore()->Host->CallCount / (double) score.totalSamples;
            return result;
        }

    private:
        // A reference, as is the floor's sampleMidi, and output is a plain pointer; all belong to
        // main and must outlive the runner.
        const Score& score;
        Output* output;
        std::unique_ptr<PspluginAudioProcessor> processor;
        juce::AudioBuffer<float> buffer { 2, blockSize };
        juce::MidiBuffer midi;
        size_t cursor = 0;
    };

    // The bare loop: per sample only the index, the sample's MIDI and the output buffer
    // the module writes through its host object; per block the denormal guard every
    // audio callback needs and the emptying of the module's MIDI output, as the processor
    // does. The processor object only supplies the loaded module and its host object.
    class FloorRunner final : public Runner
    {
    public:
        // core, host, module and moduleMidiOut all reach into the processor. Members are
        // initialised in the order they are declared, so processor has to stay declared ahead of
        // them. host->MidiOut is an untyped handle here and is read as the JUCE buffer it points
        // to.
        FloorRunner (const Score& scoreToPlay, const SampleMidi& midiToPlay, Output* outputToFill)
            : score (scoreToPlay), sampleMidi (midiToPlay), output (outputToFill), processor (MakeProcessor()),
              core (processor->GetCore()), host (core->Host), module (core->Module),
              moduleMidiOut (*reinterpret_cast<juce::MidiBuffer*> (host->MidiOut))
        {
            // The module's note echo must not grow this buffer inside the timed loop.
            moduleMidiOut.ensureSize (16384);
            // Set once here; the processor refreshes these every block.
            host->NumInputChannels = processor->getTotalNumInputChannels();
            host->NumOutputChannels = processor->getTotalNumOutputChannels();
            buffer.clear();
        }

        void RenderBlock (int block) override
        {
            const int64_t blockStart = (int64_t) block * blockSize;
            // Read once before the clock starts, to keep the lookup out of the timed loop.
            const size_t eventSamples = sampleMidi.samples.size();

            AllocationCounter::Begin (block >= warmUpBlocks || traceEverything);
            const auto start = Clock::now();
            {
                const juce::ScopedNoDenormals noDenormals;
                // The module writes its samples through the host object into this buffer, at the
                // SampleIndex set in the loop.
                core->CurrentBuffer = &buffer;
                for (int i = 0; i < blockSize; ++i)
                {
                    host->SampleIndex = i;
                    // The cursor moves only on an exact match, so blocks must be rendered in order
                    // from 0 with none left out; one missed event would hold back all later ones.
                    // An event at sample 1000 is handed over in block 1 at i = 488.
                    if (next < eventSamples && sampleMidi.samples[next] == blockStart + i)
                        core->SampleMidi = &sampleMidi.buffers[next++];
                    else
                        core->SampleMidi = nullptr;
                    // SampleIndex and SampleMidi must both be set by now, since they are what the
                    // module reads for this sample.
                    module->ProcessSample();
                }
                // Both pointers are taken back once the block is done, so the core keeps no link
                // to the runner's buffer or to the score's MIDI between blocks.
                core->SampleMidi = nullptr;
                core->CurrentBuffer = nullptr;
                moduleMidiOut.clear();
            }
            const auto end = Clock::now();
            const auto counts = AllocationCounter::End();
            elapsed += end - start;
            // One module call per sample, so a full part comes out at exactly 1.00 calls per
            // sample, to set beside the processor's figure.
            calls += blockSize;
            Count (block, counts);

            if (output != nullptr)
                output->Store (buffer, block);
        }

        RunResult Finish() override
        {
            result.seconds = std::chrono::duration<double> (elapsed).count();
            result.callsPerSample = (double) calls / (double) score.totalSamples;
            return result;
        }

    private:
        const Score& score;
        const SampleMidi& sampleMidi;
        Output* output;
        std::unique_ptr<PspluginAudioProcessor> processor;
        // This and the next three members are not owned; they are valid only while processor
        // lives.
        PSCore* core;
        PSHost* host;
        InstrumentModule* module;
        juce::MidiBuffer& moduleMidiOut;
        juce::AudioBuffer<float> buffer { 2, blockSize };
        // Index of the next entry of sampleMidi to hand to the module.
        size_t next = 0;
        int64_t calls = 0;
    };

    //==========================================================================
    // Probes for heap calls the dense part alone does not provoke; not timed. Each runs a
    // fresh 1x processor over blocks whose MIDI the fill function supplies.
    struct ProbeResult
    {
        AllocationCounter::Counts inside {};     // inside processBlock, after the warm-up
        AllocationCounter::Counts hostFill {};   // the host filling its MIDI buffer, after the warm-up
        int blocksAllocating = 0;
        int firstBlockAllocating = -1;
        // Bytes of storage, as StorageSize reports them, taken before the first block and after
        // the last.
        int hostReservationBefore = 0;
        int hostReservationAfter = 0;
        int moduleOutReservationAfter = 0;
    };

    // The heap block behind a MIDI buffer, as the allocator sized it; JUCE's array does
    // not tell its capacity.
    int StorageSize (const juce::MidiBuffer& midi)
    {
        // Gives the usable size of the block, which can be larger than the size asked for, so 2048
        // reserved bytes may read as slightly more. The cast is needed only because the C function
        // takes a non-const pointer; nothing is written.
        return (int) malloc_usable_size (const_cast<uint8_t*> (midi.data.getRawDataPointer()));
    }

    // fill is called once for each block, in rising order, with an already emptied buffer, so it
    // can carry a cursor from one call to the next. Its heap calls are counted apart from those of
    // processBlock.
    template <typename FillFunction>
    ProbeResult RunProbe (int numBlocks, FillFunction&& fill)
    {
        auto processor = MakeProcessor();
        juce::AudioBuffer<float> buffer (2, blockSize);
        buffer.clear();
        juce::MidiBuffer midi;
        midi.ensureSize (hostMidiReservation);

        ProbeResult result;
        // Compared with the size after the last block, this shows whether the host still holds as
        // much storage as it reserved.
        result.hostReservationBefore = StorageSize (midi);

        for (int block = 0; block < numBlocks; ++block)
        {
            const bool steady = block >= warmUpBlocks;

            AllocationCounter::Begin (traceEverything);
            midi.clear();
            fill (block, midi);
            const auto filled = AllocationCounter::End();

            AllocationCounter::Begin (steady || traceEverything);
            processor->processBlock (buffer, midi);
            const auto counts = AllocationCounter::End();

            // Both counts of a warm-up block are dropped here, whereas the runners keep a warm-up
            // total.
            if (! steady)
                continue;
            Accumulate (result.hostFill, filled);
            if (counts.Any())
            {
                Accumulate (result.inside, counts);
                ++result.blocksAllocating;
                if (result.firstBlockAllocating < 0)
                    result.firstBlockAllocating = block;
            }
        }

        result.hostReservationAfter = StorageSize (midi);
        result.moduleOutReservationAfter = StorageSize (*reinterpret_cast<juce::MidiBuffer*> (processor->GetCore()->Host->MidiOut));
        return result;
    }

    //==========================================================================
    struct Comparison
    {
        double maxDifference = 0.0;
        int64_t differingSamples = 0;
        int64_t firstDifference = -1;
    };

    // Compares frame by frame and takes the larger difference of the two channels, so a frame that
    // differs on both sides counts once. Both outputs must have the same length.
    Comparison Compare (const Output& a, const Output& b)
    {
        Comparison result;
        for (size_t i = 0; i < a.left.size(); ++i)
        {
            const double d = std::max (std::abs ((double) a.left[i] - b.left[i]), std::abs ((double) a.right[i] - b.right[i]));
            if (d > 0.0)
            {
                ++result.differingSamples;
                if (result.firstDifference < 0)
                    result.firstDifference = (int64_t) i;
            }
            result.maxDifference = std::max (result.maxDifference, d);
        }
        return result;
    }

    double Rms (const Output& output)
    {
        // Both channels go into one sum, which is why it is divided by twice the number of frames.
        // Summing in double keeps small squares from being lost over more than a million frames.
        double sum = 0.0;
        for (size_t i = 0; i < output.left.size(); ++i)
            sum += (double) output.left[i] * output.left[i] + (double) output.right[i] * output.right[i];
        return std::sqrt (sum / (2.0 * (double) output.left.size()));
    }

    double Peak (const Output& output)
    {
        // The largest absolute value on either channel, so a negative swing counts like a positive
        // one.
        double peak = 0.0;
        for (size_t i = 0; i < output.left.size(); ++i)
            peak = std::max ({ peak, (double) std::abs (output.left[i]), (double) std::abs (output.right[i]) });
        return peak;
    }

    double Median (std::vector<double> values)
    {
        // Sorts a copy, which leaves Config::seconds in run order for the run-by-run ratios. Needs
        // at least one value; {3, 1, 2} gives 2 and {1, 2, 3, 4} gives 2.5.
        std::sort (values.begin(), values.end());
        const size_t n = values.size();
        return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
    }

    std::string MachineDescription()
    {
        std::string model = "unknown CPU";
        // If the file cannot be opened, the first getline fails and the description keeps the
        // unknown CPU.
        std::ifstream cpuinfo ("/proc/cpuinfo");
        for (std::string line; std::getline (cpuinfo, line);)
        {
            // Searching backwards from position 0 can only match at the start of the line, so this
            // is a prefix test.
            if (line.rfind ("model name", 0) == 0)
            {
                const auto colon = line.find (':');
                if (colon != std::string::npos)
                    model = line.substr (colon + 2);
                // The file repeats the entry for each logical CPU; the first one is enough.
                break;
            }
        }
        return model + ", " + std::to_string (juce::SystemStats::getNumCpus()) + " logical CPUs";
    }

    //==========================================================================
    struct Config
    {
        Config (const char* configName, int configQuality) : name (configName), quality (configQuality) {}

        const char* name;
        int quality;   // 0: the floor
        // One entry per run, in run order, so the same index in two configs means the same run.
        std::vector<double> seconds;
        AllocationCounter::Counts warmUp {}, steady {}, hostFill {};
        int steadyBlocksAllocating = 0, firstSteadyBlockAllocating = -1, hostFillBlocksAllocating = 0;
        double callsPerSample = 0.0;
        bool selected = true;

        void Add (const RunResult& run)
        {
            seconds.push_back (run.seconds);
            // Overwritten by each run, so the last one is printed; the heap counts below are
            // summed instead.
            callsPerSample = run.callsPerSample;
            Accumulate (warmUp, run.warmUp);
            Accumulate (steady, run.steady);
            Accumulate (hostFill, run.hostFill);
            steadyBlocksAllocating += run.steadyBlocksAllocating;
            hostFillBlocksAllocating += run.hostFillBlocksAllocating;
            // Keeps the block number from the earliest run that had one, which need not be the
            // lowest number over all runs.
            if (firstSteadyBlockAllocating < 0)
                firstSteadyBlockAllocating = run.firstSteadyBlockAllocating;
        }
    };

    void PrintCounts (const char* label, const AllocationCounter::Counts& c)
    {
        // The casts match the %lld conversions whatever integer types the counter uses.
        std::printf ("    %-34s %6lld allocations (%lld new, %lld malloc-family, %lld bytes), %lld releases (%lld delete, %lld free)\n",
                     label, (long long) c.Allocations(), (long long) c.newCalls, (long long) c.mallocCalls, (long long) c.bytes,
                     (long long) c.Releases(), (long long) c.deleteCalls, (long long) c.freeCalls);
    }

    void PrintProbe (const char* title, const ProbeResult& probe)
    {
        std::printf ("  %s\n", title);
        PrintCounts ("inside processBlock:", probe.inside);
        if (probe.inside.Any())
            std::printf ("    FLAG: %d blocks after the warm-up made heap calls (first: block %d)\n",
                         probe.blocksAllocating, probe.firstBlockAllocating);
        PrintCounts ("host filling its MIDI buffer:", probe.hostFill);
        std::printf ("    host's MIDI buffer: %d bytes of storage before the first block, %d after the last;"
                     " module output buffer: %d\n",
                     probe.hostReservationBefore, probe.hostReservationAfter, probe.moduleOutReservationAfter);
    }

    void Usage()
    {
        std::printf ("ZenthaBench [--runs N] [--seconds S] [--only floor|1x|2x|4x|probes]...\n"
                     "  ZENTHA_BENCH_TRACE_ALLOCS=N prints a backtrace for each of the first N heap calls\n"
                     "  made inside a steady-state block (timings are then meaningless); with\n"
                     "  ZENTHA_BENCH_TRACE_ALL=1 also those of the warm-up blocks and of the host's MIDI filling.\n");
    }
}

//==============================================================================
int main (int argc, char** argv)
{
    int runs = 5;
    // The default part of 30 s is 2813 blocks, so nearly all of it lies after the warm-up.
    double seconds = 30.0;
    std::vector<std::string> only;

    for (int i = 1; i < argc; ++i)
    {
        const std::string arg (argv[i]);
        // The increment inside takes the value along with the option. An option without its value
        // falls through to the usage text and exit code 2; only a request for help returns 0. Text
        // that is not a number reads as 0 and is raised to the minimum.
        if (arg == "--runs" && i + 1 < argc)
            runs = std::max (1, std::atoi (argv[++i]));
        else if (arg == "--seconds" && i + 1 < argc)
            seconds = std::max (0.1, std::atof (argv[++i]));
        else if (arg == "--only" && i + 1 < argc)
            only.emplace_back (argv[++i]);
        else
        {
            Usage();
            return arg == "--help" || arg == "-h" ? 0 : 2;
        }
    }

    // Zero means no tracing, which is also what unreadable or negative text gives.
    int traceLimit = 0;
    if (const char* trace = std::getenv ("ZENTHA_BENCH_TRACE_ALLOCS"))
        traceLimit = std::max (0, std::atoi (trace));
    // Only the variable's presence counts, so setting it to 0 turns this on as well.
    traceEverything = std::getenv ("ZENTHA_BENCH_TRACE_ALL") != nullptr;

    // Checked before anything is measured, because a counter that missed calls would report clean
    // steady-state blocks. A null result means it works.
    if (const char* problem = AllocationCounter::SelfCheck())
    {
        std::fprintf (stderr, "The heap counter does not work: %s\n", problem);
        return 1;
    }

    const auto home = UseTemporaryHome ("zentha-bench");
    if (home == juce::File())
    {
        std::fprintf (stderr, "Could not make a temporary home folder\n");
        return 1;
    }

    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    // Built once and shared by all runs, so each path plays the same events. The floor hands out
    // pointers into sampleMidi, so it must not change afterwards.
    const Score score = MakeScore (seconds);
    const SampleMidi sampleMidi = MakeSampleMidi (score);

    // The order matters: the ratios and the output comparison below pick paths by index, 0 for the
    // floor, 1 to 3 for 1x, 2x and 4x. Runs also keep pointers to these entries, so the list must
    // not grow.
    std::vector<Config> configs { { "floor", 0 }, { "1x", 1 }, { "2x", 2 }, { "4x", 4 } };
    // Naming only the probes leaves all four paths unselected; the timing loops then have nothing
    // to do and only the probes run.
    if (! only.empty())
        for (auto& config : configs)
            config.selected = std::find (only.begin(), only.end(), config.name) != only.end();
    const bool runProbes = only.empty() || std::find (only.begin(), only.end(), "probes") != only.end();
    // The comparison needs both recordings, so leaving out either path turns it off.
    const bool compareOutputs = configs[0].selected && configs[1].selected;

    std::printf ("Zentha processor benchmark\n");
    std::printf ("  machine: %s\n", MachineDescription().c_str());
    std::printf ("  part:    %.2f s at %.0f Hz in %d blocks of %d samples; %d note-ons, %d note-offs, %d mod wheel, %d pitch bend events\n",
                 (double) score.totalSamples / sampleRate, sampleRate, score.numBlocks, blockSize,
                 score.noteOns, score.noteOffs, score.controllers, score.bends);
    std::printf ("  runs:    %d; each renders every path on its own fresh processor, the paths interleaved block by block;\n"
                 "           the figures are medians over the runs\n", runs);
    std::printf ("  heap:    counted on the rendering thread in every block after the first %d (counter self-check passed)\n", warmUpBlocks);
    if (traceLimit > 0)
        std::printf ("  tracing: up to %d backtraces to stderr; timings below are not representative\n", traceLimit);
    std::fflush (stdout);

    // Switched on only after the self-check and the setup, so they use up none of the limited
    // number of backtraces.
    if (traceLimit > 0)
        AllocationCounter::SetTracing (true, traceLimit);

    // Both recordings are made once and overwritten by each run; they are compared before the next
    // run starts.
    Output floorOutput (score.totalSamples), processorOutput (score.totalSamples);
    Comparison worst;
    double floorRms = 0.0, floorPeak = 0.0;

    for (int run = 0; run < runs; ++run)
    {
        // Every path gets a fresh processor, all made and prepared before any renders.
        std::vector<std::unique_ptr<Runner>> runners;
        // owners[k] is the config that gets the result of runners[k], so both lists are filled
        // together and skip the same unselected paths.
        std::vector<Config*> owners;
        for (auto& config : configs)
        {
            if (! config.selected)
                continue;
            if (config.quality == 0)
                runners.push_back (std::make_unique<FloorRunner> (score, sampleMidi, compareOutputs ? &floorOutput : nullptr));
            else
                runners.push_back (std::make_unique<ProcessorRunner> (score, config.quality,
                                                                      compareOutputs && config.quality == 1 ? &processorOutput : nullptr));
            owners.push_back (&config);
        }

        // Block by block, with the order rotating so no path always runs first.
        const size_t count = runners.size();
        // With four paths, block 0 runs them as 0, 1, 2, 3 and block 1 as 1, 2, 3, 0. All paths
        // finish a block before the next begins, so each still sees its own blocks in order, as
        // the MIDI cursors need.
        for (int block = 0; block < score.numBlocks; ++block)
            for (size_t k = 0; k < count; ++k)
                runners[((size_t) block + k) % count]->RenderBlock (block);

        for (size_t k = 0; k < count; ++k)
            owners[k]->Add (runners[k]->Finish());
        // Destroys this run's processors, so the next run starts with newly made ones.
        runners.clear();

        if (compareOutputs)
        {
            const auto comparison = Compare (floorOutput, processorOutput);
            // Keeps the run with the largest difference; on a tie the later run replaces the
            // earlier one.
            if (comparison.maxDifference >= worst.maxDifference)
                worst = comparison;
            // Overwritten by each run, so the printed level is the last run's. It lets a reader
            // see that the floor was not silent, since two silent outputs would also match.
            floorRms = Rms (floorOutput);
            floorPeak = Peak (floorOutput);
        }
    }

    const double audioSeconds = (double) score.totalSamples / sampleRate;
    const auto median = [&] (const Config& c) { return Median (c.seconds); };

    std::printf ("\nTimings (seconds to render %.2f s of audio)\n", audioSeconds);
    std::printf ("  %-6s %10s %10s %10s %12s %14s %14s\n", "path", "median", "min", "max", "ns/sample", "x real time", "calls/sample");
    for (const auto& config : configs)
    {
        if (! config.selected)
            continue;
        // For the 1,440,256 samples of a 30 s part, a median of 0.144 s comes out as 100 ns per
        // sample and about 208 times real time.
        const double m = median (config);
        std::printf ("  %-6s %10.4f %10.4f %10.4f %12.1f %14.1f %14.2f\n", config.name, m,
                     *std::min_element (config.seconds.begin(), config.seconds.end()),
                     *std::max_element (config.seconds.begin(), config.seconds.end()),
                     m * 1.0e9 / (double) score.totalSamples, audioSeconds / m, config.callsPerSample);
    }

    std::printf ("\nRatios (of medians)\n");
    if (configs[0].selected && configs[1].selected)
    {
        const double ratio = median (configs[1]) / median (configs[0]);
        // The two medians may come from different runs, so the spread of ratios within each run is
        // shown too. Floor times 1.00, 1.20, 1.10 against 1.05, 1.32, 1.10 give 1.00 by medians,
        // but 1.00 to 1.10 run by run.
        std::vector<double> paired;
        for (size_t run = 0; run < configs[0].seconds.size(); ++run)
            paired.push_back (configs[1].seconds[run] / configs[0].seconds[run]);
        std::printf ("  processor 1x / floor  %6.3f   goal <= 1.10  %s   (run by run: %.3f to %.3f)\n", ratio,
                     ratio <= 1.10 ? "met" : "MISSED",
                     *std::min_element (paired.begin(), paired.end()), *std::max_element (paired.begin(), paired.end()));
    }
    if (configs[1].selected && configs[2].selected)
        std::printf ("  2x / 1x               %6.3f\n", median (configs[2]) / median (configs[1]));
    if (configs[1].selected && configs[3].selected)
    {
        // Measured against the 1x processor, not the floor, so it shows the cost of oversampling
        // alone.
        const double ratio = median (configs[3]) / median (configs[1]);
        std::printf ("  4x / 1x               %6.3f   goal <= 4.30  %s\n", ratio, ratio <= 4.30 ? "met" : "MISSED");
    }

    if (compareOutputs)
    {
        std::printf ("\nOutput, floor against processor 1x (every run)\n");
        std::printf ("  floor level: peak %.4f, RMS %.4f\n", floorPeak, floorRms);
        // worst holds the run that differed most, so no differing frame here means that all runs
        // matched. Otherwise a difference of up to 0.000001 passes as rounding, and anything above
        // it makes the floor unusable as a reference.
        if (worst.differingSamples == 0)
            std::printf ("  identical in every sample: the floor renders the same audio\n");
        else
            std::printf ("  %s: %lld sample frames differ, largest difference %.3g, first at frame %lld\n",
                         worst.maxDifference <= 1.0e-6 ? "within float rounding" : "DIFFERENT AUDIO, the floor is not comparable",
                         (long long) worst.differingSamples, worst.maxDifference, (long long) worst.firstDifference);
    }

    std::printf ("\nHeap calls on the rendering thread (all runs summed)\n");
    // Gathered over all selected paths for the single verdict printed after the loop.
    bool steadyAllocations = false;
    for (const auto& config : configs)
    {
        if (! config.selected)
            continue;
        std::printf ("  %s\n", config.name);
        PrintCounts ("warm-up blocks:", config.warmUp);
        PrintCounts ("steady-state blocks:", config.steady);
        if (config.steady.Any())
        {
            steadyAllocations = true;
            std::printf ("    FLAG: %d steady-state blocks made heap calls (first: block %d)\n",
                         config.steadyBlocksAllocating, config.firstSteadyBlockAllocating);
        }
        // The floor gets its MIDI from ready-made buffers and has no host buffer to fill, so the
        // figure exists only for the processor paths.
        if (config.quality > 0)
        {
            PrintCounts ("host filling its MIDI buffer:", config.hostFill);
            if (config.hostFill.Any())
                std::printf ("    FLAG: in %d steady-state blocks the host's MIDI buffer had to grow before processBlock\n",
                             config.hostFillBlocksAllocating);
        }
    }
    // Like the verdict above, taken over the selected processor paths only.
    bool hostGrowth = false;
    for (const auto& config : configs)
        hostGrowth = hostGrowth || (config.selected && config.quality > 0 && config.hostFill.Any());
    std::printf ("  %s\n", steadyAllocations ? "FLAG: steady-state blocks of the part made heap calls"
                                             : "no heap calls in the steady-state blocks of the part");
    if (hostGrowth)
        std::printf ("  FLAG: the host's reserved MIDI buffer came back from processBlock smaller than it went in\n");

    if (runProbes)
    {
        std::printf ("\nHeap-call probes (not timed; a fresh 1x processor each, counted after the first %d blocks)\n", warmUpBlocks);

        // An instrument usually renders silence for a while before the first key goes
        // down, so the first notes arrive long after the warm-up.
        const int idleBlocks = (int) std::lround (2.0 * sampleRate / blockSize);
        // 5 s is 468.75 blocks, rounded to 469, or the whole part if that is shorter. The 2 s of
        // silence come to 188 blocks, far beyond the 8 of the warm-up.
        const int partBlocks = std::min (score.numBlocks, (int) std::lround (5.0 * sampleRate / blockSize));
        // Captured by reference, so it keeps its place in the score from block to block; the
        // second probe uses it again.
        size_t cursor = 0;
        const auto idleThenPlay = RunProbe (idleBlocks + partBlocks, [&] (int block, juce::MidiBuffer& midi)
        {
            // The part's own block count starts when the silence ends, so its first events arrive
            // in block 188.
            if (block >= idleBlocks)
                cursor = AddBlockEvents (score, cursor, (int64_t) (block - idleBlocks) * blockSize, midi);
        });
        PrintProbe ("2 s of silence, then the first 5 s of the part", idleThenPlay);

        // One SysEx message (longer than the 8 bytes a MIDI message keeps inline) in a
        // steady-state block of the part.
        const int sysexBlock = 100;
        // 13 bytes with the start and end bytes, so it cannot be held inline.
        const uint8_t sysex[] = { 0xf0, 0x7d, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0xf7 };
        // The first probe left the cursor partway through the score; without the reset the second
        // would miss the part's opening events.
        cursor = 0;
        // Runs up to 100 blocks beyond the message to catch heap calls it causes later. The
        // message is sent only if the part is longer than 100 blocks, about 1.07 s.
        const auto sysexProbe = RunProbe (std::min (score.numBlocks, 2 * sysexBlock), [&] (int block, juce::MidiBuffer& midi)
        {
            cursor = AddBlockEvents (score, cursor, (int64_t) block * blockSize, midi);
            if (block == sysexBlock)
                midi.addEvent (sysex, (int) sizeof (sysex), 200);
        });
        char title[120];
        std::snprintf (title, sizeof (title), "the part with one %d-byte SysEx message in block %d", (int) sizeof (sysex), sysexBlock);
        PrintProbe (title, sysexProbe);
    }

    // All processors are gone by now: the runners were cleared after each run and each probe
    // destroyed its own. The exit code stays 0 even with a missed goal or a FLAG line, so those
    // have to be read from the output.
    home.deleteRecursively();
    return 0;
}
