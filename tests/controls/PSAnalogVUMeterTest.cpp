// The needle meter: the skin's angles (3.14 / 180 per degree), the two-tick glide both
// ways, and the needle drawn from its pivot below the bottom edge.
#include "controls/PSAnalogVUMeter.h"
#include "support/DisplaySkins.h"

class PSAnalogVUMeterTest : public DisplayControlFixture
{
protected:
    // Makes a meter without a module object and gives it the Dial skin at 100 by 50, the size
    // behind the pivot and pixel positions below.
    PSAnalogVUMeter& MakeMeter()
    {
        return Dress<PSAnalogVUMeter> (Host().CreateAnalogVUMeter (nullptr), { 0, 0, 100, 50 }, "Dial");
    }
};

TEST_F (PSAnalogVUMeterTest, SkinAnglesUseTheFactorOfTheDesign)
{
    auto& meter = MakeMeter();
    EXPECT_EQ (meter.GetTypeName(), "analog-vumeter");
    // 3.14 / 180 is 0.0174444, so -135 degrees becomes -2.3550. With the exact pi it would be
    // -2.3562, a gap EXPECT_FLOAT_EQ does not let pass.
    EXPECT_FLOAT_EQ (meter.GetStartAngle(), -135.0f * 0.017444445f);
    EXPECT_FLOAT_EQ (meter.GetEndAngle(), -45.0f * 0.017444445f);
    // Both start as true, so a false can only have come from the meter.
    bool takesSelf = true, takesChildren = true;
    meter.getInterceptsMouseClicks (takesSelf, takesChildren);
    EXPECT_FALSE (takesSelf);
}

TEST_F (PSAnalogVUMeterTest, TheNeedleGlidesInTwoTicksBothWaysAndPointsUpLeftToUpRight)
{
    auto& meter = MakeMeter();
    // Level 0: upper left of the pivot (50, 60), the needle 50 pixels long.
    const auto atZero = meter.GetNeedleTip();
    EXPECT_LT (atZero.x, 50);
    EXPECT_LT (atZero.y, 60);
    // At 45 degrees the tip is about 50 * 0.707 = 35.4 pixels left of and above the pivot, near
    // (15, 25).
    EXPECT_NEAR (atZero.getDistanceFrom ({ 50, 60 }), 50.0f, 1.5f);

    meter.SetValue (1.0, true, false, false);
    // One call is one tick: the level goes from 0 to 0.5 and then to 1.
    meter.UpdateNeedle (true);
    EXPECT_FLOAT_EQ (meter.GetDisplayedLevel(), 0.5f);
    meter.UpdateNeedle (true);
    EXPECT_FLOAT_EQ (meter.GetDisplayedLevel(), 1.0f);
    EXPECT_GT (meter.GetNeedleTip().x, 50);
    EXPECT_LT (meter.GetNeedleTip().y, 60);

    meter.SetValue (0.0, true, false, false);
    meter.UpdateNeedle (true);
    EXPECT_FLOAT_EQ (meter.GetDisplayedLevel(), 0.5f);
    meter.UpdateNeedle (true);
    EXPECT_FLOAT_EQ (meter.GetDisplayedLevel(), 0.0f);
    // The glide there and back leaves no drift in the tip.
    EXPECT_EQ (meter.GetNeedleTip(), atZero);

    // NaN equals nothing, itself included, so the check would fail if it reached the displayed
    // level.
    meter.SetValue (std::nan (""), true, false, false);
    meter.UpdateNeedle (true);
    EXPECT_FLOAT_EQ (meter.GetDisplayedLevel(), 0.0f);
}

TEST_F (PSAnalogVUMeterTest, TheNeedleIsDrawnInItsColourOverTheBase)
{
    auto& meter = MakeMeter();
    meter.SetValue (0.5, true, false, false);
    // Two ticks let the glide finish before the picture is taken.
    meter.UpdateNeedle (true);
    meter.UpdateNeedle (true);
    // Level 0.5 of -45..45 degrees: straight up from the pivot.
    EXPECT_EQ (meter.GetNeedleTip().x, 50);
    const auto image = Render (meter);
    // The needle runs from (50, 10) down towards the pivot at (50, 60), so (50, 30) lies on it and
    // (20, 30) shows the bare base.
    EXPECT_EQ (image.getPixelAt (50, 30), juce::Colour (0xff00ff00));
    EXPECT_EQ (image.getPixelAt (20, 30), DisplaySkins::MeterBase);
}
