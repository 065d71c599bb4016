// The MPE tab with MPE forced on: its rows and their editors, each edit with one undo step
// per gesture, the live values polled from the module, the row menu and the tab's
// pitch-bend and highlight controls.
#include <gtest/gtest.h>
#include "midi/mpe/MPETestFixture.h"
#include "midi/window/CellContainer.h"
#include "midi/window/MPEKnobContainer.h"
#include "midi/window/MPETab.h"
#include "midi/window/MPETableListBox.h"
#include "midi/window/MPETableModel.h"
#include "controls/MyComboBox.h"
#include "controls/MyCurveControl.h"
#include "support/ScopedMPEMode.h"
#include "support/WaitUntil.h"

namespace
{
    using MPEColumn = MPETableModel::ColumnId;

    // Gives null for an empty cell, a cell that isn't a CellContainer, or content of another type,
    // so tests can use it to check the type. The cell owns the editor: the pointer is good only as
    // long as the cell is kept.
    template <typename Editor>
    Editor* MPEContentOf (const std::unique_ptr<juce::Component>& cell)
    {
        auto* holder = dynamic_cast<CellContainer*> (cell.get());
        return holder != nullptr ? dynamic_cast<Editor*> (holder->GetContent()) : nullptr;
    }
}

class MPETableTest : public MPEFixture
{
protected:
    // The members, the tab included, are built before this body runs, so steps recorded while they
    // were set up are cleared too.
    MPETableTest() { Undo().clearUndoHistory(); }

    // Passing no existing component makes the model create the cell anew from the link's present
    // state. The caller owns what is returned, hence the unique_ptr.
    std::unique_ptr<juce::Component> Cell (int row, int column)
    {
        return std::unique_ptr<juce::Component> (tab.GetModel().refreshComponentForCell (row, column, false, nullptr));
    }

    // Counts by undoing until nothing is left, then redoes the same number. The links end as they
    // were, so a test can go on to undo the last step and look at the result.
    int UndoSteps()
    {
        int steps = 0;
        while (Undo().undo())
            ++steps;
        for (int i = 0; i < steps; ++i)
            Undo().redo();
        return steps;
    }

    // Uses EXPECT because ASSERT can't be used in a function that returns a value. If there is no
    // link, the failure is recorded and a default record comes back.
    MPEAssignment LinkOf (PSComponent& control)
    {
        MPEAssignment link;
        EXPECT_TRUE (MPE().FindAssignment (&control, link));
        return link;
    }

    // Declared before the tab, so the mode is in force when the tab is built and until it has been
    // destroyed.
    ScopedMPEMode mpe { true, true };
    MPETab tab { core };
};

TEST_F (MPETableTest, RelativeAndAbsoluteLinksShowTheirOwnEditors)
{
    auto& relative = Control ("cutoff");
    auto& absolute = Control ("resonance");
    MPE().AssignControl (relative, MPEAssignment::TimbreY, 1, 0);
    MPE().AssignControl (absolute, MPEAssignment::PressureZ, 0, 1);
    ASSERT_EQ (tab.GetModel().getNumRows(), 2);

    // The relative link has a single amount knob and a polarity toggle, the absolute one a min and
    // a max knob and no toggle. The combo box ids 1, 2 and 3 stand for X, Y and Z.
    const struct { int row; const char* knobs; bool bipolarToggle; int dimensionId; } cases[] = {
        { 0, "Amount", true, 2 },
        { 1, "Min Max", false, 3 },
    };
    for (const auto& c : cases)
    {
        // Held in a variable, since the container pointer used in the loop below belongs to it.
        const auto knobs = Cell (c.row, MPEColumn::RangeColumn);
        auto* container = dynamic_cast<MPEKnobContainer*> (knobs.get());
        ASSERT_NE (container, nullptr);
        juce::StringArray names;
        for (int i = 0; i < container->GetNumKnobs(); ++i)
            names.add (container->GetKnob (i)->getName());
        EXPECT_EQ (names.joinIntoString (" "), c.knobs);
        EXPECT_EQ (Cell (c.row, MPEColumn::BipolarColumn) != nullptr, c.bipolarToggle);
        // The name column has no editor component: the model paints it.
        EXPECT_EQ (Cell (c.row, MPEColumn::NameColumn), nullptr);
        const auto param = Cell (c.row, MPEColumn::ParamColumn);
        EXPECT_EQ (MPEContentOf<MyComboBox> (param)->getSelectedId(), c.dimensionId);
        EXPECT_NE (MPEContentOf<MyCurveControl> (Cell (c.row, MPEColumn::CurveColumn)), nullptr);
    }
    // The two links are rows 0 and 1, so row 2 is just past the end and gets no editor.
    EXPECT_EQ (Cell (2, MPEColumn::ParamColumn), nullptr);
}

TEST_F (MPETableTest, ChoosingADimensionIsOneStepAndTheCurrentOneNone)
{
    auto& control = Control ("cutoff");
    MPE().AssignControl (control, MPEAssignment::PitchX, 0, 0);
    Undo().clearUndoHistory();
    const auto cell = Cell (0, MPEColumn::ParamColumn);
    auto* box = MPEContentOf<MyComboBox> (cell);

    // Id 1 is PitchX, which the link already has, so choosing it must leave nothing to undo.
    box->setSelectedId (1, juce::sendNotificationSync);
    EXPECT_FALSE (Undo().canUndo());
    box->setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (LinkOf (control).dimension, MPEAssignment::TimbreY);
    EXPECT_EQ (Undo().getUndoDescription(), "Change MPE");
    EXPECT_EQ (UndoSteps(), 1);
    Undo().undo();
    EXPECT_EQ (LinkOf (control).dimension, MPEAssignment::PitchX);
}

// The cells depend on the mode, so they are requested again after each switch. The polarity cell
// exists only while the link is relative, and can't be fetched before the mode is switched back.
TEST_F (MPETableTest, TheModeToggleSwapsTheKnobsAndThePolarityToggleIsUndoable)
{
    auto& control = Control ("cutoff");
    MPE().AssignControl (control, MPEAssignment::PitchX, 0, 0);
    Undo().clearUndoHistory();

    const auto mode = Cell (0, MPEColumn::AbsoluteColumn);
    MPEContentOf<juce::ToggleButton> (mode)->setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (LinkOf (control).absolute, 1);
    EXPECT_EQ (dynamic_cast<MPEKnobContainer&> (*Cell (0, MPEColumn::RangeColumn)).GetNumKnobs(), 2);
    EXPECT_EQ (Cell (0, MPEColumn::BipolarColumn), nullptr);

    MPEContentOf<juce::ToggleButton> (mode)->setToggleState (false, juce::sendNotificationSync);
    const auto polarity = Cell (0, MPEColumn::BipolarColumn);
    ASSERT_NE (polarity, nullptr);
    MPEContentOf<juce::ToggleButton> (polarity)->setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (LinkOf (control).polarity, 1);
    // Switching to absolute, switching back and setting the polarity are separate steps. The undo
    // that follows takes back the polarity alone.
    EXPECT_EQ (UndoSteps(), 3);
    Undo().undo();
    EXPECT_EQ (LinkOf (control).polarity, 0);
}

// The drag's start and end are reported to the model by hand, as no mouse is involved. In between,
// each value goes straight to the link, but a single step from 0.2 to 0.6 is recorded, without a
// stop at 0.4.
TEST_F (MPETableTest, AKnobDragUpdatesLiveAndLeavesOneStepBackToItsStart)
{
    auto& control = Control ("cutoff");
    MPE().AssignControl (control, MPEAssignment::PitchX, 0, 1);
    auto link = LinkOf (control);
    link.min = 0.2;
    // Sets the start value 0.2 before the history is cleared, so it is the state that the drag's
    // undo returns to.
    MPE().SetAssignment (control, link, false);
    Undo().clearUndoHistory();

    auto cell = Cell (0, MPEColumn::RangeColumn);
    auto& minKnob = *dynamic_cast<MPEKnobContainer&> (*cell).GetKnob (0);
    EXPECT_DOUBLE_EQ (minKnob.getValue(), 0.2);
    tab.GetModel().sliderDragStarted (&minKnob);
    minKnob.setValue (0.4, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (LinkOf (control).min, 0.4);
    minKnob.setValue (0.6, juce::sendNotificationSync);
    tab.GetModel().sliderDragEnded (&minKnob);

    EXPECT_DOUBLE_EQ (LinkOf (control).min, 0.6);
    EXPECT_EQ (UndoSteps(), 1);
    Undo().undo();
    EXPECT_DOUBLE_EQ (LinkOf (control).min, 0.2);

    // A drag back to where it began records nothing.
    Undo().clearUndoHistory();
    // The undo above has put the link back to 0.2. This drag passes 0.5 and ends at 0.2, so there
    // is no net change to record.
    tab.GetModel().sliderDragStarted (&minKnob);
    minKnob.setValue (0.5, juce::sendNotificationSync);
    minKnob.setValue (0.2, juce::sendNotificationSync);
    tab.GetModel().sliderDragEnded (&minKnob);
    EXPECT_FALSE (Undo().canUndo());
}

// With the control's amount from 0 to 1, the middle 0.5 is stored as 0, and 0.75 as 2 * 0.75 - 1 =
// 0.5, which is what typing "50 log" leads to.
TEST_F (MPETableTest, ATypedCurveIsOneStepStoredAsTwiceTheAmountLessOne)
{
    auto& control = Control ("cutoff");
    MPE().AssignControl (control, MPEAssignment::PitchX, 0, 0);
    Undo().clearUndoHistory();
    auto cell = Cell (0, MPEColumn::CurveColumn);
    auto* curve = MPEContentOf<MyCurveControl> (cell);
    curve->SetValueFromText (50.0, "50 log");
    // Posted messages are delivered before the link is read, so a change that travels by message
    // has arrived by then.
    DeliverPostedMessages();
    EXPECT_FLOAT_EQ (LinkOf (control).curve, 0.5f);
    EXPECT_EQ (UndoSteps(), 1);
    Undo().undo();
    EXPECT_FLOAT_EQ (LinkOf (control).curve, 0.0f);
}

TEST_F (MPETableTest, RowMenuRemovesOneLinkOrAllInOneStep)
{
    auto& first = Control ("cutoff");
    auto& second = Control ("resonance");
    MPE().AssignControl (first, MPEAssignment::PitchX, 0, 0);
    MPE().AssignControl (second, MPEAssignment::TimbreY, 0, 0);
    Undo().clearUndoHistory();

    // The row is given by its control's name, not by its index, which shifts as links are removed.
    tab.GetModel().PerformRowMenuItem (MPETableModel::RemoveItem, "cutoff");
    EXPECT_EQ (LinkedNames(), std::vector<juce::String> { "resonance" });
    tab.GetModel().PerformRowMenuItem (MPETableModel::RemoveAllItem, "resonance");
    EXPECT_EQ (MPE().GetNumAssignments(), 0);
    EXPECT_EQ (Undo().getUndoDescription(), "Clear MPE");
    // One step for each menu command, however many links it removes.
    EXPECT_EQ (UndoSteps(), 2);
}

// The live values are kept in pixels: 0.5 counts 17 up from the bottom row, and -0.5 with bipolar
// polarity counts 8 down from the middle.
TEST_F (MPETableTest, LiveValuesArePolledFromTheModuleAndDrawnByPolarity)
{
    auto& unipolar = Control ("cutoff");
    auto& bipolar = Control ("pan");
    MPE().AssignControl (unipolar, MPEAssignment::PressureZ, 0, 0);
    MPE().AssignControl (bipolar, MPEAssignment::PitchX, 1, 0);
    ModuleOf (unipolar).mpeValue = 0.5;
    ModuleOf (bipolar).mpeValue = -0.5;
    // Called directly instead of waiting for the timer. The model holds its own copy of the
    // values, which changes when it polls.
    tab.GetModel().timerCallback();
    EXPECT_EQ (tab.GetModel().GetLiveValue (0), 17);
    EXPECT_EQ (tab.GetModel().GetLiveValue (1), -8);

    // Paints the name cell alone into a cleared image, so a pixel in the bar's colour can come
    // only from this call.
    const auto paintRow = [&] (int row)
    {
        juce::Image picture (juce::Image::ARGB, 105, 36, true);
        juce::Graphics g (picture);
        tab.GetModel().paintCell (g, row, MPEColumn::NameColumn, 105, 36, false);
        return picture;
    };
    const juce::uint32 bar = 0xff7fffd4;
    // Unipolar 0.5: the bar's top at 35 - 17.
    const auto up = paintRow (0);
    EXPECT_NE (up.getPixelAt (0, 17).getARGB(), bar);
    EXPECT_EQ (up.getPixelAt (0, 18).getARGB(), bar);
    // Bipolar -0.5: 8 pixels down from the middle row 17.
    const auto down = paintRow (1);
    // The bar fills rows 17 to 24, eight in all. Rows 16 and 25 are checked as well, so a bar that
    // is too long at either end fails.
    EXPECT_NE (down.getPixelAt (0, 16).getARGB(), bar);
    EXPECT_EQ (down.getPixelAt (0, 17).getARGB(), bar);
    EXPECT_EQ (down.getPixelAt (0, 24).getARGB(), bar);
    EXPECT_NE (down.getPixelAt (0, 25).getARGB(), bar);
}

TEST_F (MPETableTest, EachPitchBendStepIsOneStepWithinTheRangeAndTheToggleDisablesIt)
{
    auto& slider = tab.GetBendRange();
    // The slider has the same limits, 2 and 96, that a range read from a preset is held to.
    EXPECT_EQ (slider.getMinimum(), 2.0);
    EXPECT_EQ (slider.getMaximum(), 96.0);
    slider.setValue (49.0, juce::sendNotificationSync);
    // Two changes in a row stay two steps: they aren't merged as the values of a knob drag are.
    slider.setValue (50.0, juce::sendNotificationSync);
    EXPECT_EQ (MPE().GetPitchBendRange(), 50);
    EXPECT_EQ (UndoSteps(), 2);

    tab.GetPitchBendToggle().setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (MPE().UsesPitchBend());
    // With pitch bend unused its range has no effect, so the slider is disabled.
    EXPECT_FALSE (slider.isEnabled());
}

TEST_F (MPETableTest, TheHighlightFollowsTheTabWhileTheButtonAsksForIt)
{
    auto& prefs = *PSPrefs::GetInstance();
    // The preferences are one object shared by the whole test program, so the value is kept here
    // and put back at the end for the tests that follow.
    const bool wasShown = prefs.bShowMPEHighlitedControls;
    tab.OnTabSelected();
    const bool startedOn = MPE().GetShowHighlight();
    // Selecting the tab applies the stored preference. The checks below compare with this start,
    // so the test holds whether the highlight began on or off.
    EXPECT_EQ (startedOn, wasShown);

    tab.GetShowButton().triggerClick();
    // triggerClick posts its click as a message, and nothing has changed until that is delivered.
    DeliverPostedMessages();
    EXPECT_NE (MPE().GetShowHighlight(), startedOn);
    EXPECT_EQ (tab.GetShowButton().getButtonText(), MPE().GetShowHighlight() ? "Hide" : "Show");
    EXPECT_EQ (prefs.bShowMPEHighlitedControls, MPE().GetShowHighlight());

    // Leaving the tab turns the highlight off whatever the button was set to, and the button's
    // text follows.
    tab.OnTabDeselected();
    EXPECT_FALSE (MPE().GetShowHighlight());
    EXPECT_EQ (tab.GetShowButton().getButtonText(), "Show");
    prefs.bShowMPEHighlitedControls = wasShown;
}
