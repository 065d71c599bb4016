// The demo panel's title, tuning field, GATE lamp, output meters, voice counter and PANIC
// button: made where the panel art leaves room for them, the tuning heard however it is
// entered, and the displays following what the instrument plays.
#include "controls/PSAnalogVUMeter.h"
#include "controls/PSButton.h"
#include "controls/PSDigitalCounter.h"
#include "controls/PSKnob.h"
#include "controls/PSLabel.h"
#include "controls/PSLED.h"
#include "controls/PSVUMeter.h"
#include "core/PSPrefs.h"
#include "support/DemoNotes.h"
#include "support/DemoProcessorFixture.h"
#include "support/DesktopHelpers.h"

namespace
{
    class DemoReadoutsTest : public DemoProcessorFixture
    {
    protected:
        // One tick of the module's GUI timer, as the shell gives it every 40 ms.
        void Tick() { processor->GetCore()->Module->TimerCallback (0); }

        // Blocks of audio with the notes held down from the first one; the last block's peak.
        float Play (std::initializer_list<int> notes, int blocks, int velocity = 100)
        {
            juce::AudioBuffer<float> block (2, PlaybackSettings::blockSize);
            juce::MidiBuffer midi;
            for (int note : notes)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity), 0);
            for (int i = 0; i < blocks; ++i)
            {
                processor->processBlock (block, midi);
                midi.clear();
            }
            return block.getMagnitude (0, PlaybackSettings::blockSize);
        }

        void Release (std::initializer_list<int> notes)
        {
            juce::AudioBuffer<float> block (2, PlaybackSettings::blockSize);
            juce::MidiBuffer midi;
            for (int note : notes)
                midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
            processor->processBlock (block, midi);
        }

        void Press (PSButton& button)
        {
            const auto event = DesktopHelpers::MouseEventAt (button, { 5, 5 }, { 5, 5 });
            button.mouseDown (event);
            button.mouseUp (event);
        }

        // A high note, so that a held stretch of it rises through zero often enough to tell
        // a few cents apart.
        static constexpr int highNote = 81;
        static constexpr int heldLength = 16384;
    };
}

TEST_F (DemoReadoutsTest, EachReadoutSitsWhereThePanelArtLeavesRoomForIt)
{
    const std::pair<const char*, juce::Rectangle<int>> places[] {
        { "title", { 20, 8, 220, 36 } },
        { "tuning", { 126, 362, 56, 20 } },
        { "gate", { 712, 15, 20, 20 } },
        { "panic", { 808, 13, 56, 24 } },
        { "outputNeedleLeft", { 780, 330, 46, 36 } },
        { "outputNeedleRight", { 828, 330, 46, 36 } },
        { "outputBarLeft", { 784, 369, 8, 26 } },
        { "outputBarRight", { 796, 369, 8, 26 } },
        { "voices", { 812, 369, 32, 26 } },
    };
    // In the header, the OUTPUT well's lower part or the oscillators' well; clear of the
    // logo and of the lower band.
    const juce::Rectangle<int> header (0, 0, 900, 50), outputColumn (780, 300, 96, 98), oscillatorWell (24, 62, 208, 336);
    const juce::Rectangle<int> logo (250, 0, 170, 50), lowerBand (0, 424, 900, 216);
    for (const auto& [name, bounds] : places)
    {
        SCOPED_TRACE (name);
        auto& control = Control<juce::Component> (name);
        EXPECT_EQ (control.getBounds(), bounds);
        EXPECT_TRUE (control.isVisible());
        EXPECT_TRUE (header.contains (bounds) || outputColumn.contains (bounds) || oscillatorWell.contains (bounds));
        EXPECT_FALSE (bounds.intersects (logo) || bounds.intersects (lowerBand));
    }

    auto& title = Control<PSLabel> ("title");
    EXPECT_EQ (title.getText(), "ZENTHA | DEMO SYNTH");
    EXPECT_EQ (title.getFont().getTypefaceName() + " " + title.getFont().getTypefaceStyle(), "DejaVu Sans Condensed Bold");
    // The title takes the ink of each of the panel's themes.
    const std::pair<const char*, juce::uint32> inks[] { { "Light", 0xff232326 }, { "Dark", 0xffe2ddd3 } };
    for (const auto& [theme, ink] : inks)
    {
        title.SetTheme (theme);
        EXPECT_EQ (title.findColour (juce::Label::textColourId).getARGB(), ink) << theme;
    }
    EXPECT_TRUE (Control<PSAnalogVUMeter> ("outputNeedleLeft").IsSkinLoaded());
    EXPECT_TRUE (Control<PSVUMeter> ("outputBarRight").IsSkinLoaded());
    EXPECT_TRUE (Control<PSDigitalCounter> ("voices").IsSkinLoaded());
    EXPECT_EQ (Control<PSDigitalCounter> ("voices").GetNumDigits(), 2);
    EXPECT_FALSE (Control<PSLED> ("gate").IsDrawnLamp());
}

TEST_F (DemoReadoutsTest, TheTuningIsHeardWhetherTypedDraggedOrWheeled)
{
    auto& label = Control<PSLabel> ("tuning");
    EXPECT_EQ (label.getText(), "0");
    // Oscillator 1's saw alone, through the open filter, rises through zero once a cycle.
    Control<PSKnob> ("oscMix").SetValue (0.0, true, true, false);
    Control<PSKnob> ("cutoff").SetValue (20000.0, true, true, false);
    const int plain = DemoNotes::RisingZeroCrossings (DemoNotes::HeldNote (*processor, highNote, heldLength));
    ASSERT_NEAR (plain, 880.0 * heldLength / PlaybackSettings::rate, 2.0);

    auto& prefs = *PSPrefs::GetInstance();
    const bool wheelWas = prefs.bMouseWheelingOverControlsAdjustsValue;
    prefs.bMouseWheelingOverControlsAdjustsValue = true;
    const struct
    {
        const char* way;
        std::function<void()> enter;
    } ways[] {
        { "typed", [&]
          {
              label.showEditor();
              ASSERT_NE (label.getCurrentTextEditor(), nullptr);
              label.getCurrentTextEditor()->setText ("100", false);
              label.hideEditor (false);
          } },
        { "dragged down", [&]
          {
              label.mouseDown (DesktopHelpers::MouseEventAt (label, { 5, 5 }, { 5, 5 }));
              label.mouseDrag (DesktopHelpers::MouseEventAt (label, { 5, 400 }, { 5, 5 }, true));
              label.mouseUp (DesktopHelpers::MouseEventAt (label, { 5, 400 }, { 5, 5 }, true));
          } },
        { "wheeled up from there", [&]
          {
              juce::MouseWheelDetails wheel {};
              wheel.deltaY = 0.5f;
              for (int i = 0; i < 40; ++i)
                  label.mouseWheelMove (DesktopHelpers::MouseEventAt (label, { 5, 5 }, { 5, 5 }), wheel);
          } },
    };
    int previous = 0;
    for (const auto& way : ways)
    {
        SCOPED_TRACE (way.way);
        way.enter();
        const int cents = label.getText().getIntValue();
        EXPECT_EQ (label.getText(), juce::String (cents));
        EXPECT_NE (cents, previous);
        EXPECT_GE (std::abs (cents), 20);
        previous = cents;

        const int heard = DemoNotes::RisingZeroCrossings (DemoNotes::HeldNote (*processor, highNote, heldLength));
        EXPECT_NEAR (heard, plain * std::exp2 (cents / 1200.0), 2.0) << cents << " cents";
    }
    prefs.bMouseWheelingOverControlsAdjustsValue = wheelWas;
}

TEST_F (DemoReadoutsTest, AfterAStateLoadTheTuningFieldShowsTheTuningThatPlays)
{
    auto& label = Control<PSLabel> ("tuning");
    label.SetText ("-30", false);
    int size = 0;
    const auto* state = processor->GetCore()->Module->GetState (&size);
    const juce::MemoryBlock saved (state, (size_t) size);
    const juce::MemoryBlock damaged ("ZDMS", 4);

    for (const auto* blob : { &saved, &damaged })
    {
        // A preset puts its own text into the field without telling the module.
        label.SetText ("55", true);
        processor->GetCore()->Module->SetState (blob->getData(), (int) blob->getSize());
        Tick();
        EXPECT_EQ (label.getText(), "-30");
    }
}

TEST_F (DemoReadoutsTest, LampMetersAndCounterFollowTheNotesAndTheOutput)
{
    auto& gate = Control<PSLED> ("gate");
    auto& voices = Control<PSDigitalCounter> ("voices");
    auto& bar = Control<PSVUMeter> ("outputBarLeft");
    auto& needle = Control<PSAnalogVUMeter> ("outputNeedleRight");
    Tick();
    EXPECT_EQ (gate.GetBrightness(), 0.0);
    EXPECT_EQ (voices.GetNumber(), 0);
    EXPECT_EQ (bar.GetValue(), 0.0);

    const float peak = Play ({ 48, 52, 55 }, 20);
    Tick();
    EXPECT_EQ (gate.GetBrightness(), 1.0);
    EXPECT_FALSE (gate.IsBlinkTimerRunning());
    EXPECT_EQ (voices.GetNumber(), 3);
    // The meters show the peak since the last tick on a scale of 48 dB, at least the last
    // block's.
    EXPECT_GE (bar.GetValue(), 1.0 + 20.0 * std::log10 (peak) / 48.0 - 1.0e-6);
    EXPECT_GT (needle.GetValue(), 0.3);
    EXPECT_LT (needle.GetValue(), 1.0);

    // Released and faded out; the tick after that shows the silence since.
    Release ({ 48, 52, 55 });
    Play ({}, 300);
    Tick();
    EXPECT_EQ (voices.GetNumber(), 0);
    EXPECT_EQ (gate.GetBrightness(), 0.0);
    EXPECT_GT (bar.GetValue(), 0.0);
    Play ({}, 1);
    Tick();
    EXPECT_EQ (bar.GetValue(), 0.0);
    EXPECT_EQ (needle.GetValue(), 0.0);
}

TEST_F (DemoReadoutsTest, TheLampBlinksWhileTheOutputRunsIntoTheLimiterAndStopsSomeTicksAfter)
{
    auto& gate = Control<PSLED> ("gate");
    Control<PSKnob> ("volume").SetValue (1.0, true, true, false);
    Play ({ 36, 40, 43, 48, 52, 55, 60, 64 }, 20, 127);
    Tick();
    EXPECT_TRUE (gate.IsBlinkTimerRunning());
    EXPECT_EQ (gate.GetPeriod(), 160);

    // Quiet again: the lamp keeps blinking for 15 ticks, then shows that notes still sound.
    Control<PSKnob> ("volume").SetValue (0.05, true, true, false);
    Play ({}, 20);
    for (int i = 0; i < 14; ++i)
        Tick();
    EXPECT_TRUE (gate.IsBlinkTimerRunning());
    Tick();
    EXPECT_FALSE (gate.IsBlinkTimerRunning());
    EXPECT_EQ (gate.GetBrightness(), 1.0);
}

TEST_F (DemoReadoutsTest, ThePanicButtonSilencesEveryVoiceAtOnce)
{
    auto& panic = Control<PSButton> ("panic");
    EXPECT_TRUE (panic.IsSkinLoaded());
    ASSERT_GT (Play ({ 48, 52, 55, 60 }, 20), 0.01f);
    Tick();
    EXPECT_EQ (Control<PSDigitalCounter> ("voices").GetNumber(), 4);

    Press (panic);
    EXPECT_EQ (Play ({}, 1), 0.0f);
    Tick();
    EXPECT_EQ (Control<PSDigitalCounter> ("voices").GetNumber(), 0);
    EXPECT_EQ (Control<PSLED> ("gate").GetBrightness(), 0.0);
}
