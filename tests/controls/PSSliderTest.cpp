// The slider: its value road (module, host, undo) under mouse drags on the desktop, the
// geometry of its drawn handle and tracks for a table of settings, and its hit outline.
#include "controls/PSSlider.h"
#include "core/processor/AutoParameter.h"
#include "core/PSPrefs.h"
#include "support/ResourceFixtures.h"
#include "support/TestControls.h"

namespace
{
    // The clock starts once, 100,000,000 ms (almost 28 hours) ahead of real time, and jumps 5000
    // ms per call. Two gestures at the same spot therefore lie far outside JUCE's double-click
    // time and count as separate single presses.
    juce::int64 NextSliderGestureTime()
    {
        static juce::int64 time = juce::Time::currentTimeMillis() + 100000000;
        time += 5000;
        return time;
    }

    // Presses at a point of the component, moves by (dx, dy) in steps of at most 10 pixels,
    // runs beforeRelease and releases there, through the peer of its window.
    void DragFrom (juce::Component& component, juce::Point<float> from, float dx, float dy,
                   juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier,
                   const std::function<void()>& beforeRelease = {})
    {
        // A component has a peer only when it or one of its parents is on the desktop, so callers
        // need the desktop fixture. ASSERT_NE requires a void function and leaves only this one:
        // the calling test still runs its own checks.
        auto* peer = component.getPeer();
        ASSERT_NE (peer, nullptr);
        // The peer takes positions relative to its own top-level component, so the point is
        // shifted by the slider's place in the window.
        const auto start = peer->getComponent().getLocalPoint (&component, from);
        auto time = NextSliderGestureTime();
        const auto send = [&] (juce::Point<float> at, juce::ModifierKeys mods)
        {
            // Each event is one millisecond later than the one before, which keeps the events of a
            // gesture in strict time order.
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, ++time);
        };
        // The move without a button brings the pointer over the component first, so that the next
        // event is a fresh press there.
        send (start, {});
        send (start, button);
        // The longer axis decides the count: dy = -44 gives ceil(4.4) = 5 moves of 8.8 pixels, dy
        // = -50 gives 5 of 10. A drag of zero length still sends one move.
        const int steps = juce::jmax (1, (int) std::ceil (juce::jmax (std::abs (dx), std::abs (dy)) / 10.0f));
        for (int i = 1; i <= steps; ++i)
            send (start + juce::Point<float> (dx, dy) * ((float) i / (float) steps), button);
        // The button is still down here, so whatever the callback changes meets the component in
        // the middle of its gesture.
        if (beforeRelease)
            beforeRelease();
        // No modifiers means no button, which the peer reads as the release. It comes at the end
        // point of the last move, so it adds no travel of its own.
        send (start + juce::Point<float> (dx, dy), {});
    }
}

class PSSliderTest : public ControlFixture
{
protected:
    // Creates the slider through the host call and looks it up by the returned handle, so the
    // creation path is tested as well. A function that returns a reference can't use ASSERT_NE,
    // hence EXPECT_NE. Without steps the slider is continuous.
    PSSlider& MakeSlider (TestModuleControl* module, int style, double minimum, double maximum, double defaultValue, int steps = 0)
    {
        const int handle = Host().CreateSlider (module, style, minimum, maximum, defaultValue, steps);
        auto* slider = dynamic_cast<PSSlider*> (Panel().FindComponentByHandle (handle).get());
        EXPECT_NE (slider, nullptr);
        return *slider;
    }

    // Keeps the order of the calls, so front() is the first value the module heard and back() the
    // last. Other kinds of call are skipped.
    static std::vector<double> ValuesTold (const TestModuleControl& module)
    {
        std::vector<double> values;
        for (const auto& call : module.calls)
            if (call.what == "ValueChanged")
                values.push_back (call.value);
        return values;
    }
};

TEST_F (PSSliderTest, ANewSliderTakesItsStepsDefaultAndKind)
{
    TestModuleControl module ("volume", "Volume");
    auto& slider = MakeSlider (&module, juce::Slider::LinearVertical, 0.0, 100.0, 50.0, 11);
    EXPECT_EQ (slider.GetTypeName(), "vert-slider");
    // Steps are positions, not gaps: 11 positions on 0 to 100 leave 10 gaps, so the interval is
    // 100 / 10 = 10.
    EXPECT_EQ (slider.getInterval(), 10.0);
    EXPECT_EQ (slider.getValue(), 50.0);
    EXPECT_EQ (slider.getDoubleClickReturnValue(), 50.0);
    EXPECT_TRUE (slider.HasDefault());
    EXPECT_EQ (slider.GetDefaultValue(), 50.0);
    EXPECT_TRUE (slider.IsParameterControl());
    // Creating the slider and giving it its default must stay silent: the module hears of later
    // changes only.
    EXPECT_TRUE (module.calls.empty());

    EXPECT_EQ (MakeSlider (nullptr, juce::Slider::LinearHorizontal, 0.0, 1.0, 0.0).GetTypeName(), "horiz-slider");
    // Only the low byte of the style counts.
    auto& fromHighBits = MakeSlider (nullptr, 0x301, 0.0, 1.0, 0.0);
    // 0x301 has the low byte 1, which is JUCE's LinearVertical; the 3 above it has no effect on
    // the style.
    EXPECT_EQ (fromHighBits.getSliderStyle(), juce::Slider::LinearVertical);
}

TEST_F (PSSliderTest, TheModuleHearsValuesOnTheSlidersStepsAndNothingWhileTheUserHoldsIt)
{
    TestModuleControl module ("volume");
    auto& slider = MakeSlider (&module, juce::Slider::LinearHorizontal, 0.0, 100.0, 50.0, 11);

    // Each value asked for is rounded to the nearest multiple of 10, with the half going up (45
    // gives 50), and then kept within 0 to 100. The first row starts from 50 and ends on 50, so
    // the module is told even when the value stays the same.
    const std::pair<double, double> rows[] { { 47.0, 50.0 }, { 44.0, 40.0 }, { 45.0, 50.0 }, { 130.0, 100.0 }, { -4.0, 0.0 } };
    for (const auto& [asked, told] : rows)
    {
        module.calls.clear();
        slider.SetValue (asked, false, true, false);
        EXPECT_EQ (ValuesTold (module), std::vector<double> { told }) << asked;
    }

    module.calls.clear();
    // The proportion goes through the same steps as a plain value: 0.33 of 100 is 33, which lands
    // on 30.
    slider.SetNormalizedValue (0.33, true, true, false);
    EXPECT_EQ (slider.getValue(), 30.0);
    EXPECT_EQ (ValuesTold (module), std::vector<double> { 30.0 });

    // Disabled, it takes no proportion from the host or MIDI.
    slider.setEnabled (false);
    slider.SetNormalizedValue (0.9, true, true, false);
    EXPECT_EQ (slider.getValue(), 30.0);
    slider.setEnabled (true);

    // A press in the middle of the slider sets 50; while held, nothing else moves it.
    slider.setBounds (0, 0, 200, 20);
    // This slider isn't on the desktop and has no peer, so the mouse event is built by hand and
    // passed straight to the handlers. x = 100 of 200 is the middle of the range.
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), { 100.0f, 10.0f },
                                  juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &slider, &slider,
                                  now, { 100.0f, 10.0f }, now, 1, false);
    slider.mouseDown (press);
    EXPECT_EQ (slider.getValue(), 50.0);
    // The press itself told the module 50. Clearing the list here leaves only what the two calls
    // below might add.
    module.calls.clear();
    slider.SetValue (80.0, true, true, false);
    slider.SetNormalizedValue (0.8, true, true, false);
    EXPECT_TRUE (ValuesTold (module).empty());
    EXPECT_EQ (slider.getValue(), 50.0);
    // The release ends the hold. The same SetValue call that was ignored above now takes effect,
    // which shows that the refusal depends on the held button alone.
    slider.mouseUp (press);
    slider.SetValue (80.0, true, true, false);
    EXPECT_EQ (slider.getValue(), 80.0);
}

TEST_F (PSSliderTest, ConversionsFollowTheRangeAndSkew)
{
    auto& slider = MakeSlider (nullptr, juce::Slider::LinearVertical, 0.0, 10.0, 5.0);
    EXPECT_DOUBLE_EQ (slider.NormalizedToValue (0.25), 2.5);
    Host().SetSliderSkewMidPoint (slider.GetHandle(), 2.5);
    // JUCE takes the skew as log(0.5) / log(proportion of the mid point): 2.5 of 10 is 0.25, and
    // log(0.5) / log(0.25) = 0.5.
    EXPECT_NEAR (slider.getSkewFactor(), 0.5, 1e-12);
    // The host's conversions use the skew, in both directions: 0.25 to the power 0.5 is 0.5, and
    // 0.5 to the power 1 / 0.5 is 0.25, which is 2.5 on this range.
    EXPECT_NEAR (Host().SliderValueToNormalized (slider.GetHandle(), 2.5), 0.5, 1e-12);
    EXPECT_NEAR (Host().SliderNormalizedToValue (slider.GetHandle(), 0.5), 2.5, 1e-12);
    // Linear for presets and MIDI, whatever the skew.
    EXPECT_DOUBLE_EQ (slider.NormalizedToValue (0.25), 2.5);
}

TEST_F (PSSliderTest, TheBuiltInPicturesAreADarkBarWithLightEndsAndAYellowDisc)
{
    auto& slider = MakeSlider (nullptr, juce::Slider::LinearHorizontal, 0.0, 1.0, 1.0);
    // The size is deliberately unlike that of the pictures: UseBuiltInPictures replaces it with
    // 121 x 33 and keeps the position.
    slider.setBounds (30, 40, 200, 200);
    slider.UseBuiltInPictures();
    EXPECT_EQ (slider.getBounds(), juce::Rectangle<int> (30, 40, 121, 33));

    const auto picture = slider.createComponentSnapshot (slider.getLocalBounds(), true, 1.0f);
    // Three probes tell the parts apart: the middle of the bar, its light left end, and a point
    // above the bar where nothing is drawn.
    EXPECT_EQ (picture.getPixelAt (60, 16), juce::Colour (0xff4e4f4f));
    EXPECT_EQ (picture.getPixelAt (11, 16), juce::Colour (0xfff9f7c4));
    EXPECT_EQ (picture.getPixelAt (60, 5), juce::Colours::transparentBlack);
    // At its maximum the disc sits at the right end of the bar.
    int yellowFrom = picture.getWidth(), yellowTo = -1;
    // Scans the middle row for the exact yellow, so blended pixels at the rim of the disc don't
    // count.
    for (int x = 0; x < picture.getWidth(); ++x)
        if (picture.getPixelAt (x, 16) == juce::Colour (0xfffff200))
            yellowFrom = juce::jmin (yellowFrom, x), yellowTo = x;
    EXPECT_GT (yellowFrom, 90);
    // This also catches a missing disc. With no yellow pixel yellowFrom stays at 121 and passes
    // the check above, but -1 - 121 = -122 fails here.
    EXPECT_GE (yellowTo - yellowFrom, 10);
}

TEST_F (PSSliderTest, DoubleClickOpensTypingOnlyForASliderBoundToAHostParameter)
{
    auto& prefs = *PSPrefs::GetInstance();
    // The preferences are one shared object that outlives the test, so the old setting is kept and
    // put back at the end.
    const bool saved = prefs.DoubleClickToEdit;
    prefs.DoubleClickToEdit = true;
    auto& tips = core.Gui->GetToolTipManager();

    const auto doubleClick = [] (PSSlider& slider)
    {
        const auto now = juce::Time::getCurrentTime();
        // The click count of 2 marks the event as a double click. It goes directly to the handler,
        // since the slider has no window here.
        slider.mouseDoubleClick (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f },
                                                   juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                                   &slider, &slider, now, { 5.0f, 5.0f }, now, 2, false));
    };

    // Without a host parameter index the double click returns to the default.
    auto& unbound = MakeSlider (nullptr, juce::Slider::LinearHorizontal, 0.0, 1.0, 0.25);
    // Moves the value away from the default of 0.25, so that a return to it can be seen.
    unbound.setValue (0.75, juce::dontSendNotification);
    doubleClick (unbound);
    EXPECT_EQ (unbound.getValue(), 0.25);
    EXPECT_FALSE (tips.IsEditing());

    auto& bound = MakeSlider (nullptr, juce::Slider::LinearHorizontal, 0.0, 1.0, 0.25);
    // The parameter index is the only difference from the slider above. With it the double click
    // leaves 0.75 alone and opens a tooltip for typing instead of restoring 0.25.
    Host().SetParameterIndex (bound.GetHandle(), 0);
    bound.setValue (0.75, juce::dontSendNotification);
    doubleClick (bound);
    EXPECT_EQ (bound.getValue(), 0.75);
    EXPECT_NE (tips.FindToolTip (&bound), nullptr);

    // The open tooltip belongs to a slider of this test, so it is removed and the editing state
    // reset before the test ends.
    tips.DeleteAll();
    tips.SetEditing (false);
    prefs.DoubleClickToEdit = saved;
}

//==============================================================================
class PSSliderOnDesktopTest : public PSSliderTest
{
protected:
    // DragFrom needs a peer, which addToDesktop creates. The undo setting is switched on before
    // any slider is made, and the history is cleared last, so each test starts with an empty list
    // and can compare it whole.
    PSSliderOnDesktopTest()
    {
        prefs.AddUndoForControls = true;
        core.Gui->setBounds (0, 0, 400, 400);
        core.Gui->addToDesktop (0);
        core.Gui->setVisible (true);
        Panel().setBounds (0, 0, 400, 400);
        core.Gui->GetUndoManager().clearUndoHistory();
    }

    // Runs before the base fixture is destroyed, so core and its window still exist when the
    // window leaves the desktop.
    ~PSSliderOnDesktopTest() override
    {
        prefs.AddUndoForControls = savedUndoSetting;
        core.Gui->removeFromDesktop();
    }

    PSPrefs& prefs = *PSPrefs::GetInstance();
    // Member initialisers run before the constructor body, so this holds the setting from before
    // the test switched it on. It reads prefs and must stay declared after it.
    const bool savedUndoSetting = prefs.AddUndoForControls;
};

TEST_F (PSSliderOnDesktopTest, APressJumpsToThePointerAndTheDragIsOneGestureAndOneUndoStep)
{
    TestModuleControl module ("volume", "Volume");
    auto& slider = MakeSlider (&module, juce::Slider::LinearVertical, 0.0, 1.0, 0.0);
    slider.setBounds (100, 50, 30, 200);
    // The index is given before BindHostParameters, so the slider is already tied to parameter 0
    // when the processor is bound. That is the 0 in the recorded "begin 0" and "end 0".
    Host().SetParameterIndex (slider.GetHandle(), 0);
    TestProcessor processor;
    Panel().BindHostParameters (processor);

    // 12 pixels at each end belong to no value: the middle is one half, 44 pixels above it
    // three quarters, whatever the drawn handle looks like.
    DragFrom (slider, { 15.0f, 100.0f }, 0.0f, -44.0f);
    // The slider is 200 pixels high, so 200 - 2 * 12 = 176 pixels carry values. The 44 pixels
    // upwards are 44 / 176 = 0.25, added to the 0.5 of the press.
    EXPECT_NEAR (slider.getValue(), 0.75, 1e-9);
    const auto told = ValuesTold (module);
    // The press and the drag must each have been told. The assertion also protects front() and
    // back(), which must not be called on an empty vector.
    ASSERT_GE (told.size(), 2u);
    EXPECT_NEAR (told.front(), 0.5, 1e-9);
    EXPECT_NEAR (told.back(), 0.75, 1e-9);
    int firstFlags = 0;
    // Exactly one of the told values may carry the first-change mark, however many moves the drag
    // was split into.
    for (const auto& call : module.calls)
        firstFlags += call.what == "ValueChanged" && call.firstChangeOfGesture ? 1 : 0;
    EXPECT_EQ (firstFlags, 1);
    // Indexing a juce::StringArray outside its range gives an empty string, so an empty record
    // fails these checks instead of crashing.
    EXPECT_EQ (processor.heard[0], "begin 0");
    EXPECT_EQ (processor.heard[processor.heard.size() - 1], "end 0");
    // The search starts at index 1, behind the opening entry, so any hit would be a second begin
    // within the same gesture.
    EXPECT_EQ (processor.heard.indexOf ("begin 0", false, 1), -1);

    auto& undo = core.Gui->GetUndoManager();
    // The text is made with the module's second name, "Volume", and the list holds a single entry
    // for the press and all moves together.
    EXPECT_EQ (undo.getUndoDescriptions(), juce::StringArray ("Set Volume"));
    ASSERT_TRUE (undo.undo());
    // One undo goes back to the value before the press, not to the 0.5 the press had set.
    EXPECT_EQ (slider.getValue(), 0.0);

    // A right press and drag moves nothing.
    DragFrom (slider, { 15.0f, 100.0f }, 0.0f, -44.0f, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (slider.getValue(), 0.0);

    // Relative: the press leaves the value and the drag moves it by its own length.
    Host().SetSliderRelativeDrag (slider.GetHandle(), true);
    // The value starts at 0. Here 50 pixels make 0.2, so the full range takes 250 pixels of travel
    // and not the 176 of the track. The drag ends at y = -20, above the slider, and still counts
    // in full.
    DragFrom (slider, { 15.0f, 30.0f }, 0.0f, -50.0f);
    EXPECT_NEAR (slider.getValue(), 0.2, 1e-9);
}

TEST_F (PSSliderOnDesktopTest, ASliderTheModuleDisablesWhileHeldEndsItsGestureOnceAtTheRelease)
{
    TestModuleControl module ("volume", "Volume");
    auto& slider = MakeSlider (&module, juce::Slider::LinearVertical, 0.0, 1.0, 0.0);
    slider.setBounds (100, 50, 30, 200);
    Host().SetParameterIndex (slider.GetHandle(), 0);
    TestProcessor processor;
    Panel().BindHostParameters (processor);

    // Disabling happens after the last move and before the release, so the gesture is open when
    // the slider stops accepting input.
    DragFrom (slider, { 15.0f, 100.0f }, 0.0f, -44.0f, juce::ModifierKeys::leftButtonModifier,
              [&] { slider.setEnabled (false); });

    EXPECT_FALSE (slider.IsHostGestureOpen());
    EXPECT_EQ (processor.heard[processor.heard.size() - 1], "end 0");
    // indexOf finds the first "end 0". If that is also the last entry, the gesture ended exactly
    // once.
    EXPECT_EQ (processor.heard.indexOf ("end 0"), processor.heard.size() - 1);
    // The drag still leaves its one undo step, although the slider was disabled when the button
    // came up.
    EXPECT_EQ (core.Gui->GetUndoManager().getUndoDescriptions(), juce::StringArray ("Set Volume"));
}

//==============================================================================
// Pictures of known sizes in plain colours: track back red, filled track lime, handle blue.
class PSSliderGeometryTest : public PSSliderTest
{
protected:
    // The tracks are 100 pixels long and the handles 10, a ratio of 0.1, while the sliders made
    // below are 200 long. A handle thus measures 20 pixels, a round number that the expected
    // rectangles build on.
    PSSliderGeometryTest()
    {
        using namespace ResourceFixtures;
        const auto vertical = Skin (IdText (110), { Section ("slider-track-back", { PictureEntry ("normal", IdText (111)) }),
                                                    Section ("slider-track-filled", { PictureEntry ("normal", IdText (112)) }),
                                                    Section ("slider-handle", { PictureEntry ("normal", IdText (113)) }) });
        const auto horizontal = Skin (IdText (120), { Section ("slider-track-back", { PictureEntry ("normal", IdText (121)) }),
                                                      Section ("slider-track-filled", { PictureEntry ("normal", IdText (122)) }),
                                                      Section ("slider-handle", { PictureEntry ("normal", IdText (123)) }) });
        // This skin has no filled track, so the track back stays visible on both sides of the
        // handle and its ends can be probed at any value.
        const auto backOnly = Skin (IdText (130), { Section ("slider-track-back", { PictureEntry ("normal", IdText (121)) }),
                                                    Section ("slider-handle", { PictureEntry ("normal", IdText (123)) }) });
        ResourceManager::GetInstance()->AddResources (
            Resources ({ Entry (IdText (110), ResourceType::Skin, TreeBytes (vertical)),
                         Entry (IdText (111), ResourceType::Image, PngBytes (juce::Colours::red, 20, 100)),
                         Entry (IdText (112), ResourceType::Image, PngBytes (juce::Colours::lime, 20, 100)),
                         Entry (IdText (113), ResourceType::Image, PngBytes (juce::Colours::blue, 20, 10)),
                         Entry (IdText (120), ResourceType::Skin, TreeBytes (horizontal)),
                         Entry (IdText (121), ResourceType::Image, PngBytes (juce::Colours::red, 100, 20)),
                         Entry (IdText (122), ResourceType::Image, PngBytes (juce::Colours::lime, 100, 20)),
                         Entry (IdText (123), ResourceType::Image, PngBytes (juce::Colours::blue, 10, 20)),
                         Entry (IdText (130), ResourceType::Skin, TreeBytes (backOnly)) }),
            {});
        // The name works together with the control type: the third argument is the string that
        // GetTypeName returns for a vertical or a horizontal slider, and SetSkin later finds the
        // skin by the first name.
        Panel().AddResourceLookup (IdText (110), "Fader", "vert-slider");
        Panel().AddResourceLookup (IdText (120), "Bar", "horiz-slider");
        Panel().AddResourceLookup (IdText (130), "BackOnly", "horiz-slider");

        // A skin of two frames and no handle picture: state0 (red) stands for the minimum and
        // state1 (lime) for the maximum. Blue is the track back here, unlike in the skins above.
        const auto frames = Skin (IdText (150), { Section ("state0", { PictureEntry ("normal", IdText (151)) }),
                                                  Section ("state1", { PictureEntry ("normal", IdText (152)) }),
                                                  Section ("slider-track-back", { PictureEntry ("normal", IdText (153)) }) });
        ResourceManager::GetInstance()->AddResources (
            Resources ({ Entry (IdText (150), ResourceType::Skin, TreeBytes (frames)),
                         Entry (IdText (151), ResourceType::Image, PngBytes (juce::Colours::red, 20, 200)),
                         Entry (IdText (152), ResourceType::Image, PngBytes (juce::Colours::lime, 20, 200)),
                         Entry (IdText (153), ResourceType::Image, PngBytes (juce::Colours::blue, 20, 100)) }),
            {});
        Panel().AddResourceLookup (IdText (150), "Frames", "vert-slider");
    }

    // The value is passed as the default, so the slider starts there without a further call. The
    // fader is as wide as its pictures and twice as long; Bar does the same lying down.
    PSSlider& Fader (double value)
    {
        auto& slider = MakeSlider (nullptr, juce::Slider::LinearVertical, 0.0, 1.0, value);
        slider.setBounds (0, 0, 20, 200);
        Host().SetSkin (slider.GetHandle(), "Fader");
        return slider;
    }

    PSSlider& Bar (double value, const char* skin = "Bar")
    {
        auto& slider = MakeSlider (nullptr, juce::Slider::LinearHorizontal, 0.0, 1.0, value);
        slider.setBounds (0, 0, 200, 20);
        Host().SetSkin (slider.GetHandle(), skin);
        return slider;
    }

    // Tests read the handle bounds and the track area after this call, so they see the geometry
    // the slider had when it was painted.
    static juce::Image Draw (PSSlider& slider)
    {
        slider.repaint();
        return slider.createComponentSnapshot (slider.getLocalBounds(), true, 1.0f);
    }

    // Close elements are skipped, so a closed rectangle yields four corners and doesn't repeat its
    // start. Curves are skipped too, which makes this fit for straight outlines only.
    static std::vector<juce::Point<float>> Corners (const juce::Path& path)
    {
        std::vector<juce::Point<float>> corners;
        juce::Path::Iterator it (path);
        while (it.next())
            if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
                corners.push_back ({ it.x1, it.y1 });
        return corners;
    }

    // The limits leave room for blending when a picture is stretched. Lime is JUCE's full green
    // (0, 255, 0); its darker Colours::green would fall below the 200.
    static bool IsRed (juce::Colour c)   { return c.getRed() > 200 && c.getGreen() < 60 && c.getBlue() < 60 && c.getAlpha() > 200; }
    static bool IsLime (juce::Colour c)  { return c.getGreen() > 200 && c.getRed() < 60 && c.getBlue() < 60 && c.getAlpha() > 200; }
    static bool IsBlue (juce::Colour c)  { return c.getBlue() > 200 && c.getRed() < 60 && c.getGreen() < 60 && c.getAlpha() > 200; }
    static bool IsEmpty (juce::Colour c) { return c.getAlpha() < 30; }
};

TEST_F (PSSliderGeometryTest, TheHandleSitsWhereMarginsBandShiftsAndOverhangPutIt)
{
    // A row makes one slider at a value, applies setUp through the host by its handle and states
    // the handle rectangle in slider coordinates, which may lie outside the slider.
    struct Row
    {
        const char* what;
        bool vertical;
        double value;
        std::function<void (PSHost&, int)> setUp;
        juce::Rectangle<int> handle;
    };
    const auto none = [] (PSHost&, int) {};
    // A 20-pixel handle has 180 pixels of travel, so 0.5 puts it at 90. Vertical margins of 5 and
    // 15 shorten that: y runs from 200 - 15 - 20 = 165 up to 5; a horizontal handle ignores them.
    // A band is centred: (20 - 10) / 2 = 5. Shifts are interpolated by value: -4 and 6 give 1 at
    // one half. With overhang the handle's near edge travels 204 pixels, from 204 to 0 or from -3
    // to 201.
    const Row rows[] {
        // 20 x 200 fader: handle 20 x 10 on a 20 x 100 track gives a 20-pixel handle.
        { "vertical at 0", true, 0.0, none, { 0, 180, 20, 20 } },
        { "vertical at 0.5", true, 0.5, none, { 0, 90, 20, 20 } },
        { "vertical at 1", true, 1.0, none, { 0, 0, 20, 20 } },
        { "margins at 0", true, 0.0, [] (PSHost& h, int s) { h.SetSliderHandleMargins (s, 5, 15); }, { 0, 165, 20, 20 } },
        { "margins at 1", true, 1.0, [] (PSHost& h, int s) { h.SetSliderHandleMargins (s, 5, 15); }, { 0, 5, 20, 20 } },
        { "band 10", true, 0.5, [] (PSHost& h, int s) { h.SetSliderTrackThickness (s, 10); }, { 5, 90, 10, 20 } },
        { "custom size", true, 0.5, [] (PSHost& h, int s) { h.SetSliderThumbSize (s, 16, 30); }, { 2, 85, 16, 30 } },
        { "shifts at 0", true, 0.0, [] (PSHost& h, int s) { h.SetSliderHitPathShift (s, -4, 6); }, { -4, 180, 20, 20 } },
        { "shifts at 0.5", true, 0.5, [] (PSHost& h, int s) { h.SetSliderHitPathShift (s, -4, 6); }, { 1, 90, 20, 20 } },
        { "shifts at 1", true, 1.0, [] (PSHost& h, int s) { h.SetSliderHitPathShift (s, -4, 6); }, { 6, 0, 20, 20 } },
        { "falling shifts at 1", true, 1.0, [] (PSHost& h, int s) { h.SetSliderHitPathShift (s, 6, -4); }, { -4, 0, 20, 20 } },
        // Overhang: the handle's size comes from its picture (20 wide, aspect 2: 10 high).
        { "overhang at 0", true, 0.0, [] (PSHost& h, int s) { h.SetSliderHandleOverhang (s, true, 3, 4); }, { 0, 204, 20, 10 } },
        { "overhang at 1", true, 1.0, [] (PSHost& h, int s) { h.SetSliderHandleOverhang (s, true, 3, 4); }, { 0, 0, 20, 10 } },
        { "overhang off", true, 0.0, [] (PSHost& h, int s) { h.SetSliderHandleOverhang (s, false, 3, 4); }, { 0, 180, 20, 20 } },
        // 200 x 20 bar: handle 10 x 20 on a 100 x 20 track gives a 20-pixel handle.
        { "horizontal at 0", false, 0.0, none, { 0, 0, 20, 20 } },
        { "horizontal at 0.5", false, 0.5, none, { 90, 0, 20, 20 } },
        { "horizontal at 1", false, 1.0, none, { 180, 0, 20, 20 } },
        { "horizontal margins", false, 0.5, [] (PSHost& h, int s) { h.SetSliderHandleMargins (s, 5, 15); }, { 90, 0, 20, 20 } },
        { "horizontal band", false, 0.5, [] (PSHost& h, int s) { h.SetSliderTrackThickness (s, 8); }, { 90, 6, 20, 8 } },
        { "horizontal overhang at 0", false, 0.0, [] (PSHost& h, int s) { h.SetSliderHandleOverhang (s, true, 3, 4); }, { -3, 0, 10, 20 } },
        { "horizontal overhang at 1", false, 1.0, [] (PSHost& h, int s) { h.SetSliderHandleOverhang (s, true, 3, 4); }, { 201, 0, 10, 20 } },
        { "horizontal insets", false, 1.0, [] (PSHost& h, int s) { h.SetSliderTrackInsetMin (s, 10); h.SetSliderTrackInsetMax (s, 20); },
          { 180, 0, 20, 20 } },
    };

    for (const auto& row : rows)
    {
        // A new slider for each row keeps one row's settings from reaching the next.
        auto& slider = row.vertical ? Fader (row.value) : Bar (row.value);
        row.setUp (Host(), slider.GetHandle());
        Draw (slider);
        EXPECT_EQ (slider.GetHandleBounds(), row.handle) << row.what << ": " << slider.GetHandleBounds().toString();
    }
}

TEST_F (PSSliderGeometryTest, EndInsetsShrinkOnlyTheTrack)
{
    // The minimum is at the bottom of a fader, so its inset of 10 comes off there and the 20 comes
    // off the top: y = 20, height 200 - 30 = 170. A negative inset counts as 0. Insets of 150 +
    // 150 exceed the length and leave a width of 0, never a negative one.
    struct Row { bool vertical; int atMinimum, atMaximum; juce::Rectangle<int> track; };
    const Row rows[] { { true, 10, 20, { 0, 20, 20, 170 } }, { false, 10, 20, { 10, 0, 170, 20 } },
                       { true, -5, 0, { 0, 0, 20, 200 } }, { false, 150, 150, { 150, 0, 0, 20 } } };
    for (const auto& row : rows)
    {
        auto& slider = row.vertical ? Fader (0.5) : Bar (0.5);
        Host().SetSliderTrackInsetMin (slider.GetHandle(), row.atMinimum);
        Host().SetSliderTrackInsetMax (slider.GetHandle(), row.atMaximum);
        EXPECT_GE (slider.GetInsetAtMinimum(), 0);
        Draw (slider);
        EXPECT_EQ (slider.GetTrackArea(), row.track) << row.atMinimum << " " << row.atMaximum;
    }

    // Drawn: nothing left of 10 or right of 180, while the handle still reaches the end.
    auto& bar = Bar (1.0, "BackOnly");
    // BackOnly matters here: at the maximum a filled track would cover the red up to the handle
    // and hide what the probe at x = 100 looks for.
    Host().SetSliderTrackInsetMin (bar.GetHandle(), 10);
    Host().SetSliderTrackInsetMax (bar.GetHandle(), 20);
    const auto image = Draw (bar);
    EXPECT_TRUE (IsEmpty (image.getPixelAt (5, 10)));
    EXPECT_TRUE (IsRed (image.getPixelAt (100, 10)));
    EXPECT_EQ (bar.GetHandleBounds().getRight(), 200);
}

TEST_F (PSSliderGeometryTest, TheFilledTrackLiesAboveAVerticalHandleAndLeftOfAHorizontalOne)
{
    // Vertical at its maximum: almost only the track back; at its minimum almost only the filled track.
    EXPECT_TRUE (IsRed (Draw (Fader (1.0)).getPixelAt (10, 100)));
    // At the minimum the handle covers y = 180 to 200, so the filled track reaches from the top
    // down to it. At the maximum the handle is at the top and leaves the filled part no room.
    EXPECT_TRUE (IsLime (Draw (Fader (0.0)).getPixelAt (10, 100)));
    EXPECT_TRUE (IsLime (Draw (Fader (0.0)).getPixelAt (10, 5)));

    // At one half the handle covers x = 90 to 110, so 40 and 160 lie well clear of it, one on each
    // side.
    const auto half = Draw (Bar (0.5));
    EXPECT_TRUE (IsLime (half.getPixelAt (40, 10)));
    EXPECT_TRUE (IsRed (half.getPixelAt (160, 10)));
}

TEST_F (PSSliderGeometryTest, TheHitOutlineFollowsTheHandleWidthMarginsAndShifts)
{
    struct Row
    {
        // The order follows the host calls: margins as left, right, top, bottom, then the shift at
        // the bottom before the one at the top.
        int left, right, top, bottom, bottomShift, topShift, handleWidth;
        std::vector<juce::Point<float>> corners;
    };
    // Corners run clockwise from the top left. A handle of 20 centred in 40 spans 10 to 30;
    // margins of 4 and 6 make that 14 to 24. Shifts of -5 below and 5 above slant the outline: 15
    // to 35 at the top, 5 to 25 at the bottom. In the last row the right margin of 60 exceeds the
    // slider, and the sliver lies around x = 0.
    const Row rows[] {
        { 0, 0, 0, 0, 0, 0, 20, { { 10, 0 }, { 30, 0 }, { 30, 200 }, { 10, 200 } } },
        { 4, 6, 10, 20, 0, 0, 20, { { 14, 10 }, { 24, 10 }, { 24, 180 }, { 14, 180 } } },
        { 0, 0, 0, 0, -5, 5, 20, { { 15, 0 }, { 35, 0 }, { 25, 200 }, { 5, 200 } } },
        // A handle narrower than the margins still leaves a sliver 2 pixels wide.
        { 10, 10, 0, 0, 0, 0, 2, { { 19, 0 }, { 21, 0 }, { 21, 200 }, { 19, 200 } } },
        { 0, 60, 0, 0, 0, 0, 0, { { -1, 0 }, { 1, 0 }, { 1, 200 }, { -1, 200 } } },
    };

    for (const auto& row : rows)
    {
        auto& slider = MakeSlider (nullptr, juce::Slider::LinearVertical, 0.0, 1.0, 0.5);
        slider.setBounds (0, 0, 40, 200);
        Host().SetSliderThumbSize (slider.GetHandle(), row.handleWidth, 10);
        Host().SetSliderHitPathMargins (slider.GetHandle(), row.left, row.right, row.top, row.bottom);
        Host().SetSliderHitPathShift (slider.GetHandle(), row.bottomShift, row.topShift);
        // Nothing is built while the outline is off.
        EXPECT_TRUE (slider.GetHitPath().isEmpty());
        // Switching the outline on is enough to build it from the settings made before, so callers
        // may configure first and enable last.
        Host().SetSliderHitPathEnabled (slider.GetHandle(), true);

        EXPECT_EQ (Corners (slider.GetHitPath()), row.corners) << row.left << " " << row.right << " " << row.bottomShift;

        juce::Rectangle<int> bounds;
        juce::Path outline;
        // The result tells which area counts: 1 means the path was filled in, 0 means the slider's
        // bounds are the outline.
        EXPECT_EQ (slider.GetOutline (&bounds, &outline), 1);
        EXPECT_EQ (Corners (outline), row.corners);
    }

    // The outline is the slider's click area; off again, the whole slider is.
    auto& slider = MakeSlider (nullptr, juce::Slider::LinearVertical, 0.0, 1.0, 0.5);
    slider.setBounds (0, 0, 40, 200);
    Host().SetSliderThumbSize (slider.GetHandle(), 20, 10);
    Host().SetSliderHitPathEnabled (slider.GetHandle(), true);
    // The outline spans x = 10 to 30 here, so 3 and 37 are inside the slider but miss its click
    // area.
    EXPECT_TRUE (slider.hitTest (20, 100));
    EXPECT_FALSE (slider.hitTest (3, 100));
    EXPECT_FALSE (slider.hitTest (37, 100));
    Host().SetSliderHitPathEnabled (slider.GetHandle(), false);
    EXPECT_TRUE (slider.GetHitPath().isEmpty());
    EXPECT_TRUE (slider.hitTest (3, 100));
    juce::Rectangle<int> bounds;
    // A caller that only wants the bounds may pass null for the path.
    EXPECT_EQ (slider.GetOutline (&bounds, nullptr), 0);
    EXPECT_EQ (bounds, slider.getLocalBounds());
}

TEST_F (PSSliderGeometryTest, AFrameStripWithoutAHandlePictureNeedsACustomHandleSize)
{
    auto& slider = MakeSlider (nullptr, juce::Slider::LinearVertical, 0.0, 1.0, 1.0);
    slider.setBounds (0, 0, 20, 200);
    Host().SetSkin (slider.GetHandle(), "Frames");
    ASSERT_TRUE (slider.IsFramesMode());

    // Until the next layout the frame box keeps a fifth of the length: the last frame shows.
    EXPECT_TRUE (IsLime (Draw (slider).getPixelAt (10, 100)));
    // The frame shows in the middle while the top shows the track back. Even at the maximum the
    // frame doesn't move to the top as a handle would.
    EXPECT_TRUE (IsBlue (Draw (slider).getPixelAt (10, 5)));

    // Laid out again, the length ratio comes from the missing handle picture: no frame.
    slider.setSize (20, 201);
    // JUCE calls resized only when the size really changes, so the extra pixel of height is what
    // triggers the new layout.
    EXPECT_EQ (slider.GetHandleLengthRatio(), 0.0f);
    EXPECT_TRUE (IsBlue (Draw (slider).getPixelAt (10, 100)));

    // The custom size replaces the ratio of 0 and covers the whole slider, so the frame is back
    // without another layout.
    Host().SetSliderThumbSize (slider.GetHandle(), 20, 201);
    EXPECT_TRUE (IsLime (Draw (slider).getPixelAt (10, 100)));
    // The frame follows the value: the minimum picks state0, which is red.
    slider.setValue (0.0, juce::dontSendNotification);
    EXPECT_TRUE (IsRed (Draw (slider).getPixelAt (10, 100)));
}
