// The operations of the families whose controls the shell does not make yet, called through
// the table as a module calls them: every handle names no control of the family, so each
// operation changes nothing and answers as for a missing control, and a create operation
// makes nothing.
#include "controls/PSKnob.h"
#include "support/TestControls.h"
#include <string>

namespace
{
    // Calls one operation with a handle and checks its answer.
    struct Row
    {
        int slot;
        std::function<void (PSHost& host, int handle)> call;
    };

    struct CreateRow
    {
        int slot;
        std::function<int (PSHost& host, ModuleControl* control)> create;
    };
}

class PSHostNoControlTest : public ControlFixture
{
protected:
    PSKnob& MakeKnob()
    {
        const int handle = Host().CreateKnob (nullptr, 0.0, 10.0, 4.0);
        auto* knob = dynamic_cast<PSKnob*> (Panel().FindComponentByHandle (handle).get());
        EXPECT_NE (knob, nullptr);
        return *knob;
    }

    // Everything an operation could have changed: the panel's controls and the knob.
    juce::String PanelPicture (PSKnob& knob)
    {
        return juce::String (Panel().GetRegisteredComponents().size()) + " registered, "
             + juce::String (Panel().getNumChildComponents()) + " children, next handle "
             + juce::String (PSComponent::NextHandle) + "; knob " + juce::String (knob.getValue())
             + " in " + juce::String (knob.getMinimum()) + ".." + juce::String (knob.getMaximum())
             + " at " + knob.getBounds().toString() + (knob.isVisible() ? " shown" : " hidden")
             + (knob.isEnabled() ? " enabled" : " disabled") + " alpha " + juce::String (knob.getAlpha());
    }
};

TEST_F (PSHostNoControlTest, EveryOperationOnAHandleAnswersAsForAMissingControl)
{
    auto& knob = MakeKnob();
    knob.setBounds (10, 20, 30, 40);
    const int gone = MakeControl().GetHandle();
    Host().DeleteControl (gone);
    ASSERT_EQ (Panel().FindComponentByHandle (gone).get(), nullptr);

    const int knobHandle = knob.GetHandle();

    const Row rows[] {
        { 125, [] (PSHost& h, int x) { h.SetEllipseFillColor (x, 1, 2, 3, 255); } },
        { 126, [] (PSHost& h, int x) { h.SetEllipseOutlineColor (x, 1, 2, 3, 255); } },
        { 127, [] (PSHost& h, int x) { h.SetEllipseOutlineThickness (x, 2); } },
        { 173, [] (PSHost& h, int x) { h.SetLineColor (x, 1, 2, 3, 255); } },
        { 174, [] (PSHost& h, int x) { h.SetLineThickness (x, 4.0f); } },
        { 175, [] (PSHost& h, int x) { h.SetLineStart (x, 10, 10); } },
        { 176, [] (PSHost& h, int x) { h.SetLineEnd (x, 110, 10); } },
        { 177, [] (PSHost& h, int x) { h.SetLinePoints (x, 10, 10, 110, 10); } },
        { 178, [] (PSHost& h, int x) { h.SetLineArrow (x, true); } },
        { 179, [] (PSHost& h, int x) { h.SetLineArrowheadWidth (x, 12.0f); } },
        { 180, [] (PSHost& h, int x) { h.SetLineArrowheadLength (x, 12.0f); } },
        { 182, [] (PSHost& h, int x) { h.SetRectangleFillColor (x, 300, 0, 0, 255); } },
        { 183, [] (PSHost& h, int x) { h.SetRectangleOutlineColor (x, 0, 0, 0, 255); } },
        { 184, [] (PSHost& h, int x) { h.SetRectangleOutlineThickness (x, 2); } },
        { 185, [] (PSHost& h, int x) { h.SetRectangleCornerSize (x, 6); } },
        { 187, [] (PSHost& h, int x) { h.SetScrollbarRange (x, 0, 100); } },
        { 188, [] (PSHost& h, int x) { h.SetScrollbarVisibleSize (x, 20); } },
        { 189, [] (PSHost& h, int x) { h.SetScrollbarStepSize (x, 5); } },
        { 190, [] (PSHost& h, int x) { h.SetScrollbarPosition (x, 90); } },
        { 191, [] (PSHost& h, int x) { h.SetScrollbarThumbColor (x, 1, 2, 3, 255); } },
        { 192, [] (PSHost& h, int x) { h.SetScrollbarBackgroundColor (x, 1, 2, 3, 255); } },
        { 193, [] (PSHost& h, int x) { h.SetScrollbarThumbCornerSize (x, 2.0); } },
        { 224, [] (PSHost& h, int x) { h.SetCanvasHighResolution (x, true); } },
        { 225, [] (PSHost& h, int x) { h.RepaintCanvas (x); } },
        { 226, [] (PSHost& h, int x) { h.RepaintCanvasArea (x, 0, 0, 10, 10); } },
        { 228, [] (PSHost& h, int x) { h.AddJackToMultiJack (x, x); } },
        { 269, [] (PSHost& h, int x) { h.AddContainerGroup (x, "A"); } },
        { 271, [] (PSHost& h, int x) { h.RemoveContainerGroup (x, "A"); } },
        { 272, [] (PSHost& h, int x) { h.ShowContainerGroup (x, "A"); } },
        { 273, [&] (PSHost& h, int x) { h.AddControlToContainerGroup (x, knobHandle, "A"); } },
        { 274, [&] (PSHost& h, int x) { h.RemoveControlFromContainerGroup (x, knobHandle, "A"); } },
        { 275, [&] (PSHost& h, int x) { h.AddControlToContainer (x, knobHandle); } },
        { 276, [&] (PSHost& h, int x) { h.AddControlToContainer2 (x, knobHandle); } },
        { 277, [] (PSHost& h, int x) { h.ShowAllContainerControls (x); } },
        // Layouts go by name: the handle is a control to place in one that was never added.
        { 297, [] (PSHost& h, int) { h.AddLayout ("Wide", 900, 600); } },
        { 298, [] (PSHost& h, int) { h.RemoveLayout ("Tall"); } },
        { 299, [] (PSHost& h, int x) { EXPECT_FALSE (h.AddControlToLayout ("Narrow", x, 5, 5)); } },
        { 300, [] (PSHost& h, int) { h.SelectLayout ("Tall"); } },
        { 309, [] (PSHost& h, int) { h.SetTheme ("Dark"); } },
    };

    // Handles that never named a control, a deleted control's, and a knob's.
    const int handles[] { 0, -1, gone, knobHandle };
    PSHost* const module = core.Host;
    for (const auto& row : rows)
    {
        for (const int handle : handles)
        {
            SCOPED_TRACE ("slot " + std::to_string (row.slot) + ", handle " + std::to_string (handle));
            const auto before = PanelPicture (knob);
            row.call (*module, handle);
            EXPECT_EQ (PanelPicture (knob), before);
        }
    }
}

TEST_F (PSHostNoControlTest, CreateOperationsMakeNothing)
{
    auto& knob = MakeKnob();
    const CreateRow rows[] {
        { 124, [] (PSHost& h, ModuleControl* c) { return h.CreateEllipse (c); } },
        { 172, [] (PSHost& h, ModuleControl* c) { return h.CreateLine (c); } },
        { 181, [] (PSHost& h, ModuleControl* c) { return h.CreateRectangle (c); } },
        { 186, [] (PSHost& h, ModuleControl* c) { return h.CreateScrollbar (c, true, true); } },
        { 223, [] (PSHost& h, ModuleControl* c) { return h.CreateCanvas (c, 100, 50); } },
        { 227, [] (PSHost& h, ModuleControl* c) { return h.CreateJack (c, 0); } },
        { 229, [] (PSHost& h, ModuleControl* c) { return h.CreateMultiJack (c, 1); } },
    };

    PSHost* const module = core.Host;
    for (const auto& row : rows)
    {
        SCOPED_TRACE ("slot " + std::to_string (row.slot));
        TestModuleControl moduleControl ("new", "New");
        const auto before = PanelPicture (knob);
        EXPECT_EQ (row.create (*module, &moduleControl), 0);
        EXPECT_EQ (PanelPicture (knob), before);
        EXPECT_TRUE (moduleControl.calls.empty());
    }
}
