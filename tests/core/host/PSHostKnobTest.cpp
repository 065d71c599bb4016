// The host object's knob operations: what each sets on a knob for a table of arguments, and
// that a handle naming no control or a control of another kind changes nothing.
#include "controls/PSKnob.h"
#include "controls/PSSlider.h"
#include "support/TestControls.h"
#include <cmath>
#include <limits>

// Each test makes knobs through the host, sets them by handle, and reads the result from the
// knob's own getters or from the host's conversion calls. Tables of arguments take a fresh knob
// per row, so that one row's setting can't hide the next one's. The last test sends the same
// setters to handles that are not knobs, then checks a slider, a plain control and an untouched
// knob for side effects.
class PSHostKnobTest : public ControlFixture
{
protected:
    PSKnob& MakeKnob (double minimum, double maximum, double defaultValue)
    {
        const int handle = Host().CreateKnob (nullptr, minimum, maximum, defaultValue);
        auto* knob = dynamic_cast<PSKnob*> (Panel().FindComponentByHandle (handle).get());
        EXPECT_NE (knob, nullptr);
        return *knob;
    }

    // Radians in one degree. The host takes degrees while JUCE keeps rotary angles in radians.
    static constexpr double degrees = juce::MathConstants<double>::twoPi / 360.0;
};

TEST_F (PSHostKnobTest, RotaryRangeIsKeptInRadiansAndAnEndNotPastTheStartGoesOneTurnOn)
{
    struct Row { float start, end; double expectedStart, expectedEnd; };
    // An end at or below the start gains 360 degrees: 225 to 135 becomes 225 to 495, and the equal
    // pair 30 and 30 becomes a full turn ending at 390. Ends already past the start stay as given,
    // negative starts included.
    const Row rows[] { { 225.0f, 135.0f, 225.0, 495.0 }, { 30.0f, 30.0f, 30.0, 390.0 }, { 300.0f, 60.0f, 300.0, 420.0 },
                       { -150.0f, 150.0f, -150.0, 150.0 }, { 0.0f, 359.0f, 0.0, 359.0 } };
    for (const auto& row : rows)
    {
        auto& knob = MakeKnob (0.0, 1.0, 0.5);
        Host().SetKnobRotaryRange (knob.GetHandle(), row.start, row.end);
        const auto arc = knob.getRotaryParameters();
        // The tolerance allows for the angles being stored as floats.
        EXPECT_NEAR (arc.startAngleRadians, row.expectedStart * degrees, 1e-5) << row.start << " " << row.end;
        EXPECT_NEAR (arc.endAngleRadians, row.expectedEnd * degrees, 1e-5) << row.start << " " << row.end;
        EXPECT_TRUE (arc.stopAtEnd);
    }
}

TEST_F (PSHostKnobTest, DragSensitivityGivesPixelsForTheWholeRangeWithinTwentyFiveToAThousand)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // The result is 250 divided by the sensitivity, as a whole number held within 25 to 1000: 3.0
    // gives 83, 0.2 would give 1250 and stops at 1000, and 20.0 would give 12.5 and stops at 25.
    // Zero, negative and NaN sensitivities give 25, although dividing by zero would point to the
    // upper limit. For 1e-300 the quotient is far too large for an int, so the limit has to apply
    // before the conversion.
    const std::pair<double, int> rows[] { { 1.0, 250 }, { 5.0, 50 }, { 0.0, 25 }, { 100.0, 25 }, { 0.2, 1000 },
                                          { 0.1, 1000 }, { 20.0, 25 }, { 3.0, 83 }, { -1.0, 25 }, { nan, 25 },
                                          { inf, 25 }, { -inf, 25 }, { 1e-300, 1000 } };
    for (const auto& [sensitivity, pixels] : rows)
    {
        auto& knob = MakeKnob (0.0, 1.0, 0.5);
        // Confirms the starting value of 250, which is also what a sensitivity of 1.0 gives.
        EXPECT_EQ (knob.getMouseDragSensitivity(), 250);
        Host().SetKnobDragSensitivity (knob.GetHandle(), sensitivity);
        EXPECT_EQ (knob.getMouseDragSensitivity(), pixels) << sensitivity;
    }
}

TEST_F (PSHostKnobTest, SkewAndSkewMidPointShapeTheConversions)
{
    auto& knob = MakeKnob (0.0, 1.0, 0.5);
    Host().SetKnobSkewMidPoint (knob.GetHandle(), 0.25);
    // JUCE derives the skew as log (0.5) / log (position of the middle in the range), here log
    // (0.5) / log (0.25) = 0.5.
    EXPECT_NEAR (knob.getSkewFactor(), 0.5, 1e-12);
    EXPECT_FALSE (knob.isSymmetricSkew());
    // The normalized position is the proportion raised to the skew, so 0.25 becomes 0.25 ^ 0.5 =
    // 0.5. The next check runs the same pair backwards.
    EXPECT_NEAR (Host().KnobValueToNormalized (knob.GetHandle(), 0.25), 0.5, 1e-12);
    EXPECT_NEAR (Host().KnobNormalizedToValue (knob.GetHandle(), 0.5), 0.25, 1e-12);
    // The knob still has its default value of 0.5, which the skew places at about 0.707.
    EXPECT_NEAR (Host().GetKnobNormalizedValue (knob.GetHandle()), std::sqrt (0.5), 1e-12);
    // The knob's own linear mapping for presets and MIDI ignores the skew.
    EXPECT_NEAR (knob.NormalizedToValue (0.5), 0.5, 1e-12);

    // A middle at or outside the ends changes nothing.
    for (const double middle : { 0.0, 1.0, -3.0, 7.0, std::numeric_limits<double>::quiet_NaN() })
    {
        // The logarithm formula has no usable result for these middles: an end gives a logarithm
        // of zero or a division by zero, so the earlier skew must survive.
        Host().SetKnobSkewMidPoint (knob.GetHandle(), middle);
        EXPECT_NEAR (knob.getSkewFactor(), 0.5, 1e-12) << middle;
    }

    Host().SetKnobSkew (knob.GetHandle(), 2.0, true);
    EXPECT_EQ (knob.getSkewFactor(), 2.0);
    EXPECT_TRUE (knob.isSymmetricSkew());

    // On an empty range every middle is outside.
    auto& empty = MakeKnob (3.0, 3.0, 3.0);
    // The range has no length, so a middle's position in it would be 0 / 0.
    Host().SetKnobSkewMidPoint (empty.GetHandle(), 3.0);
    EXPECT_EQ (empty.getSkewFactor(), 1.0);
}

TEST_F (PSHostKnobTest, RingValueIsStoredUnclampedAndRingFlagsAndLayerRotationAreKept)
{
    auto& knob = MakeKnob (0.0, 10.0, 4.0);
    EXPECT_TRUE (knob.GetRingFollowsValue());
    // The ring starts at 0.0 and does not pick up the knob's value of 4.0.
    EXPECT_EQ (knob.GetRingValue(), 0.0);

    for (const double value : { 25.0, -3.0, 5.5 })
    {
        Host().SetKnobRingValue (knob.GetHandle(), value);
        EXPECT_EQ (knob.GetRingValue(), value);
    }
    Host().SetKnobRingValue (knob.GetHandle(), std::numeric_limits<double>::quiet_NaN());
    // NaN is unequal to itself, so only isnan can confirm it was stored.
    EXPECT_TRUE (std::isnan (knob.GetRingValue()));
    // Shows that NaN can be replaced, and leaves a value below the next range so that the pull to
    // 5.0 can be seen.
    Host().SetKnobRingValue (knob.GetHandle(), 2.0);
    EXPECT_EQ (knob.GetRingValue(), 2.0);
    // A new range pulls it back inside.
    Host().SetKnobRange (knob.GetHandle(), 5.0, 8.0, 6.0, false, 0);
    EXPECT_EQ (knob.GetRingValue(), 5.0);

    Host().SetKnobRingFollowsValue (knob.GetHandle(), false);
    EXPECT_FALSE (knob.GetRingFollowsValue());

    EXPECT_FALSE (knob.RotatesLayer (0));
    EXPECT_TRUE (knob.RotatesLayer (1));
    EXPECT_TRUE (knob.RotatesLayer (2));
    // Asks for the opposite of each layer's default, so all three flags have to change.
    Host().SetKnobImageRotation (knob.GetHandle(), true, false, false);
    EXPECT_TRUE (knob.RotatesLayer (0));
    EXPECT_FALSE (knob.RotatesLayer (1));
    EXPECT_FALSE (knob.RotatesLayer (2));

    EXPECT_FALSE (knob.GetLinearSteps());
    Host().SetKnobLinearSteps (knob.GetHandle(), true);
    EXPECT_TRUE (knob.GetLinearSteps());
}

TEST_F (PSHostKnobTest, WrongHandlesAndOtherKindsOfControlChangeNothing)
{
    auto& knob = MakeKnob (0.0, 10.0, 4.0);
    auto& plain = MakeControl();
    // A slider shares JUCE's slider base with the knob, so it would reveal a lookup that checks
    // only for that base.
    const int sliderHandle = Host().CreateSlider (nullptr, juce::Slider::LinearVertical, 0.0, 1.0, 0.5, 0);
    auto* slider = dynamic_cast<PSSlider*> (Panel().FindComponentByHandle (sliderHandle).get());
    ASSERT_NE (slider, nullptr);
    // Taken before the calls, to compare with afterwards.
    const auto sliderArc = slider->getRotaryParameters();

    for (const int handle : { plain.GetHandle(), sliderHandle, 999999, 0, -1 })
    {
        Host().SetKnobRotaryRange (handle, 10.0f, 20.0f);
        Host().SetKnobDragSensitivity (handle, 5.0);
        Host().SetKnobRange (handle, 0.0, 1.0, 0.5, true, 3);
        Host().SetKnobRingSkin (handle, "Ring");
        Host().SetKnobRingFollowsValue (handle, false);
        Host().SetKnobRingValue (handle, 3.0);
        Host().SetKnobSkew (handle, 3.0, true);
        Host().SetKnobSkewMidPoint (handle, 0.1);
        Host().SetKnobImageRotation (handle, true, false, false);
        Host().SetKnobLinearSteps (handle, true);
        // Zero is the answer for a missing knob. The slider, at 0.5 in a range of 0 to 1, would
        // give 0.5 if it were accepted.
        EXPECT_EQ (Host().KnobValueToNormalized (handle, 0.5), 0.0);
        EXPECT_EQ (Host().GetKnobNormalizedValue (handle), 0.0);
        EXPECT_EQ (Host().KnobNormalizedToValue (handle, 0.5), 0.0);
    }

    // Sensitivity 5.0 would have turned this into 50.
    EXPECT_EQ (slider->getMouseDragSensitivity(), 250);
    EXPECT_EQ (slider->getSkewFactor(), 1.0);
    EXPECT_EQ (slider->getInterval(), 0.0);
    EXPECT_EQ (slider->getValue(), 0.5);
    EXPECT_EQ (slider->getRotaryParameters().startAngleRadians, sliderArc.startAngleRadians);
    EXPECT_FALSE (plain.HasDefault());
    EXPECT_TRUE (plain.setValueCalls.empty());

    // The knob itself kept everything.
    EXPECT_EQ (knob.getValue(), 4.0);
    EXPECT_EQ (knob.getMouseDragSensitivity(), 250);
    EXPECT_EQ (knob.getSkewFactor(), 1.0);
    EXPECT_TRUE (knob.GetRingFollowsValue());
    EXPECT_FALSE (knob.GetLinearSteps());
}
