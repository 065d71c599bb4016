// Pointer moves over the bare panel and over the value controls reach the cable layer: a
// cable under the pointer moves out of its way, and a move without Ctrl ends click-to-connect.
// A toggle's moves only go to the module.
#include "support/CableFixture.h"

class CableHoverTest : public CableFixture
{
protected:
    CableHoverTest()
    {
        Cables().GetCablePrefs().CablesMoveAway = true;
        auto& out = MakeJack ("out", 0, { 100, 100, 40, 40 });
        auto& in = MakeJack ("in", 1, { 500, 100, 40, 40 });
        cable = Connect (out, in);
        const auto& body = cable->GetBody();
        onCable = body.getPointAlongPath (body.getLength() * 0.5f);
    }

    // A move with no button and no key held.
    static juce::MouseEvent PointerMove (juce::Component& on, juce::Point<float> at) { return MouseAt (on, at, {}); }

    // Where the pointer is when it is over the cable, and a point far from it.
    juce::Point<float> onCable;
    const juce::Point<float> farAway { 790.0f, 490.0f };
    Cable* cable = nullptr;
};

TEST_F (CableHoverTest, MovesOverTheValueControlsAndTheBarePanelReachTheCableLayerButNotOverAToggle)
{
    ASSERT_NE (cable, nullptr);
    struct Case { const char* name; std::function<int (ModuleControl*)> create; bool enabled, reaches; };
    const Case cases[] {
        { "knob", [this] (ModuleControl* c) { return Host().CreateKnob (c, 0.0, 1.0, 0.0); }, true, true },
        { "slider", [this] (ModuleControl* c) { return Host().CreateSlider (c, 1, 0.0, 1.0, 0.0, 0); }, true, true },
        { "switch", [this] (ModuleControl* c) { return Host().CreateSwitch (c, 0); }, true, true },
        { "push button", [this] (ModuleControl* c) { return Host().CreateButton (c); }, true, true },
        { "toggle", [this] (ModuleControl* c) { return Host().CreateToggle (c, false, 0); }, true, false },
        { "disabled knob", [this] (ModuleControl* c) { return Host().CreateKnob (c, 0.0, 1.0, 0.0); }, false, false },
        { "disabled slider", [this] (ModuleControl* c) { return Host().CreateSlider (c, 1, 0.0, 1.0, 0.0, 0); }, false, false },
        { "disabled switch", [this] (ModuleControl* c) { return Host().CreateSwitch (c, 0); }, false, false },
        { "disabled push button", [this] (ModuleControl* c) { return Host().CreateButton (c); }, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestModuleControl moduleControl (c.name);
        const int handle = c.create (&moduleControl);
        Host().SetWantsMouseEvents (handle, true);
        auto* control = Panel().FindComponentByHandle (handle).get();
        ASSERT_NE (control, nullptr);
        auto& component = *control->GetComponent();
        component.setBounds (juce::Rectangle<int> (60, 60).withCentre (onCable.toInt()));
        component.setEnabled (c.enabled);

        Cables().SetConnectMode (true);
        cable->MoveAwayFromMouse (farAway);
        ASSERT_FALSE (cable->IsMovingAway());

        component.mouseMove (PointerMove (component, onCable - component.getPosition().toFloat()));
        EXPECT_EQ (cable->IsMovingAway(), c.reaches);
        EXPECT_EQ (Cables().IsConnectMode(), ! c.reaches);
        // The module hears of the move from every enabled control.
        EXPECT_EQ (moduleControl.Count ("MouseMove"), c.enabled ? 1 : 0);

        Cables().SetConnectMode (false);
        control->Destroy();
    }
}

TEST_F (CableHoverTest, OnlyMovesOverThePanelItselfReachTheCableLayerFromThePanel)
{
    ASSERT_NE (cable, nullptr);
    juce::Component child;
    Panel().addAndMakeVisible (child);
    child.setBounds (Panel().getLocalBounds());

    struct Case { const char* name; juce::Component& eventComponent; bool reaches; };
    const Case cases[] { { "a control's move", child, false }, { "the panel's own move", Panel(), true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Cables().SetConnectMode (true);
        cable->MoveAwayFromMouse (farAway);
        Panel().mouseMove (PointerMove (c.eventComponent, onCable));
        EXPECT_EQ (cable->IsMovingAway(), c.reaches);
        EXPECT_EQ (Cables().IsConnectMode(), ! c.reaches);
        Cables().SetConnectMode (false);
    }
}
