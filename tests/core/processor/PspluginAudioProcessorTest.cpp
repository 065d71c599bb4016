// The processor driving a real module library: per-sample calls, MIDI placement,
// oversampling, transport, program changes, bus layouts and the host state.
#include "support/PresetLists.h"
#include "support/ModuleFixture.h"
#include "support/WaitUntil.h"
#include "support/PlaybackSettings.h"
#include "core/processor/AntiAliasFilter.h"
#include "editor/GuiManager.h"
#include "presets/PresetManager.h"

using namespace PlaybackSettings;

namespace
{
    // Note-ons on channel 1 at velocity 100, so each one reaches the module as the bytes 0x90,
    // note, 100. Events at the same position keep the order in which they are listed.
    juce::MidiBuffer NotesAt (std::initializer_list<std::pair<int, int>> noteAndPosition)
    {
        juce::MidiBuffer midi;
        for (const auto& [note, position] : noteAndPosition)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), position);
        return midi;
    }
}

class ProcessorTest : public ModuleFixture {};

// The module's own level (3) and the value handed to it (2) are separate numbers, so they are
// checked separately. IsLoading has to be false by now, because a block that arrives while it is
// true is answered with silence.
TEST_F (ProcessorTest, StartsAnInstanceAndLoadsTheModule)
{
    auto processor = MakeProcessor();
    ASSERT_NE (processor->GetCore(), nullptr);
    ASSERT_NE (processor->GetCore()->Module, nullptr);

    auto& probe = Probe (*processor);
    EXPECT_EQ (probe.initializeCount, 1);
    EXPECT_EQ (probe.hostLevels, std::vector<int> { 2 });
    EXPECT_FALSE (Host (*processor).IsLoading);
    EXPECT_EQ (processor->GetCore()->ApiLevel, 3);

    EXPECT_GE (log.IndexOf ("Instance type = "), 0);
    EXPECT_GE (log.IndexOf ("Host Path ="), 0);
    EXPECT_GE (log.IndexOf ("Executable Path = "), 0);
    // Both searches return positions in one log, so the comparison checks that the instance type
    // is written before the start-up line.
    EXPECT_LT (log.IndexOf ("Instance type = "), log.IndexOf ("Instance ID = (1) STARTING UP Zentha: wrapper type = "));
    EXPECT_EQ (PSPrefs::GetInstance()->PresetFileSuffix, "zenthapreset");
    EXPECT_EQ (processor->getName(), "Zentha");
}

TEST_F (ProcessorTest, ModuleLevelDecidesPrepareAndHostLevel)
{
    // Level 1 is where prepare calls begin and level 3 is where the host level is passed on. Level
    // 2 is listed to show that it gains nothing in these two respects.
    struct Row { int level; size_t prepares; size_t hostLevels; };
    for (const auto& row : { Row { 0, 0, 0 }, Row { 1, 1, 0 }, Row { 2, 1, 0 }, Row { 3, 1, 1 } })
    {
        // Set before MakeProcessor, since the level decides what happens while the module is being
        // loaded.
        SetProbeApiLevel (row.level);
        auto processor = MakeProcessor();
        processor->prepareToPlay (rate, 64);
        EXPECT_EQ (Probe (*processor).prepares.size(), row.prepares) << "level " << row.level;
        EXPECT_EQ (Probe (*processor).hostLevels.size(), row.hostLevels) << "level " << row.level;
    }
}

TEST_F (ProcessorTest, ShutsTheModuleDownAndFreesItInOrder)
{
    // The counter keeps running across processors, so the difference is checked and not the total.
    const int freedBefore = ProbeFreedCount();
    // The returned processor is not kept, so it is built and destroyed within this one statement.
    // The log below then covers a whole life.
    MakeProcessor();
    EXPECT_EQ (ProbeFreedCount(), freedBefore + 1);

    const int enter = log.IndexOf ("~PspluginAudioProcessor Enter");
    const int down = log.IndexOf ("Instance ID = (1) SHUTTING DOWN Zentha");
    const int exit = log.IndexOf ("~PspluginAudioProcessor EXIT");
    // Only the first index needs a check against 0. If either of the later lines were missing, its
    // negative index would fail the comparison with the line before it.
    ASSERT_GE (enter, 0);
    EXPECT_LT (enter, down);
    EXPECT_LT (down, exit);
}

TEST_F (ProcessorTest, MissingModuleGivesSilenceAndALogLine)
{
    auto processor = MakeProcessor ("/nonexistent/module.so");
    EXPECT_EQ (processor->GetCore()->Module, nullptr);
    EXPECT_TRUE (Host (*processor).IsLoading);
    EXPECT_GE (log.IndexOf ("Library file not found: /nonexistent/module.so"), 0);
    EXPECT_GE (log.IndexOf ("Failed to open module file"), 0);

    processor->prepareToPlay (rate, 16);
    juce::AudioBuffer<float> buffer (2, 16);
    // Filled with a signal so that silence afterwards proves that the processor cleared the
    // buffer. A buffer that was silent from the start would prove nothing.
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.5f, 16);
    juce::MidiBuffer midi;
    processor->processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 16), 0.0f);
}

TEST_F (ProcessorTest, BlockWhileLoadingIsCleared)
{
    auto processor = MakeProcessor();
    processor->prepareToPlay (rate, 16);
    // The module is loaded and prepared, and the flag alone holds it back. The block must be
    // cleared without one call into the module, which may not be ready for it during a load.
    Host (*processor).IsLoading = true;

    juce::AudioBuffer<float> buffer (2, 16);
    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 0.5f, 16);
    juce::MidiBuffer midi;
    processor->processBlock (buffer, midi);

    EXPECT_EQ (buffer.getMagnitude (0, 16), 0.0f);
    EXPECT_TRUE (Probe (*processor).calls.empty());
}

TEST_F (ProcessorTest, OneCallPerSampleWithEachEventOnItsOwnSample)
{
    auto processor = MakeProcessor();
    processor->prepareToPlay (rate, 32);
    auto& probe = Probe (*processor);

    // Covers the first sample, the last one and two notes on one sample. The two notes at 5 must
    // arrive in a single call as six bytes, in the order they were added, and no other call may
    // carry MIDI.
    auto midi = NotesAt ({ { 60, 0 }, { 62, 5 }, { 64, 5 }, { 67, 31 } });
    juce::AudioBuffer<float> buffer (2, 32);
    processor->processBlock (buffer, midi);

    ASSERT_EQ (probe.calls.size(), 32u);
    // CallCount has to agree with the calls the probe recorded, and CallParity is true after 32
    // calls just as it is after a reset.
    EXPECT_EQ (Host (*processor).CallCount, 32);
    EXPECT_TRUE (Host (*processor).CallParity);
    for (int i = 0; i < 32; ++i)
    {
        const auto& call = probe.calls[(size_t) i];
        EXPECT_EQ (call.sampleIndex, i);
        const bool expectMidi = i == 0 || i == 5 || i == 31;
        EXPECT_EQ (call.hadMidi, expectMidi) << "sample " << i;
    }
    EXPECT_EQ (probe.calls[5].midi, (std::vector<uint8_t> { 0x90, 62, 100, 0x90, 64, 100 }));
    EXPECT_EQ (probe.calls[31].midi, (std::vector<uint8_t> { 0x90, 67, 100 }));
}

TEST_F (ProcessorTest, OversamplingCallsTheModuleFactorTimesWithMidiOnTheFirstCall)
{
    for (const int quality : { 1, 2, 4 })
    {
        auto processor = MakeProcessor();
        processor->prepareToPlay (rate, 16);
        processor->SetOversamplingFactor (quality);
        auto& probe = Probe (*processor);

        // Every call writes its call number within the sample; only the last may reach the buffer.
        probe.onProcess = [quality] (ProbeModule& p)
        {
            // The probe has already recorded the running call, hence the - 1. At a factor of 4 the
            // thirteenth call gives 12 % 4 = 0, the first call of sample 3. The remainder restarts
            // at every sample, which lets the output show which call it came from.
            const double callInSample = (double) ((p.calls.size() - 1) % (size_t) quality);
            p.host->SetOutputJackValue (0, callInSample, callInSample);
        };

        auto midi = NotesAt ({ { 60, 3 } });
        juce::AudioBuffer<float> buffer (2, 16);
        processor->processBlock (buffer, midi);

        ASSERT_EQ (probe.calls.size(), (size_t) (16 * quality)) << "quality " << quality;
        EXPECT_EQ (Host (*processor).CallCount, 16 * quality);
        EXPECT_EQ (Host (*processor).SampleRate, rate * quality);
        for (size_t i = 0; i < probe.calls.size(); ++i)
        {
            const auto& call = probe.calls[i];
            // Integer division maps calls to samples: at a factor of 4 calls 12 to 15 all belong
            // to sample 3. The note at sample 3 may appear in call 12 only; repeating it in the
            // other three would trigger it four times.
            EXPECT_EQ (call.sampleIndex, (int64_t) (i / (size_t) quality));
            EXPECT_EQ (call.hadMidi, i == (size_t) (3 * quality)) << "quality " << quality << " call " << i;
            EXPECT_EQ (call.sampleRate, rate * quality);
        }

        // With a single call per sample the written value is 0 throughout, so the output is silent
        // and there is no filter response to compare.
        if (quality == 1)
        {
            EXPECT_EQ (buffer.getMagnitude (0, 16), 0.0f);
            continue;
        }

        // The buffer holds the filter's response to the calls, with the last call's output.
        AntiAliasFilter expected;
        expected.SetOversamplingFactor (quality);
        for (int sample = 0; sample < 16; ++sample)
        {
            double level = 0.0;
            // All the calls go through the filter, but just the last result is kept, which brings
            // the rate back down to one value per sample. The 0.2 is the level at which a jack
            // value of 1 arrives in the buffer.
            for (int k = 0; k < quality; ++k)
                level = expected.Process (k);
            EXPECT_NEAR (buffer.getSample (0, sample), level * 0.2, 1e-5) << "quality " << quality << " sample " << sample;
        }
    }
}

TEST_F (ProcessorTest, SameEffectiveFactorAgainPreparesNothing)
{
    auto processor = MakeProcessor();
    processor->prepareToPlay (rate, 64);
    auto& probe = Probe (*processor);
    ASSERT_EQ (probe.prepares.size(), 1u);

    processor->SetOversamplingFactor (2);
    ASSERT_EQ (probe.prepares.size(), 2u);
    // Rate and block size grow together: at a factor of 2 the module sees twice the rate and 64 x
    // 2 = 128 calls per block, so a block still lasts equally long.
    EXPECT_EQ (probe.prepares.back(), std::make_pair (rate * 2, 128));

    // The effective factor stays at 2, so the module must not be prepared a second time.
    processor->SetOversamplingFactor (2);
    EXPECT_EQ (probe.prepares.size(), 2u);

    // The module's own factor multiplies the user's quality.
    Host (*processor).SetOversampling (2);
    ASSERT_EQ (probe.prepares.size(), 3u);
    EXPECT_EQ (probe.prepares.back(), std::make_pair (rate * 4, 256));
    EXPECT_EQ (processor->GetCore()->OversamplingFactor, 4);
}

// Two blocks of 8 bring the count to 16, so the 0 after the second preparation is a real reset.
// Each of the two prepareToPlay calls accounts for one panic event.
TEST_F (ProcessorTest, PreparationResetsCountersAndSendsPanic)
{
    auto processor = MakeProcessor();
    processor->prepareToPlay (rate, 8);
    juce::AudioBuffer<float> buffer (2, 8);
    juce::MidiBuffer midi;
    processor->processBlock (buffer, midi);
    processor->processBlock (buffer, midi);
    ASSERT_EQ (Host (*processor).CallCount, 16);

    processor->prepareToPlay (44100.0, 8);
    EXPECT_EQ (Host (*processor).CallCount, 0);
    EXPECT_TRUE (Host (*processor).CallParity);
    EXPECT_EQ (Host (*processor).SampleRate, 44100.0);
    EXPECT_EQ (CountEvents (Probe (*processor), ModuleEvent::MidiPanic), 2);
    EXPECT_GE (log.IndexOf ("Reset: Sample rate = 44100"), 0);
}

// The controller value is the sample index itself, so a pair such as { 4, 4 } shows that the
// message left at the position where the module sent it.
TEST_F (ProcessorTest, ModuleMidiOutputBecomesTheBlockMidi)
{
    auto processor = MakeProcessor();
    processor->prepareToPlay (rate, 16);
    Probe (*processor).onProcess = [] (ProbeModule& p)
    {
        if (p.host->SampleIndex == 4 || p.host->SampleIndex == 9)
        {
            PSMidiMessage message {};
            message.inlineBytes[0] = 0xb0;
            message.inlineBytes[1] = 7;
            message.inlineBytes[2] = (uint8_t) p.host->SampleIndex;
            message.length = 3;
            p.host->SendMidiOut (&message);
        }
    };

    auto midi = NotesAt ({ { 60, 0 } });
    juce::AudioBuffer<float> buffer (2, 16);
    processor->processBlock (buffer, midi);

    std::vector<std::pair<int, int>> out;
    for (const auto event : midi)
        out.emplace_back (event.samplePosition, event.getMessage().getControllerValue());
    // The input note at 0 is absent from the list: the module's output replaces the block's MIDI
    // and is not merged with it. The host's buffer must be empty afterwards, or the next block
    // would send the same messages again.
    EXPECT_EQ (out, (std::vector<std::pair<int, int>> { { 4, 4 }, { 9, 9 } }));
    EXPECT_EQ (Host (*processor).MidiOut->used, 0);

    // A block in which the module sends nothing hands no MIDI on, not even the input.
    Probe (*processor).onProcess = nullptr;
    midi = NotesAt ({ { 62, 1 } });
    processor->processBlock (buffer, midi);
    EXPECT_TRUE (midi.isEmpty());
}

// HandleMidiMessage is called between blocks and so has no sample position; the note goes to
// sample 0 of the next block. Channel 2 shows as 0x91. The second block checks that the note is
// delivered once and not repeated.
TEST_F (ProcessorTest, KeyboardNotesArriveAtTheStartOfTheNextBlock)
{
    auto processor = MakeProcessor();
    processor->prepareToPlay (rate, 8);
    processor->HandleMidiMessage (juce::MidiMessage::noteOn (2, 72, (juce::uint8) 90));

    juce::AudioBuffer<float> buffer (2, 8);
    juce::MidiBuffer midi;
    processor->processBlock (buffer, midi);
    EXPECT_EQ (Probe (*processor).calls[0].midi, (std::vector<uint8_t> { 0x91, 72, 90 }));

    Probe (*processor).calls.clear();
    processor->processBlock (buffer, midi);
    EXPECT_FALSE (Probe (*processor).calls[0].hadMidi);
}

// The expected start is the previous start plus the 64 samples of the block. Deviations of 30
// either way are tolerated and 31 are not, and the counts in the rows are running totals.
TEST_F (ProcessorTest, TransportJumpOfMoreThanThirtySamples)
{
    auto processor = MakeProcessor();
    FakePlayHead playHead;
    processor->setPlayHead (&playHead);
    processor->prepareToPlay (rate, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;

    playHead.position.setIsPlaying (true);
    playHead.position.setTimeInSamples (1000);
    processor->processBlock (buffer, midi);

    struct Row { juce::int64 position; int jumps; };
    // Each row's block starts at position; the previous block ended 64 samples after its start.
    const Row rows[] { { 1064 + 30, 0 }, { 1094 + 64 + 31, 1 }, { 1189 + 64 - 30, 1 }, { 1223 + 64 - 31, 2 } };
    for (const auto& row : rows)
    {
        playHead.position.setTimeInSamples (row.position);
        processor->processBlock (buffer, midi);
        EXPECT_EQ (CountEvents (Probe (*processor), ModuleEvent::TransportJumped), row.jumps) << row.position;
    }

    // A stopped transport never reports a jump.
    playHead.position.setIsPlaying (false);
    playHead.position.setTimeInSamples (0);
    processor->processBlock (buffer, midi);
    EXPECT_EQ (CountEvents (Probe (*processor), ModuleEvent::TransportJumped), 2);
    EXPECT_FALSE (Host (*processor).IsPlaying);
    // The play head is declared after the processor and is destroyed first, so the processor must
    // not be left holding a pointer to it.
    processor->setPlayHead (nullptr);
}

TEST_F (ProcessorTest, HostTransportReachesTheModule)
{
    auto processor = MakeProcessor();
    FakePlayHead playHead;
    processor->setPlayHead (&playHead);
    processor->prepareToPlay (rate, 32);

    // These numbers have exact binary forms, so they can be compared for equality after their way
    // through the processor.
    playHead.position.setBpm (97.5);
    playHead.position.setTimeSignature (juce::AudioPlayHead::TimeSignature { 7, 8 });
    playHead.position.setTimeInSeconds (2.5);
    playHead.position.setPpqPosition (4.0625);
    playHead.position.setIsPlaying (true);
    playHead.position.setTimeInSamples (120000);

    juce::AudioBuffer<float> buffer (2, 32);
    juce::MidiBuffer midi;
    processor->processBlock (buffer, midi);

    // Read after the block has run: time and beat position are still those of its start and were
    // not moved on by the 32 calls.
    const auto& host = Host (*processor);
    EXPECT_EQ (host.Tempo, 97.5);
    EXPECT_EQ (processor->GetCore()->Tempo, 97.5);
    EXPECT_EQ (host.TimeSigNumerator, 7);
    EXPECT_EQ (host.TimeSigDenominator, 8);
    EXPECT_EQ (host.TimeInSeconds, 2.5);
    EXPECT_EQ (host.PpqPosition, 4.0625);
    EXPECT_TRUE (host.IsPlaying);
    EXPECT_EQ (host.LastBlockStart, 120000.0);
    EXPECT_EQ (host.LastBlockSize, 32);
    processor->setPlayHead (nullptr);
}

// Without a play head the processor keeps its own time. It has to count samples and not calls: at
// a factor of 2 the module is called 960 times per block, and counting those at 48 kHz would run
// the clock twice as fast.
TEST_F (ProcessorTest, OwnClockRunsInRealTimeWhileOversampling)
{
    auto processor = MakeProcessor();
    processor->prepareToPlay (rate, 480);
    processor->SetOversamplingFactor (2);
    processor->GetCore()->Tempo = 120.0;

    juce::AudioBuffer<float> buffer (2, 480);
    juce::MidiBuffer midi;
    for (int block = 0; block < 3; ++block)
        processor->processBlock (buffer, midi);

    // 480 samples at 48 kHz are 10 ms, a fiftieth of a beat at 120 bpm.
    EXPECT_NEAR (Host (*processor).TimeInSeconds, 0.020, 1e-9);
    EXPECT_NEAR (Host (*processor).PpqPosition, 0.04, 1e-9);
    EXPECT_TRUE (Host (*processor).IsPlaying);
    EXPECT_EQ (Host (*processor).Tempo, 120.0);
}

// Program 2 counts from 0 and so selects the third of the three presets. With the preference off
// the index must stay at -1, meaning that no preset is loaded.
TEST_F (ProcessorTest, ProgramChangeSwitchesPresetOnlyWhenAllowed)
{
    for (const bool allowed : { true, false })
    {
        auto processor = MakeProcessor();
        PSPrefs::GetInstance()->bProgramChangesChangePresets = allowed;
        auto& presets = processor->GetCore()->Gui->GetPresetManager();
        PresetLists::FillNewCategory (presets, { "Pad", "Lead", "Bass" });
        processor->prepareToPlay (rate, 16);

        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::programChange (1, 2), 4);
        juce::AudioBuffer<float> buffer (2, 16);
        processor->processBlock (buffer, midi);

        // The module hears the program change either way.
        EXPECT_EQ (Probe (*processor).calls[4].midi, (std::vector<uint8_t> { 0xc0, 2 }));

        // The switch is handed to the message thread; a loaded machine may take its time.
        DeliverPostedMessages();
        if (allowed)
            WaitUntil ([&] { return presets.GetCurrentPresetIndex() >= 0; });
        EXPECT_EQ (presets.GetCurrentPresetIndex(), allowed ? 2 : -1) << "allowed " << allowed;
        // The preferences are shared by all processors in the process, so the setting is put back
        // for the tests that follow.
        PSPrefs::GetInstance()->bProgramChangesChangePresets = true;
    }
}

// With no presets there is still one program, because hosts expect at least one. An index outside
// the list gives an empty name on either side, -1 as well as 2.
TEST_F (ProcessorTest, ProgramsAreThePresetsOfTheCurrentCategory)
{
    auto processor = MakeProcessor();
    EXPECT_EQ (processor->getNumPrograms(), 1);
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    EXPECT_EQ (processor->getProgramName (-1), juce::String());

    auto& presets = processor->GetCore()->Gui->GetPresetManager();
    PresetLists::FillNewCategory (presets, { "Pad", "Lead" });
    ASSERT_TRUE (presets.LoadPresetAtIndex (1));
    EXPECT_EQ (processor->getNumPrograms(), 2);
    EXPECT_EQ (processor->getCurrentProgram(), 1);
    // The presets were filled in as Pad, Lead but are numbered by name, so index 1, loaded above,
    // is Pad.
    EXPECT_EQ (processor->getProgramName (0), "Lead");
    EXPECT_EQ (processor->getProgramName (1), "Pad");
    EXPECT_EQ (processor->getProgramName (2), juce::String());
}

TEST_F (ProcessorTest, BusLayoutsAcceptedAndRefused)
{
    auto processor = MakeProcessor();
    using Set = juce::AudioChannelSet;
    // A disabled input is expressed by adding no input bus at all, which matches a processor that
    // has none.
    const auto layout = [] (Set input, Set output)
    {
        juce::AudioProcessor::BusesLayout l;
        if (! input.isDisabled())
            l.inputBuses.add (input);
        l.outputBuses.add (output);
        return l;
    };

    EXPECT_TRUE (processor->checkBusesLayoutSupported (layout (Set::disabled(), Set::stereo())));
    EXPECT_TRUE (processor->checkBusesLayoutSupported (layout (Set::disabled(), Set::mono())));
    EXPECT_TRUE (processor->checkBusesLayoutSupported (layout (Set::disabled(), Set::disabled())));
    EXPECT_FALSE (processor->checkBusesLayoutSupported (layout (Set::disabled(), Set::create5point1())));
    // JUCE's checkBusesLayoutSupported first compares the number of buses and would refuse a
    // layout with an input here. Asking isBusesLayoutSupported directly tests the processor's own
    // rule about the channels.
    EXPECT_TRUE (processor->isBusesLayoutSupported (layout (Set::stereo(), Set::mono())));
    EXPECT_FALSE (processor->isBusesLayoutSupported (layout (Set::stereo(), Set::quadraphonic())));
}

TEST_F (ProcessorTest, MonoOutputLayoutMixesTheStereoJack)
{
    auto processor = MakeProcessor();
    // The layout is set before prepareToPlay so that the preparation picks up the single channel.
    ASSERT_TRUE (processor->setBusesLayout (juce::AudioProcessor::BusesLayout { {}, { juce::AudioChannelSet::mono() } }));
    processor->prepareToPlay (rate, 8);
    EXPECT_EQ (processor->GetCore()->OutputChannelCounts[0], 1);

    Probe (*processor).onProcess = [] (ProbeModule& p) { p.host->SetOutputJackValue (0, 1.0, 3.0); };
    juce::AudioBuffer<float> buffer (1, 8);
    juce::MidiBuffer midi;
    processor->processBlock (buffer, midi);
    // The two sides are averaged, (1 + 3) / 2 = 2, and then scaled by 0.2 to 0.4. A plain sum
    // would give 0.8, and taking the left side alone 0.2.
    EXPECT_NEAR (buffer.getSample (0, 7), 0.4f, 1e-6);
}

TEST_F (ProcessorTest, OddBlockSizesAndRateChanges)
{
    auto processor = MakeProcessor();
    processor->prepareToPlay (rate, 64);
    auto& probe = Probe (*processor);
    probe.onProcess = [] (ProbeModule& p) { p.host->SetOutputJackValue (0, 1.0, 1.0); };
    juce::MidiBuffer midi;

    // A block of no samples must not reach the module even once.
    juce::AudioBuffer<float> empty (2, 0);
    processor->processBlock (empty, midi);
    EXPECT_TRUE (probe.calls.empty());

    // Larger than prepared, with an event stamped past its end played on the last sample.
    juce::AudioBuffer<float> large (2, 1000);
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 1), 1200);
    processor->processBlock (large, midi);
    ASSERT_EQ (probe.calls.size(), 1000u);
    EXPECT_TRUE (probe.calls.back().hadMidi);
    EXPECT_NEAR (large.getSample (1, 999), 0.2f, 1e-6);

    processor->prepareToPlay (96000.0, 32);
    // The oversampling factor is 1 here, so the module gets the host's rate and block size
    // unchanged.
    EXPECT_EQ (probe.prepares.back(), std::make_pair (96000.0, 32));
    probe.calls.clear();
    juce::AudioBuffer<float> block (2, 32);
    midi.clear();
    processor->processBlock (block, midi);
    EXPECT_EQ (probe.calls.size(), 32u);
    EXPECT_EQ (probe.calls.back().sampleRate, 96000.0);
}

TEST_F (ProcessorTest, HostStateCarriesTheModuleState)
{
    // Declared outside the block below, so that the first processor is gone before its state is
    // restored. The four bytes can then reach the second one through the saved data alone.
    juce::MemoryBlock saved;
    {
        auto processor = MakeProcessor();
        Probe (*processor).state = { 1, 2, 3, 4 };
        processor->getStateInformation (saved);
    }

    auto processor = MakeProcessor();
    auto& probe = Probe (*processor);
    // Only what the host hands over counts, not the state the load applied.
    probe.events.clear();
    processor->setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (probe.state, (std::vector<uint8_t> { 1, 2, 3, 4 }));
    // An assertion, because the search that follows is dereferenced without a check; with exactly
    // one such event it cannot return end().
    ASSERT_EQ (CountEvents (probe, ModuleEvent::StateLoadBegin), 1);
    const auto begin = std::find_if (probe.events.begin(), probe.events.end(),
                                     [] (const ProbeEvent& e) { return e.event == ModuleEvent::StateLoadBegin; });
    EXPECT_EQ (begin->b, 1);
    EXPECT_EQ (CountEvents (probe, ModuleEvent::StateLoadEnd), 1);
}

// The module sets its own factor again whenever it loads; the state carries the user's part.
TEST_F (ProcessorTest, TheSavedQualityIsTheUsersAndOlderStatesLoseTheModulesFactor)
{
    // Stands for a module that asks for a factor of 2 on loading. The factor is set before any
    // state arrives, as the restored quality is judged against it.
    const auto withModuleFactorTwo = [this]
    {
        auto processor = MakeProcessor();
        Host (*processor).SetOversampling (2);
        return processor;
    };
    // Writes the tree in ValueTree's own binary form, so hand-made states can be passed to
    // setStateInformation like saved ones.
    const auto bytesOf = [] (const juce::ValueTree& state)
    {
        juce::MemoryOutputStream stream;
        state.writeToStream (stream);
        return stream.getMemoryBlock();
    };
    const auto stateWith = [] (std::initializer_list<std::pair<const char*, int>> properties)
    {
        juce::ValueTree state ("savedState");
        for (const auto& [key, value] : properties)
            state.setProperty (key, value, nullptr);
        return state;
    };

    juce::MemoryBlock saved;
    {
        auto processor = withModuleFactorTwo();
        // The user's quality and the effective factor are kept apart: 2 from the user times 2 from
        // the module gives the 4 asserted below, while the saved state must carry the 2.
        processor->GetCore()->QualitySetting = 2;
        processor->SetOversamplingFactor (2);
        ASSERT_EQ (processor->GetOversamplingFactor(), 4.0);
        processor->getStateInformation (saved);
    }

    struct Row
    {
        const char* what;
        juce::MemoryBlock state;
        int quality;
    };
    // States without "moduleQualityFactor" are taken as older ones, and the module's 2 is divided
    // out: 4 becomes 2, 2 becomes 1, and 3, which is no multiple of 2, ends at 1. The last row has
    // the property, so its quality is read as the user's own and limited to 4.
    const Row rows[] {
        { "saved now", saved, 2 },
        // Before, "quality" held the user's quality times the module's factor of 2.
        { "older, quality 2", bytesOf (stateWith ({ { "quality", 4 } })), 2 },
        { "older, quality 1", bytesOf (stateWith ({ { "quality", 2 } })), 1 },
        { "older, an odd factor", bytesOf (stateWith ({ { "quality", 3 } })), 1 },
        { "damaged, beyond the choices", bytesOf (stateWith ({ { "quality", 1000 }, { "moduleQualityFactor", 2 } })), 4 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        auto processor = withModuleFactorTwo();
        processor->setStateInformation (row.state.getData(), (int) row.state.getSize());
        EXPECT_EQ (processor->GetCore()->QualitySetting, row.quality);
        // The module's factor is applied once on top of the restored quality. A quality of 2 gives
        // 4; counting the factor twice would give 8 and grow with each save and load.
        EXPECT_EQ (processor->GetOversamplingFactor(), 2.0 * row.quality);
    }
}

// A project saved again while its module cannot be loaded must not lose its settings. The
// processor keeps the tree it could not apply and returns it in place of a state of its own.
TEST_F (ProcessorTest, StateArrivingWithoutAModuleIsHandedBackUnchanged)
{
    juce::ValueTree original ("savedState");
    original.setProperty ("quality", 2, nullptr);
    // The child checks that nested data survives as well, not just the properties of the root.
    original.appendChild (juce::ValueTree ("child"), nullptr);
    juce::MemoryOutputStream stream;
    original.writeToStream (stream);

    auto processor = MakeProcessor ("/nonexistent/module.so");
    processor->setStateInformation (stream.getData(), (int) stream.getDataSize());
    EXPECT_GE (log.IndexOf ("GuiManager::LoadPluginStateFromValueTree: Failed to restore state as module is not loaded.  Saving for later."), 0);

    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    const auto handedBack = juce::ValueTree::readFromData (saved.getData(), saved.getSize());
    // Marked as a state that has not been applied, with everything it held.
    juce::ValueTree expected ("failedState");
    // A ValueTree's type is fixed when it is made, so the renamed tree is built new and filled
    // from the original. isEquivalentTo then compares type, properties and children, without
    // regard to whether both share the same data.
    expected.copyPropertiesAndChildrenFrom (original, nullptr);
    EXPECT_TRUE (handedBack.isEquivalentTo (expected));
    EXPECT_GE (log.IndexOf ("GuiManager::SavePluginStateToValueTree -> Restored the previous plugin state data back to host."), 0);
}
