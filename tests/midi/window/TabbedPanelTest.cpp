// The MIDI window: its tabs following MPE mode (forced on for the "MPE" tab), the learn
// button and the scope of new mappings, MIDI learn ended when the "MIDI" tab is left or the
// window hides, and a picture of the window with a few mappings.
#include <gtest/gtest.h>
#include "support/ComponentCapture.h"
#include "support/MappingFixture.h"
#include "support/ScopedMPEMode.h"
#include "support/WaitUntil.h"
#include "core/PSPrefs.h"
#include "midi/window/ControllerMapTab.h"
#include "midi/window/MPETab.h"
#include "midi/window/MPETableListBox.h"
#include "midi/mpe/MPEManager.h"
#include "midi/window/MyTabbedComponent.h"
#include "midi/window/TabbedPanel.h"

// Drives the MIDI window in two ways: through the core's Gui, which opens, rebuilds and hides its
// one window, and through panels that a test builds for itself. Both read and write the same
// PSPrefs object and share the fixture's mapping manager and the Gui's undo manager, so a test
// sets the preferences it depends on before a panel is built. Tab switches and button clicks can
// finish in later messages. For that reason many checks wait for a condition or deliver posted
// messages before they look.
class TabbedPanelTest : public MappingFixture
{
protected:
    TabbedPanelTest() { core.Gui->GetUndoManager().clearUndoHistory(); }
    // Hides the Gui's window after each test, also when a failed ASSERT left the test early, so
    // the next one does not start with it open.
    ~TabbedPanelTest() override { core.Gui->ShowTabWindow (false, 2, false); }
};

TEST_F (TabbedPanelTest, WithoutMPETheMidiTabStandsAloneAndKeepsItsLiveValuesRunning)
{
    // Declared before the panel, so the mode holds while the panel is built and until after it is
    // destroyed.
    const ScopedMPEMode mpe (false, true);
    TabbedPanel panel (core);
    // With a single tab there is no tab bar at all: the MIDI tab sits in the panel directly, and a
    // request for tab 1 leaves the current tab at 0.
    EXPECT_EQ (panel.GetTabbedComponent(), nullptr);
    ASSERT_NE (panel.GetMidiTab(), nullptr);
    EXPECT_EQ (panel.GetMPETab(), nullptr);
    panel.SetCurrentTab (1);
    DeliverPostedMessages();
    EXPECT_EQ (panel.GetCurrentTab(), 0);

    auto& control = NamedControl ("cutoff");
    Manager().AddMapping (MidiMapping (control, CC (7, 0)));
    Manager().ProcessMidiMessage (CC (7, 127));
    Tick();
    // Nobody calls RefreshLiveValues() here, so the 35 can come only from the refreshing that the
    // open panel keeps going.
    EXPECT_TRUE (WaitUntil ([&] { return Manager().GetLiveValue (0) == 35; }));
}

TEST_F (TabbedPanelTest, TurningMPEOnRebuildsWithBothTabsAndTheMPETabCurrent)
{
    const ScopedMPEMode mpe (true, true);
    auto& prefs = *PSPrefs::GetInstance();
    // The window has to open without tabs first, or turning MPE on would have nothing to change.
    prefs.bMPEMode = false;
    core.Gui->ShowTabWindow (true, 0, false);
    // The pointer is used again after both changes of mode: a rebuild replaces what is inside the
    // panel, not the panel itself.
    auto* panel = core.Gui->GetTabWindow();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (panel->GetTabbedComponent(), nullptr);

    prefs.bMPEMode = true;
    core.Gui->SetMPEMode (true);
    ASSERT_NE (panel->GetTabbedComponent(), nullptr);
    EXPECT_EQ (panel->GetTabbedComponent()->getTabNames(), juce::StringArray ({ "MIDI", "MPE" }));
    // The new tab becomes current some messages later. The remembered tab is checked after this
    // wait for the same reason.
    EXPECT_TRUE (WaitUntil ([&] { return core.Gui->GetCurrentTab() == TabbedPanel::MpeTab; }));
    EXPECT_EQ (prefs.lastTabShowing, TabbedPanel::MpeTab);

    prefs.bMPEMode = false;
    core.Gui->SetMPEMode (false);
    EXPECT_EQ (panel->GetTabbedComponent(), nullptr);
    EXPECT_NE (panel->GetMidiTab(), nullptr);
}

TEST_F (TabbedPanelTest, WhenTheProductKeepsMPEOffTheSettingAddsNoTab)
{
    const ScopedMPEMode mpe (false, true);
    TabbedPanel panel (core);
    // Asking for tabs while MPE is kept off gives a tab bar holding one tab, unlike the first
    // test, where there is no bar. A request for tab 1 therefore ends differently: -1, JUCE's
    // index for no current tab, instead of 0.
    panel.Rebuild (true);
    ASSERT_NE (panel.GetTabbedComponent(), nullptr);
    EXPECT_EQ (panel.GetTabbedComponent()->getNumTabs(), 1);
    // "lastTabShowing" or a request naming the missing tab selects none.
    panel.SetCurrentTab (1);
    DeliverPostedMessages();
    EXPECT_EQ (panel.GetCurrentTab(), -1);
}

TEST_F (TabbedPanelTest, LeavingTheMidiTabEndsLearning)
{
    const ScopedMPEMode mpe (true, true);
    PSPrefs::GetInstance()->lastTabShowing = 0;
    TabbedPanel panel (core);
    panel.SetCurrentTab (0);
    ASSERT_TRUE (WaitUntil ([&] { return panel.GetCurrentTab() == 0; }));
    // Leftovers of the switch to the MIDI tab are handled before learning starts, so that they
    // cannot end it.
    DeliverPostedMessages();

    auto& learn = panel.GetMidiTab()->GetLearnButton();
    // triggerClick() posts the click instead of running it, hence the wait that follows.
    learn.triggerClick();
    ASSERT_TRUE (WaitUntil ([&] { return Manager().IsLearning(); }));
    EXPECT_EQ (learn.getButtonText(), "Stop Learning");

    panel.SetCurrentTab (1);
    EXPECT_TRUE (WaitUntil ([&] { return ! Manager().IsLearning(); }));
    // The button gets its text back after the learning flag has fallen, so the queue is emptied
    // once more.
    DeliverPostedMessages();
    EXPECT_EQ (learn.getButtonText(), "MIDI Learn");
}

TEST_F (TabbedPanelTest, TheLearnButtonOpensATransactionOnlyWhenLearningStarts)
{
    const ScopedMPEMode mpe (false, false);
    TabbedPanel panel (core);
    auto& undo = core.Gui->GetUndoManager();
    auto& tab = *panel.GetMidiTab();

    // Calling the handler directly runs it at once, so the transaction name can be read without
    // waiting.
    tab.buttonClicked (&tab.GetLearnButton());
    EXPECT_TRUE (Manager().IsLearning());
    EXPECT_EQ (undo.getCurrentTransactionName(), "MIDI Learn");

    // A name of its own makes the difference visible: if the click that stops learning opened a
    // transaction, "other" would be replaced.
    undo.beginNewTransaction ("other");
    tab.buttonClicked (&tab.GetLearnButton());
    EXPECT_FALSE (Manager().IsLearning());
    EXPECT_EQ (undo.getCurrentTransactionName(), "other");
    EXPECT_EQ (tab.GetLearnButton().getButtonText(), "MIDI Learn");
}

TEST_F (TabbedPanelTest, HidingTheWindowEndsLearning)
{
    core.Gui->ShowTabWindow (true, 0, false);
    // Learning is switched on at the manager and not by the button, so hiding must end it however
    // it began.
    Manager().SetLearnMode (true);
    core.Gui->ShowTabWindow (false, 0, false);
    EXPECT_FALSE (core.Gui->HasTabWindow());
    EXPECT_FALSE (Manager().IsLearning());
}

TEST_F (TabbedPanelTest, TheScopeBoxSetsWhereNewMappingsGo)
{
    auto& prefs = *PSPrefs::GetInstance();
    // The preferences outlive the test, so the old value is kept and put back at the end.
    const bool was = prefs.bNewMappingsAreGlobal;
    {
        // The first panel is gone before the second is built, which leaves the preference as the
        // one place the choice can come from. Id 2 is the preset scope, stored as false.
        TabbedPanel panel (core);
        panel.GetMidiTab()->GetScopeBox().setSelectedId (2, juce::sendNotificationSync);
        EXPECT_FALSE (prefs.bNewMappingsAreGlobal);
    }
    TabbedPanel again (core);
    EXPECT_EQ (again.GetMidiTab()->GetScopeBox().getSelectedId(), 2);
    prefs.bNewMappingsAreGlobal = was;
}

TEST_F (TabbedPanelTest, AMappingTableTallerThanItsViewShowsAScrollBar)
{
    // Controllers 1 to 30, one for each control. At 36 pixels a row they need 1080 pixels, far
    // more than the panel's 420.
    for (int i = 0; i < 30; ++i)
        Manager().AddMapping (MidiMapping (NamedControl ("control" + juce::String (i)), CC (i + 1, 0)));
    TabbedPanel panel (core);
    panel.setBounds (0, 0, 390, 420);
    auto& table = panel.GetMidiTab()->GetTable();
    // Makes the table read its row count now instead of on a later message.
    table.updateContent();
    ASSERT_EQ (table.getNumRows(), 30);
    // Without a wheel the scroll bar is the only way to the last rows.
    EXPECT_TRUE (table.getVerticalScrollBar().isVisible());
}

TEST_F (TabbedPanelTest, TheWindowWithAFewMappingsIsCaptured)
{
    const ScopedMPEMode mpe (true, true);
    ASSERT_TRUE (ScreenshotFolder().createDirectory());
    const struct { const char* name; const char* display; MappingData data; } rows[] = {
        { "cutoff", "Cutoff", {} }, { "resonance", "Resonance", {} }, { "gate", "Gate", {} }, { "volume", "Volume", {} },
    };
    juce::Array<TestControl*> controls;
    for (const auto& row : rows)
    {
        auto& control = NamedControl (row.name);
        control.SetDisplayName (row.display);
        controls.add (&control);
    }
    Manager().AddMapping (MidiMapping (*controls[0], CC (74, 0), 0.1, 0.9, 0.4));
    Manager().AddMapping (MidiMapping (*controls[1], CC (71, 0), 0.0, 1.0, -0.5, false));
    Manager().AddMapping (MidiMapping (*controls[2], juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100)));
    Manager().AddMapping (KeyMapping (*controls[3], 'V', 0.25, 0.75));
    Manager().ProcessMidiMessage (CC (74, 100));
    Manager().ProcessMidiMessage (CC (71, 40));
    Tick();

    TabbedPanel panel (core);
    panel.setBounds (0, 0, 390, 420);
    panel.SetCurrentTab (0);
    PSPrefs::GetInstance()->lastTabShowing = 0;
    ASSERT_TRUE (WaitUntil ([&] { return panel.GetCurrentTab() == 0; }));
    // Brings the two controller values into the live bars without waiting for the panel's own
    // refresh.
    Manager().RefreshLiveValues();
    auto& table = panel.GetMidiTab()->GetTable();
    table.updateContent();
    EXPECT_EQ (table.getNumRows(), 4);

    const auto picture = CaptureComponent (panel, "midi-window-mappings.png");
    // The preset mapping's row is drawn in its own colour beneath the header.
    const auto inRow = panel.getLocalPoint (&table, juce::Point<int> (3, table.getHeaderHeight() + 36 + 3));
    // The point lies three pixels into the second row, past the header and one row of 36. It was
    // converted from the table to the panel because the picture shows the whole panel. That row is
    // "resonance", the one mapping added with false for global.
    const auto rowPixel = picture.getPixelAt (inRow.x, inRow.y);
    EXPECT_EQ (rowPixel.getARGB(), 0xff7e7389u);
}

TEST_F (TabbedPanelTest, TheMPETabFollowsEditsAndTheirUndo)
{
    const ScopedMPEMode mpe (true, true);
    core.Gui->ShowTabWindow (true, 1, false);
    auto* tab = core.Gui->GetTabWindow()->GetMPETab();
    ASSERT_NE (tab, nullptr);
    auto& undo = core.Gui->GetUndoManager();

    core.MPE->SetPitchBendRange (60, true, true);
    EXPECT_EQ (tab->GetBendRange().getValue(), 60.0);
    core.MPE->AssignControl (NamedControl ("cutoff"), MPEAssignment::TimbreY, 0, 0);
    EXPECT_EQ (tab->GetTable().getNumRows(), 1);

    // The latest edit goes first: the assignment leaves the table while the bend range stays at
    // 60. The second undo then restores 48, the range before the test's edit, so the two edits are
    // separate steps.
    undo.undo();
    EXPECT_EQ (tab->GetTable().getNumRows(), 0);
    undo.undo();
    EXPECT_EQ (tab->GetBendRange().getValue(), 48.0);
}
