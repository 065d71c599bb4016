// The editor root's modes: the tab window's requests and broadcasts, the MPE mode told to
// the module and shown on the toolbar, the keyboard panel and the value tooltips the settings
// allow.
#include "support/ModuleFixture.h"
#include "support/EditorAccess.h"
#include "controls/PSKnob.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"
#include "editor/toolbar/PSToolbar.h"
#include "support/ScopedMPEMode.h"
#include "support/WaitUntil.h"

namespace
{
    // Collects broadcasts in order of arrival. JUCE delivers them through the message loop, so a
    // test has to wait before reading the list, and must remove the listener before it is
    // destroyed.
    struct Broadcasts : juce::ActionListener
    {
        void actionListenerCallback (const juce::String& message) override { messages.add (message); }
        juce::StringArray messages;
    };

    // Copies out just the two MPE events in the order they came, so that other events the module
    // receives don't disturb counts and positions.
    std::vector<ProbeEvent> MpeEvents (const ProbeModule& probe)
    {
        std::vector<ProbeEvent> found;
        for (const auto& e : probe.events)
            if (e.event == ModuleEvent::MPEModeChanged || e.event == ModuleEvent::MPEAssignmentsChanged)
                found.push_back (e);
        return found;
    }
}

class EditorModesTest : public ModuleFixture {};

// Broadcasts go with the window opening and closing, not with a change of tab inside an open
// window.
TEST_F (EditorModesTest, TheTabWindowOpensSwitchesAndClosesWithOneBroadcastEach)
{
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    Broadcasts broadcasts;
    gui.addActionListener (&broadcasts);
    auto& prefs = *PSPrefs::GetInstance();
    // A known stored tab: it must survive the opening without a tab and become 0 at the later
    // opening on tab 0.
    prefs.lastTabShowing = 1;
    // Only in MPE mode has the window a tab bar to switch.
    const ScopedMPEMode mpe (true, true);

    // Opened without choosing a tab: none is chosen, and the stored tab stays.
    gui.ShowTabWindow (true, 2, true);
    EXPECT_TRUE (gui.HasTabWindow());
    // An open window with no tab chosen reads -1, whereas a closed one reads 2, so the two states
    // can be told apart.
    EXPECT_EQ (gui.GetCurrentTab(), -1);
    EXPECT_EQ (prefs.lastTabShowing, 1);
    EXPECT_GE (log.IndexOf ("Showing Tab Window + tab =2"), 0);

    // Already open: another tab, no broadcast; off screen the switch waits for the message loop.
    gui.ShowTabWindow (true, 1, true);
    EXPECT_TRUE (WaitUntil ([&] { return gui.GetCurrentTab() == 1; }));
    EXPECT_GE (log.IndexOf ("Switching to tab 1"), 0);
    EXPECT_EQ (gui.TabIndex, 1);

    gui.ShowTabWindow (false, 1, true);
    EXPECT_FALSE (gui.HasTabWindow());
    EXPECT_EQ (gui.GetCurrentTab(), 2);
    EXPECT_FALSE (gui.TabShown);
    EXPECT_GE (log.IndexOf ("Hiding Tab Window"), 0);

    // Opened on a tab: chosen and stored.
    gui.ShowTabWindow (true, 0, false);
    EXPECT_EQ (prefs.lastTabShowing, 0);
    EXPECT_TRUE (WaitUntil ([&] { return gui.GetCurrentTab() == 0; }));

    // The messages arrive later than the calls that send them. The list must then hold exactly
    // two: neither the switch to tab 1 nor the second opening, which passes false, adds one.
    ASSERT_TRUE (WaitUntil ([&] { return broadcasts.messages.size() >= 2; }));
    EXPECT_EQ (broadcasts.messages, juce::StringArray ({ "TAB_PANEL_SHOWN", "TAB_PANEL_HIDDEN" }));
    // The broadcaster keeps a plain pointer to the listener, which is a local of this test.
    gui.removeActionListener (&broadcasts);
}

// Switching must tell the module the new mode first and then that the assignments changed, and the
// saved state must carry the mode.
TEST_F (EditorModesTest, TheMpeModeIsToldToTheModuleAndKeptForTheState)
{
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    auto& probe = Probe (*processor);

    for (const bool on : { true, false })
    {
        // Each round counts its own events, so those of setup and of the round before are dropped.
        probe.events.clear();
        gui.SetMPEMode (on);
        EXPECT_EQ (gui.IsMPEMode(), on);
        const auto events = MpeEvents (probe);
        ASSERT_EQ (events.size(), 2u);
        EXPECT_EQ (events[0].event, ModuleEvent::MPEModeChanged);
        EXPECT_EQ (events[0].value, on ? 1.0 : 0.0);
        EXPECT_EQ (events[1].event, ModuleEvent::MPEAssignmentsChanged);
        EXPECT_EQ (events[1].value, 0.0);
        EXPECT_GE (log.IndexOf (on ? "MPE Mode = true" : "MPE Mode = false"), 0);

        // A fresh tree in each round, so the property read back can only come from this save.
        juce::ValueTree state ("savedState");
        gui.SavePluginStateToValueTree (state);
        EXPECT_EQ ((bool) state["bUsingMPEInPreset"], on);
    }

    // A restored state switches the mode.
    juce::ValueTree state ("savedState");
    // The loop ended with the mode off, so restoring true is a real change and must reach the
    // module as 1.0.
    state.setProperty ("bUsingMPEInPreset", true, nullptr);
    probe.events.clear();
    gui.LoadPluginStateFromValueTree (state);
    EXPECT_TRUE (gui.IsMPEMode());
    // Only the first event is checked here; this guards the access to it.
    ASSERT_FALSE (MpeEvents (probe).empty());
    EXPECT_EQ (MpeEvents (probe)[0].value, 1.0);
}

TEST_F (EditorModesTest, TheMpeModeBringsTheToolbarsMpeItemWhereMpeIsOffered)
{
    for (const bool offered : { true, false })
    {
        auto processor = MakeProcessor();
        auto& gui = GuiOf (*processor);
        // Set before the mode is switched, because whether MPE is offered decides if switching on
        // adds the item.
        const ScopedMPEMode mpe (offered, false);
        auto& toolbar = gui.GetToolbar();
        gui.SetMPEMode (true);
        EXPECT_EQ (toolbar.FindItem (PSToolbarItemFactory::MPE) != nullptr, offered) << offered;
        gui.SetMPEMode (false);
        // With the mode off the item is absent in both rounds, so where MPE is offered it must
        // have been removed again.
        EXPECT_EQ (toolbar.FindItem (PSToolbarItemFactory::MPE), nullptr) << offered;
    }
}

// The two settings are independent: one counts for a control held by the mouse, the other for one
// turned by other means.
TEST_F (EditorModesTest, AControlShowsItsValueOnlyAsTheTooltipSettingsAllow)
{
    struct Row
    {
        bool onMouseDown, whenAdjusting, heldByMouse, shown;
    };
    // In the third row the control is held and the press setting is on, so the value shows. In the
    // sixth it is also held, but only the adjusting setting is on, so nothing shows.
    const Row rows[] {
        { false, false, true, false },
        { false, false, false, false },
        { true, false, true, true },
        { true, false, false, false },
        { false, true, false, true },
        { false, true, true, false },
    };
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    auto& control = Probe (*processor).AddControl ("cutoff");
    const int handle = Host (*processor).CreateKnob (&control, 0.0, 100.0, 10.0);
    // The host hands back a handle, so the knob itself is looked up in the panel. The cast gives
    // null if the handle belongs to another kind of component.
    auto* knob = dynamic_cast<PSKnob*> (gui.GetContainer().FindComponentByHandle (handle).get());
    ASSERT_NE (knob, nullptr);
    auto& prefs = *PSPrefs::GetInstance();

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String ("on press ") + (row.onMouseDown ? "on" : "off") + ", adjusting "
                      + (row.whenAdjusting ? "on" : "off") + (row.heldByMouse ? ", held" : ", turned"));
        // Without this the tooltip shown by the third row would still be found in the fourth,
        // which expects none.
        gui.GetToolTipManager().DeleteAll();
        prefs.bShowTooltipsOnMouseDown = row.onMouseDown;
        prefs.bShowTooltipsWhenAdjustingAControl = row.whenAdjusting;
        gui.ShowControlTooltip (knob, row.heldByMouse, false);
        EXPECT_EQ (gui.GetToolTipManager().FindToolTip (knob) != nullptr, row.shown);
    }
    // The preferences outlive this test, so it leaves the press setting on and the adjusting one
    // off for whatever runs next.
    prefs.bShowTooltipsOnMouseDown = true;
    prefs.bShowTooltipsWhenAdjustingAControl = false;
}
