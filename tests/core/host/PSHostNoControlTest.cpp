// The operations of the families whose controls the shell does not make yet, called through
// the table as a module calls them: every handle names no control of the family, so each
// operation changes nothing and answers as for a missing control.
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
