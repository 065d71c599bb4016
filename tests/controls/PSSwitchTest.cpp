// The multi-position switch: positions from its skin, the click that walks back and forth
// with its undo steps, drags, value rounding, the one-position skin, and its saved state.
#include "midi/mapping/ControlMappingManager.h"
#include "support/ValueControlFixture.h"

// Each test builds a switch through the fixture, drives it with made-up mouse events or direct
// value calls, and then compares what different observers saw. The control shows a value, the
// RecordingControl module keeps the values it was told, and the undo history shared by the fixture
// holds the steps. The skin named at creation sets how many positions there are, so the same click
// can walk, stay at zero or do nothing. Host traffic is looked at in the gesture test alone, which
// binds the switch before it clicks.
class PSSwitchTest : public ValueControlFixture
{
protected:
    // Clicks once and answers the value the switch then shows.
    double ClickAndRead (PSSwitch& control)
    {
        Click (control);
        return control.getValue();
    }
};

TEST_F (PSSwitchTest, TheSkinGivesThePositionsTheRangeAndTheDirection)
{
    RecordingControl module ("wave", "Wave");
    auto& three = MakeSwitch (&module, 0, "Three");
    // The range follows from the count: three positions lie at 0, 1 and 2, so the maximum is the
    // count minus one.
    EXPECT_EQ (three.GetPositionCount(), 3);
    EXPECT_EQ (three.GetNumSteps(), 3);
    EXPECT_EQ (three.getMinimum(), 0.0);
    EXPECT_EQ (three.getMaximum(), 2.0);
    EXPECT_EQ (three.getInterval(), 1.0);
    EXPECT_EQ (three.getSliderStyle(), juce::Slider::LinearVertical);
    EXPECT_TRUE (three.IsDiscrete());
    EXPECT_FALSE (three.CanEditValue());
    EXPECT_EQ (three.GetTypeName(), "switch");

    // A switch can be built without a module. The start value 1 is the last of two positions and
    // is kept as given.
    auto& two = MakeSwitch (nullptr, 1, "Two");
    EXPECT_EQ (two.getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_EQ (two.getValue(), 1.0);
    // The module hears nothing of any of this.
    EXPECT_TRUE (module.heard.isEmpty());
}

TEST_F (PSSwitchTest, ClicksWalkToTheEndAndBackAndEachIsOneUndoStep)
{
    RecordingControl module ("wave", "Wave");
    auto& control = MakeSwitch (&module, 0);

    // Five clicks are needed to see both turns: from 0 up to 2, back down to 0, and up once more.
    std::vector<double> shown;
    for (int i = 0; i < 5; ++i)
        shown.push_back (ClickAndRead (control));
    EXPECT_EQ (shown, (std::vector<double> { 1, 2, 1, 0, 1 }));
    // The module hears one value for each click, in the order shown, with no repeats.
    EXPECT_EQ (module.Values(), juce::StringArray ({ "value 1", "value 2", "value 1", "value 0", "value 1" }));
    // The step is named after the module's title, "Wave", not the name "wave" that its state is
    // stored under.
    EXPECT_EQ (Undo().getUndoDescription(), "Set Wave");

    std::vector<double> undone;
    // The loop runs until the history is empty, so five values in the list also prove five
    // separate steps. Each undo brings back the value from before its click: the last click went
    // from 0 to 1, so the first undo shows 0.
    while (Undo().canUndo())
    {
        Undo().undo();
        undone.push_back (control.getValue());
    }
    EXPECT_EQ (undone, (std::vector<double> { 0, 1, 2, 1, 0 }));
    // Redo walks forward again and tells the module each time.
    Undo().redo();
    // The first redo repeats the first click, from 0 to 1.
    EXPECT_EQ (control.getValue(), 1.0);
    EXPECT_EQ (module.held, 1.0);
}

TEST_F (PSSwitchTest, AClickIsUndoableWithTheUndoSettingOffAndThenMarksThePresetModified)
{
    // This setting does not govern switch clicks: the step is recorded all the same, while a plain
    // toggle records nothing under it.
    prefs.AddUndoForControls = false;
    RecordingControl module ("wave", "Wave");
    auto& control = MakeSwitch (&module, 0);
    // The preset must start unmodified, or the check after the click would prove nothing.
    ASSERT_FALSE (core.Gui->IsDirty());

    Click (control);
    EXPECT_EQ (control.getValue(), 1.0);
    EXPECT_TRUE (core.Gui->IsDirty());
    ASSERT_TRUE (Undo().canUndo());
    Undo().undo();
    EXPECT_EQ (control.getValue(), 0.0);
    EXPECT_FALSE (Undo().canUndo());
}

TEST_F (PSSwitchTest, AClickIsOneHostGesture)
{
    RecordingControl module ("wave", "Wave");
    auto& control = MakeSwitch (&module, 0);
    BindToHost (control, 0);

    Click (control);
    // The host hears proportions, not positions: position 1 in a range of 0 to 2 is 0.5. The value
    // must lie between the begin and the end.
    EXPECT_EQ (processor.heard, juce::StringArray ({ "begin 0", "value 0 0.5", "end 0" }));
    EXPECT_FALSE (control.IsHostGestureOpen());
}

TEST_F (PSSwitchTest, ASinglePositionKeepsEveryValueAtZero)
{
    RecordingControl module ("mode", "Mode");
    auto& control = MakeSwitch (&module, 0, "One");
    // If the skin had more positions, the zeros below would mean something else, so the test stops
    // here.
    ASSERT_EQ (control.GetPositionCount(), 1);

    EXPECT_EQ (ClickAndRead (control), 0.0);

    // A long drag in either direction.
    for (const int dy : { -300, 300 })
    {
        // The last point given repeats the press position, which makes the drag distance 300
        // pixels up or down, far more than a full travel.
        control.mouseDown (Mouse (control, { 20, 30 }));
        control.mouseDrag (Mouse (control, { 20, 30 + dy }, juce::ModifierKeys::leftButtonModifier, { 20, 30 }, true));
        control.mouseUp (Mouse (control, { 20, 30 + dy }, juce::ModifierKeys::leftButtonModifier, { 20, 30 }, true));
        EXPECT_EQ (control.getValue(), 0.0);
    }

    // Both a value above the range and a full proportion have to end at the one position there is.
    control.SetValue (7.0, true, true, false);
    control.SetNormalizedValue (1.0, true, true, false);
    EXPECT_EQ (control.getValue(), 0.0);
    EXPECT_EQ (control.NormalizedToValue (1.0), 0.0);
    // The module may hear nothing or hear zero several times; what it must not hear is another
    // value.
    for (const auto& line : module.Values())
        EXPECT_EQ (line, "value 0");
}

TEST_F (PSSwitchTest, AFullDragIsFortyPixelsAndSnapsToPositions)
{
    RecordingControl module ("wave", "Wave");
    auto& control = MakeSwitch (&module, 0);
    control.mouseDown (Mouse (control, { 20, 50 }));
    // From y 50 to y 30 is 20 pixels up, half of the forty, so half of the range 0 to 2 gives
    // position 1.
    control.mouseDrag (Mouse (control, { 20, 30 }, juce::ModifierKeys::leftButtonModifier, { 20, 50 }, true));
    EXPECT_EQ (control.getValue(), 1.0);
    // The distance still counts from the press: 45 pixels is more than a full travel, and the
    // value stops at 2.
    control.mouseDrag (Mouse (control, { 20, 5 }, juce::ModifierKeys::leftButtonModifier, { 20, 50 }, true));
    EXPECT_EQ (control.getValue(), 2.0);
    // If the release also counted as a click, the switch would turn at the end and show 1.
    control.mouseUp (Mouse (control, { 20, 5 }, juce::ModifierKeys::leftButtonModifier, { 20, 50 }, true));

    // A drag is one undo step and no click step.
    EXPECT_EQ (control.getValue(), 2.0);
    // One undo goes from 2 straight back to 0, so the stop at 1 left no step of its own.
    Undo().undo();
    EXPECT_EQ (control.getValue(), 0.0);
}

TEST_F (PSSwitchTest, SetValuesRoundToWholePositionsAndWaitWhileHeld)
{
    RecordingControl module ("wave", "Wave");
    auto& control = MakeSwitch (&module, 0);
    struct Case { double value; double shown; };
    // Halves go to the even position: 0.5 becomes 0 and 1.5 becomes 2, while 0.51 is past the half
    // and becomes 1. Values outside the range end at the nearer limit, so -3 gives 0 and 9 gives
    // 2.
    for (const auto& c : { Case { 1.5, 2 }, Case { 2.5, 2 }, Case { 0.5, 0 }, Case { 0.51, 1 }, Case { -3, 0 }, Case { 9, 2 } })
    {
        control.SetValue (c.value, true, false, false);
        EXPECT_EQ (control.getValue(), c.shown) << c.value;
    }

    // A proportion is cut down, not rounded: 0.99 of the span 2 is 1.98, which gives 1.
    EXPECT_EQ (control.NormalizedToValue (0.99), 1.0);
    EXPECT_EQ (control.ValueToNormalized (1.0), 0.5);
    control.SetNormalizedValue (0.5, true, true, false);
    EXPECT_EQ (control.getValue(), 1.0);
    EXPECT_EQ (module.held, 1.0);

    const auto press = Mouse (control, { 5, 5 });
    control.mouseDown (press);
    // With the button down the new value is not shown yet; the switch stays at 1 until the
    // release.
    control.SetValue (2.0, true, true, false);
    EXPECT_EQ (control.getValue(), 1.0);
    control.mouseUp (press);

    // A disabled switch ignores the proportion 0, so it still shows the 2 it has had since the
    // release.
    control.setEnabled (false);
    control.SetNormalizedValue (0.0, true, true, false);
    EXPECT_EQ (control.getValue(), 2.0);
}

TEST_F (PSSwitchTest, ADoubleClickNeitherResetsNorSteps)
{
    RecordingControl module ("wave", "Wave");
    auto& control = MakeSwitch (&module, 2);
    // Only the double click itself is sent, with no press or release around it. From the last
    // position a step would show as 1.
    control.mouseDoubleClick (Mouse (control, { 5, 5 }));
    EXPECT_EQ (control.getValue(), 2.0);
    EXPECT_TRUE (module.heard.isEmpty());
}

TEST_F (PSSwitchTest, ARightClickDoesNotStep)
{
    RecordingControl module ("wave", "Wave");
    auto& control = MakeSwitch (&module, 0);
    Click (control, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (control.getValue(), 0.0);
    EXPECT_TRUE (module.heard.isEmpty());
}

TEST_F (PSSwitchTest, ASkinWithoutPositionsLeavesClicksWithoutEffect)
{
    RecordingControl module ("wave", "Wave");
    auto& control = MakeSwitch (&module, 3, {});
    Click (control);
    // With no positions there is no range to limit the value, so the start value 3 stays even
    // though it is no position.
    EXPECT_EQ (control.getValue(), 3.0);
    EXPECT_EQ (control.GetPositionCount(), 0);
}

TEST_F (PSSwitchTest, StateIsTheValueUnderTheSwitchsName)
{
    RecordingControl module ("wave", "Wave");
    auto& control = MakeSwitch (&module, 0);
    control.SetValue (2.0, true, false, false);
    juce::ValueTree state ("state");
    control.SaveState (state);
    EXPECT_EQ ((double) state.getProperty ("wave"), 2.0);

    // Loading is a real change: the module is told the new value as well.
    state.setProperty ("wave", 1, nullptr);
    control.LoadState (state);
    EXPECT_EQ (control.getValue(), 1.0);
    EXPECT_EQ (module.held, 1.0);

    // JUCE turns text that is no number into 0, so without a check of the property the switch
    // would jump from 1 to 0 here.
    state.setProperty ("wave", "junk", nullptr);
    control.LoadState (state);
    EXPECT_EQ (control.getValue(), 1.0);
}

TEST_F (PSSwitchTest, DuringMidiLearnAClickPicksTheSwitchAndMovesNothing)
{
    RecordingControl module ("wave", "Wave");
    auto& control = MakeSwitch (&module, 0);
    Host().SetParameterIndex (control.GetHandle(), 0);
    core.MappingManager->SetLearnMode (true);
    Click (control);
    // The click is used up by the choice of the target, so it neither steps nor leaves anything to
    // undo.
    EXPECT_EQ (core.MappingManager->GetLearnTarget(), &control);
    EXPECT_EQ (control.getValue(), 0.0);
    EXPECT_FALSE (Undo().canUndo());
    core.MappingManager->SetLearnMode (false);

    // The press is over: values reach the switch again.
    control.SetValue (2.0, true, true, false);
    // A press left open would hold the 2 back, and the switch would still show 0.
    EXPECT_EQ (control.getValue(), 2.0);
}
