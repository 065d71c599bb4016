// The demo panel's lever, radio pair and transpose buttons: each made from its skin where
// the layout puts it, and each changing what the instrument plays.
#include "controls/PSButton.h"
#include "controls/PSKnob.h"
#include "controls/PSSwitch.h"
#include "controls/PSToggle.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"
#include "support/DemoNotes.h"
#include "support/DemoProcessorFixture.h"

namespace
{
    // Positions of the two waveform settings in the module's saved bytes.
    constexpr int osc1WaveformPosition = 0;
    constexpr int osc2WaveformPosition = 1;

    class DemoPanelButtonsTest : public DemoProcessorFixture
    {
    protected:
        template <typename ControlClass>
        static void Click (ControlClass& control)
        {
            const auto now = juce::Time::getCurrentTime();
            const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f },
                                          juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                          &control, &control, now, { 5.0f, 5.0f }, now, 1, false);
            control.mouseDown (event);
            control.mouseUp (event);
        }

        double Setting (int position)
        {
            int size = 0;
            const auto* data = static_cast<const char*> (processor->GetCore()->Module->GetState (&size));
            double value;
            std::memcpy (&value, data + 8 + 8 * position, 8);
            return value;
        }

        // How often the left channel rises through zero in 4096 samples of a held note.
        int CrossingsOfNote (int note)
        {
            return DemoNotes::RisingZeroCrossings (DemoNotes::HeldNote (*processor, note));
        }

        // The mean level of a few held notes: the oscillators' phases differ from note to note.
        float LevelOfNote (int note)
        {
            float sum = 0.0f;
            for (int i = 0; i < 6; ++i)
                sum += DemoNotes::HeldNote (*processor, note).getRMSLevel (0, 0, 4096);
            return sum / 6.0f;
        }

    };
}

TEST_F (DemoPanelButtonsTest, TheLeverChoosesOscillatorOnesWaveform)
{
    auto& lever = Control<PSSwitch> ("waveform");
    EXPECT_EQ (lever.GetPositionCount(), 2);
    EXPECT_EQ (lever.getBounds(), juce::Rectangle<int> (86, 258, 36, 56));
    EXPECT_EQ (lever.GetValueText(), "Saw");
    EXPECT_GE (lever.GetParameterIndex(), 6);

    Click (lever);
    EXPECT_EQ (lever.getValue(), 1.0);
    EXPECT_EQ (Setting (osc1WaveformPosition), 1.0);
    EXPECT_EQ (lever.GetValueText(), "Square");
    Click (lever);
    EXPECT_EQ (Setting (osc1WaveformPosition), 0.0);
}

TEST_F (DemoPanelButtonsTest, TheRadioPairChoosesOscillatorTwosWaveform)
{
    auto& saw = Control<PSToggle> ("osc2Saw");
    auto& square = Control<PSToggle> ("osc2Square");
    EXPECT_TRUE (saw.getToggleState());
    EXPECT_FALSE (square.getToggleState());
    EXPECT_TRUE (saw.IsInRadioGroup());
    EXPECT_EQ (saw.GetText(), "SAW");

    Click (square);
    EXPECT_FALSE (saw.getToggleState());
    EXPECT_EQ (Setting (osc2WaveformPosition), 1.0);
    Click (saw);
    EXPECT_TRUE (saw.getToggleState());
    EXPECT_EQ (Setting (osc2WaveformPosition), 0.0);

    // The choice travels with the panel's state.
    juce::ValueTree state ("state");
    square.SaveState (state);
    saw.SaveState (state);
    EXPECT_EQ (state.getProperty ("osc2Saw"), juce::var (true));
    EXPECT_EQ (state.getProperty ("osc2Square"), juce::var (false));
}

TEST_F (DemoPanelButtonsTest, TransposeButtonsMoveWhatTheKeysPlay)
{
    auto& up = Control<PSButton> ("transposeUp");
    auto& down = Control<PSButton> ("transposeDown");
    EXPECT_EQ (up.GetValueText(), "+0 st");

    const int plain = CrossingsOfNote (45);
    for (int i = 0; i < 12; ++i)
        Click (up);
    EXPECT_EQ (up.GetValueText(), "+12 st");
    const int octaveUp = CrossingsOfNote (45);
    EXPECT_NEAR (octaveUp, 2 * plain, plain / 10 + 1) << plain << " " << octaveUp;

    for (int i = 0; i < 12; ++i)
        Click (down);
    EXPECT_EQ (down.GetValueText(), "+0 st");
    EXPECT_NEAR (CrossingsOfNote (45), plain, plain / 10 + 1);
}

TEST_F (DemoPanelButtonsTest, TheFilterEnvelopeToggleTakesTheEnvelopeOffTheCutoff)
{
    auto& toggle = Control<PSToggle> ("filterEnv");
    EXPECT_TRUE (toggle.getToggleState());
    EXPECT_FALSE (toggle.IsInRadioGroup());
    EXPECT_EQ (toggle.GetValueText(), "On");
    // A low cutoff, so that the envelope's opening of the filter dominates the sound.
    Control<PSKnob> ("cutoff").SetValue (100.0, true, true, false);
    const float open = LevelOfNote (45);

    Click (toggle);
    EXPECT_FALSE (toggle.getToggleState());
    EXPECT_EQ (toggle.GetValueText(), "Off");
    // Without the envelope opening the filter little passes it.
    EXPECT_LT (LevelOfNote (45), open * 0.5f);

    Click (toggle);
    EXPECT_TRUE (toggle.getToggleState());
    EXPECT_EQ (toggle.GetValueText(), "On");
    EXPECT_NEAR (LevelOfNote (45), open, open * 0.25f);
}

TEST_F (DemoPanelButtonsTest, TheWaveChoicesLegendStandsOutFromItsFaceLitOrNot)
{
    // The contrast ratio of two colours as screen-reading guidelines define it, 1 to 21.
    const auto contrast = [] (juce::Colour a, juce::Colour b)
    {
        const auto luminance = [] (juce::Colour c)
        {
            const auto linear = [] (float v) { return v <= 0.04045f ? v / 12.92f : std::pow ((v + 0.055f) / 1.055f, 2.4f); };
            return 0.2126f * linear (c.getFloatRed()) + 0.7152f * linear (c.getFloatGreen()) + 0.0722f * linear (c.getFloatBlue());
        };
        const float x = luminance (a), y = luminance (b);
        return (std::max (x, y) + 0.05f) / (std::min (x, y) + 0.05f);
    };

    auto& saw = Control<PSToggle> ("osc2Saw");
    auto& square = Control<PSToggle> ("osc2Square");
    ASSERT_TRUE (saw.getToggleState());
    const struct
    {
        PSToggle& toggle;
        juce::uint32 text;
    } states[] { { saw, saw.GetOnTextColour (0) }, { square, square.GetTextColour (0) } };
    for (const auto& state : states)
    {
        SCOPED_TRACE (state.toggle.GetText());
        // The face behind the legend, drawn without it: every pixel where letters go.
        state.toggle.SetContentVisible (false);
        const auto face = state.toggle.createComponentSnapshot (state.toggle.getLocalBounds(), false, 1.0f);
        state.toggle.SetContentVisible (true);
        float weakest = 21.0f;
        for (int y = 7; y < 15; ++y)
            for (int x = 14; x < 34; ++x)
                weakest = std::min (weakest, contrast (face.getPixelAt (x, y), juce::Colour (state.text)));
        EXPECT_GE (weakest, 3.0f);
    }
}
