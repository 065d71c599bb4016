// The context menu of a value control: its items for each kind of control and situation,
// built without showing it, what each chosen item does, and one real showing.
#include "controls/ControlContextMenu.h"
#include "controls/PSKnob.h"
#include "midi/mapping/ControlMappingManager.h"
#include "support/ValueControlFixture.h"

// Flattens the menu's items to text and compares them, feeds chosen ids to Perform, and reads the
// outcome from the control, the undo history, the mapping manager and the module's event list.
// Tests bind a control to a host parameter index, then adjust the shared module, core or learn
// mode before building, because the menu reflects the state at the time it is built. The
// constructor plugs the module into core, so a test that wants no module or no module items has to
// arrange that itself. The last test goes through a real right click and a running message loop
// instead.
class ControlContextMenuTest : public ValueControlFixture
{
protected:
    // The body runs after the members are built, so the address already names a live module.
    ControlContextMenuTest() { core.Module = &module; }

    // The 0.5 given to SetKnobRange is what Return To Default Value restores later, whatever start
    // value is passed in. The start value is set again after the range, so the knob stands at it
    // when the test begins. Index 0 is what lets the menu open at all.
    PSKnob& MakeBoundKnob (ModuleControl* moduleControl, double value = 0.5)
    {
        auto& knob = At<PSKnob> (Host().CreateKnob (moduleControl, 0.0, 1.0, value));
        Host().SetKnobRange (knob.GetHandle(), 0.0, 1.0, 0.5, false, 0);
        knob.SetValue (value, true, false, false);
        knob.SetDefaultValueText ("50 %");
        Host().SetParameterIndex (knob.GetHandle(), 0);
        return knob;
    }

    // One line per item: "id text [note] on|off", "---" for a separator, "> text" for a submenu.
    static juce::StringArray Lines (const juce::PopupMenu& menu)
    {
        juce::StringArray lines;
        // The iterator must be advanced before its first item can be read, so the loop condition
        // does the stepping. It does not descend into submenus, which is why a submenu gives one
        // line and its own items none.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (item.isSeparator)
                lines.add ("---");
            else if (item.subMenu != nullptr)
                lines.add ("> " + item.text);
            else
                lines.add (juce::String (item.itemID) + " " + item.text
                           + (item.shortcutKeyDescription.isNotEmpty() ? " [" + item.shortcutKeyDescription + "]" : "")
                           + (item.isEnabled ? " on" : " off"));
        }
        return lines;
    }

    // Makes a new menu on each call, so repeated calls in a test see the control's current state.
    // Each build also notifies the module again, which matters to tests that compare its events.
    static juce::StringArray Lines (PSComponent& control, bool midiItemsOnly = false)
    {
        ControlContextMenu menu (control, midiItemsOnly);
        return Lines (menu.Build());
    }

    MenuModule module;
};

TEST_F (ControlContextMenuTest, OnlyAControlBoundToAHostParameterHasAMenu)
{
    RecordingControl control ("cutoff");
    // Made directly, since MakeBoundKnob would already have set a parameter index.
    auto& knob = At<PSKnob> (Host().CreateKnob (&control, 0.0, 1.0, 0.5));
    EXPECT_FALSE (ControlContextMenu::CanOpen (knob));
    Host().SetParameterIndex (knob.GetHandle(), 2);
    EXPECT_TRUE (ControlContextMenu::CanOpen (knob));
    EXPECT_FALSE (ControlContextMenu::CanOpen (MakeControl()));
}

TEST_F (ControlContextMenuTest, AKnobShowsTheModulesItemsValueEditingAndMidiLearn)
{
    RecordingControl control ("cutoff");
    // This text becomes the note beside Edit Value. The value 0.51 is 0.01 away from the default,
    // enough to enable Return To Default Value too.
    control.valueText = "0.51";
    auto& knob = MakeBoundKnob (&control, 0.51);

    EXPECT_EQ (Lines (knob), juce::StringArray ({ "10000 Copy on", "10001 Paste on", "---",
                                                  "1 Edit Value [ (0.51)] on",
                                                  "2 Return To Default Value [ (50 %)] on", "---",
                                                  "5 MIDI Learn on", "6 Unlearn on", "---", "8 Unlearn All on" }));
    // One build gives exactly one event, before any item has been chosen.
    EXPECT_EQ (module.events, juce::StringArray ({ "50 0" }));
}

TEST_F (ControlContextMenuTest, ReturnToDefaultNeedsMoreThanAThousandthFromTheDefault)
{
    RecordingControl control ("cutoff");
    // 0.5009 is 0.0009 from the default 0.5, so the item is off and loses its note; 0.5011 further
    // down is 0.0011 away and turns it on.
    auto& knob = MakeBoundKnob (&control, 0.5009);
    module.offerItems = false;
    EXPECT_EQ (Lines (knob)[1], "2 Return To Default Value off");
    knob.SetValue (0.5011, true, false, false);
    EXPECT_EQ (Lines (knob)[1], "2 Return To Default Value [ (50 %)] on");
    // Without module items the menu starts with value editing; an empty value text
    // leaves "Edit Value" plain.
    EXPECT_EQ (Lines (knob)[0], "1 Edit Value on");
}

TEST_F (ControlContextMenuTest, AnEmptyItemListStillBringsItsSeparator)
{
    RecordingControl control ("cutoff");
    auto& knob = MakeBoundKnob (&control);
    // The module still offers items here, only none of them. That differs from offerItems = false,
    // which drops the separator as well.
    module.items.clear();
    EXPECT_EQ (Lines (knob)[0], "---");
}

TEST_F (ControlContextMenuTest, ASwitchHasNoValueEditing)
{
    RecordingControl control ("wave");
    auto& made = MakeSwitch (&control, 0);
    Host().SetParameterIndex (made.GetHandle(), 1);
    // With neither module items nor value editing, the menu has to start directly with MIDI Learn
    // and no leading separator.
    module.offerItems = false;
    EXPECT_EQ (Lines (made), juce::StringArray ({ "5 MIDI Learn on", "6 Unlearn on", "---", "8 Unlearn All on" }));
}

TEST_F (ControlContextMenuTest, WithoutAModuleOnlyReturnToDefaultFollowsItsOwnRule)
{
    RecordingControl control ("cutoff");
    auto& knob = MakeBoundKnob (&control, 0.9);
    // Taken away only after the knob exists, since the menu looks at the module when built. Return
    // To Default Value stays on because 0.9 is 0.4 from the default; the other items are off.
    core.Module = nullptr;
    EXPECT_EQ (Lines (knob), juce::StringArray ({ "1 Edit Value off", "2 Return To Default Value [ (50 %)] on", "---",
                                                  "5 MIDI Learn off", "6 Unlearn off", "---", "8 Unlearn All off" }));
}

TEST_F (ControlContextMenuTest, WhileLearningItemFiveStopsAndTheOthersWait)
{
    RecordingControl control ("cutoff");
    control.valueText = "0.90";
    auto& knob = MakeBoundKnob (&control, 0.9);
    module.offerItems = false;
    core.MappingManager->SetLearnMode (true);
    EXPECT_EQ (Lines (knob), juce::StringArray ({ "1 Edit Value [ (0.90)] on", "2 Return To Default Value [ (50 %)] on", "---",
                                                  "5 Stop Learning on", "6 Unlearn off", "---", "8 Unlearn All off" }));
    // Outside learn mode an empty value text leaves Edit Value on without a note; during learning
    // it switches the item off.
    control.valueText.clear();
    EXPECT_EQ (Lines (knob)[0], "1 Edit Value off");
    core.MappingManager->SetLearnMode (false);
}

TEST_F (ControlContextMenuTest, TheMidiOnlyMenuHasTheModulesItemsAndTheThreeMidiItems)
{
    RecordingControl control ("cutoff");
    // At 0.9 both value items would be on in the full menu, so their absence comes from the
    // MIDI-only flag. This menu also has no separator before Unlearn All.
    auto& knob = MakeBoundKnob (&control, 0.9);
    EXPECT_EQ (Lines (knob, true), juce::StringArray ({ "10000 Copy on", "10001 Paste on", "---",
                                                        "5 MIDI Learn on", "6 Unlearn on", "8 Unlearn All on" }));
}

TEST_F (ControlContextMenuTest, MidiLearnShowsTheLastMappingOfTheControl)
{
    RecordingControl control ("cutoff");
    auto& knob = MakeBoundKnob (&control);
    module.offerItems = false;
    // Both mappings name the same control and differ only in controller number, so the number in
    // the item's note tells which of them was chosen.
    for (const int number : { 20, 21 })
    {
        MappingData data;
        data.controlType = MappingData::Midi;
        data.message = juce::MidiMessage::controllerEvent (1, number, 0);
        data.controlName = "cutoff";
        data.controlHandle = knob.GetHandle();
        core.MappingManager->AddMapping (data);
    }
    // Without module items the lines are Edit Value, Return To Default Value, a separator, then
    // MIDI Learn at index 3.
    const auto line = Lines (knob)[3];
    EXPECT_TRUE (line.startsWith ("5 MIDI Learn [ (")) << line;
    EXPECT_TRUE (line.contains ("21")) << line;
    EXPECT_FALSE (line.contains ("20")) << line;

    // "Unlearn" takes the first mapping only, as an undo step.
    ControlContextMenu (knob, false).Perform (ControlContextMenu::Unlearn);
    // Controller 20 was added first and is the one removed, which moves 21 to index 0. The
    // assertion ends the test on a wrong count, since the next line reads that entry.
    ASSERT_EQ (core.MappingManager->GetNumMappings(), 1);
    EXPECT_TRUE (core.MappingManager->GetMappingData (0).message->isControllerOfType (21));
    EXPECT_EQ (Undo().getUndoDescription(), "Unlearn MIDI");
}

TEST_F (ControlContextMenuTest, ReturnToDefaultIsOneUndoStepThatTellsTheModule)
{
    // The second name is the one expected in the undo description, "Edit Cutoff" rather than "Edit
    // cutoff".
    RecordingControl control ("cutoff", "Cutoff");
    auto& knob = MakeBoundKnob (&control, 0.9);
    ControlContextMenu menu (knob, false);
    menu.Build();
    menu.Perform (ControlContextMenu::ReturnToDefaultValue);

    EXPECT_EQ (knob.getValue(), 0.5);
    EXPECT_EQ (control.held, 0.5);
    EXPECT_EQ (Undo().getUndoDescription(), "Edit Cutoff");
    // A single undo has to bring back both the knob and the value the module holds, from 0.5 to
    // 0.9.
    Undo().undo();
    EXPECT_EQ (knob.getValue(), 0.9);
    EXPECT_EQ (control.held, 0.9);
}

TEST_F (ControlContextMenuTest, ModuleItemsAndMidiLearnAreCarriedOut)
{
    RecordingControl control ("cutoff");
    auto& knob = MakeBoundKnob (&control);
    ControlContextMenu menu (knob, false);
    menu.Build();

    // The module receives the item's zero-based position, not the menu id: the second item arrives
    // as "51 1".
    menu.Perform (ControlContextMenu::FirstModuleItem + 1);
    EXPECT_EQ (module.events, juce::StringArray ({ "50 0", "51 1" }));

    // The same id starts learning on this knob and, performed again while learning, ends it.
    menu.Perform (ControlContextMenu::MidiLearn);
    EXPECT_TRUE (core.MappingManager->IsLearning());
    EXPECT_EQ (core.MappingManager->GetLearnTarget(), &knob);
    EXPECT_EQ (Undo().getCurrentTransactionName(), "MIDI Learn");
    menu.Perform (ControlContextMenu::MidiLearn);
    EXPECT_FALSE (core.MappingManager->IsLearning());

    // Dismissing and the ids without an action change nothing.
    for (const int id : { 0, 7, 1001, 1005, 1008, 9999 })
        menu.Perform (id);
    // The two events are the menu's opening and the module item chosen above; neither the learn
    // toggles nor these ids added one.
    EXPECT_EQ (module.events.size(), 2);
    EXPECT_EQ (knob.getValue(), 0.5);
}

TEST_F (ControlContextMenuTest, ARightClickShowsTheMenuOnScreenAndADismissalChangesNothing)
{
    RecordingControl control ("panic");
    auto& button = MakeButton (&control);
    Host().SetParameterIndex (button.GetHandle(), 0);
    auto& window = *core.Gui;
    window.setBounds (0, 0, 300, 200);
    window.addToDesktop (0);
    window.setVisible (true);

    bool shown = false;
    // Posts itself again until a menu was there to dismiss, so it does not depend on how soon the
    // menu appears. It captures itself and the flag by reference; after a dismissal it posts
    // nothing more, so no queued call outlives these locals.
    std::function<void()> dismissWhenShown = [&]
    {
        if (juce::PopupMenu::dismissAllActiveMenus())
            shown = true;
        else
            juce::MessageManager::callAsync (dismissWhenShown);
    };
    // Queued before the click, because the menu is open and waiting within Click and needs this
    // call to close it.
    juce::MessageManager::callAsync (dismissWhenShown);
    Click (button, juce::ModifierKeys::rightButtonModifier);

    EXPECT_TRUE (shown);
    // The module hears of the opening only, and the right click does not count as a press of the
    // button.
    EXPECT_EQ (module.events, juce::StringArray ({ "50 0" }));
    EXPECT_TRUE (control.Values().isEmpty());
    window.removeFromDesktop();
}
