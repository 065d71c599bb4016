// The demo instrument as the shell runs it: loaded from its library by a real processor.
#include "controls/PSKnob.h"
#include "controls/PSSlider.h"
#include "core/processor/AutoParameter.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"
#include "support/ModuleFixture.h"
#include "support/PlaybackSettings.h"
#include <thread>
#include "ZenthaTestPaths.h"

using namespace PlaybackSettings;

namespace
{
    // Loads the demo instrument from its library into a real processor and checks it by rendering
    // audio, reading saved bytes and querying its panel. MakeDemo prepares a processor, Note
    // builds the MIDI and Render pushes both through processBlock block by block; the tests then
    // measure level, pitch or echoed events. The panel fixture further down builds on these
    // helpers and compares knobs and faders with two tables of expected values and with the
    // manifest. State tests pass bytes between processors or back into the same one. Renders
    // change the processor, so the order of calls within a test matters.
    class DemoModuleTest : public ModuleFixture
    {
    protected:
        std::unique_ptr<PspluginAudioProcessor> MakeDemo (int quality = 1)
        {
            auto processor = MakeProcessor (ZENTHA_DEMO_MODULE_PATH);
            // The factor is set ahead of prepareToPlay, so that the processor is prepared with the
            // oversampling already chosen.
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
                // The last block is shorter when the length is no multiple of blockSize: 1200
                // samples in blocks of 512 give 512, 512 and 176.
                const int n = juce::jmin (blockSize, numSamples - start);
                // The final flag avoids reallocating, so shrinking for the last block keeps the
                // memory already held.
                block.setSize (2, n, false, false, true);
                // The MIDI buffer is both input and output: after this call it holds what the
                // instrument sent, not what was played.
                processor.processBlock (block, midi);
                if (sentBack != nullptr)
                    sentBack->addEvents (midi, 0, n, start);
                // Without this the events just sent back would be played into the next block as
                // fresh input.
                midi.clear();
                for (int c = 0; c < 2; ++c)
                    out.copyFrom (c, start, block, c, 0, n);
            }
            return out;
        }

        // Builds a single event on channel 1, with velocity 100 for a note-on. The position counts
        // samples from the start of the render and must lie inside the first block, because Render
        // hands the whole buffer to that block.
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
            // Leaving maxLag samples spare keeps x[i + lag] inside the buffer and gives all lags
            // the same number of products, so their sums can be compared. With 9600 samples and a
            // maxLag of 160, i runs to 9439 and the furthest read is sample 9599.
            const int n = audio.getNumSamples() - maxLag;
            int best = minLag;
            double bestScore = -1.0e300;
            for (int lag = minLag; lag <= maxLag; ++lag)
            {
                double score = 0.0;
                for (int i = 0; i < n; ++i)
                    score += (double) x[i] * x[i + lag];
                // A strict comparison keeps the shortest lag on a tie, so silence, where all sums
                // are zero, returns minLag.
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

    // Before a first note the output must be exactly zero, not merely quiet; the whole half second
    // at 48 kHz is checked.
    EXPECT_EQ (Render (*processor, 24000).getMagnitude (0, 24000), 0.0f);

    const auto note = Render (*processor, 9600, Note (true, 60));
    for (int c = 0; c < 2; ++c)
    {
        // The lower bound proves that both channels sound, the upper one that the peak stays short
        // of full scale at 1.0.
        EXPECT_GT (note.getRMSLevel (c, 0, 9600), 0.02f);
        EXPECT_LT (note.getMagnitude (c, 0, 9600), 0.95f);
    }

    // After the release has run out the instrument is silent again.
    Render (*processor, 48000, Note (false, 60));
    // The second rendered before this is longer than the default release of 0.45 s, so the tail
    // has had time to end. Unlike the check before the first note, this one tolerates a tiny
    // remainder.
    EXPECT_LT (Render (*processor, 4800).getMagnitude (0, 4800), 1.0e-9f);
}

TEST_F (DemoModuleTest, EchoesItsNotesOnChannelSixteen)
{
    auto processor = MakeDemo();
    juce::MidiBuffer sent;
    auto midi = Note (true, 64, 100);
    midi.addEvent (juce::MidiMessage::noteOff (1, 64), 300);
    // One block is enough: both events fall inside it, and the echoes are expected in the same
    // block at unchanged positions.
    Render (*processor, blockSize, midi, &sent);

    std::vector<std::tuple<int, bool, int, int>> echoes;
    for (const auto event : sent)
    {
        const auto message = event.getMessage();
        echoes.emplace_back (event.samplePosition, message.isNoteOn(), message.getChannel(), message.getNoteNumber());
    }
    // Order and sample positions count as well as channel and note; a late, repeated or missing
    // echo makes the lists differ. Velocity is not compared.
    EXPECT_EQ (echoes, (std::vector<std::tuple<int, bool, int, int>> { { 100, true, 16, 64 }, { 300, false, 16, 64 } }));
}

TEST_F (DemoModuleTest, KeepsItsPitchAndLevelWhenOversampled)
{
    // A4 is 440 Hz: a period of about 109 samples at 48 kHz, whatever the module's own rate.
    std::vector<int> periods;
    std::vector<float> levels;
    // The same note is rendered without oversampling and at four times the rate. A module that
    // ignored its higher rate would play at the wrong pitch, and its period would leave the
    // expected range.
    for (const int quality : { 1, 4 })
    {
        auto processor = MakeDemo (quality);
        const auto audio = Render (*processor, 9600, Note (true, 69));
        // The lag range holds one period but neither half of it (about 55) nor twice it (about
        // 218), so a harmonic or a repeated cycle cannot be mistaken for the pitch.
        periods.push_back (PeriodOf (audio, 60, 160));
        // Measured over the second half of the render, which leaves the note's onset out of the
        // comparison.
        levels.push_back (audio.getRMSLevel (0, 4800, 4800));
    }

    EXPECT_NEAR (periods[0], 109, 1);
    EXPECT_NEAR (periods[1], 109, 1);
    EXPECT_NEAR (levels[1], levels[0], levels[0] * 0.2f);
}

TEST_F (DemoModuleTest, PreparationCutsSoundingNotes)
{
    auto processor = MakeDemo();
    // No note-off follows, so the note is still held when the processor is prepared again.
    Render (*processor, 4800, Note (true, 60));
    processor->prepareToPlay (rate, blockSize);
    // Exact silence in the very first block shows that the note was cut, not released: a release
    // would still be fading here.
    EXPECT_EQ (Render (*processor, blockSize).getMagnitude (0, blockSize), 0.0f);
}

TEST_F (DemoModuleTest, StateTravelsWithTheHostAndDamagedStateIsIgnored)
{
    auto processor = MakeDemo();
    auto* module = processor->GetCore()->Module;
    int size = 0;
    const auto* blob = static_cast<const uint8_t*> (module->GetState (&size));
    ASSERT_GT (size, 8);
    // A copy is edited, leaving the module's own memory alone; it also serves as the expected
    // value after further GetState calls.
    std::vector<uint8_t> changed (blob, blob + size);
    // The filter's release time, which no control carries: halve it.
    const int filterReleaseOffset = 8 + 8 * 10;
    double release;
    // The values are doubles stored one after another behind eight leading bytes, so position 10
    // starts at byte 88. memcpy reads them without relying on the alignment of the byte buffer.
    std::memcpy (&release, changed.data() + filterReleaseOffset, 8);
    release *= 0.5;
    std::memcpy (changed.data() + filterReleaseOffset, &release, 8);
    module->SetState (changed.data(), size);

    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    auto restored = MakeDemo();
    restored->setStateInformation (saved.getData(), (int) saved.getSize());
    const auto* restoredBlob = static_cast<const uint8_t*> (restored->GetCore()->Module->GetState (&size));
    // Compared byte for byte, so the halved time must arrive and no other setting may change on
    // the way through the host's state.
    EXPECT_EQ (std::vector<uint8_t> (restoredBlob, restoredBlob + size), changed);

    // Truncated, garbage and out-of-range blobs leave the sound as it was.
    std::vector<uint8_t> outOfRange = changed;
    const double tooLong = 70.0;
    // Overwrites the last value but one. The other bytes stay valid, so this blob tests that a
    // single bad value leaves the stored state unchanged.
    std::memcpy (outOfRange.data() + size - 16, &tooLong, 8);
    // The four cases are half a blob, one of the right length filled with 0xff (each double in it
    // reads as not-a-number), the out-of-range one and an empty one of size zero.
    const std::vector<std::vector<uint8_t>> damaged { { changed.begin(), changed.begin() + size / 2 },
                                                      std::vector<uint8_t> ((size_t) size, 0xff),
                                                      outOfRange, {} };
    for (const auto& bad : damaged)
    {
        restored->GetCore()->Module->SetState (bad.data(), (int) bad.size());
        restoredBlob = static_cast<const uint8_t*> (restored->GetCore()->Module->GetState (&size));
        // Checked after each bad blob, so one that was partly applied is caught before the next is
        // tried.
        EXPECT_EQ (std::vector<uint8_t> (restoredBlob, restoredBlob + size), changed);
    }
}

//==============================================================================
// The panel: a knob for each main setting, where the manifest's layout puts it, each a
// host parameter in a plug-in; turning one changes the sound, and the knobs' values travel
// with the saved state beside the module's own bytes.
namespace
{
    // What a knob must report right after loading. The text is compared literally, so sign,
    // decimals and unit are part of the expectation.
    struct KnobRow
    {
        const char* name;
        const char* displayName;
        double minimum, maximum, defaultValue;
        const char* defaultText;
    };

    // In the order of their parameter indexes; the faders follow.
    const KnobRow knobRows[] {
        { "oscMix", "Osc Mix", 0.0, 1.0, 0.5, "0.50" },
        { "detune", "Detune", -100.0, 100.0, 7.0, "+7.0 ct" },
        { "cutoff", "Cutoff", 20.0, 20000.0, 650.0, "650 Hz" },
        { "resonance", "Resonance", 0.0, 1.0, 0.3, "0.30" },
        { "envAmount", "Env Amount", -8.0, 8.0, 3.0, "+3.00 oct" },
        { "volume", "Volume", 0.0, 1.0, 0.8, "0.80" },
    };

    struct SliderRow
    {
        const char* name;
        const char* displayName;
        bool vertical;
        double minimum, maximum, defaultValue;
        const char* defaultText;
    };

    // A row's parameter index is its place here plus the number of knob rows: attack is 6 and
    // filterDecay is 10. Reordering either table changes which parameter a row is compared with.
    const SliderRow sliderRows[] {
        { "attack", "Attack", true, 0.001, 10.0, 0.008, "0.008 s" },
        { "decay", "Decay", true, 0.001, 20.0, 1.2, "1.200 s" },
        { "sustain", "Sustain", true, 0.0, 1.0, 0.7, "0.70" },
        { "release", "Release", true, 0.001, 20.0, 0.45, "0.450 s" },
        { "filterDecay", "Filter Decay", false, 0.001, 20.0, 0.9, "0.900 s" },
    };

    constexpr int controlCount = (int) (std::size (knobRows) + std::size (sliderRows));

    juce::var Manifest()
    {
        return juce::JSON::parse (juce::File (ZENTHA_DEMO_RESOURCES_DIR).getChildFile ("manifest.json"));
    }

    juce::Rectangle<int> BoundsIn (const juce::var& placement)
    {
        const auto& b = placement["bounds"];
        // The manifest stores bounds as an array in the order x, y, width, height.
        return { (int) b[0], (int) b[1], (int) b[2], (int) b[3] };
    }

    // Adds access to the panel's controls, their host parameters and the module's saved bytes, so
    // a test can change a setting on one side and read it on another.
    class DemoPanelTest : public DemoModuleTest
    {
    protected:
        static PSKnob& KnobOf (PspluginAudioProcessor& processor, const juce::String& name)
        {
            // Controls are looked up by the manifest name, not the display name: "oscMix", not
            // "Osc Mix". The name must belong to a knob.
            auto* knob = dynamic_cast<PSKnob*> (processor.GetCore()->Gui->GetContainer().FindComponentByName (name).get());
            EXPECT_NE (knob, nullptr) << name;
            return *knob;
        }

        // The demo with its own resource file, as it is shipped.
        std::unique_ptr<PspluginAudioProcessor> MakeDressedDemo()
        {
            // The resource file is expected in the same folder as the module library, under this
            // fixed name.
            const auto resources = juce::File (ZENTHA_DEMO_MODULE_PATH).getSiblingFile ("ZenthaDemoModule.resource");
            auto processor = MakeProcessor (ZENTHA_DEMO_MODULE_PATH, resources.getFullPathName());
            processor->prepareToPlay (rate, blockSize);
            return processor;
        }

        static PSSlider& SliderOf (PspluginAudioProcessor& processor, const juce::String& name)
        {
            auto* slider = dynamic_cast<PSSlider*> (processor.GetCore()->Gui->GetContainer().FindComponentByName (name).get());
            EXPECT_NE (slider, nullptr) << name;
            return *slider;
        }

        static AutoParameter& ParameterOf (PspluginAudioProcessor& processor, int index)
        {
            // The index must be that of a parameter tied to a control; the cast yields null for
            // other kinds.
            return *dynamic_cast<AutoParameter*> (processor.getParameters()[index]);
        }

        static float Loudness (PspluginAudioProcessor& processor)
        {
            // Only the first tenth of a second is measured, so the result depends on the attack as
            // well as on the volume.
            const auto audio = Render (processor, 4800, Note (true, 60));
            // Releases the note and renders a second to let it fade, so that repeated calls on one
            // processor do not measure the previous note's tail.
            Render (processor, 48000, Note (false, 60));
            return audio.getRMSLevel (0, 0, 4800);
        }

        // The value a saved module state holds at the given position (the settings' order).
        static double ValueInBlob (const juce::MemoryBlock& blob, int position)
        {
            double value;
            std::memcpy (&value, static_cast<const char*> (blob.getData()) + 8 + 8 * position, 8);
            return value;
        }

        static juce::MemoryBlock BlobOf (PspluginAudioProcessor& processor)
        {
            int size = 0;
            const auto* data = processor.GetCore()->Module->GetState (&size);
            // The MemoryBlock copies the bytes, so a result can be kept and compared after the
            // module has moved on.
            return { data, (size_t) size };
        }

        // Positions count doubles behind the eight leading bytes and are unrelated to parameter
        // indexes: volume is position 15 here but parameter 5. Position 10 below is the filter's
        // release, not the "release" fader.
        static constexpr int volumePosition = 15;
        // A setting no control carries.
        static constexpr int releasePosition = 10;
    };
}

TEST_F (DemoPanelTest, EachMainSettingHasAKnobWhereTheLayoutPutsIt)
{
    auto processor = MakeDemo();
    const auto manifest = Manifest();

    // Every control of the layout dressed in a knob skin is one of the knobs.
    std::map<juce::String, juce::String> skinKinds;
    for (const auto& skin : *manifest["skins"].getArray())
        skinKinds[skin["name"].toString()] = skin["kind"].toString();
    std::map<juce::String, juce::Rectangle<int>> layoutKnobs;
    // A placement names its skin, and the skin's entry gives the kind, hence the two steps. A skin
    // absent from the list yields an empty kind and is passed over.
    for (const auto& placement : *manifest["layout"]["controls"].getArray())
        if (skinKinds[placement["skin"].toString()] == "knob")
            layoutKnobs[placement["name"].toString()] = BoundsIn (placement);
    // Equal sizes here, with the name lookups below, tie the table to the layout in both
    // directions: a knob added to the manifest without a row stops the test.
    ASSERT_EQ (layoutKnobs.size(), std::size (knobRows));

    auto& panel = processor->GetCore()->Gui->GetContainer();
    int knobCount = 0, faderCount = 0;
    for (auto* control : panel.GetRegisteredComponents())
    {
        knobCount += dynamic_cast<PSKnob*> (control) != nullptr ? 1 : 0;
        faderCount += dynamic_cast<PSSlider*> (control) != nullptr ? 1 : 0;
    }
    // Counting what the panel really registered catches extra knobs that the lookups by name would
    // miss.
    EXPECT_EQ (knobCount, (int) std::size (knobRows));
    EXPECT_EQ (faderCount, (int) std::size (sliderRows));
    for (int i = 0; i < (int) std::size (knobRows); ++i)
    {
        const auto& row = knobRows[i];
        SCOPED_TRACE (row.name);
        auto& knob = KnobOf (*processor, row.name);
        // A name missing from the layout gives an empty rectangle, which does not match a knob
        // with a real size.
        EXPECT_EQ (knob.getBounds(), layoutKnobs[row.name]);
        EXPECT_TRUE (knob.isVisible());
        EXPECT_EQ (knob.GetDisplayName(), row.displayName);
        EXPECT_EQ (knob.getMinimum(), row.minimum);
        EXPECT_EQ (knob.getMaximum(), row.maximum);
        EXPECT_EQ (knob.getValue(), row.defaultValue);
        EXPECT_EQ (knob.GetDefaultValue(), row.defaultValue);
        EXPECT_EQ (knob.GetParameterIndex(), i);
        EXPECT_EQ (knob.GetDefaultValueText(), row.defaultText);
        EXPECT_EQ (knob.GetValueText(), row.defaultText);
    }
}

TEST_F (DemoPanelTest, ThePlugInOffersTheKnobsAndFadersAsParametersInIndexOrder)
{
    auto processor = MakeDemo();
    // The knobs and faders come first; the switch and the toggles follow.
    ASSERT_GE (processor->getParameters().size(), controlCount);
    for (int i = 0; i < controlCount; ++i)
    {
        auto& parameter = ParameterOf (*processor, i);
        const bool isKnob = i < (int) std::size (knobRows);
        // Indexes past the knobs continue in the slider table: with six knobs, i = 7 picks slider
        // row 1, "decay".
        const auto* name = isKnob ? knobRows[i].name : sliderRows[i - (int) std::size (knobRows)].name;
        const auto* displayName = isKnob ? knobRows[i].displayName : sliderRows[i - (int) std::size (knobRows)].displayName;
        // Both branches are cast to juce::Slider, the base they share, so that one reference can
        // stand for either kind.
        juce::Slider& control = isKnob ? static_cast<juce::Slider&> (KnobOf (*processor, name))
                                       : static_cast<juce::Slider&> (SliderOf (*processor, name));
        SCOPED_TRACE (name);
        EXPECT_EQ (parameter.getName (100), displayName);
        // The parameter must point at this very control, not just one with the same name. The cast
        // gets from the slider to its PSComponent base so the two pointers can be compared.
        EXPECT_EQ (parameter.Control.get(), dynamic_cast<PSComponent*> (&control));
        // The host reads the control's value from the start, along its travel.
        const auto proportion = (float) control.valueToProportionOfLength (control.getValue());
        // Host parameters run from 0 to 1, so the control's value is converted first; volume at
        // 0.8 in a range of 0 to 1 gives 0.8. Nothing has been moved yet, so default and current
        // value must agree.
        EXPECT_FLOAT_EQ (parameter.getDefaultValue(), proportion);
        EXPECT_FLOAT_EQ (parameter.getValue(), proportion);
    }
}

TEST_F (DemoPanelTest, EachEnvelopeSettingHasAFaderWhereTheLayoutPutsIt)
{
    auto processor = MakeDressedDemo();
    const auto manifest = Manifest();
    std::map<juce::String, juce::Rectangle<int>> layoutBounds;
    for (const auto& placement : *manifest["layout"]["controls"].getArray())
        layoutBounds[placement["name"].toString()] = BoundsIn (placement);

    for (int i = 0; i < (int) std::size (sliderRows); ++i)
    {
        const auto& row = sliderRows[i];
        SCOPED_TRACE (row.name);
        auto& slider = SliderOf (*processor, row.name);
        EXPECT_EQ (slider.getBounds(), layoutBounds[row.name]);
        EXPECT_EQ (slider.IsVertical(), row.vertical);
        EXPECT_TRUE (slider.isVisible());
        EXPECT_EQ (slider.GetDisplayName(), row.displayName);
        EXPECT_EQ (slider.getMinimum(), row.minimum);
        EXPECT_EQ (slider.getMaximum(), row.maximum);
        EXPECT_EQ (slider.getValue(), row.defaultValue);
        // Faders continue the numbering after the knobs, so the first one here must report 6.
        EXPECT_EQ (slider.GetParameterIndex(), (int) std::size (knobRows) + i);
        EXPECT_EQ (slider.GetValueText(), row.defaultText);
        // Dressed from the manifest's themes.
        EXPECT_TRUE (slider.IsSkinLoaded());
    }
}

TEST_F (DemoPanelTest, KnobsWearTheirFilmStripOrLayersAndRing)
{
    auto processor = MakeDressedDemo();
    auto& cutoff = KnobOf (*processor, "cutoff");
    // A knob is drawn in one of two ways: from a strip of frames, as here, or from layers with a
    // ring, as the five in the loop below.
    EXPECT_TRUE (cutoff.IsFramesMode());
    EXPECT_EQ (cutoff.GetNumFrames(), 61);
    EXPECT_FALSE (cutoff.HasRing());

    for (const auto* name : { "oscMix", "resonance", "volume", "detune", "envAmount" })
    {
        auto& knob = KnobOf (*processor, name);
        EXPECT_TRUE (knob.IsSkinLoaded()) << name;
        EXPECT_FALSE (knob.IsFramesMode()) << name;
        EXPECT_TRUE (knob.HasRing()) << name;
    }
    // Detune runs from -100 to 100 around zero, whereas volume starts at its minimum of 0.
    EXPECT_TRUE (KnobOf (*processor, "detune").IsPanLike());
    EXPECT_FALSE (KnobOf (*processor, "volume").IsPanLike());
}

TEST_F (DemoPanelTest, MovingAFaderChangesTheSound)
{
    auto processor = MakeDemo();
    const float normal = Loudness (*processor);
    ASSERT_GT (normal, 0.02f);

    // The longest attack: the first tenth of a second is nearly silent.
    SliderOf (*processor, "attack").SetValue (10.0, true, true, false);
    // The measured tenth of a second is a hundredth of the ten-second attack, so the note has
    // hardly begun to rise.
    EXPECT_LT (Loudness (*processor), normal * 0.2f);
    // Position 11 holds the attack; the new value must be in the module's bytes as well as
    // audible.
    EXPECT_EQ (ValueInBlob (BlobOf (*processor), 11), 10.0);
}

TEST_F (DemoPanelTest, TurningAKnobChangesTheSound)
{
    auto processor = MakeDemo();
    // Parameter 5 is the last knob row, volume.
    auto& volume = ParameterOf (*processor, 5);
    const float normal = Loudness (*processor);
    ASSERT_GT (normal, 0.02f);

    // The host turns the volume down on its own thread; the synth hears it at once.
    std::thread hostThread ([&] { volume.setValue (0.0f); });
    // Joining first means the change is complete before the next render, so the check does not
    // depend on thread timing.
    hostThread.join();
    EXPECT_EQ (Loudness (*processor), 0.0f);
    EXPECT_EQ (ValueInBlob (BlobOf (*processor), volumePosition), 0.0);
    // The knob shows it once the message thread gets to it.
    auto& knob = KnobOf (*processor, "volume");
    // Still the old value: the host's change has reached the synth, but the knob's update is
    // waiting in the queue.
    EXPECT_EQ (knob.getValue(), 0.8);
    // Runs the queue by hand, since the test does not wait for the message loop to fire the timer.
    processor->GetCore()->Gui->GetUpdateQueue().timerCallback();
    EXPECT_EQ (knob.getValue(), 0.0);

    // The user turns it back up.
    knob.startedDragging();
    // The synchronous notification passes the value on before the call returns. The drag calls
    // around it imitate a user's complete gesture.
    knob.setValue (0.8, juce::sendNotificationSync);
    knob.stoppedDragging();
    EXPECT_GT (Loudness (*processor), 0.02f);
    EXPECT_FLOAT_EQ (volume.getValue(), 0.8f);
}

TEST_F (DemoPanelTest, KnobValuesAndTheModulesBytesTravelTogetherWithTheHostState)
{
    auto source = MakeDemo();
    KnobOf (*source, "cutoff").SetValue (1234.0, true, true, false);
    KnobOf (*source, "volume").SetValue (0.0, true, true, false);
    // Taken after both knobs are set, so the bytes already hold their values and the only edit
    // still to make is the filter's release.
    auto blob = BlobOf (*source);
    const double halfRelease = ValueInBlob (blob, releasePosition) * 0.5;
    std::memcpy (static_cast<char*> (blob.getData()) + 8 + 8 * releasePosition, &halfRelease, 8);
    source->GetCore()->Module->SetState (blob.getData(), (int) blob.getSize());

    juce::MemoryBlock saved;
    source->getStateInformation (saved);
    const auto tree = juce::ValueTree::readFromData (saved.getData(), saved.getSize());
    // The panel's part of the preset the host state carries.
    const auto panel = tree.getChildWithName ("pt").getChildWithName ("pd");
    EXPECT_EQ ((double) panel.getProperty ("cutoff"), 1234.0);
    const auto* stored = panel.getProperty ("ModuleStateData").getBinaryData();
    ASSERT_NE (stored, nullptr);
    // The bytes must be saved exactly as the module last held them, including the setting that has
    // no control.
    EXPECT_EQ (*stored, blob);

    auto restored = MakeDemo();
    restored->setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (KnobOf (*restored, "cutoff").getValue(), 1234.0);
    EXPECT_EQ (KnobOf (*restored, "volume").getValue(), 0.0);
    // Covers both routes at once: the cutoff and volume also have saved knob values, while the
    // halved release can come back only through the module's bytes.
    EXPECT_EQ (BlobOf (*restored), blob);
    EXPECT_EQ (Loudness (*restored), 0.0f);
}

// A knob's own saved value decides; the copy of it in the module's bytes cannot make the
// synth play something the knob does not show.
TEST_F (DemoPanelTest, TheKnobsValueWinsOverItsCopyInTheModulesBytes)
{
    auto processor = MakeDemo();
    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    auto tree = juce::ValueTree::readFromData (saved.getData(), saved.getSize());
    // A ValueTree refers to shared data, so properties changed through this child appear when the
    // whole tree is written out below.
    auto panel = tree.getChildWithName ("pt").getChildWithName ("pd");
    // Copied out of the tree, so that editing the bytes leaves the saved state unchanged until
    // they are put back on purpose.
    auto blob = *panel.getProperty ("ModuleStateData").getBinaryData();
    const double silent = 0.0;
    std::memcpy (static_cast<char*> (blob.getData()) + 8 + 8 * volumePosition, &silent, 8);

    // The bytes alone do not move the volume.
    processor->GetCore()->Module->SetState (blob.getData(), (int) blob.getSize());
    // The blob said 0.0, yet the module still reports 0.8: a setting carried by a control keeps
    // the control's value.
    EXPECT_EQ (ValueInBlob (BlobOf (*processor), volumePosition), 0.8);
    EXPECT_GT (Loudness (*processor), 0.02f);

    // Nor in a host state where the knob says otherwise.
    panel.setProperty ("ModuleStateData", blob, nullptr);
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    processor->setStateInformation (out.getData(), (int) out.getDataSize());
    EXPECT_EQ (KnobOf (*processor, "volume").getValue(), 0.8);
    EXPECT_GT (Loudness (*processor), 0.02f);

    // A host state from before the volume knob existed: the knob takes its default, and
    // so does the synth.
    KnobOf (*processor, "volume").SetValue (0.1, true, true, false);
    // The knob was moved to 0.1 first, so a result of 0.8 proves that the default was applied and
    // not that the old value stayed. The tree's module bytes still say 0.0, which must not win
    // either.
    panel.removeProperty ("volume", nullptr);
    juce::MemoryOutputStream older;
    tree.writeToStream (older);
    processor->setStateInformation (older.getData(), (int) older.getDataSize());
    EXPECT_EQ (KnobOf (*processor, "volume").getValue(), 0.8);
    EXPECT_EQ (ValueInBlob (BlobOf (*processor), volumePosition), 0.8);
    // IndexOf gives a position, so zero or more means the message was logged: falling back to the
    // default has to leave a trace.
    EXPECT_GE (log.IndexOf ("Loading default state for control 'volume' missing in preset."), 0);
}
