// A "hitTest" picture drawn as SVG has no pixels to test, so it is not used: buttons,
// toggles, switches and sliders that carry one answer clicks over their whole bounds.
#include "controls/PSSlider.h"
#include "support/SvgCacheUser.h"
#include "support/ValueControlFixture.h"

// The constructor registers four skins and one SVG picture with the resource manager, then gives
// each skin a name in the panel's lookup. The test makes a button, a toggle, a switch and a
// slider, dresses each by that name and asks its hitTest about the centre and two opposite
// corners. Registration has to come first, since SetSkin and MakeSwitch find the skins by these
// names.
class SvgHitTestPictureTest : public ValueControlFixture
{
protected:
    SvgHitTestPictureTest()
    {
        using namespace ResourceFixtures;
        // A tree has one parent: every section gets an entry of its own.
        const auto hit = [] { return PictureEntry ("hitTest", IdText (79)); };
        const auto button = Skin (IdText (70), { Section ("button", { PictureEntry ("normal", IdText (11)), hit() }) });
        // The toggle has a section for each of its two looks, and both carry the hit picture, so
        // neither state is left without it.
        const auto toggle = Skin (IdText (71), { Section ("button", { PictureEntry ("normal", IdText (11)), hit() }),
                                                 Section ("buttonDown", { PictureEntry ("normal", IdText (13)), hit() }) });
        const auto twoWay = Skin (IdText (72), { Section ("state0", { PictureEntry ("normal", IdText (11)), hit() }),
                                                 Section ("state1", { PictureEntry ("normal", IdText (12)), hit() }) });
        // Only the handle carries the hit picture here; the track has just its normal one.
        const auto fader = Skin (IdText (73), { Section ("slider-track-back", { PictureEntry ("normal", IdText (11)) }),
                                                Section ("slider-handle", { PictureEntry ("normal", IdText (12)), hit() }) });
        const char* square = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 8 8\">"
                             "<rect width=\"8\" height=\"8\" fill=\"#ff0000\"/></svg>";
        // The skins refer to their pictures by id, so the SVG under 79 is added in the same call
        // as the skins that name it.
        ResourceManager::GetInstance()->AddResources (
            Resources ({ Entry (IdText (70), ResourceType::Skin, TreeBytes (button)),
                         Entry (IdText (71), ResourceType::Skin, TreeBytes (toggle)),
                         Entry (IdText (72), ResourceType::Skin, TreeBytes (twoWay)),
                         Entry (IdText (73), ResourceType::Skin, TreeBytes (fader)),
                         Entry (IdText (79), ResourceType::Image, TextBytes (square)) }),
            {});
        // A lookup ties a skin's id to the name the controls ask for and to the type name of the
        // control it is meant for.
        Panel().AddResourceLookup (IdText (70), "SvgHitButton", "button");
        Panel().AddResourceLookup (IdText (71), "SvgHitToggle", "toggle");
        Panel().AddResourceLookup (IdText (72), "SvgHitSwitch", "switch");
        Panel().AddResourceLookup (IdText (73), "SvgHitFader", "vert-slider");
    }

    SvgCacheUser svgCache;
};

TEST_F (SvgHitTestPictureTest, EveryPointOfTheBoundsHits)
{
    auto& button = MakeButton (nullptr);
    Host().SetSkin (button.GetHandle(), "SvgHitButton");
    auto& toggle = MakeToggle (nullptr, true, 0);
    Host().SetSkin (toggle.GetHandle(), "SvgHitToggle");
    auto& twoWay = MakeSwitch (nullptr, 0, "SvgHitSwitch");
    auto& fader = At<PSSlider> (Host().CreateSlider (nullptr, juce::Slider::LinearVertical, 0.0, 1.0, 0.5, 0));
    // The slider is made directly through the host, so it needs its bounds set here. With the
    // value halfway, both tested corners lie far from the middle of the track and still have to
    // hit.
    fader.setBounds (10, 10, 20, 200);
    Host().SetSkin (fader.GetHandle(), "SvgHitFader");

    // Each control is paired with a word for its kind, so that a failure says which one missed and
    // where.
    const struct { const char* kind; juce::Component* control; } rows[] {
        { "button", &button }, { "toggle", &toggle }, { "switch", &twoWay }, { "slider", &fader },
    };
    for (const auto& row : rows)
    {
        const auto area = row.control->getLocalBounds();
        // The bottom right corner of a JUCE rectangle lies one past its last pixel. Taking off one
        // in each direction gives the last point inside, for the slider (19, 199).
        for (const auto point : { area.getCentre(), area.getTopLeft(), area.getBottomRight() - juce::Point<int> (1, 1) })
            EXPECT_TRUE (row.control->hitTest (point.x, point.y)) << row.kind << " at " << point.toString();
    }
}
