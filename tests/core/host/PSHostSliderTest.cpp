// The host object's slider operations: what each sets on a slider for a table of
// arguments, and that a handle naming no control or a control of another kind changes nothing.
#include "controls/PSKnob.h"
#include "controls/PSSlider.h"
#include "support/ResourceFixtures.h"
#include "support/TestControls.h"
#include <limits>

// Sliders are made through the host and then read directly, so each test compares a slot's
// arguments with the state of the control behind the handle.
class PSHostSliderTest : public ControlFixture
{
protected:
    // Passes no module object and finds the new slider by its handle. The defaults give a
    // continuous slider from 0 to 1 at 0.5, so a test names only what it depends on.
    PSSlider& MakeSlider (int style, double minimum = 0.0, double maximum = 1.0, double defaultValue = 0.5, int steps = 0)
    {
        const int handle = Host().CreateSlider (nullptr, style, minimum, maximum, defaultValue, steps);
        auto* slider = dynamic_cast<PSSlider*> (Panel().FindComponentByHandle (handle).get());
        EXPECT_NE (slider, nullptr);
        return *slider;
    }
};

// A single range call replaces minimum, maximum, step, current value and both forms of the
// default.
TEST_F (PSHostSliderTest, RangeStepsValueAndDefaultComeTogether)
{
    // The steps count positions, ends included, so 11 steps over 100 leave ten gaps of 10 and 25
    // over 24 leave gaps of 1. A single step uses the whole range as its interval, and 0 or fewer
    // makes the slider continuous.
    struct Row { double minimum, maximum, defaultValue; int steps; double interval; };
    const Row rows[] { { 0.0, 100.0, 50.0, 11, 10.0 }, { 0.0, 1.0, 1.0, 1, 1.0 }, { 0.0, 1.0, 0.3, 0, 0.0 },
                       { 0.0, 1.0, 0.3, -2, 0.0 }, { -12.0, 12.0, 0.0, 25, 1.0 } };
    for (const auto& row : rows)
    {
        // Starts at 5 to 6 with default 5.5, which no row uses. A bound or value left over from
        // creation therefore cannot pass for the new one.
        auto& slider = MakeSlider (juce::Slider::LinearHorizontal, 5.0, 6.0, 5.5, 0);
        Host().SetSliderRange (slider.GetHandle(), row.minimum, row.maximum, row.defaultValue, row.steps);
        EXPECT_EQ (slider.getMinimum(), row.minimum);
        EXPECT_EQ (slider.getMaximum(), row.maximum);
        // The interval comes from a division, so it is compared with a small tolerance, while the
        // other values are passed on unchanged and compared exactly.
        EXPECT_NEAR (slider.getInterval(), row.interval, 1e-12) << row.steps;
        EXPECT_EQ (slider.getValue(), row.defaultValue);
        EXPECT_EQ (slider.getDoubleClickReturnValue(), row.defaultValue);
        EXPECT_EQ (slider.GetDefaultValue(), row.defaultValue);
    }

    // One step: only the two ends.
    auto& twoWay = MakeSlider (juce::Slider::LinearVertical);
    Host().SetSliderRange (twoWay.GetHandle(), 0.0, 1.0, 0.0, 1);
    // With an interval equal to the whole range, a value goes to the nearer end: 0.4 becomes 0 and
    // 0.6 becomes 1.
    twoWay.SetValue (0.4, true, false, false);
    EXPECT_EQ (twoWay.getValue(), 0.0);
    twoWay.SetValue (0.6, true, false, false);
    EXPECT_EQ (twoWay.getValue(), 1.0);
}

// The sensitivity is turned into a number of pixels once, when the slot is called, and does not
// follow the slider's size afterwards.
TEST_F (PSHostSliderTest, DragSensitivityScalesTheSlidersLengthAtTheTimeOfTheCall)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row { int style, width, height; double sensitivity; int pixels; };
    // The pixels are the length along the slider's direction times the factor, kept between 25 and
    // 1000. 120 * 2 is 240, 10 * 1 is raised to 25 and 200 * 100 is cut to 1000. The bar style is
    // horizontal and uses its width of 100, not its height. Zero, negative and NaN factors end at
    // the lower limit.
    const Row rows[] { { juce::Slider::LinearHorizontal, 120, 20, 2.0, 240 }, { juce::Slider::LinearVertical, 30, 10, 1.0, 25 },
                       { juce::Slider::LinearVertical, 30, 200, 100.0, 1000 }, { juce::Slider::LinearVertical, 30, 200, 1.5, 300 },
                       { juce::Slider::LinearBar, 100, 300, 1.0, 100 }, { juce::Slider::LinearHorizontal, 100, 300, 0.0, 25 },
                       { juce::Slider::LinearHorizontal, 100, 30, -3.0, 25 }, { juce::Slider::LinearHorizontal, 100, 30, nan, 25 } };
    for (const auto& row : rows)
    {
        auto& slider = MakeSlider (row.style);
        slider.setSize (row.width, row.height);
        Host().SetSliderDragSensitivity (slider.GetHandle(), row.sensitivity);
        EXPECT_EQ (slider.getMouseDragSensitivity(), row.pixels) << row.width << "x" << row.height << " " << row.sensitivity;
        // Doubling both sides would double the pixels if they were worked out again on a resize.
        slider.setSize (row.width * 2, row.height * 2);
        EXPECT_EQ (slider.getMouseDragSensitivity(), row.pixels);
    }
}

// The steps share one slider, and the conversions at the end rely on the skew set from the middle
// value.
TEST_F (PSHostSliderTest, SkewAndMidPointShapeTheConversions)
{
    auto& slider = MakeSlider (juce::Slider::LinearVertical, 0.0, 10.0, 5.0);
    Host().SetSliderSkew (slider.GetHandle(), 2.0, true);
    EXPECT_EQ (slider.getSkewFactor(), 2.0);
    EXPECT_TRUE (slider.isSymmetricSkew());

    // The skew is log(0.5) / log(2.5 / 10) = 0.5, which puts 2.5 at the middle of the travel. It
    // also ends the symmetric mode set just before.
    Host().SetSliderSkewMidPoint (slider.GetHandle(), 2.5);
    EXPECT_NEAR (slider.getSkewFactor(), 0.5, 1e-12);
    EXPECT_FALSE (slider.isSymmetricSkew());
    // A middle at or beyond either end has no usable skew, as the formula would need the logarithm
    // of 0, of a negative number, or divide by log(1) = 0. Such calls leave the earlier factor
    // alone.
    for (const double middle : { 0.0, 10.0, 11.0, -1.0 })
    {
        Host().SetSliderSkewMidPoint (slider.GetHandle(), middle);
        EXPECT_NEAR (slider.getSkewFactor(), 0.5, 1e-12) << middle;
    }

    EXPECT_NEAR (Host().SliderValueToNormalized (slider.GetHandle(), 2.5), 0.5, 1e-12);
    EXPECT_NEAR (Host().SliderNormalizedToValue (slider.GetHandle(), 0.5), 2.5, 1e-12);
    // The value is still the default of 5, half the range, and 0.5 raised to the skew of 0.5 is
    // about 0.707.
    EXPECT_NEAR (Host().GetSliderNormalizedValue (slider.GetHandle()), std::sqrt (0.5), 1e-12);
}

// A thumb size or track thickness equal to the skin's own picture means no custom size. The test
// therefore needs a skin with pictures of known size and a slider without one for contrast.
TEST_F (PSHostSliderTest, ThumbSizeAndTrackThicknessSwitchOffAtThePicturesOwnSize)
{
    using namespace ResourceFixtures;
    // The skin names its pictures by resource id, so the same ids have to be used for the two
    // images added below.
    const auto skin = Skin (IdText (140), { Section ("slider-track-back", { PictureEntry ("normal", IdText (141)) }),
                                            Section ("slider-handle", { PictureEntry ("normal", IdText (142)) }) });
    // The track picture is 30 wide and the handle picture 24 x 12. The sizes tried further down
    // are chosen around these numbers.
    ResourceManager::GetInstance()->AddResources (
        Resources ({ Entry (IdText (140), ResourceType::Skin, TreeBytes (skin)),
                     Entry (IdText (141), ResourceType::Image, PngBytes (juce::Colours::red, 30, 100)),
                     Entry (IdText (142), ResourceType::Image, PngBytes (juce::Colours::blue, 24, 12)) }),
        {});
    // Ties the name and the control type to the skin's id. It has to be in place before SetSkin
    // asks for the name.
    Panel().AddResourceLookup (IdText (140), "Fader", "vert-slider");

    // Without pictures every size is a custom size.
    auto& bare = MakeSlider (juce::Slider::LinearVertical);
    bare.setSize (30, 200);
    // The same 24 x 12 and 30 that will switch the feature off for the skinned slider count as
    // custom here.
    Host().SetSliderThumbSize (bare.GetHandle(), 24, 12);
    EXPECT_TRUE (bare.HasCustomHandleSize());
    Host().SetSliderTrackThickness (bare.GetHandle(), 30);
    EXPECT_TRUE (bare.HasBand());
    EXPECT_EQ (bare.GetBandThickness(), 30);

    auto& slider = MakeSlider (juce::Slider::LinearVertical);
    slider.setSize (30, 200);
    Host().SetSkin (slider.GetHandle(), "Fader");
    // Fatal, because without the loaded skin the checks below would compare against no pictures
    // and fail for the wrong reason.
    ASSERT_TRUE (slider.IsSkinLoaded());

    struct SizeRow { int width, height; bool custom; };
    // A difference in one dimension is enough to make the size custom. The picture's size is tried
    // again last to show that it also switches a custom size off.
    for (const auto& row : { SizeRow { 24, 12, false }, SizeRow { 20, 12, true }, SizeRow { 24, 13, true }, SizeRow { 24, 12, false } })
    {
        Host().SetSliderThumbSize (slider.GetHandle(), row.width, row.height);
        EXPECT_EQ (slider.HasCustomHandleSize(), row.custom) << row.width << "x" << row.height;
    }

    // Vertical: the cross size is the width.
    for (const auto& [pixels, band] : { std::pair { 30, false }, std::pair { 12, true }, std::pair { 200, true } })
    {
        // A track thickness of 30 equals the picture's width and gives no band, while both a
        // thinner and a thicker one do.
        Host().SetSliderTrackThickness (slider.GetHandle(), pixels);
        EXPECT_EQ (slider.HasBand(), band) << pixels;
    }
    Host().SetSliderTrackThickness (slider.GetHandle(), 12);
    EXPECT_EQ (slider.GetBandThickness(), 12);
}

TEST_F (PSHostSliderTest, InsetsRelativeDragAndOverhangAreStored)
{
    auto& slider = MakeSlider (juce::Slider::LinearHorizontal);
    // The maximum gets one more than the minimum, so a slot that wrote to the wrong end would be
    // noticed. Negative insets are raised to 0: -5 and -4 both end there.
    for (const auto& [asked, stored] : { std::pair { 12, 12 }, std::pair { -5, 0 }, std::pair { 0, 0 } })
    {
        Host().SetSliderTrackInsetMin (slider.GetHandle(), asked);
        Host().SetSliderTrackInsetMax (slider.GetHandle(), asked + 1);
        EXPECT_EQ (slider.GetInsetAtMinimum(), stored);
        EXPECT_EQ (slider.GetInsetAtMaximum(), juce::jmax (0, asked + 1));
    }

    // Relative dragging is the opposite of snapping to the mouse, so the flag arrives inverted in
    // the slider.
    EXPECT_TRUE (slider.getSliderSnapsToMousePosition());
    Host().SetSliderRelativeDrag (slider.GetHandle(), true);
    EXPECT_FALSE (slider.getSliderSnapsToMousePosition());
    Host().SetSliderRelativeDrag (slider.GetHandle(), false);
    EXPECT_TRUE (slider.getSliderSnapsToMousePosition());

    Host().SetSliderHandleOverhang (slider.GetHandle(), true, 5, 7);
    EXPECT_TRUE (slider.HasHandleOverhang());
    EXPECT_EQ (slider.GetHandleOverhang(), juce::Point<int> (5, 7));
    Host().SetSliderHandleOverhang (slider.GetHandle(), false, 5, 7);
    EXPECT_FALSE (slider.HasHandleOverhang());
    // Switching the overhang off clears the stored amounts too, even though the call passes 5 and
    // 7 again.
    EXPECT_EQ (slider.GetHandleOverhang(), juce::Point<int> (0, 0));
}

// Three controls stand by while the slots are called with five wrong handles: a plain control, a
// knob, and a slider whose own handle is not used.
TEST_F (PSHostSliderTest, WrongHandlesAndOtherKindsOfControlChangeNothing)
{
    auto& slider = MakeSlider (juce::Slider::LinearVertical, 0.0, 1.0, 0.5);
    slider.setSize (30, 200);
    auto& plain = MakeControl();
    // The knob is the hardest case. It offers the same range, skew and drag functions as a slider,
    // so a slot with too broad a type check would change it.
    const int knobHandle = Host().CreateKnob (nullptr, 0.0, 10.0, 4.0);
    auto* knob = dynamic_cast<PSKnob*> (Panel().FindComponentByHandle (knobHandle).get());
    ASSERT_NE (knob, nullptr);

    for (const int handle : { plain.GetHandle(), knobHandle, 999999, 0, -1 })
    {
        Host().SetSliderSkew (handle, 3.0, true);
        Host().SetSliderSkewMidPoint (handle, 0.1);
        // Every argument differs from what the knob and the slider hold, so a call that got
        // through would show in the checks after the loop.
        Host().SetSliderRange (handle, 0.0, 2.0, 1.0, 3);
        Host().SetSliderDragSensitivity (handle, 3.0);
        Host().SetSliderThumbSize (handle, 10, 10);
        Host().SetSliderTrackThickness (handle, 10);
        Host().SetSliderRelativeDrag (handle, true);
        Host().SetSliderTrackInsetMin (handle, 4);
        Host().SetSliderTrackInsetMax (handle, 4);
        Host().SetSliderHitPathShift (handle, 3, 3);
        Host().SetSliderHandleMargins (handle, 3, 3);
        Host().SetSliderHitPathEnabled (handle, true);
        Host().SetSliderHitPathMargins (handle, 1, 1, 1, 1);
        Host().SetSliderHandleOverhang (handle, true, 2, 2);
        // The conversions have no way to report an error, so a wrong handle gives 0. The inputs
        // 5.0 and 0.5 would not convert to 0 on a default slider.
        EXPECT_EQ (Host().SliderValueToNormalized (handle, 5.0), 0.0);
        EXPECT_EQ (Host().GetSliderNormalizedValue (handle), 0.0);
        EXPECT_EQ (Host().SliderNormalizedToValue (handle, 0.5), 0.0);
    }

    EXPECT_EQ (knob->getValue(), 4.0);
    EXPECT_EQ (knob->getMaximum(), 10.0);
    EXPECT_EQ (knob->getSkewFactor(), 1.0);
    // 250 is JUCE's own drag sensitivity, so this shows that the value was never set.
    EXPECT_EQ (knob->getMouseDragSensitivity(), 250);
    EXPECT_TRUE (knob->getSliderSnapsToMousePosition());
    // The range slot also sets a default value, so a default on either of these controls would
    // mean that the call reached it.
    EXPECT_FALSE (knob->HasDefault());
    EXPECT_FALSE (plain.HasDefault());

    // The slider was never addressed, so a change here would mean that a slot had fallen back to
    // some other control.
    EXPECT_EQ (slider.getValue(), 0.5);
    EXPECT_EQ (slider.getMaximum(), 1.0);
    EXPECT_EQ (slider.getSkewFactor(), 1.0);
    EXPECT_EQ (slider.getMouseDragSensitivity(), 250);
    EXPECT_FALSE (slider.HasCustomHandleSize());
    EXPECT_FALSE (slider.HasBand());
    EXPECT_FALSE (slider.IsHitPathEnabled());
    EXPECT_FALSE (slider.HasHandleOverhang());
    EXPECT_EQ (slider.GetInsetAtMinimum(), 0);
}
