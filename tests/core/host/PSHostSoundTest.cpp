// The sound slots as a module calls them: loading, reading, positions and rates, playing
// and stopping, and what bad input and wrong handles do.
#include "controls/PSKnob.h"
#include "controls/PSSound.h"
#include "controls/PSSoundManager.h"
#include "support/ModuleFixture.h"
#include "support/SoundFiles.h"
#include "support/TestControls.h"
#include "support/WaitUntil.h"
#include <atomic>
#include <thread>

// Most tests make a sound through the host, load a ramp into it and read it back. A ramp suits
// this because a sample read at the wrong position has a different value.
class PSHostSoundTest : public ControlFixture
{
protected:
    // Set before a sound is made, since the host's rate is the target rate of a new sound and of
    // one loaded from a file.
    PSHostSoundTest() { Host().SampleRate = 48000.0; }

    int MakeSound (ModuleControl* control = nullptr) { return Host().CreateSound (control); }

    // Null when the handle names no control or one of another kind, so it also serves to check
    // that a sound is gone.
    PSSound* SoundOf (int handle) { return dynamic_cast<PSSound*> (Panel().FindComponentByHandle (handle).get()); }

    // A sound holding a 1000-sample ramp at 48 kHz, read plainly.
    int MakeLoadedSound (ModuleControl* control = nullptr)
    {
        const int handle = MakeSound (control);
        const auto ramp = SoundFiles::Ramp (1, 1000);
        // The buffer's rate equals the target rate, which makes the ratio 1 and the length exactly
        // 1000.
        EXPECT_TRUE (Host().LoadSoundFromBuffer (handle, ramp.getReadPointer (0), nullptr, 1000, 48000));
        return handle;
    }

    // Goes through the WAV reader, unlike MakeLoadedSound, so rate, channels and length come from
    // the file's own header.
    bool LoadWav (int handle, int channels, int length, double rate)
    {
        const auto bytes = SoundFiles::RampWav (channels, length, rate);
        return Host().LoadSoundFromMemory (handle, bytes.getData(), (int) bytes.getSize());
    }

    // The array has at least one element, so a count of 0 still passes a real pointer and is not
    // mistaken for a missing left array.
    int Read (int handle, int count, float* right = nullptr)
    {
        std::vector<float> left ((size_t) juce::jmax (count, 1));
        return Host().ReadSoundSamples (handle, count, left.data(), right);
    }

    // Counts by the start of the line, so the details that follow in a message can differ from
    // case to case.
    int CountLogLines (const juce::String& start) const
    {
        const auto lines = log.Lines();
        return (int) std::count_if (lines.begin(), lines.end(), [&] (const juce::String& l) { return l.startsWith (start); });
    }

    LogCapture log;
    ScopedShellLog shellLog;
};

TEST_F (PSHostSoundTest, ANewSoundIsEmptyStereoAndResampledToTheHostRate)
{
    const int handle = MakeSound();
    ASSERT_NE (SoundOf (handle), nullptr);
    // A sound is registered on the panel like any control but has nothing to draw.
    EXPECT_EQ (SoundOf (handle)->GetComponent(), nullptr);
    EXPECT_TRUE (Host().IsSoundStereo (handle));
    EXPECT_EQ (Host().GetSoundSampleRate (handle), 48000.0);
    EXPECT_EQ (Host().GetSoundLength (handle), 0);
    EXPECT_EQ (Read (handle, 64), 0);
    // Even position 0 is refused, because an empty sound has no sample there.
    EXPECT_FALSE (Host().SetSoundPosition (handle, 0));
}

// The last block is short and not padded: 512 of 1000 samples, then the remaining 488, then
// nothing.
TEST_F (PSHostSoundTest, ReadsOf512Then488ThenNothingAtTheEnd)
{
    // Run both ways, because equal rates must give the same counts whether or not the data passes
    // through the resampler.
    for (const bool resampled : { true, false })
    {
        SCOPED_TRACE (resampled ? "through the resampler" : "straight");
        const int handle = MakeSound();
        ASSERT_TRUE (LoadWav (handle, 2, 1000, 48000.0));
        Host().SetSoundResampling (handle, resampled);

        std::vector<float> left (512, -9.0f), right (512, -9.0f);
        EXPECT_EQ (Host().ReadSoundSamples (handle, 512, left.data(), right.data()), 512);
        EXPECT_EQ (Host().ReadSoundSamples (handle, 512, left.data(), right.data()), 488);
        EXPECT_EQ (Host().ReadSoundSamples (handle, 512, left.data(), right.data()), 0);
        // A count of 0 and a missing left array are answered with 0 as well, without touching the
        // arrays.
        EXPECT_EQ (Host().ReadSoundSamples (handle, 0, left.data(), right.data()), 0);
        EXPECT_EQ (Host().ReadSoundSamples (handle, 16, nullptr, right.data()), 0);
    }
}

// With resampling off, positions are plain sample indexes, so each sample read can be compared
// with the ramp at its index.
TEST_F (PSHostSoundTest, StraightReadsGiveTheSamplesAndSeeksMoveThem)
{
    const int handle = MakeSound();
    ASSERT_TRUE (LoadWav (handle, 2, 1000, 48000.0));
    Host().SetSoundResampling (handle, false);

    EXPECT_TRUE (Host().SetSoundPosition (handle, 300));
    EXPECT_EQ (Host().GetSoundPosition (handle), 300);
    std::vector<float> left (4), right (4);
    ASSERT_EQ (Host().ReadSoundSamples (handle, 4, left.data(), right.data()), 4);
    for (int i = 0; i < 4; ++i)
    {
        // Both channels are checked against their own ramp, which catches swapped or doubled
        // channels. The tolerance allows for rounding in the WAV encoding.
        EXPECT_NEAR (left[(size_t) i], SoundFiles::RampSample (300 + i, 0), 1.0e-5);
        EXPECT_NEAR (right[(size_t) i], SoundFiles::RampSample (300 + i, 1), 1.0e-5);
    }
    // Reading moves the position on by what was delivered: 300 + 4.
    EXPECT_EQ (Host().GetSoundPosition (handle), 304);

    // Outside the sound nothing moves.
    EXPECT_FALSE (Host().SetSoundPosition (handle, -1));
    // The valid positions run from 0 to 999, so the length itself is already outside.
    EXPECT_FALSE (Host().SetSoundPosition (handle, 1000));
    EXPECT_EQ (Host().GetSoundPosition (handle), 304);
}

TEST_F (PSHostSoundTest, A96kHzFileAtA48kHzHostIsReadAtRatio2)
{
    // An odd number of samples, so halving it leaves a fraction and shows how the length is
    // rounded.
    const auto file = SoundFiles::WriteFile (juce::File::createTempFile ("96k.wav"), SoundFiles::RampWav (2, 9601, 96000.0));
    const int handle = MakeSound();
    ASSERT_TRUE (Host().LoadSoundFromFile (handle, file.getFullPathName().toRawUTF8()));

    // The ratio is the source rate over the target rate, 96000 / 48000. Lengths and positions are
    // then counted in samples at the target rate.
    EXPECT_DOUBLE_EQ (SoundOf (handle)->GetResamplingRatio(), 2.0);
    EXPECT_EQ (Host().GetSoundLength (handle), 4801);   // 4800.5, to the nearest sample
    EXPECT_EQ (Host().GetSoundSampleRate (handle), 48000.0);

    EXPECT_TRUE (Host().SetSoundPosition (handle, 2400));
    // The position is converted to source samples and back, so it may be one sample out.
    EXPECT_NEAR (Host().GetSoundPosition (handle), 2400, 1);
    EXPECT_EQ (Read (handle, 512), 512);
    // The position must keep pace with the 512 samples delivered. The bound of 500 leaves some
    // slack for the conversion.
    EXPECT_GT (Host().GetSoundPosition (handle), 2400 + 500);

    // The file's own rate: plain source samples from then on.
    Host().SetSoundTargetSampleRate (handle, 96000.0);
    // Target and file rate are now equal, so the ratio is 1 and the length is the file's own 9601.
    EXPECT_EQ (Host().GetSoundSampleRate (handle), 96000.0);
    EXPECT_EQ (Host().GetSoundLength (handle), 9601);
    file.deleteFile();
}

// The right array stays as the caller left it, so a module has to ask IsSoundStereo before using
// it.
TEST_F (PSHostSoundTest, AMonoFileThroughTheResamplerWritesOnlyTheLeftArray)
{
    const int handle = MakeSound();
    ASSERT_TRUE (LoadWav (handle, 1, 2000, 48000.0));
    EXPECT_FALSE (Host().IsSoundStereo (handle));
    // Starts inside the ramp and not at its beginning, so that the samples read are clearly not
    // silence.
    Host().SetSoundPosition (handle, 500);

    // The filler -9 lies far outside the range of audio samples, so a single write into the right
    // array would show.
    std::vector<float> left (64, -9.0f), right (64, -9.0f);
    ASSERT_EQ (Host().ReadSoundSamples (handle, 64, left.data(), right.data()), 64);
    EXPECT_TRUE (std::all_of (right.begin(), right.end(), [] (float v) { return v == -9.0f; }));
    // One sample that is neither filler nor zero is enough. The exact values are not checked,
    // because they depend on the resampler's interpolation.
    EXPECT_TRUE (std::any_of (left.begin(), left.end(), [] (float v) { return v != -9.0f && v != 0.0f; }));
}

// A buffer is measured against a fixed 48000 until the module sets a target rate, and from then on
// against that rate.
TEST_F (PSHostSoundTest, AFloatBufferPlaysAgainst48000UntilTheModuleSetsItsRate)
{
    const int handle = MakeSound();
    Host().SampleRate = 96000.0;   // the host's rate does not enter a buffer's ratio
    const auto ramp = SoundFiles::Ramp (1, 44100);
    ASSERT_TRUE (Host().LoadSoundFromBuffer (handle, ramp.getReadPointer (0), nullptr, 44100, 44100));

    // 44100 / 48000 is 0.91875, and 44100 samples divided by that give 48000. Had the host's 96000
    // been used, the length would be 96000.
    EXPECT_DOUBLE_EQ (SoundOf (handle)->GetResamplingRatio(), 0.91875);
    EXPECT_EQ (Host().GetSoundLength (handle), 48000);

    // Rates of 0 or less change nothing; a buffer sound has no reader and still takes a rate.
    for (const double bad : { 0.0, -44100.0 })
    {
        Host().SetSoundTargetSampleRate (handle, bad);
        EXPECT_DOUBLE_EQ (SoundOf (handle)->GetResamplingRatio(), 0.91875);
    }
    Host().SetSoundTargetSampleRate (handle, 96000.0);
    EXPECT_DOUBLE_EQ (SoundOf (handle)->GetResamplingRatio(), 44100.0 / 96000.0);
    Host().SetSoundTargetSampleRate (handle, 44100.0);
    // The target now equals the buffer's rate, so the ratio is 1 and the length is the number of
    // samples given.
    EXPECT_EQ (Host().GetSoundLength (handle), 44100);
    EXPECT_EQ (Host().GetSoundSampleRate (handle), 44100.0);

    // Without a right array both channels carry the left one.
    std::vector<float> left (8), right (8);
    Host().SetSoundPosition (handle, 100);
    ASSERT_EQ (Host().ReadSoundSamples (handle, 8, left.data(), right.data()), 8);
    // This differs from a mono file, where the right array is left alone: a buffer loaded without
    // a right channel fills both arrays with the same samples.
    EXPECT_EQ (left, right);
    // Exact, since the samples came as floats and passed through no file encoding.
    EXPECT_EQ (left[0], SoundFiles::RampSample (100, 0));
}

TEST_F (PSHostSoundTest, ABufferAt24000WithTarget48000HasTwiceItsLength)
{
    const int handle = MakeSound();
    const auto ramp = SoundFiles::Ramp (1, 24000);
    ASSERT_TRUE (Host().LoadSoundFromBuffer (handle, ramp.getReadPointer (0), nullptr, 24000, 24000));
    // The ratio is 24000 / 48000 = 0.5, so each source sample counts as two: 24000 / 0.5 = 48000.
    EXPECT_EQ (Host().GetSoundLength (handle), 48000);
    EXPECT_TRUE (Host().SetSoundPosition (handle, 1000));
    // Position 1000 is source sample 500. It must come back as 1000, so both slots have to convert
    // with the same ratio.
    EXPECT_EQ (Host().GetSoundPosition (handle), 1000);
}

// Five blocks of 512 are 2560 samples from a sound of 1000. The second block already crosses the
// end, and each block must still be filled completely.
TEST_F (PSHostSoundTest, ALoopingBufferSoundKeepsDelivering)
{
    const int handle = MakeLoadedSound();
    Host().SetSoundTargetSampleRate (handle, 48000.0);
    Host().SetSoundLooping (handle, true);
    EXPECT_TRUE (Host().IsSoundLooping (handle));
    for (int block = 0; block < 5; ++block)
        EXPECT_EQ (Read (handle, 512), 512) << block;
}

// Each refused load is made into a sound that holds something, so the length of 0 afterwards shows
// that the earlier content was dropped.
TEST_F (PSHostSoundTest, BadInputIsRefusedWithOneLogLineAndLeavesTheSoundEmpty)
{
    auto wav = SoundFiles::RampWav (2, 1000, 44100.0);
    auto truncated = wav;
    // Too short to hold a complete WAV header, let alone samples.
    truncated.setSize (30);
    auto zeroRate = wav;
    const auto* begin = static_cast<const char*> (wav.getData());
    const char tag[] { 'f', 'm', 't', ' ' };
    // The chunk is searched for by its tag, since a WAV file may have other chunks before it and
    // its offset is not fixed.
    const auto formatChunk = std::search (begin, begin + wav.getSize(), tag, tag + 4) - begin;
    // A failed search gives the full size and stops the test here. It also makes sure that the
    // bytes written next lie inside the block.
    ASSERT_LT (formatChunk, (long) wav.getSize() - 16);
    // After the tag come four bytes of chunk size, two of format and two of channel count, which
    // puts the rate at bytes 12 to 15.
    for (int i = 12; i < 16; ++i)   // the format chunk's sample rate
        zeroRate[(size_t) (formatChunk + i)] = 0;
    const std::string text (200, 'x');
    const juce::MemoryBlock noise (text.data(), text.size());
    // A well-formed file that can be read but has more channels than a sound accepts, so the
    // refusal comes from the content and not from the format.
    const auto silentOfNineChannels = SoundFiles::WavBytes (juce::AudioBuffer<float> (9, 100), 48000.0);
    // A valid header with no samples behind it.
    const auto zeroLength = SoundFiles::WavBytes (juce::AudioBuffer<float> (2, 0), 48000.0);

    const struct { const char* what; juce::MemoryBlock bytes; } cases[] {
        { "truncated", truncated }, { "rate 0", zeroRate }, { "no audio", noise },
        { "nine channels", silentOfNineChannels }, { "zero length", zeroLength },
    };

    const int handle = MakeSound();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Loaded again in each round, because the case before left the sound empty.
        ASSERT_TRUE (LoadWav (handle, 2, 500, 48000.0));
        // The count is taken relative to this point, so lines from earlier rounds do not matter
        // and exactly one new line is required.
        const int before = CountLogLines ("Sound block");
        EXPECT_FALSE (Host().LoadSoundFromMemory (handle, c.bytes.getData(), (int) c.bytes.getSize()));
        EXPECT_EQ (Host().GetSoundLength (handle), 0);
        EXPECT_EQ (CountLogLines ("Sound block"), before + 1);
    }

    // A mislabelled file: the name says WAV, the bytes say nothing of audio.
    const auto mislabelled = SoundFiles::WriteFile (juce::File::createTempFile (".wav"), noise);
    EXPECT_FALSE (Host().LoadSoundFromFile (handle, mislabelled.getFullPathName().toRawUTF8()));
    EXPECT_FALSE (Host().LoadSoundFromFile (handle, "/no/such/sound.wav"));
    // A null path is answered like a missing file, with false.
    EXPECT_FALSE (Host().LoadSoundFromFile (handle, nullptr));
    mislabelled.deleteFile();

    // Counts and rates a buffer cannot have.
    const float samples[4] { 0.1f, 0.2f, 0.3f, 0.4f };
    EXPECT_FALSE (Host().LoadSoundFromBuffer (handle, samples, nullptr, 4, 0));
    EXPECT_FALSE (Host().LoadSoundFromBuffer (handle, samples, nullptr, 0, 48000));
    // The array has only four samples, so this count has to be refused before the samples are
    // read.
    EXPECT_FALSE (Host().LoadSoundFromBuffer (handle, samples, nullptr, std::numeric_limits<int>::max(), 48000));
    EXPECT_FALSE (Host().LoadSoundFromMemory (handle, samples, -1));
    // The sound was already empty after the last table row, and none of the refused calls may have
    // put anything into it.
    EXPECT_EQ (Host().GetSoundLength (handle), 0);
}

// A missing left array or a negative count is turned down before the old sound is dropped, unlike
// the unreadable data in the test above.
TEST_F (PSHostSoundTest, ARefusedBufferWithoutALeftArrayLeavesTheEarlierSound)
{
    const int handle = MakeLoadedSound();
    const float right[4] {};
    // The array is passed as the right channel only, so the refusal rests on the missing left one.
    EXPECT_FALSE (Host().LoadSoundFromBuffer (handle, nullptr, right, 4, 48000));
    EXPECT_FALSE (Host().LoadSoundFromBuffer (handle, right, right, -4, 48000));
    EXPECT_EQ (Host().GetSoundLength (handle), 1000);
}

// The text makes a round trip: it is written into the WAV bytes under a standard key and must be
// found under the same key after loading.
TEST_F (PSHostSoundTest, MetadataOfTheFileAndNullForAbsentKeys)
{
    juce::StringPairArray metadata;
    metadata.set (juce::WavAudioFormat::bwavDescription, "Kick 3");
    const auto bytes = SoundFiles::WavBytes (SoundFiles::Ramp (1, 100), 48000.0, metadata);
    const int handle = MakeSound();
    ASSERT_TRUE (Host().LoadSoundFromMemory (handle, bytes.getData(), (int) bytes.getSize()));

    const char* text = Host().GetSoundMetadata (handle, juce::WavAudioFormat::bwavDescription);
    ASSERT_NE (text, nullptr);
    EXPECT_STREQ (text, "Kick 3");
    // An unknown key gives null and not an empty string, so a module can tell a missing entry from
    // an empty one.
    EXPECT_EQ (Host().GetSoundMetadata (handle, "no such key"), nullptr);
    // A sound loaded from a buffer comes with no file and so has no metadata at all, even for a
    // key that is known elsewhere.
    EXPECT_EQ (Host().GetSoundMetadata (MakeLoadedSound(), juce::WavAudioFormat::bwavDescription), nullptr);
}

// Follows one sound through playing, stopping, running to its end and being loaded again while it
// plays.
TEST_F (PSHostSoundTest, PlayAndStopTellTheModuleAndKeepOneListEntry)
{
    const int handle = MakeSound();

    Host().PlaySound (handle, false);   // nothing loaded: nothing happens
    EXPECT_FALSE (Host().IsSoundPlaying (handle));

    ASSERT_TRUE (LoadWav (handle, 2, 1000, 48000.0));
    Host().PlaySound (handle, false);
    // Playing is a state and not a count, so a single stop ends it even after two starts.
    Host().PlaySound (handle, false);
    EXPECT_TRUE (Host().IsSoundPlaying (handle));
    Host().StopSound (handle);
    EXPECT_FALSE (Host().IsSoundPlaying (handle));
    // Stopping a sound that is already stopped is allowed and changes nothing here.
    Host().StopSound (handle);

    // Reaching the end does not stop a sound; loading into a playing one does, first.
    Host().PlaySound (handle, false);
    // Asks for more than there is and gets 1000. The sound still counts as playing, so a module
    // has to stop it itself when the end is reached.
    EXPECT_EQ (Read (handle, 2000), 1000);
    EXPECT_TRUE (Host().IsSoundPlaying (handle));
    ASSERT_TRUE (LoadWav (handle, 2, 500, 48000.0));
    EXPECT_FALSE (Host().IsSoundPlaying (handle));
    EXPECT_EQ (Host().GetSoundLength (handle), 500);
}

// The module hears of each call and not only of changes of state. 11 is sent for a play and 12 for
// a stop.
TEST_F (PSHostSoundTest, ModuleEventsOfPlayAndStopInOrder)
{
    struct EventRecorder final : ModuleControl
    {
        // Only the event code is kept, in order of arrival, because the order is what is tested.
        void HandleEvent (int event, double, int, int, int, const void*) override { events.push_back (event); }
        std::vector<int> events;
    } control;

    const int handle = MakeSound (&control);
    ASSERT_TRUE (LoadWav (handle, 2, 1000, 48000.0));
    Host().PlaySound (handle, false);
    Host().PlaySound (handle, false);
    Host().StopSound (handle);
    Host().StopSound (handle);
    Host().PlaySound (handle, false);
    ASSERT_TRUE (LoadWav (handle, 2, 500, 48000.0));
    // In turn: play, play, stop, stop, play, and the 12 that comes from loading into a playing
    // sound. The first load sends nothing, as the sound was not playing then.
    EXPECT_EQ (control.events, (std::vector<int> { 11, 11, 12, 12, 11, 12 }));
}

TEST_F (PSHostSoundTest, ASoundPlayedToBeDeletedGoesWhenStopped)
{
    const int handle = MakeLoadedSound();
    // A weak reference sees the deletion itself, whereas a handle could also stop working while
    // the object still exists.
    const juce::WeakReference<PSComponent> sound (SoundOf (handle));
    // The second argument asks for the sound to be deleted once it stops.
    Host().PlaySound (handle, true);
    Host().StopSound (handle);
    // On the message thread the deletion is finished by the time the stop returns, with no message
    // loop run in between.
    EXPECT_FALSE (IsAlive (sound));
    EXPECT_EQ (Host().GetSoundLength (handle), 0);
}

// The stop takes effect in two steps: the handle stops working immediately on the calling thread,
// and the object is deleted later on the message thread.
TEST_F (PSHostSoundTest, AStopOnAnotherThreadLeavesTheDeletionToTheMessageThread)
{
    struct ThreadRecorder final : ModuleControl
    {
        void HandleEvent (int event, double, int, int, int, const void*) override
        {
            // The thread is stored with the event, so the test can tell where the module was
            // called and not only that it was.
            events.push_back ({ event, juce::Thread::getCurrentThreadId() });
        }
        std::vector<std::pair<int, juce::Thread::ThreadID>> events;
    } control;

    const int handle = MakeSound (&control);
    ASSERT_TRUE (LoadWav (handle, 2, 1000, 48000.0));
    const juce::WeakReference<PSComponent> sound (SoundOf (handle));
    Host().PlaySound (handle, true);

    juce::Thread::ThreadID worker {};
    OffMessageThread ([&]
    {
        worker = juce::Thread::getCurrentThreadId();
        // The position in time matters here: the two checks below run on the worker itself, before
        // the message thread had a chance to delete anything.
        Host().StopSound (handle);
        // Gone for the module at once, though not deleted yet.
        EXPECT_EQ (Host().GetSoundLength (handle), 0);
        EXPECT_FALSE (Host().IsSoundPlaying (handle));
    });

    // Fatal, since the next line reads the second entry: first the play, then the stop.
    ASSERT_EQ (control.events.size(), 2u);
    // The stop event is sent straight from the thread that asked for it. A module's handler must
    // therefore expect calls off the message thread.
    EXPECT_EQ (control.events[1], std::make_pair (12, worker));
    EXPECT_TRUE (IsAlive (sound));
    // Runs the message thread's pending work, which is when the object really goes.
    Tick();
    EXPECT_FALSE (IsAlive (sound));
    // The deletion must not send a second stop event.
    EXPECT_EQ (control.events.size(), 2u);
}

// A sound that is still playing would normally report its stop. When the panel is torn down, the
// module may no longer be called.
TEST_F (PSHostSoundTest, APlayingSoundDestroyedWithThePanelCallsNoModule)
{
    struct CountingControl final : ModuleControl
    {
        void HandleEvent (int, double, int, int, int, const void*) override { ++calls; }
        int calls = 0;
    } module;

    const int handle = MakeSound (&module);
    ASSERT_TRUE (LoadWav (handle, 2, 1000, 48000.0));
    Host().PlaySound (handle, false);
    // The event for the play has arrived, so the object was connected and later silence means
    // something.
    ASSERT_EQ (module.calls, 1);

    // As the processor does before the module is freed.
    Panel().DetachModuleControls();
    Panel().DeleteRegisteredControls();
    EXPECT_EQ (module.calls, 1);
    EXPECT_EQ (SoundOf (handle), nullptr);
}

// The sound slots and the sound view slots get different lists of wrong handles, and one loaded
// sound stands by whose state must not change.
TEST_F (PSHostSoundTest, EverySlotWithAWrongHandleOrKindChangesNothing)
{
    const int knobHandle = Host().CreateKnob (nullptr, 0.0, 10.0, 4.0);
    auto* knob = dynamic_cast<PSKnob*> (Panel().FindComponentByHandle (knobHandle).get());
    ASSERT_NE (knob, nullptr);
    const int plainSound = MakeSound();
    // Deleted before the first picture, which counts the panel's components, and used as a handle
    // that was valid once.
    const int gone = MakeLoadedSound();
    Host().DeleteControl (gone);
    ASSERT_EQ (SoundOf (gone), nullptr);

    // The one sound that must stay as it is.
    const int kept = MakeLoadedSound();
    // Moves the position away from 0, so a slot that rewinds the wrong sound would be noticed.
    Host().SetSoundPosition (kept, 123);
    // Looks the sound up each time and prints its state as one string. The flags add a word only
    // when set, and the component count shows a sound that was created or deleted by mistake.
    const auto picture = [&]
    {
        auto* sound = SoundOf (kept);
        return juce::String (sound->GetLength()) + " " + juce::String (sound->GetPosition()) + " "
             + juce::String (sound->GetResamplingRatio()) + (sound->IsLooping() ? " looping" : "")
             + (sound->IsPlaying() ? " playing" : "") + (sound->IsResampling() ? " resampling" : "")
             + " panel " + juce::String (Panel().GetRegisteredComponents().size())
             + " knob " + juce::String (knob->getValue());
    };

    const auto wav = SoundFiles::RampWav (1, 100, 48000.0);
    const float samples[4] { 0.1f, 0.2f, 0.3f, 0.4f };
    // A row's function also checks the returned value, since for the reading slots that is the
    // only sign of how a wrong handle was treated.
    struct SlotCall { int slot; std::function<void (PSHost&, int)> call; };
    // Each slot has a fixed answer for a wrong handle: false, 0 or null. The setting slots return
    // nothing and are judged by the picture alone.
    const SlotCall soundSlots[] {
        { 195, [&] (PSHost& h, int x) { EXPECT_FALSE (h.LoadSoundFromMemory (x, wav.getData(), (int) wav.getSize())); } },
        { 196, [] (PSHost& h, int x) { EXPECT_FALSE (h.LoadSoundFromFile (x, "/tmp/sound.wav")); } },
        { 197, [] (PSHost& h, int x) { EXPECT_FALSE (h.LoadSoundFromResource (x, "loop")); } },
        { 198, [&] (PSHost& h, int x) { EXPECT_FALSE (h.LoadSoundFromBuffer (x, samples, nullptr, 4, 44100)); } },
        { 199, [] (PSHost& h, int x) { EXPECT_EQ (h.GetSoundMetadata (x, "artist"), nullptr); } },
        { 200, [] (PSHost& h, int x)
               {
                   // Filled with 5 to show that a refused read leaves the caller's array alone and
                   // does not clear it.
                   float left[8] { 5, 5, 5, 5, 5, 5, 5, 5 };
                   EXPECT_EQ (h.ReadSoundSamples (x, 8, left, nullptr), 0);
                   EXPECT_EQ (left[0], 5.0f);
               } },
        { 201, [] (PSHost& h, int x) { EXPECT_EQ (h.GetSoundLength (x), 0); } },
        { 202, [] (PSHost& h, int x) { EXPECT_EQ (h.GetSoundSampleRate (x), 0.0); } },
        { 203, [] (PSHost& h, int x) { h.SetSoundResampling (x, false); } },
        { 204, [] (PSHost& h, int x) { EXPECT_FALSE (h.IsSoundStereo (x)); } },
        { 205, [] (PSHost& h, int x) { EXPECT_EQ (h.GetSoundPosition (x), 0); } },
        { 206, [] (PSHost& h, int x) { EXPECT_FALSE (h.SetSoundPosition (x, 0)); } },
        { 207, [] (PSHost& h, int x) { EXPECT_FALSE (h.IsSoundLooping (x)); } },
        { 208, [] (PSHost& h, int x) { h.SetSoundLooping (x, true); } },
        { 209, [] (PSHost& h, int x) { EXPECT_FALSE (h.IsSoundPlaying (x)); } },
        { 210, [] (PSHost& h, int x) { h.PlaySound (x, true); } },
        { 211, [] (PSHost& h, int x) { h.StopSound (x); } },
        { 212, [] (PSHost& h, int x) { h.SetSoundTargetSampleRate (x, 96000.0); } },
    };
    const SlotCall viewSlots[] {
        { 214, [] (PSHost& h, int x) { h.SetSoundViewColors (x, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12); } },
        { 215, [] (PSHost& h, int x) { h.SetSoundViewPlayedColor (x, 1, 2, 3, 255); } },
        { 216, [] (PSHost& h, int x) { h.SetSoundViewWaveformColor (x, 1, 2, 3, 255); } },
        { 217, [] (PSHost& h, int x) { h.SetSoundViewBackgroundColor (x, 1, 2, 3, 255); } },
        { 218, [] (PSHost& h, int x) { h.SetSoundViewColor4 (x, 1, 2, 3, 255); } },
    };

    // One picture serves both loops, because no call in them is allowed to change anything.
    const auto before = picture();
    for (const auto& row : soundSlots)
        for (const int handle : { 0, -1, gone, knobHandle })
        {
            SCOPED_TRACE ("slot " + std::to_string (row.slot) + ", handle " + std::to_string (handle));
            row.call (Host(), handle);
            EXPECT_EQ (picture(), before);
        }
    // A plain sound is a sound of the wrong kind for the view slots.
    for (const auto& row : viewSlots)
        for (const int handle : { 0, -1, gone, knobHandle, plainSound, kept })
        {
            // The two real sounds are in this list, so a slot that accepted every sound would fail
            // the test.
            SCOPED_TRACE ("slot " + std::to_string (row.slot) + ", handle " + std::to_string (handle));
            row.call (Host(), handle);
            EXPECT_EQ (picture(), before);
        }
    // A slot may leave work for the message thread. Running it before the last comparison catches
    // a change that would only come later.
    Tick();
    EXPECT_EQ (picture(), before);
}

// One thread reads and seeks without pause while this one replaces, retunes and empties the same
// sound.
TEST_F (PSHostSoundTest, LoadsAndUnloadsWhileAnotherThreadReadsAreSafe)
{
    const int handle = MakeSound();
    const auto shortWav = SoundFiles::RampWav (2, 4000, 44100.0);
    const auto ramp = SoundFiles::Ramp (1, 3000);
    // Both variables are shared by the two threads without a lock, so they have to be atomic.
    std::atomic<bool> running { true };
    std::atomic<int> delivered { 0 };

    std::thread reader ([&]
    {
        std::vector<float> left (256), right (256);
        while (running)
        {
            delivered += Host().ReadSoundSamples (handle, 256, left.data(), right.data());
            Host().GetSoundPosition (handle);
            // Goes back near the start after each block. The sounds hold only a few thousand
            // samples, and without this the reader would soon sit at the end and get nothing.
            Host().SetSoundPosition (handle, 10);
        }
    });

    // At least 200 rounds, and on until the reader got samples in between.
    const auto giveUp = juce::Time::getMillisecondCounter() + 10000;
    // The second condition keeps the loop going for up to ten seconds if the reader has not had a
    // turn yet, as can happen on a busy machine.
    for (int round = 0; round < 200 || (delivered == 0 && juce::Time::getMillisecondCounter() < giveUp); ++round)
    {
        // The two kinds of source take turns, so the reader meets the change from a decoded file
        // to a plain buffer and back.
        if (round % 2 == 0)
            Host().LoadSoundFromMemory (handle, shortWav.getData(), (int) shortWav.getSize());
        else
            Host().LoadSoundFromBuffer (handle, ramp.getReadPointer (0), nullptr, 3000, 44100);
        // A different rate in each round forces a new ratio while a read may be under way.
        Host().SetSoundTargetSampleRate (handle, 22050.0 + round);
        // Every tenth round also empties the sound, so some reads find nothing loaded and must
        // return 0.
        if (round % 10 == 0)
            SoundOf (handle)->Unload();
    }
    // The flag ends the reader's loop, and the join has to follow before the data that its lambda
    // captured by reference goes out of scope.
    running = false;
    reader.join();
    // Without a single delivered sample the two threads would not have met over a loaded sound,
    // and the run would have shown nothing.
    EXPECT_GT (delivered.load(), 0);
}
