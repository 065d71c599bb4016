// The toggle and its radio group: the press that flips it, what the module, the host and
// the undo history hear, the group switching its members off (reported whatever the undo
// setting), refused values, and its saved state.
#include "support/ValueControlFixture.h"

// Clicks and value calls are sent to single toggles and to a group of three, and the outcome is
// read from the control, its module, the host processor and the undo history. A toggle has two
// readings, the state its button shows and the value it stores, and a plain toggle lets them
// differ between press and release. In a group, switching one member on switches another off, so
// the tests check both sides of each change. MakeGroup has to run before a Group is used, because
// its toggle pointers start out null.
class PSToggleTest : public ValueControlFixture
{
protected:
    // The toggles report to the modules held here, so a group has to stay in scope for as long as
    // its toggles are used.
    struct Group
    {
        RecordingControl a { "a", "A" }, b { "b", "B" }, c { "c", "C" };
        PSToggle* toggles[3] {};
    };

    // Three radio members side by side, the first one on.
    void MakeGroup (Group& group)
    {
        RecordingControl* modules[] = { &group.a, &group.b, &group.c };
        // The members lie at x 10, 60 and 110 and are 40 wide, so they do not overlap. They share
        // the group number 7; plain toggles are made with 0.
        for (int i = 0; i < 3; ++i)
            group.toggles[i] = &MakeToggle (modules[i], i == 0, 7, { 10 + 50 * i, 10, 40, 20 });
    }

    // Each entry reads "shown state/stored value", so a member whose button and value disagree
    // stands out as "1/0" or "0/1".
    static juce::StringArray States (const Group& group)
    {
        juce::StringArray states;
        for (auto* toggle : group.toggles)
            states.add (juce::String (toggle->getToggleState() ? 1 : 0) + "/" + juce::String (toggle->GetValue()));
        return states;
    }
};

TEST_F (PSToggleTest, APlainToggleFlipsAtThePressTellsTheModuleAtTheReleaseAndIsOneUndoStep)
{
    RecordingControl module ("filterEnv", "Filter Env");
    auto& toggle = MakeToggle (&module, false, 0);
    EXPECT_EQ (toggle.GetDefaultValue(), 0.0);

    const auto press = Mouse (toggle, { 5, 5 });
    // The press changes only what the button shows. The stored value is still 0 and the module has
    // heard nothing.
    toggle.mouseDown (press);
    EXPECT_TRUE (toggle.getToggleState());
    EXPECT_EQ (toggle.GetValue(), 0.0);
    EXPECT_TRUE (module.heard.isEmpty());
    // The release stores the value and tells the module, once.
    toggle.mouseUp (press);
    EXPECT_EQ (toggle.GetValue(), 1.0);
    EXPECT_EQ (module.heard, juce::StringArray ({ "value 1" }));

    EXPECT_EQ (Undo().getUndoDescription(), "Push Filter Env");
    EXPECT_EQ (Undo().getNumActionsInCurrentTransaction(), 1);
    // Undo takes back the button state and also tells the module, which is why "value 0" joins the
    // list.
    Undo().undo();
    EXPECT_FALSE (toggle.getToggleState());
    EXPECT_EQ (module.heard, juce::StringArray ({ "value 1", "value 0" }));
    EXPECT_FALSE (Undo().canUndo());
}

TEST_F (PSToggleTest, WithTheUndoSettingOffAClickMarksThePresetModifiedAndRecordsNothing)
{
    prefs.AddUndoForControls = false;
    RecordingControl module ("filterEnv");
    auto& toggle = MakeToggle (&module, false, 0);
    Click (toggle);
    EXPECT_TRUE (toggle.getToggleState());
    // The change still marks the preset as modified, although no step exists that could take it
    // back.
    EXPECT_TRUE (core.Gui->IsDirty());
    EXPECT_FALSE (Undo().canUndo());
}

TEST_F (PSToggleTest, ClickingAMemberReportsItAtThePressAndTheOneSwitchedOffToo)
{
    Group group;
    MakeGroup (group);
    // Only the clicked member is bound, so the host lines below belong to it alone; the first
    // member going off adds none.
    BindToHost (*group.toggles[1], 0);

    Click (*group.toggles[1]);
    // The second member went on and the first went off, both in state and in value. The third was
    // off already and hears nothing.
    EXPECT_EQ (States (group), juce::StringArray ({ "0/0", "1/1", "0/0" }));
    EXPECT_EQ (group.b.heard, juce::StringArray ({ "value 1" }));
    EXPECT_EQ (group.a.heard, juce::StringArray ({ "value 0" }));
    EXPECT_TRUE (group.c.heard.isEmpty());
    // The gesture the press opened is closed by the release.
    EXPECT_FALSE (group.toggles[1]->IsHostGestureOpen());
    // The value falls inside a single gesture: one begin, one value and one end.
    EXPECT_EQ (processor.heard, juce::StringArray ({ "begin 0", "value 0 1", "end 0" }));

    // Both steps in one transaction; undoing it brings the first member back.
    EXPECT_EQ (Undo().getNumActionsInCurrentTransaction(), 2);
    // The on step and the off step have to go back together, or the group would be left with two
    // members on or with none.
    Undo().undo();
    EXPECT_EQ (States (group), juce::StringArray ({ "1/1", "0/0", "0/0" }));
    EXPECT_EQ (group.a.held, 1.0);
    EXPECT_EQ (group.b.held, 0.0);
}

TEST_F (PSToggleTest, AMemberSwitchedOffIsReportedWithTheUndoSettingOff)
{
    prefs.AddUndoForControls = false;
    Group group;
    MakeGroup (group);
    // This time the bound member is the one that loses its place, not the one clicked, so its host
    // parameter shows whether the loss is reported.
    BindToHost (*group.toggles[0], 0);

    Click (*group.toggles[2]);
    EXPECT_EQ (States (group), juce::StringArray ({ "0/0", "0/0", "1/1" }));
    EXPECT_EQ (group.a.heard, juce::StringArray ({ "value 0" }));
    // The host parameter has followed the member down to 0, though no step was recorded.
    EXPECT_EQ (group.toggles[0]->GetHostParameter()->getValue(), 0.0f);
    EXPECT_TRUE (core.Gui->IsDirty());
    EXPECT_FALSE (Undo().canUndo());
}

TEST_F (PSToggleTest, AMemberRefusesToBeSwitchedOffDirectlyAndKeepsShowingItsValue)
{
    Group group;
    MakeGroup (group);
    auto& on = *group.toggles[0];

    // Switching off the member that is on would leave the group with none, so the call changes
    // neither state nor value and the module is not told.
    on.SetValue (0.0, true, true, false);
    EXPECT_TRUE (on.getToggleState());
    EXPECT_EQ (on.GetValue(), 1.0);
    EXPECT_TRUE (group.a.heard.isEmpty());

    // The host's proportions below a half and anything on a disabled toggle are ignored.
    on.SetNormalizedValue (0.3, true, true, false);
    // The proportion 0.3 would mean off for the first member, and it is refused in the same way as
    // the direct 0.
    EXPECT_EQ (States (group), juce::StringArray ({ "1/1", "0/0", "0/0" }));
    group.toggles[1]->setEnabled (false);
    // On an enabled member, 1.0 would move the group over to it; disabled, it leaves the first one
    // on.
    group.toggles[1]->SetNormalizedValue (1.0, true, true, false);
    EXPECT_EQ (States (group), juce::StringArray ({ "1/1", "0/0", "0/0" }));
}

TEST_F (PSToggleTest, SettingAMemberOnWithReleaseGroupRecordsNoStepsForTheOthers)
{
    Group group;
    MakeGroup (group);

    // A new transaction is opened first, so that the count of actions below covers this one call.
    Undo().beginNewTransaction ("group");
    // The last argument, true here and false in the other direct calls, keeps the off steps of the
    // others out of the history. A click on a member records two actions, this call one.
    group.toggles[1]->SetValueThreadSafe (1.0, true, true, true);
    EXPECT_EQ (States (group), juce::StringArray ({ "0/0", "1/1", "0/0" }));
    // The first member is still told that it went off; only its undo step is left out.
    EXPECT_EQ (group.a.heard, juce::StringArray ({ "value 0" }));
    // Only the member's own step.
    EXPECT_EQ (Undo().getNumActionsInCurrentTransaction(), 1);

    // From another thread the marking waits for the message thread with the value.
    Undo().beginNewTransaction ("again");
    // Called from another thread, the value does not take effect at once: the second member is
    // still on until the tick delivers the change.
    OffMessageThread ([&] { group.toggles[2]->SetValueThreadSafe (1.0, true, true, true); });
    EXPECT_EQ (States (group), juce::StringArray ({ "0/0", "1/1", "0/0" }));
    Tick();
    EXPECT_EQ (States (group), juce::StringArray ({ "0/0", "0/0", "1/1" }));
    // The late delivery also records only the one step, so the request to leave out the others
    // travelled with the value.
    EXPECT_EQ (Undo().getNumActionsInCurrentTransaction(), 1);

    // A member that was already off kept no mark: its own next click records its step.
    Click (*group.toggles[0]);
    // The two actions are the first member going on and the third going off. A mark left over from
    // the earlier calls would have swallowed one of them.
    EXPECT_EQ (Undo().getNumActionsInCurrentTransaction(), 2);
}

TEST_F (PSToggleTest, ClickingTheMemberThatIsOnTellsItAgainAndItsUndoChangesNothing)
{
    Group group;
    MakeGroup (group);
    Click (*group.toggles[0]);
    EXPECT_EQ (group.a.heard, juce::StringArray ({ "value 1" }));
    // No other member changed, so there is one action here instead of the usual two.
    EXPECT_EQ (Undo().getNumActionsInCurrentTransaction(), 1);

    Undo().undo();
    EXPECT_EQ (States (group), juce::StringArray ({ "1/1", "0/0", "0/0" }));
    // The undo leads from on to on, so nothing is sent and the list keeps its single line.
    EXPECT_EQ (group.a.heard, juce::StringArray ({ "value 1" }));
}

TEST_F (PSToggleTest, AMemberIsNeverADragAcrossTarget)
{
    Group group;
    MakeGroup (group);
    // The request is dropped without an error, and the getter still answers false.
    group.toggles[0]->SetDragAcross (true);
    EXPECT_FALSE (group.toggles[0]->GetDragAcross());

    RecordingControl module ("plain");
    auto& plain = MakeToggle (&module, false, 0);
    // A toggle outside a group accepts the same call, so it is the group that causes the refusal.
    plain.SetDragAcross (true);
    EXPECT_TRUE (plain.GetDragAcross());
}

TEST_F (PSToggleTest, StateIsTheToggleStateUnderItsName)
{
    RecordingControl module ("filterEnv");
    auto& toggle = MakeToggle (&module, false, 0);
    BindToHost (toggle, 0);
    juce::ValueTree state ("state");
    toggle.SaveState (state);
    EXPECT_EQ (state.getProperty ("filterEnv"), juce::var (false));

    state.setProperty ("filterEnv", true, nullptr);
    // The load is passed on like a user's change: the module gets the value, and the host gets it
    // inside a gesture.
    toggle.LoadState (state);
    EXPECT_TRUE (toggle.getToggleState());
    EXPECT_EQ (toggle.GetValue(), 1.0);
    EXPECT_EQ (module.heard, juce::StringArray ({ "value 1" }));
    EXPECT_EQ (processor.heard, juce::StringArray ({ "begin 0", "value 0 1", "end 0" }));

    // Loading the same state again tells nobody.
    toggle.LoadState (state);
    EXPECT_EQ (module.heard.size(), 1);
}

TEST_F (PSToggleTest, AnOnOverlayShowsTheContent)
{
    auto& toggle = MakeToggle (nullptr, false, 0);
    EXPECT_FALSE (toggle.IsContentVisible());
    // The toggle stays off throughout, so having an overlay for the on state is enough to make the
    // content visible.
    toggle.SetStateImage (ResourceFixtures::Id (60), 0);
    EXPECT_TRUE (toggle.IsContentVisible());
    EXPECT_TRUE (toggle.HasOverlay());
    // An empty id takes the overlay away again.
    toggle.SetStateImage ({}, 0);
    EXPECT_FALSE (toggle.HasOverlay());
}

TEST_F (PSToggleTest, ResourcesAreTheOnOverlaysThenTheOffOverlaysEachOnceThenTheSkin)
{
    using ResourceFixtures::Id;
    auto& toggle = MakeToggle (nullptr, false, 0);
    Host().SetSkin (toggle.GetHandle(), "Lamp");
    toggle.SetStateImage (Id (61), 1);
    toggle.SetStateImage (Id (60), 3);
    // The toggle's own SetStateImage fills the on overlays, so the off overlays have to be set
    // through the base class by its qualified name.
    toggle.PSButton::SetStateImage (Id (60), 0);
    toggle.PSButton::SetStateImage (Id (61), 2);

    juce::Array<TezzResource*> resources;
    toggle.CollectResources (resources);
    juce::Array<ResourceId> ids;
    for (auto* resource : resources)
        ids.add (resource->GetId());
    // The on overlays come in index order, 61 at index 1 and then 60 at index 3. The off overlays
    // hold the same two ids, so they add nothing, and 50, 11 and 13 follow from the skin. With the
    // off overlays first, the list would begin with 60.
    EXPECT_EQ (ids, (juce::Array<ResourceId> { Id (61), Id (60), Id (50), Id (11), Id (13) }));
}
