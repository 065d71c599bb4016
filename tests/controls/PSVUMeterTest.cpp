// The bar meter: a rise shows at the next tick, a fall takes three; refused and clamped
// levels; the signal drawn over the lit part only, from the bottom or from the top.
#include "controls/PSVUMeter.h"
#include "support/DisplaySkins.h"

// Levels go in through SetValue and become visible only when the meter's timer callback runs, so
// the tests call that callback themselves and read the displayed level after each tick. SetLevel
// is the way round the ticks. The drawing test sets a level that way, renders the meter and checks
// single pixels.
class PSVUMeterTest : public DisplayControlFixture
{
protected:
    // At 100 pixels high, one row stands for one hundredth of the level.
    PSVUMeter& MakeMeter (const char* skin = "Bar")
    {
        return Dress<PSVUMeter> (Host().CreateVUMeter (nullptr), { 0, 0, 10, 100 }, skin);
    }

    static std::vector<float> Ticks (PSVUMeter& meter, int count)
    {
        std::vector<float> shown;
        for (int i = 0; i < count; ++i)
        {
            // Calling the callback directly replaces the real timer, so no test has to wait.
            meter.timerCallback();
            shown.push_back (meter.GetDisplayedLevel());
        }
        return shown;
    }
};

TEST_F (PSVUMeterTest, ARiseShowsAtTheNextTickAndAFallTakesThree)
{
    auto& meter = MakeMeter();
    EXPECT_EQ (meter.GetTypeName(), "vert-vumeter");
    meter.SetValue (0.2, true, false, false);
    Ticks (meter, 1);
    meter.SetValue (0.9, true, false, false);
    // Setting a higher level does not show it yet; the tick does.
    EXPECT_EQ (meter.GetDisplayedLevel(), 0.2f);
    EXPECT_EQ (Ticks (meter, 1), std::vector<float> { 0.9f });

    meter.SetValue (0.2, true, false, false);
    // The distance 0.9 - 0.2 = 0.7 is covered in thirds of about 0.2333: 0.6667, 0.4333, then
    // exactly 0.2. The fourth tick shows that the fall stops there.
    const auto fall = Ticks (meter, 4);
    EXPECT_NEAR (fall[0], 0.6667f, 1e-4f);
    EXPECT_NEAR (fall[1], 0.4333f, 1e-4f);
    EXPECT_EQ (fall[2], 0.2f);
    EXPECT_EQ (fall[3], 0.2f);
}

TEST_F (PSVUMeterTest, RefusedAndClampedLevels)
{
    auto& meter = MakeMeter();
    // With false as its second argument the call is refused, and the level stays at 0.
    meter.SetValue (0.5, false, false, false);
    Ticks (meter, 1);
    EXPECT_EQ (meter.GetDisplayedLevel(), 0.0f);

    meter.SetValue (std::numeric_limits<double>::infinity(), true, false, false);
    Ticks (meter, 1);
    EXPECT_EQ (meter.GetDisplayedLevel(), 1.0f);

    // Neither of the two values that are no number changes the level, and together they write one
    // log line, so a source that keeps sending them does not fill the log.
    meter.SetValue (std::nan (""), true, false, false);
    meter.SetValue (std::nan (""), true, false, false);
    // Three ticks are enough for a full fall, so a level wrongly taken as lower would have shown.
    Ticks (meter, 3);
    EXPECT_EQ (meter.GetDisplayedLevel(), 1.0f);
    EXPECT_EQ (LogLinesStartingWith ("Meter "), 1);

    meter.SetValue (-std::numeric_limits<double>::infinity(), true, false, false);
    Ticks (meter, 3);
    EXPECT_EQ (meter.GetDisplayedLevel(), 0.0f);
    // Painting a level that was never finite draws no signal.
    EXPECT_EQ (Render (meter).getPixelAt (5, 99), DisplaySkins::MeterBase);
}

TEST_F (PSVUMeterTest, SetLevelShowsAtOnce)
{
    auto& meter = MakeMeter();
    meter.SetLevel (0.7);
    EXPECT_EQ (meter.GetDisplayedLevel(), 0.7f);
    EXPECT_EQ (meter.GetValue(), 0.7f);
}

TEST_F (PSVUMeterTest, TheSignalCoversTheLitPartFromTheBottomOrFromTheTop)
{
    using namespace DisplaySkins;
    for (const char* skin : { "Bar", "BarDown" })
    {
        SCOPED_TRACE (skin);
        auto& meter = MakeMeter (skin);
        const bool down = juce::String (skin) == "BarDown";
        EXPECT_EQ (meter.IsSignalReversed(), down);
        // A quarter of 100 rows is 25: rows 75 to 99 when drawn from the bottom, rows 0 to 24 from
        // the top. Row 90 is therefore lit in one skin only, row 10 in the other only, and row 60
        // in neither.
        meter.SetLevel (0.25);
        const auto image = Render (meter);
        EXPECT_EQ (image.getPixelAt (5, 90), down ? MeterBase : MeterSignal);
        EXPECT_EQ (image.getPixelAt (5, 60), MeterBase);
        EXPECT_EQ (image.getPixelAt (5, 10), down ? MeterSignal : MeterBase);
    }
}
