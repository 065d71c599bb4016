// Undo steps for control values: they find the control by name each time, skip the first
// perform when the edit has already happened, and do nothing once the control is gone.
#include "support/TestControls.h"
#include "controls/undo/PSComponentUndo.h"

class PSComponentUndoTest : public ControlFixture
{
protected:
    juce::UndoManager& Undo() { return undo; }

    TestControl& Named (const juce::String& name, TestModuleControl& module)
    {
        auto& control = MakeControl (&module);
        control.SetName (name);
        return control;
    }

    juce::UndoManager undo;
};

TEST_F (PSComponentUndoTest, AStepForAnEditThatHappenedIsUndoneAndRedone)
{
    TestModuleControl module;
    auto& control = Named ("cutoff", module);
    control.SetValue (70.0, true, true, false);
    module.calls.clear();

    Undo().beginNewTransaction ("Set Cutoff");
    Undo().perform (new PSComponentUndo (core, control, 20.0, 70.0, true));
    // Adding only arms the step: the control and the module hear nothing.
    EXPECT_EQ (control.shownValue, 70.0);
    EXPECT_EQ (module.Count ("ValueChanged"), 0);
    EXPECT_EQ (Undo().getUndoDescription(), "Set Cutoff");

    ASSERT_TRUE (Undo().undo());
    EXPECT_EQ (control.shownValue, 20.0);
    ASSERT_EQ (module.Count ("ValueChanged"), 1);
    EXPECT_EQ (module.calls.back().value, 20.0);
    EXPECT_EQ (Undo().getRedoDescription(), "Set Cutoff");

    ASSERT_TRUE (Undo().redo());
    EXPECT_EQ (control.shownValue, 70.0);
    EXPECT_EQ (module.calls.back().value, 70.0);
    const auto& last = control.setValueCalls.back();
    EXPECT_TRUE (last.updateControl);
    EXPECT_TRUE (last.notifyModule);
}

TEST_F (PSComponentUndoTest, AStepThatDoesNotSkipAppliesTheNewValueWhenAdded)
{
    TestModuleControl module;
    auto& control = Named ("level", module);
    control.SetValue (35.0, true, false, false);

    Undo().beginNewTransaction ("Edit Level");
    Undo().perform (new PSComponentUndo (core, control, 35.0, 50.0, false));
    EXPECT_EQ (control.shownValue, 50.0);
    EXPECT_EQ (module.Count ("ValueChanged"), 1);

    Undo().undo();
    EXPECT_EQ (control.shownValue, 35.0);
}

TEST_F (PSComponentUndoTest, TheStepFollowsTheNameAndIgnoresAVanishedControl)
{
    TestModuleControl firstModule, laterModule;
    auto* first = &Named ("drive", firstModule);

    Undo().beginNewTransaction ("Set Drive");
    Undo().perform (new PSComponentUndo (core, *first, 10.0, 90.0, true));

    // The module re-creates the control: the step reaches the new one by its name.
    first->Destroy();
    auto& later = Named ("drive", laterModule);
    ASSERT_TRUE (Undo().undo());
    EXPECT_EQ (later.shownValue, 10.0);
    EXPECT_EQ (laterModule.Count ("ValueChanged"), 1);
    EXPECT_EQ (firstModule.Count ("ValueChanged"), 0);

    later.Destroy();
    EXPECT_TRUE (Undo().redo());
    EXPECT_EQ (laterModule.Count ("ValueChanged"), 1);
}
