// The LED: brightness and on level, the pictures each brightness draws, and flash and blink
// timing on an injected millisecond counter.
#include "controls/PSLED.h"
#include "support/DisplaySkins.h"

class PSLEDTest : public DisplayControlFixture
{
protected:
    PSLED& MakeLed (const char* skin = nullptr)
    {
        auto& led = Dress<PSLED> (Host().CreateLED (nullptr), { 0, 0, 8, 8 }, skin);
        led.SetClock ([this] { return now; });
        return led;
    }

    // Advances the counter by ms in ticks of the blink timer, noting the brightness after each.
    std::vector<double> Run (PSLED& led, int ms, int tickMs = PSLED::BlinkPollMs)
    {
        std::vector<double> seen;
        for (int t = 0; t < ms; t += tickMs)
        {
            now += (juce::uint32) tickMs;
            led.timerCallback (PSLED::BlinkTimer);
            seen.push_back (led.GetBrightness());
        }
        return seen;
    }

    juce::uint32 now = 100000;
};

TEST_F (PSLEDTest, BrightnessIsClampedAndTheLastNonZeroValueIsTheOnLevel)
{
    auto& led = MakeLed();
    EXPECT_EQ (led.GetTypeName(), "led");
    EXPECT_TRUE (led.IsDrawnLamp());
    const std::pair<double, double> cases[] { { 0.3, 0.3 }, { 1.7, 1.0 }, { -2.0, 0.0 }, { 0.6, 0.6 } };
    for (const auto& [value, brightness] : cases)
    {
        led.SetValue (value, true, false, false);
        EXPECT_EQ (led.GetBrightness(), brightness) << value;
    }
    led.SetValue (0.0, true, false, false);
    EXPECT_EQ (led.GetOnLevel(), 0.6);

    led.SetValue (std::nan (""), true, false, false);
    EXPECT_EQ (led.GetBrightness(), 0.0);
    EXPECT_EQ (LogLinesStartingWith ("LED "), 1);
}

TEST_F (PSLEDTest, EachBrightnessDrawsItsPicture)
{
    using namespace DisplaySkins;
    auto& stepped = MakeLed ("Lamp");
    EXPECT_FALSE (stepped.IsDrawnLamp());
    EXPECT_EQ (stepped.GetNumStepPictures(), 2);
    const std::pair<double, juce::Colour> steps[] {
        { 0.0, LedOff }, { 0.2, LedOff }, { 0.3, LedStep1 }, { 0.5, LedStep2 }, { 0.74, LedStep2 }, { 0.75, LedOn }, { 1.0, LedOn }
    };
    for (const auto& [brightness, colour] : steps)
    {
        stepped.SetValue (brightness, true, false, false);
        EXPECT_EQ (Render (stepped).getPixelAt (4, 4), colour) << brightness;
    }

    // Without steps, in-between levels cross-fade off into on.
    auto& plain = MakeLed ("PlainLamp");
    plain.SetValue (0.5, true, false, false);
    const auto mixed = Render (plain).getPixelAt (4, 4);
    EXPECT_GT (mixed.getRed(), 60);
    EXPECT_LT (mixed.getRed(), 200);
}

TEST_F (PSLEDTest, TheDrawnLampIsLitFromFourTenthsOn)
{
    auto& led = MakeLed();
    led.setSize (20, 20);
    led.SetValue (0.39, true, false, false);
    const auto dark = Render (led).getPixelAt (10, 10);
    led.SetValue (0.4, true, false, false);
    const auto lit = Render (led).getPixelAt (10, 10);
    EXPECT_LT (dark.getRed(), 140);
    EXPECT_GT (lit.getRed(), 200);
    EXPECT_EQ (dark.getRed(), dark.getGreen());
}

TEST_F (PSLEDTest, AFlashLightsAtTheOnLevelAndEndsAtTheFirstTickAfterItsTime)
{
    auto& led = MakeLed();
    led.SetValue (0.3, true, false, false);
    led.SetValue (0.0, true, false, false);
    led.Flash (30);
    EXPECT_EQ (led.GetBrightness(), 0.3);
    EXPECT_TRUE (led.IsBlinkTimerRunning());

    // An early tick leaves it lit and the timer running.
    now += 20;
    led.timerCallback (PSLED::BlinkTimer);
    EXPECT_EQ (led.GetBrightness(), 0.3);
    EXPECT_TRUE (led.IsBlinkTimerRunning());

    now += 15;
    led.timerCallback (PSLED::BlinkTimer);
    EXPECT_EQ (led.GetBrightness(), 0.0);
    EXPECT_FALSE (led.IsBlinkTimerRunning());
}

TEST_F (PSLEDTest, BlinkCyclesStartAtMultiplesOfThePeriod)
{
    now = 100120;
    auto& led = MakeLed();
    led.Blink (500, 200);
    EXPECT_EQ (led.GetBrightness(), 1.0);
    // The cycle began at 100000: dark from 100200, lit again at 100500 for 200 ms.
    const auto seen = Run (led, 880);
    const std::vector<double> expected {
        1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1
    };
    EXPECT_EQ (seen, expected);
    // A second LED with the same period switches with the first.
    auto& other = MakeLed();
    other.Blink (500, 200);
    EXPECT_EQ (other.GetBrightness(), 1.0);
    now += 80;
    led.timerCallback (PSLED::BlinkTimer);
    other.timerCallback (PSLED::BlinkTimer);
    EXPECT_EQ (led.GetBrightness(), other.GetBrightness());
}

TEST_F (PSLEDTest, ABlinkRunsOnThroughTheWrapOfTheMillisecondCounter)
{
    // The same place in the cycle, once far from the wrap and once 250 ms before it.
    now = 100046;
    auto& steady = MakeLed();
    steady.Blink (500, 200);
    const auto expected = Run (steady, 2000, 10);

    now = 0xffffffffu - 249u;
    auto& wrapping = MakeLed();
    wrapping.Blink (500, 200);
    EXPECT_EQ (Run (wrapping, 2000, 10), expected);
}

TEST_F (PSLEDTest, BlinkArgumentsAndTheShortestRelight)
{
    auto& led = MakeLed();
    led.Blink (500, 600);
    EXPECT_EQ (led.GetOnTime(), 499);
    led.Blink (1, 5);
    EXPECT_EQ (led.GetOnTime(), 0);

    // Refused arguments change nothing but end a flash.
    led.Flash (200);
    led.Blink (0, 100);
    EXPECT_FALSE (led.IsFlashing());
    EXPECT_EQ (led.GetPeriod(), 200);

    // A 30 ms on time lights for 100 ms in every cycle after the first.
    now = 200000;
    led.Blink (1000, 30);
    const auto seen = Run (led, 1200, 10);
    const auto litTicks = std::count (seen.begin() + 95, seen.end(), 1.0);
    EXPECT_EQ (litTicks, 10);

    led.StopBlink();
    EXPECT_EQ (led.GetBrightness(), 0.0);
    EXPECT_FALSE (led.IsBlinkTimerRunning());
}
