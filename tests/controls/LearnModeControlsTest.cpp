// What the value controls do for MIDI learn and around the module's own doings: the learn
// highlight each mappable kind draws, the switch's value tooltip, and presses that reach
// neither the module nor the host while the module's file chooser is open.
#include "support/ValueControlFixture.h"
#include "controls/PSKnob.h"
#include "controls/PSSlider.h"
#include "midi/mapping/ControlMappingManager.h"

// Makes bare controls and reads the results from snapshot pixels, the manager's learn target,
// tooltips and what the recording controls and the host heard. MakeEveryKind returns knob, slider,
// switch, button and toggle in that order, and the learn tests pick controls by these positions.
// Learn mode and the file chooser flag live in core, outside the controls, so tests switch them
// around each step and the destructor resets both. The last two tests build their own controls and
// leave learn mode alone.
class LearnModeControlsTest : public ValueControlFixture
{
protected:
    ~LearnModeControlsTest() override
    {
        // Runs even when an assertion ends a test early, and before the base fixture is torn down,
        // so core can still be used here.
        core.MappingManager->SetLearnMode (false);
        core.Gui->FileChooserOpen = false;
    }

    // Every mappable kind, without a skin so that only the highlight shows, learnable.
    std::vector<PSComponent*> MakeEveryKind()
    {
        std::vector<PSComponent*> made {
            &At<PSKnob> (Host().CreateKnob (&knobModule, 0.0, 1.0, 0.0)),
            &At<PSSlider> (Host().CreateSlider (&sliderModule, juce::Slider::LinearVertical, 0.0, 1.0, 0.0, 0)),
            &MakeSwitch (&switchModule, 0, {}),
            &MakeButton (&buttonModule),
            &MakeToggle (&toggleModule, false, 0),
        };
        int index = 0;
        for (auto* control : made)
        {
            // All five lie on top of each other, which does no harm because each is drawn or
            // pressed on its own. The size of 40 fixes the pixel positions the highlight test
            // reads.
            control->GetComponent()->setBounds (0, 0, 40, 40);
            // Each control gets an index of its own, 0 to 4; without one it could be neither
            // marked nor picked.
            Host().SetParameterIndex (control->GetHandle(), index++);
        }
        return made;
    }

    static juce::Colour PixelOf (PSComponent& control, int x, int y)
    {
        auto& component = *control.GetComponent();
        component.repaint();
        // At scale 1.0 a snapshot pixel matches a component coordinate, and places nobody painted
        // stay transparent.
        return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f).getPixelAt (x, y);
    }

    static void ExpectColour (juce::Colour seen, juce::Colour expected, const juce::String& where)
    {
        // Three steps of slack per channel allow for rounding in translucent pixels, which are
        // stored multiplied by their alpha. Red 128 at alpha 77 is stored as about 38, which
        // converts back to about 126.
        const auto near = [] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= 3; };
        EXPECT_TRUE (near (seen.getAlpha(), expected.getAlpha()) && near (seen.getRed(), expected.getRed())
                     && near (seen.getGreen(), expected.getGreen()) && near (seen.getBlue(), expected.getBlue()))
            << where << ": " << seen.toDisplayString (true) << " instead of " << expected.toDisplayString (true);
    }

    RecordingControl knobModule { "knob" }, sliderModule { "slider" }, switchModule { "switch" },
        buttonModule { "button" }, toggleModule { "toggle" };
};

TEST_F (LearnModeControlsTest, EveryMappableKindDrawsTheLearnHighlightWithItsMappingsNumber)
{
    const auto controls = MakeEveryKind();
    auto& manager = *core.MappingManager;
    for (int i = 0; i < (int) controls.size(); ++i)
    {
        MappingData data;
        data.controlType = MappingData::Midi;
        data.message = juce::MidiMessage::controllerEvent (1, 20 + i, 0);
        // The mapping is tied to its control by name alone; no handle is set here.
        data.controlName = controls[(size_t) i]->GetName();
        manager.AddMapping (data);
    }

    // Outside learn mode nothing is drawn over the bare controls.
    for (auto* control : controls)
        ExpectColour (PixelOf (*control, 3, 20), juce::Colours::transparentBlack, control->GetTypeName() + " not learning");

    manager.SetLearnMode (true);
    // The switch becomes the target, so blue is expected on it and purple on the other four. The
    // assertion stops the test if it is refused, as the colours below depend on it.
    ASSERT_TRUE (manager.SetLearnTarget (controls[2], false));
    // With no skin beneath, the snapshot holds the translucent highlight itself, so the expected
    // colours keep their alpha of 0.3.
    const auto purple = juce::Colour (0xff800080).withAlpha (0.3f);
    const auto blue = juce::Colour (0xff0000ff).withAlpha (0.3f);
    for (auto* control : controls)
    {
        const bool target = control == controls[2];
        const auto name = control->GetTypeName();
        // Column 3 lies left of the label box, so only the highlight is read there.
        ExpectColour (PixelOf (*control, 3, 20), target ? blue : purple, name + " highlight");
        // The label box of its mapping, 26 wide in the middle of a 40-pixel control.
        ExpectColour (PixelOf (*control, 9, 3), juce::Colour (target ? 0xffffff00 : 0xffffffe0), name + " label");
        // The box starts at (40 - 26) / 2 = 7, so column 7 is its border and column 9 already its
        // fill.
        ExpectColour (PixelOf (*control, 7, 3), juce::Colours::black, name + " label border");
    }

    // Single-shot learn marks its target only.
    manager.SetLearnMode (false);
    // Learning starts afresh with the knob as target. The switch, marked blue before, is now among
    // the controls that must show nothing.
    manager.SetLearnMode (true);
    ASSERT_TRUE (manager.SetLearnTarget (controls[0], true));
    ExpectColour (PixelOf (*controls[0], 3, 20), blue, "single-shot target");
    for (size_t i = 1; i < controls.size(); ++i)
        ExpectColour (PixelOf (*controls[i], 3, 20), juce::Colours::transparentBlack, controls[i]->GetTypeName() + " single shot");

    // A control without a host parameter index is not marked, nor can it be picked.
    Host().SetParameterIndex (controls[1]->GetHandle(), -1);
    // The restart leaves single-shot learn, in which the slider would be unmarked anyway; only now
    // does its missing highlight come from the missing index.
    manager.SetLearnMode (false);
    manager.SetLearnMode (true);
    ExpectColour (PixelOf (*controls[1], 3, 20), juce::Colours::transparentBlack, "slider without parameter");
    EXPECT_FALSE (manager.SetLearnTarget (controls[1], false));
}

TEST_F (LearnModeControlsTest, DuringMidiLearnAPressOnASliderButtonOrTogglePicksIt)
{
    const auto controls = MakeEveryKind();
    core.MappingManager->SetLearnMode (true);
    for (auto* control : { controls[1], controls[3], controls[4] })
    {
        auto& component = *control->GetComponent();
        const auto event = Mouse (component, { 5, 30 });
        component.mouseDown (event);
        // The drag goes 28 pixels up, which on a vertical slider would normally raise the value.
        // It must stay at 0.0, since the press was taken as a pick.
        component.mouseDrag (Mouse (component, { 5, 2 }, juce::ModifierKeys::leftButtonModifier, { 5, 30 }, true));
        component.mouseUp (event);
        // Learn mode is not restarted between passes, so each press also has to replace the target
        // picked before it.
        EXPECT_EQ (core.MappingManager->GetLearnTarget(), control) << control->GetTypeName();
        EXPECT_EQ (control->GetValue(), 0.0) << control->GetTypeName();
    }
    EXPECT_TRUE (sliderModule.Values().isEmpty());
    EXPECT_TRUE (buttonModule.Values().isEmpty());
    EXPECT_TRUE (toggleModule.Values().isEmpty());
    EXPECT_FALSE (Undo().canUndo());
}

TEST_F (LearnModeControlsTest, WhileTheModulesFileChooserIsOpenPressesReachNeitherModuleNorHost)
{
    auto& button = MakeButton (&buttonModule);
    auto& toggle = MakeToggle (&toggleModule, false, 0);
    // A toggle in radio group 3, so that grouped toggles are covered too. It borrows the switch's
    // recorder, which no switch uses in this test.
    auto& radio = MakeToggle (&switchModule, false, 3, { 60, 10, 40, 20 });
    BindToHost (button, 0);
    BindToHost (toggle, 1);
    // Drops whatever the setup made the host hear, so the empty check below speaks of the presses
    // alone.
    processor.heard.clear();
    core.Gui->FileChooserOpen = true;

    const auto press = Mouse (button, { 5, 5 });
    button.mouseDown (press);
    // The button still shows pressed.
    EXPECT_EQ (button.getState(), juce::Button::buttonDown);
    button.mouseUp (press);
    Click (toggle);
    Click (radio);

    EXPECT_TRUE (buttonModule.heard.isEmpty());
    EXPECT_TRUE (toggleModule.Values().isEmpty());
    EXPECT_TRUE (switchModule.Values().isEmpty());
    EXPECT_TRUE (processor.heard.isEmpty());
    // The toggle still flips on screen, although neither the module nor the host was told.
    EXPECT_TRUE (toggle.getToggleState());

    // Closed again, the next press is heard.
    core.Gui->FileChooserOpen = false;
    button.mouseDown (press);
    button.mouseUp (press);
    // Exactly one press and one release: the press made while the chooser was open is not
    // delivered late.
    EXPECT_EQ (buttonModule.Values(), juce::StringArray ({ "value 1", "value 0" }));
}

TEST_F (LearnModeControlsTest, TheSwitchShowsItsValueTooltipExceptForTheModulesValuesAndClicks)
{
    // The preference is not part of what the destructor resets, so its old value is kept here and
    // put back at the end.
    const bool savedShow = prefs.bShowTooltipsWhenAdjustingAControl;
    prefs.bShowTooltipsWhenAdjustingAControl = true;
    core.Gui->setBounds (0, 0, 400, 300);
    core.Gui->addToDesktop (0);
    core.Gui->setVisible (true);
    Panel().setBounds (0, 0, 400, 300);
    auto& control = MakeSwitch (&switchModule, 0);
    auto& tooltips = core.Gui->GetToolTipManager();

    // This is the module's own way of setting a value, which moves the switch but brings no
    // tooltip.
    Host().SetValue (control.GetHandle(), 1.0, false);
    EXPECT_EQ (control.getValue(), 1.0);
    EXPECT_EQ (tooltips.FindToolTip (&control), nullptr);

    // A click steps while the button still counts as held: no tooltip either.
    Click (control);
    EXPECT_EQ (control.getValue(), 2.0);
    EXPECT_EQ (tooltips.FindToolTip (&control), nullptr);

    // An undo of the step is shown.
    ASSERT_TRUE (Undo().undo());
    // The undo goes back to 1, not 0: it takes back the click's step and leaves the module's value
    // standing.
    EXPECT_EQ (control.getValue(), 1.0);
    EXPECT_NE (tooltips.FindToolTip (&control), nullptr);

    // Removes the tooltip the undo brought up before the window leaves the desktop.
    tooltips.DeleteAll();
    prefs.bShowTooltipsWhenAdjustingAControl = savedShow;
    core.Gui->removeFromDesktop();
}
