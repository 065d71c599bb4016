// Value tooltips: typing a value into a control's bubble, the bubble's life while a control
// is adjusted, the manager's rules, and the tooltip window's hand-over of hovered controls.
#include "support/DesktopHelpers.h"
#include "support/TestControls.h"
#include "core/PSPrefs.h"
#include "editor/dialogs/ModifiedTooltipWindow.h"
#include "editor/dialogs/PSToolTip.h"
#include "editor/dialogs/PSToolTipManager.h"
#include "editor/dialogs/PSTooltipLabel.h"
#include "support/WaitUntil.h"

namespace
{
    // A value control as the knobs are: it shows value tooltips and takes typed values.
    class ValueControl : public TestControl
    {
    public:
        using TestControl::TestControl;

        bool ShowsValueTooltip() override { return showsValueTooltip; }
        // One decimal, so 10 is shown as "10.0". The edit field starts with this text, and typing
        // it again counts as no change.
        juce::String GetValueText() override { return juce::String (shownValue, 1); }
        // Takes the number already parsed and ignores the text, so the tests exercise the
        // tooltip's own reading of what was typed.
        void SetValueFromText (double value, const juce::String&) override { SetValue (value, true, false, false); }

        bool showsValueTooltip = true;
    };

    // Sets a setting for the length of a scope.
    struct ScopedUndoForControls
    {
        // The old setting is read in the initialiser, before the body overwrites it. The
        // destructor restores it even when an ASSERT leaves the test early.
        explicit ScopedUndoForControls (bool on) : previous (PSPrefs::GetInstance()->AddUndoForControls)
        {
            PSPrefs::GetInstance()->AddUndoForControls = on;
        }
        ~ScopedUndoForControls() { PSPrefs::GetInstance()->AddUndoForControls = previous; }
        bool previous;
    };
}

// Drives the tooltip manager of a gui without a real mouse. Controls are made through the host,
// the manager is told to show or edit their values, and FindToolTip gives the bubble belonging to
// a control, or null. Much of what follows happens on the message loop, such as the end of an
// edit, the refreshed text and the fading, so tests wait for those states instead of reading them
// straight after the call.
class PSToolTipTest : public ControlFixture
{
protected:
    PSToolTipTest() { core.Gui->setSize (800, 500); }

    ValueControl& MakeValueControl (TestModuleControl& moduleControl, double value)
    {
        // Handed to the host on the next line; the reference returned is good until the host
        // deletes the control.
        auto* control = new ValueControl (&core);
        Host().AdoptControl (*control, &moduleControl);
        control->SetValueTooltip (true);
        control->setBounds (100, 100, 40, 30);
        control->SetValue (value, true, false, false);
        return *control;
    }

    PSToolTipManager& Manager() { return core.Gui->GetToolTipManager(); }
    juce::UndoManager& Undo()   { return core.Gui->GetUndoManager(); }

    // Types the text into the control's open edit field and presses Return.
    void Type (PSComponent& control, const juce::String& typed)
    {
        // EditValue has to come first, or there is no field to type into. The ASSERTs here end
        // only this helper, not the calling test, which goes on to its own checks.
        auto* tip = Manager().FindToolTip (&control);
        ASSERT_NE (tip, nullptr);
        ASSERT_NE (tip->GetEditLabel(), nullptr);
        auto* field = tip->GetEditLabel()->getCurrentTextEditor();
        ASSERT_NE (field, nullptr);
        field->setText (typed);
        field->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        // Return does not end the edit at once, so the helper waits and callers can check the
        // result directly.
        ASSERT_TRUE (WaitUntil ([&] { return ! Manager().IsEditing(); }));
    }

    // The second text is the one that appears in undo descriptions, as in "Edit Cutoff".
    TestModuleControl cutoffObject { "cutoff", "Cutoff" };
    TestModuleControl resonanceObject { "resonance", "Resonance" };
};

TEST_F (PSToolTipTest, TypedValueBecomesTheControlsValueWithOneUndoStep)
{
    struct Row
    {
        const char* typed;
        double expected;
        bool changes;
    };
    // A comma works as the decimal point, and blanks or a unit around the number are dropped, so "
    // -6 dB" gives -6. Text without a finite number leaves the 10 in place.
    const Row rows[] {
        { "42", 42.0, true },
        { "0,5", 0.5, true },
        { " -6 dB", -6.0, true },
        { "75 %", 75.0, true },
        { "abc", 10.0, false },
        { "inf", 10.0, false },
        { "", 10.0, false },
        // The text already shown changes nothing.
        { "10.0", 10.0, false },
    };

    ScopedUndoForControls undoOn (true);
    auto& control = MakeValueControl (cutoffObject, 10.0);
    for (const auto& row : rows)
    {
        // The row before may have ended on its redone value, and its undo step is still in the
        // history. Without both resets, canUndo would tell about that row instead of this one.
        control.SetValue (10.0, true, false, false);
        Undo().clearUndoHistory();

        Manager().EditValue (&control);
        ASSERT_TRUE (Manager().IsEditing());
        auto* tip = Manager().FindToolTip (&control);
        ASSERT_NE (tip, nullptr);
        EXPECT_TRUE (tip->IsEditing());
        EXPECT_EQ (tip->GetEditLabel()->getText(), "10.0");

        Type (control, row.typed);
        EXPECT_DOUBLE_EQ (control.shownValue, row.expected) << row.typed;
        EXPECT_EQ (Undo().canUndo(), row.changes) << row.typed;
        if (! row.changes)
            continue;

        EXPECT_EQ (Undo().getUndoDescription(), "Edit Cutoff");
        ASSERT_TRUE (Undo().undo());
        EXPECT_DOUBLE_EQ (control.shownValue, 10.0) << row.typed;
        // Nothing is left after one undo, so the whole edit was a single step.
        EXPECT_FALSE (Undo().canUndo()) << row.typed;
        ASSERT_TRUE (Undo().redo());
        EXPECT_DOUBLE_EQ (control.shownValue, row.expected) << row.typed;
    }
}

TEST_F (PSToolTipTest, WithoutUndoForControlsAnEditMarksThePresetModified)
{
    ScopedUndoForControls undoOff (false);
    auto& control = MakeValueControl (cutoffObject, 10.0);
    // Checked beforehand, so that the dirty flag at the end can only come from the edit.
    ASSERT_FALSE (core.Gui->IsDirty());

    Manager().EditValue (&control);
    Type (control, "42");
    EXPECT_DOUBLE_EQ (control.shownValue, 42.0);
    EXPECT_FALSE (Undo().canUndo());
    EXPECT_TRUE (core.Gui->IsDirty());
}

TEST_F (PSToolTipTest, AfterAnEditTheBubbleShowsTheNewValueUntilTheMouseMoves)
{
    auto& control = MakeValueControl (cutoffObject, 10.0);
    Manager().EditValue (&control);
    Type (control, "42");

    auto* tip = Manager().FindToolTip (&control);
    ASSERT_NE (tip, nullptr);
    EXPECT_TRUE (tip->IsActive());
    EXPECT_FALSE (tip->IsEditing());
    EXPECT_TRUE (tip->StaysUntilMouseMoves());
    EXPECT_EQ (tip->getParentComponent(), core.Gui.get());
    // The bubble is active before its text is brought up to date, hence the wait.
    ASSERT_TRUE (WaitUntil ([&] { return tip->GetText() == "42.0"; }));
    EXPECT_TRUE (tip->isVisible());
}

TEST_F (PSToolTipTest, ControlRemovedWhileItsValueIsTypedLeavesLaterTooltipsWorking)
{
    auto& doomed = MakeValueControl (cutoffObject, 10.0);
    auto& other = MakeValueControl (resonanceObject, 20.0);
    Manager().EditValue (&doomed);
    auto* tip = Manager().FindToolTip (&doomed);
    ASSERT_NE (tip, nullptr);
    // Fetched while the control exists: Type looks the bubble up by its control and could not be
    // used after the deletion.
    auto* field = tip->GetEditLabel()->getCurrentTextEditor();
    ASSERT_NE (field, nullptr);

    Host().DeleteControl (doomed.GetHandle());
    field->setText ("42");
    field->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // The edit has to end even though its control is gone, because an edit still open would keep
    // every other bubble from showing.
    ASSERT_TRUE (WaitUntil ([&] { return ! Manager().IsEditing(); }));

    Manager().ShowValue (&other, false, false);
    EXPECT_NE (Manager().FindToolTip (&other), nullptr);
}

TEST_F (PSToolTipTest, BubbleHeldByTheMouseStaysUntilReleasedWhileAnotherFades)
{
    auto& held = MakeValueControl (cutoffObject, 10.0);
    auto& adjusted = MakeValueControl (resonanceObject, 20.0);
    // The second argument marks the bubble as held by the mouse, which keeps it from fading.
    Manager().ShowValue (&held, true, false);
    Manager().ShowValue (&adjusted, false, false);
    auto* heldTip = Manager().FindToolTip (&held);
    auto* adjustedTip = Manager().FindToolTip (&adjusted);
    ASSERT_NE (heldTip, nullptr);
    ASSERT_NE (adjustedTip, nullptr);

    ASSERT_TRUE (WaitUntil ([&] { return adjustedTip->GetText() == "20.0"; }));
    // The value rests: the bubble of the adjusted control fades and goes; the held one stays.
    ASSERT_TRUE (WaitUntil ([&] { return ! adjustedTip->IsActive(); }));
    // A faded bubble leaves the gui but remains with the manager, which is why it can be found and
    // reused further down.
    EXPECT_EQ (adjustedTip->getParentComponent(), nullptr);
    EXPECT_TRUE (heldTip->IsActive());
    EXPECT_TRUE (heldTip->isVisible());
    EXPECT_EQ (heldTip->GetText(), "10.0");

    // The release is what lets the held bubble fade like the other.
    heldTip->mouseUp (DesktopHelpers::MouseEventAt (held, { 5, 5 }, { 5, 5 }));
    ASSERT_TRUE (WaitUntil ([&] { return ! heldTip->IsActive(); }));

    // A faded bubble is reused by the next showing, and taken away by the clean-up.
    Manager().ShowValue (&adjusted, false, false);
    EXPECT_EQ (Manager().FindToolTip (&adjusted), adjustedTip);
    EXPECT_TRUE (adjustedTip->IsActive());
    // Called directly instead of waiting for the timer. The held bubble has faded and is deleted,
    // so heldTip must not be used from here on; the other was just shown again and survives.
    Manager().timerCallback (PSToolTipManager::cleanupTimer);
    EXPECT_EQ (Manager().FindToolTip (&held), nullptr);
    EXPECT_EQ (Manager().FindToolTip (&adjusted), adjustedTip);
}

TEST_F (PSToolTipTest, NoBubbleWhilePausedWhileAnotherIsEditedOrForControlsWithoutOne)
{
    auto& first = MakeValueControl (cutoffObject, 10.0);
    auto& second = MakeValueControl (resonanceObject, 20.0);

    // The three refusals are tried one at a time, each lifted before the next, so a missing bubble
    // has one cause only.
    second.showsValueTooltip = false;
    Manager().ShowValue (&second, false, false);
    EXPECT_EQ (Manager().FindToolTip (&second), nullptr);
    second.showsValueTooltip = true;

    Manager().SetPaused (true);
    Manager().ShowValue (&second, false, false);
    EXPECT_EQ (Manager().FindToolTip (&second), nullptr);
    Manager().SetPaused (false);

    Manager().EditValue (&first);
    Manager().ShowValue (&second, false, false);
    EXPECT_EQ (Manager().FindToolTip (&second), nullptr);

    // Removing all bubbles also ends the open edit, and with it the block on the second control.
    Manager().DeleteAll();
    EXPECT_FALSE (Manager().IsEditing());
    EXPECT_EQ (Manager().FindToolTip (&first), nullptr);
    Manager().ShowValue (&second, false, false);
    EXPECT_NE (Manager().FindToolTip (&second), nullptr);
}

TEST_F (PSToolTipTest, TooltipWindowHandsAHoveredValueControlToItsEditorsBubble)
{
    auto& control = MakeValueControl (cutoffObject, 10.0);
    // Shortens the hover delay to keep the test quick.
    Manager().hoverDelayMs = 20;
    ModifiedTooltipWindow window;

    // The window gets an empty tip and so draws nothing itself; asking for the tip is what starts
    // the control's own bubble.
    EXPECT_EQ (window.getTipFor (control), juce::String());
    ASSERT_TRUE (WaitUntil ([&] { return Manager().FindToolTip (&control) != nullptr; }));
    auto* tip = Manager().FindToolTip (&control);
    EXPECT_TRUE (tip->StaysUntilMouseMoves());
    EXPECT_FALSE (tip->IsHeldByMouse());
}
