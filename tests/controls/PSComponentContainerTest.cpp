// Control containers and their groups, through the host slots: which children a shown group
// leaves visible, groups of the same name, children that go, shows asked for from another
// thread, and slots given handles that name no container.
#include "controls/PSComponentContainer.h"
#include "support/TestControls.h"
#include "support/WaitUntil.h"

class PSComponentContainerTest : public ControlFixture
{
protected:
    // Each call creates another container through the host slot and looks it up by the handle it
    // returned, so a test that needs two calls this twice and keeps the references.
    PSComponentContainer& Container()
    {
        auto* container = dynamic_cast<PSComponentContainer*> (Panel().FindComponentByHandle (Host().CreateContainer (nullptr)).get());
        EXPECT_NE (container, nullptr);
        return *container;
    }

    // The children's visibility as a string of 1s and 0s, in the order given.
    static juce::String Shown (std::initializer_list<TestControl*> controls)
    {
        juce::String shown;
        for (auto* control : controls)
            shown << (control->isVisible() ? "1" : "0");
        return shown;
    }
};

TEST_F (PSComponentContainerTest, ANewContainerIsTransparentAndLeavesTheMouseToItsChildren)
{
    auto& container = Container();
    EXPECT_FALSE (container.isOpaque());
    // Both start as the opposite of what is expected, so each has to be really written.
    bool self = true, children = false;
    container.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_TRUE (children);
    // A new container sits on the panel at once, without being added to anything.
    EXPECT_EQ (container.getParentComponent(), &Panel());
    EXPECT_TRUE (container.isVisible());
    EXPECT_EQ (container.GetTypeName(), "");
}

TEST_F (PSComponentContainerTest, AShownGroupShowsItsMembersAndHidesEveryOtherChild)
{
    auto& container = Container();
    auto& a1 = MakeControl();
    auto& a2 = MakeControl();
    auto& b1 = MakeControl();
    auto& loose = MakeControl();
    // All four become plain children before any group exists; the last one never joins a group.
    for (auto* child : { &a1, &a2, &b1, &loose })
        Host().AddControlToContainer (container.GetHandle(), child->GetHandle());
    EXPECT_EQ (a1.getParentComponent(), &container);
    EXPECT_EQ (Shown ({ &a1, &a2, &b1, &loose }), "1111");

    // The first group of a visible container is shown at once; it has no members yet.
    Host().AddContainerGroup (container.GetHandle(), "A");
    // Showing a group hides every child outside it, and an empty group has no members, so all four
    // go.
    EXPECT_EQ (Shown ({ &a1, &a2, &b1, &loose }), "0000");
    Host().AddContainerGroup (container.GetHandle(), "B");
    Host().AddControlToContainerGroup (container.GetHandle(), a1.GetHandle(), "A");
    Host().AddControlToContainerGroup (container.GetHandle(), a2.GetHandle(), "A");
    Host().AddControlToContainerGroup (container.GetHandle(), b1.GetHandle(), "B");

    Host().ShowContainerGroup (container.GetHandle(), "A");
    // The loose child belongs to no group, so whichever group is shown hides it.
    EXPECT_EQ (Shown ({ &a1, &a2, &b1, &loose }), "1100");
    Host().ShowContainerGroup (container.GetHandle(), "B");
    EXPECT_EQ (Shown ({ &a1, &a2, &b1, &loose }), "0010");

    // An unknown group changes nothing.
    Host().ShowContainerGroup (container.GetHandle(), "C");
    EXPECT_EQ (Shown ({ &a1, &a2, &b1, &loose }), "0010");

    // A member the module hid stays hidden with its group, until every child is shown.
    Host().SetVisible (a2.GetHandle(), false);
    Host().ShowContainerGroup (container.GetHandle(), "A");
    EXPECT_EQ (Shown ({ &a1, &a2, &b1, &loose }), "1000");
    // Showing all overrides the module's hiding too, not just the groups'.
    Host().ShowAllContainerControls (container.GetHandle());
    EXPECT_EQ (Shown ({ &a1, &a2, &b1, &loose }), "1111");
}

TEST_F (PSComponentContainerTest, GroupsOfOneNameAnswerByTheFirstAndGoTogether)
{
    auto& container = Container();
    auto& child = MakeControl();
    // Names need not be unique: this leaves three groups in the order a, b, a.
    container.AddGroup ("a");
    container.AddGroup ("b");
    container.AddGroup ("a");

    // A group name the container lacks still makes the control a child.
    Host().AddControlToContainerGroup (container.GetHandle(), child.GetHandle(), "missing");
    ASSERT_EQ (container.GetChildren().size(), 1);
    EXPECT_EQ (container.GetChildren()[0], &child);

    // Joining twice leaves one membership and one child entry.
    Host().AddControlToContainerGroup (container.GetHandle(), child.GetHandle(), "a");
    Host().AddControlToContainerGroup (container.GetHandle(), child.GetHandle(), "a");
    EXPECT_TRUE (container.IsInGroup (&child, "a"));
    // FindGroup returns the first group of that name, so the second one is out of reach by name
    // while the first exists.
    EXPECT_EQ (container.FindGroup ("a")->Members.size(), 1);
    EXPECT_EQ (container.GetChildren().size(), 1);

    // The second "a" is another group: removing from "a" reaches the first only.
    Host().RemoveControlFromContainerGroup (container.GetHandle(), child.GetHandle(), "a");
    EXPECT_FALSE (container.IsInGroup (&child, "a"));
    EXPECT_EQ (child.getParentComponent(), &container);

    // The count includes both groups named a.
    EXPECT_EQ (container.GetGroupCount(), 3);
    EXPECT_EQ (container.GetGroupName (1), "b");
    // Valid indexes are 0 to 2; the nearest values on either side give an empty name.
    for (const int outside : { -1, 3 })
        EXPECT_EQ (container.GetGroupName (outside), "") << outside;

    // Removing by name takes every group so called, unlike the calls above that reach just the
    // first: three groups become one.
    Host().RemoveContainerGroup (container.GetHandle(), "a");
    EXPECT_EQ (container.GetGroupCount(), 1);
    EXPECT_EQ (container.GetGroupName (0), "b");
    // Groups do not hold the children, so a control stays in the container when its group goes.
    EXPECT_EQ (container.GetChildren().size(), 1);

    container.ClearGroups();
    EXPECT_EQ (container.GetGroupCount(), 0);
    EXPECT_EQ (container.GetChildren().size(), 1);
}

TEST_F (PSComponentContainerTest, AChildThatGoesLeavesEveryGroup)
{
    auto& container = Container();
    auto& kept = MakeControl();
    auto& removed = MakeControl();
    auto& deleted = MakeControl();
    // The handle is copied now because the reference must not be used once the control is deleted.
    const int deletedHandle = deleted.GetHandle();
    // Each control joins both groups, so leaving the container has to clear more than one
    // membership. AddToGroup also makes the control a child, so no separate AddChild is needed.
    for (const char* name : { "a", "b" })
    {
        container.AddGroup (name);
        for (auto* child : { &kept, &removed, &deleted })
            container.AddToGroup (child, name);
    }

    EXPECT_TRUE (container.RemoveChild (&removed));
    // The removed control lives on without a parent; it does not go back to the panel.
    EXPECT_EQ (removed.getParentComponent(), nullptr);
    EXPECT_FALSE (container.IsInGroup (&removed, "a"));
    EXPECT_FALSE (container.IsInGroup (&removed, "b"));

    // A deleted control is forgotten by its container: showing a group touches only the living.
    Host().DeleteControl (deletedHandle);
    ASSERT_EQ (container.GetChildren().size(), 1);
    EXPECT_EQ (container.GetChildren()[0], &kept);
    container.ShowGroup ("b");
    EXPECT_TRUE (kept.isVisible());
    // ShowAll returns how many children it dealt with, here the one that is left.
    EXPECT_EQ (container.ShowAll(), 1);
}

TEST_F (PSComponentContainerTest, ChildrenAreListedOnceAndNeverMadeVisibleByJoining)
{
    auto& container = Container();
    auto& child = MakeControl();
    // Hidden before it joins, so a join that showed it would be noticed.
    Host().SetVisible (child.GetHandle(), false);
    // Three joins through two different slots leave one entry in the list.
    Host().AddControlToContainer (container.GetHandle(), child.GetHandle());
    Host().AddControlToContainer2 (container.GetHandle(), child.GetHandle());
    Host().AddControlToContainer (container.GetHandle(), child.GetHandle());
    ASSERT_EQ (container.GetChildren().size(), 1);
    EXPECT_EQ (container.GetChildren()[0], &child);
    EXPECT_FALSE (child.isVisible());

    // A container never holds itself or one that holds it.
    auto& outer = Container();
    // The outer container now holds the inner one. Adding the outer to the inner would close a
    // loop of parents, so it is refused, as is a container inside itself.
    Host().AddControlToContainer (outer.GetHandle(), container.GetHandle());
    for (auto* refused : { &container, &outer })
        EXPECT_FALSE (container.AddChild (refused));
    EXPECT_EQ (container.GetChildren().size(), 1);
    EXPECT_TRUE (child.IsInComponentContainer());
    EXPECT_TRUE (container.IsInComponentContainer());
    // The outer container sits directly on the panel, so it does not count as being in a
    // container.
    EXPECT_FALSE (outer.IsInComponentContainer());
}

TEST_F (PSComponentContainerTest, AShowFromAnotherThreadWaitsAndTheLastRequestWins)
{
    auto& container = Container();
    auto& a = MakeControl();
    auto& b = MakeControl();
    for (const char* name : { "A", "B" })
        container.AddGroup (name);
    container.AddToGroup (&a, "A");
    container.AddToGroup (&b, "B");
    // Both controls are made visible so the "11" below proves that no request has been carried out
    // yet.
    container.ShowAll();

    OffMessageThread ([&]
    {
        Host().ShowContainerGroup (container.GetHandle(), "A");
        Host().ShowContainerGroup (container.GetHandle(), "B");
    });
    // A request from another thread just stores the group's name. There is one place for it, so B
    // has replaced A, which is then never shown.
    EXPECT_EQ (container.GetPendingGroup(), "B");
    EXPECT_EQ (Shown ({ &a, &b }), "11");

    // The switch happens on the message thread as the posted message arrives, and the stored name
    // is emptied with it.
    DeliverPostedMessages();
    EXPECT_EQ (container.GetPendingGroup(), "");
    EXPECT_EQ (Shown ({ &a, &b }), "01");
}

TEST_F (PSComponentContainerTest, ShowsFromManyThreadsAtOnceLeaveOneOfTheirGroupsShown)
{
    // The pending name is written by several threads while the message thread reads it.
    auto& container = Container();
    std::vector<TestControl*> members;
    // Four groups with one member each, so whichever request comes last, exactly one control
    // should be visible.
    for (int group = 0; group < 4; ++group)
    {
        container.AddGroup (juce::String (group));
        members.push_back (&MakeControl());
        container.AddToGroup (members.back(), juce::String (group));
    }

    std::vector<std::thread> threads;
    // The group number is captured by value because the loop changes it while the threads run.
    for (int group = 0; group < 4; ++group)
        threads.emplace_back ([&, group]
        {
            // Each thread asks 2000 times, 8000 requests in all, to keep the stored name under
            // constant writing.
            for (int i = 0; i < 2000; ++i)
                container.ShowGroup (juce::String (group));
        });
    // Messages are dispatched while the threads are still writing, so reading and writing the name
    // overlap.
    for (int i = 0; i < 50; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    // All threads have to end before the last delivery, or a request could still arrive after it.
    for (auto& thread : threads)
        thread.join();
    DeliverPostedMessages();

    int shown = 0;
    for (auto* member : members)
        shown += member->isVisible() ? 1 : 0;
    // None visible would mean a lost request, several a switch carried out by halves. Which group
    // wins depends on timing, so it is not checked.
    EXPECT_EQ (shown, 1);
}

TEST_F (PSComponentContainerTest, SlotsOnHandlesThatNameNoContainerChangeNothing)
{
    auto& container = Container();
    auto& child = MakeControl();
    auto& other = MakeControl();
    container.AddGroup ("g");
    container.AddToGroup (&child, "g");
    // A handle that did name a container but whose container has been deleted.
    const int gone = Host().CreateContainer (nullptr);
    Host().DeleteControl (gone);

    // Puts the state a slot could change into one text: groups, children, members of g, the
    // visibility of both controls and whether the other one is still on the panel. It starts as "1
    // 1 1 01".
    const auto picture = [&]
    {
        juce::String text;
        text << container.GetGroupCount() << " " << container.GetChildren().size() << " "
             << container.FindGroup ("g")->Members.size() << " " << (child.isVisible() ? 1 : 0) << (other.isVisible() ? 1 : 0)
             << " " << (other.getParentComponent() == &Panel() ? "panel" : "moved");
        return text;
    };
    // Hidden so that a show-all which wrongly reached the container would turn the 0 into a 1.
    Host().SetVisible (child.GetHandle(), false);
    const auto before = picture();

    using Slot = std::function<void (PSHost&, int, int)>;
    // Pairs each slot's number with a call to it. The number labels failures and picks out the
    // slots that take a control; the other calls ignore their last argument.
    const std::pair<int, Slot> slots[] {
        { 269, [] (PSHost& h, int box, int)   { h.AddContainerGroup (box, "new"); } },
        { 271, [] (PSHost& h, int box, int)   { h.RemoveContainerGroup (box, "g"); } },
        { 272, [] (PSHost& h, int box, int)   { h.ShowContainerGroup (box, "g"); } },
        { 273, [] (PSHost& h, int box, int x) { h.AddControlToContainerGroup (box, x, "g"); } },
        { 274, [] (PSHost& h, int box, int x) { h.RemoveControlFromContainerGroup (box, x, "g"); } },
        { 275, [] (PSHost& h, int box, int x) { h.AddControlToContainer (box, x); } },
        { 276, [] (PSHost& h, int box, int x) { h.AddControlToContainer2 (box, x); } },
        { 277, [] (PSHost& h, int box, int)   { h.ShowAllContainerControls (box); } },
    };
    for (const auto& [slot, call] : slots)
    {
        // A wrong container with the right control, and for the control slots the right
        // container with a wrong control or an empty group name.
        for (const int box : { 0, -1, gone, other.GetHandle(), child.GetHandle() })
        {
            SCOPED_TRACE ("slot " + juce::String (slot) + ", container " + juce::String (box));
            // The control is a living one outside the container, so the container handle alone has
            // to stop the call. Two of the handles name living controls that are not containers.
            call (Host(), box, other.GetHandle());
            EXPECT_EQ (picture(), before);
        }
        // Slots 273 to 276 take a control, so they are tried again with the right container and a
        // bad control.
        if (slot >= 273 && slot <= 276)
            for (const int control : { 0, -1, gone })
            {
                SCOPED_TRACE ("slot " + juce::String (slot) + ", control " + juce::String (control));
                call (Host(), container.GetHandle(), control);
                EXPECT_EQ (picture(), before);
            }
    }
    // An empty group name stops the whole call, so the control does not even become a child. A
    // name that is merely unknown still makes it one, as the test with "missing" shows.
    Host().AddControlToContainerGroup (container.GetHandle(), other.GetHandle(), "");
    Host().RemoveControlFromContainerGroup (container.GetHandle(), child.GetHandle(), "");
    EXPECT_EQ (picture(), before);

    // On the container and a living control the slot does act.
    Host().AddControlToContainerGroup (container.GetHandle(), other.GetHandle(), "g");
    // Proves the text can change at all: children and members of g both go from 1 to 2. Without
    // this, the equal results above could come from a picture that misses everything.
    EXPECT_NE (picture(), before);
}
