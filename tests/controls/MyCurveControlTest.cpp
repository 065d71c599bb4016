// The mapping curve editor: its value texts, typed amounts and the reset of its menu.
#include <gtest/gtest.h>
#include "controls/MyCurveControl.h"
#include "controls/ValueEditMenu.h"
#include "support/TestControls.h"
#include "support/WaitUntil.h"

namespace
{
    // Counts deliveries, not sends: a ChangeBroadcaster posts its message and merges several
    // pending ones into a single callback.
    struct CurveChanges final : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    };
}

class MyCurveControlTest : public ControlFixture {};

TEST_F (MyCurveControlTest, ValueTextNamesTheDirectionAndTheBend)
{
    // The percentage is (0.5 - amount) * 200: 0.3 gives +40, 0.75 gives -50 and 0.0 gives +100.
    // Positive reads as Exp, negative as Log.
    const struct { double amount; const char* text; } cases[] = {
        { 0.5, "Linear" }, { 0.3, "+40.0% (Exp)" }, { 0.75, "-50.0% (Log)" }, { 0.0, "+100.0% (Exp)" },
    };
    for (const auto& c : cases)
    {
        MyCurveControl curve (&core);
        curve.SetCurveAmount ((float) c.amount);
        EXPECT_EQ (curve.GetValueText(), c.text) << c.amount;
    }
}

TEST_F (MyCurveControlTest, TypedTextsBendTheCurveAndTellTheListeners)
{
    // The amount is 0.5 - number / 200, so 20 gives 0.4. The word log turns the sign round, giving
    // 0.6, and lin gives 0.5 whatever the number. Results are held within 0 to 1: 300 would give
    // -1 and ends at 0, -300 would give 2 and ends at 1.
    const struct { double number; const char* text; double amount; } cases[] = {
        { 20, "20 exp", 0.4 }, { 20, "20 log", 0.6 }, { -20, "-20", 0.6 }, { 20, "20", 0.4 },
        { 0, "0", 0.5 }, { 35, "lin", 0.5 }, { 300, "300 exp", 0.0 }, { -300, "-300", 1.0 },
    };
    for (const auto& c : cases)
    {
        MyCurveControl curve (&core);
        curve.SetCurveAmount (0.9f);
        CurveChanges changes;
        curve.addChangeListener (&changes);
        curve.SetValueFromText (c.number, c.text);
        EXPECT_NEAR (curve.GetValue(), c.amount, 1e-6) << c.text;
        // The gesture starts from the amount in force before the text was typed.
        EXPECT_DOUBLE_EQ (curve.GetValueAtGestureStart(), 0.9f) << c.text;
        // Change messages are asynchronous, so the count is right only after they have been
        // delivered.
        DeliverPostedMessages();
        EXPECT_EQ (changes.count, 1) << c.text;
        // The listener is destroyed before the curve, since it was declared later, so it is taken
        // off first.
        curve.removeChangeListener (&changes);
    }
}

TEST_F (MyCurveControlTest, ReturnToDefaultStraightensTheCurveAndIsGreyedWhenStraight)
{
    MyCurveControl curve (&core);
    EXPECT_FALSE (curve.HasPopupMenu());
    const auto straightMenu = ValueEditMenu::Build (curve.GetValue() == MyCurveControl::StraightAmount);
    // On a straight curve, editing the value is the one enabled entry; the reset is greyed.
    for (juce::PopupMenu::MenuItemIterator it (straightMenu); it.next();)
        EXPECT_EQ (it.getItem().isEnabled, it.getItem().itemID == ValueEditMenu::EditValue);

    curve.SetCurveAmount (0.2f);
    curve.PerformMenuItem (ValueEditMenu::ReturnToDefaultValue);
    EXPECT_DOUBLE_EQ (curve.GetValue(), 0.5);
    EXPECT_EQ (curve.GetValueText(), "Linear");
}
