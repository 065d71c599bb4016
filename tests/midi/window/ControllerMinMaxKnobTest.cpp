// The range knob of the MIDI window's tables: its value text, typed percentages, the reset
// of its menu reaching the owner's listener, the preset marked modified, and its cell.
#include <gtest/gtest.h>
#include "midi/window/ControlKnobContainer.h"
#include "midi/window/ControllerMinMaxKnob.h"
#include "controls/ValueEditMenu.h"
#include "support/TestControls.h"

namespace
{
    // Keeps each value in the order heard, so a test can check how often the knob notified as well
    // as what it sent.
    struct KnobListener final : juce::Slider::Listener
    {
        void sliderValueChanged (juce::Slider* slider) override { heard.push_back (slider->getValue()); }
        std::vector<double> heard;
    };

    // Looks through the top level of the menu. A missing item is reported as a failure of its own,
    // because the false returned for it would otherwise satisfy a test that expects a greyed item.
    bool MenuItemEnabled (const juce::PopupMenu& menu, int id)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().itemID == id)
                return it.getItem().isEnabled;
        ADD_FAILURE() << "no item " << id;
        return false;
    }
}

class ControllerMinMaxKnobTest : public ControlFixture {};

// The value from 0 to 1 is shown times 100 with one decimal, even for whole numbers: 0.257 gives
// "25.7%" and 1.0 gives "100.0%".
TEST_F (ControllerMinMaxKnobTest, ValueTextIsAPercentageWithTheNameWhenAsked)
{
    const struct { bool showName; double value; const char* text; } cases[] = {
        { false, 0.257, "25.7%" },
        { true, 0.257, "min: 25.7%" },
        { false, 0.0, "0.0%" },
        { false, 1.0, "100.0%" },
    };
    for (const auto& c : cases)
    {
        ControllerMinMaxKnob knob (&core, c.showName, 0.0);
        knob.setName ("min");
        knob.setValue (c.value, juce::dontSendNotification);
        EXPECT_EQ (knob.GetValueText(), c.text) << c.value;
    }
}

TEST_F (ControllerMinMaxKnobTest, TypedNumbersArePercentagesClampedToTheRangeAndReachTheListener)
{
    // The typed number is divided by 100 and then clamped: 150 becomes 1.5 and ends at 1.0, -5
    // ends at 0.0, and 42 gives 0.42.
    const struct { double typed; double value; } cases[] = { { 150.0, 1.0 }, { -5.0, 0.0 }, { 42.0, 0.42 } };
    for (const auto& c : cases)
    {
        ControllerMinMaxKnob knob (&core, false, 0.0);
        // Starts at a value none of the cases results in. A slider doesn't notify when its value
        // stays the same, so each case has to be a real change.
        knob.setValue (0.5, juce::dontSendNotification);
        KnobListener listener;
        knob.addListener (&listener);
        knob.SetValueFromText (c.typed, juce::String (c.typed));
        EXPECT_DOUBLE_EQ (knob.getValue(), c.value) << c.typed;
        // Heard once, and before the call returned: no messages are delivered in between.
        ASSERT_EQ (listener.heard.size(), 1u) << c.typed;
        EXPECT_DOUBLE_EQ (listener.heard[0], c.value);
        // The listener was declared after the knob and so is destroyed first. It has to be taken
        // off while both exist.
        knob.removeListener (&listener);
    }
}

TEST_F (ControllerMinMaxKnobTest, ReturnToDefaultIsGreyedAtTheDefaultAndResetsThroughTheListener)
{
    ControllerMinMaxKnob knob (&core, true, 0.5);
    knob.setValue (0.5, juce::dontSendNotification);
    // Build is told whether the knob stands at its default, the third constructor argument, and
    // greys the item if so.
    EXPECT_FALSE (MenuItemEnabled (ValueEditMenu::Build (knob.getValue() == knob.GetDefaultValue()),
                                   ValueEditMenu::ReturnToDefaultValue));

    knob.setValue (0.8, juce::dontSendNotification);
    KnobListener listener;
    knob.addListener (&listener);
    // Runs the item's action directly, without opening a menu. The listener must hear the 0.5,
    // since that is how the owner learns of a reset.
    knob.PerformMenuItem (ValueEditMenu::ReturnToDefaultValue);
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.5);
    EXPECT_EQ (listener.heard, std::vector<double> { 0.5 });
    knob.removeListener (&listener);
}

TEST_F (ControllerMinMaxKnobTest, TypingAndDragsMarkThePresetModifiedAndRecordTheDragStart)
{
    ControllerMinMaxKnob knob (&core, false, 0.0);
    core.Gui->SetDirty (false, false);
    knob.SetValueFromText (30.0, "30");
    EXPECT_TRUE (core.Gui->IsDirty());

    // Cleared again, or the mark left by the typed value would hide a drag that sets none.
    core.Gui->SetDirty (false, false);
    // Both values are set silently and the drag calls are made by hand, so the modified mark has
    // to come from the drag itself. The start value is taken when the drag begins: it stays 0.2
    // after the knob moved to 0.6.
    knob.setValue (0.2, juce::dontSendNotification);
    knob.startedDragging();
    knob.setValue (0.6, juce::dontSendNotification);
    knob.stoppedDragging();
    EXPECT_DOUBLE_EQ (knob.DragStartValue, 0.2);
    EXPECT_TRUE (core.Gui->IsDirty());
}

TEST_F (ControllerMinMaxKnobTest, TheCellCentresASquareKnobFivePixelsDown)
{
    ControlKnobContainer cell (&core);
    cell.setSize (44, 40);
    // The 31-pixel knob leaves 13 of the cell's 44 pixels in width, split into 7 on the left and 6
    // on the right.
    EXPECT_EQ (cell.GetKnob().getBounds(), juce::Rectangle<int> (7, 5, 31, 31));
    EXPECT_FALSE (cell.GetKnob().HasPopupMenu());
}

TEST_F (ControllerMinMaxKnobTest, ItsOwnArtworkDrawsTheRingUpToTheValue)
{
    ControllerMinMaxKnob knob (&core, false, 0.0);
    knob.setValue (1.0, juce::dontSendNotification);
    juce::Image picture (juce::Image::ARGB, 33, 33, true);
    {
        // The graphics context ends with this block, so the drawing is finished before pixels are
        // read.
        juce::Graphics g (picture);
        knob.paintEntireComponent (g, false);
    }
    // The lit ring (#c747b2) at its left, and the base's light grey in the middle.
    const auto ring = picture.getPixelAt (1, 16);
    // The lit colour has red 199 and green 71. The limits leave room for smoothed edges but still
    // rule out a grey, whose red and green are equal.
    EXPECT_GT (ring.getRed(), 150);
    EXPECT_LT (ring.getGreen(), 120);
    EXPECT_GT (picture.getPixelAt (16, 20).getBrightness(), 0.5f);
}
