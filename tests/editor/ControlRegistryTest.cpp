// The panel's registry of controls: how a created control enters it, lookups by handle
// and by name, the handle counter, handles that change, repainting every control, and
// the teardown, in which the controls let go of the module before it is freed.
#include <set>
#include "support/ModuleFixture.h"
#include "support/TestControls.h"

namespace
{
    // The order of the given list is kept, so a test can compare the result with the registry's
    // own order and not only with its contents.
    juce::Array<int> HandlesOf (const juce::Array<PSComponent*>& controls)
    {
        juce::Array<int> handles;
        for (auto* control : controls)
            handles.add (control->GetHandle());
        return handles;
    }

    // Equal neighbours count as sorted, so two controls that share a handle do not fail this
    // check.
    bool IsSorted (const juce::Array<int>& handles)
    {
        return std::is_sorted (handles.begin(), handles.end());
    }

    // JUCE passes a component's repaints to its cached image when one is installed: a repaint of
    // the whole component calls invalidateAll, one of a part calls invalidate. Only the first kind
    // is counted. Returning true lets the repaint travel on to the parent, where it arrives as a
    // partial area and so adds nothing to the parent's count.
    struct WholeRepaintCounter : juce::CachedComponentImage
    {
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override                           { ++wholeRepaints; return true; }
        bool invalidate (const juce::Rectangle<int>&) override  { return true; }
        void releaseResources() override {}

        int wholeRepaints = 0;
    };
}

class ControlRegistryTest : public ControlFixture {};

TEST_F (ControlRegistryTest, ACreatedControlIsNamedRegisteredAndShownInFront)
{
    // The names hold the single bytes 0xE9 and 0xB5, which are not valid UTF-8 on their own. The
    // control must read them as the characters U+00E9 and U+00B5, which the expected strings below
    // spell as the UTF-8 pairs C3 A9 and C2 B5.
    TestModuleControl module ("cutoff\xe9", "Cut-off \xb5");
    auto& first = MakeControl();
    // The bare new has no matching delete here: a panel deletes the controls still registered with
    // it when it goes.
    auto* control = new TestControl (&core);
    const int handle = Host().AdoptControl (*control, &module);

    EXPECT_EQ (handle, control->GetHandle());
    EXPECT_EQ (control->GetModuleControl(), &module);
    EXPECT_EQ (control->GetName(), juce::String (juce::CharPointer_UTF8 ("cutoff\xc3\xa9")));
    EXPECT_EQ (control->getName(), control->GetName());
    EXPECT_EQ (control->GetDisplayName(), juce::String (juce::CharPointer_UTF8 ("Cut-off \xc2\xb5")));
    EXPECT_EQ (Panel().FindComponentByHandle (handle).get(), control);
    EXPECT_EQ (control->getParentComponent(), &Panel());
    EXPECT_TRUE (control->isVisible());
    // JUCE lists children from back to front, so an index one above that of the earlier control
    // means directly in front of it.
    EXPECT_EQ (Panel().getIndexOfChildComponent (control), Panel().getIndexOfChildComponent (&first) + 1);

    // A name the module did not terminate is read within its field only.
    TestModuleControl unterminated;
    // The whole array is filled, leaving no room for a terminator. The name must then be exactly
    // as long as the field: a read past its end would give more characters, and one that keeps the
    // last byte for a terminator would give one fewer.
    std::memset (unterminated.name, 'n', sizeof (unterminated.name));
    std::strcpy (unterminated.displayName, "shown");
    auto* other = new TestControl (&core);
    Host().AdoptControl (*other, &unterminated);
    EXPECT_EQ (other->GetName(), juce::String::repeatedString ("n", (int) sizeof (unterminated.name)));
}

TEST_F (ControlRegistryTest, HandlesFindTheirControlsUntilTheyAreDeleted)
{
    auto* a = &MakeControl();
    auto* b = &MakeControl();
    auto* c = &MakeControl();
    EXPECT_EQ (b->GetHandle(), a->GetHandle() + 1);
    EXPECT_EQ (c->GetHandle(), a->GetHandle() + 2);
    for (auto* control : { a, b, c })
        EXPECT_EQ (Panel().FindComponentByHandle (control->GetHandle()).get(), control);

    const int gone = b->GetHandle();
    // The weak reference is taken before the delete, so it shows that the object itself is gone,
    // while the second lookup shows that the registry has dropped its entry.
    const juce::WeakReference<PSComponent> found = Panel().FindComponentByHandle (gone);
    delete b;
    EXPECT_FALSE (IsAlive (found));
    EXPECT_FALSE (IsAlive (Panel().FindComponentByHandle (gone)));
    EXPECT_EQ (Panel().FindComponentByHandle (a->GetHandle()).get(), a);
    EXPECT_EQ (Panel().FindComponentByHandle (c->GetHandle()).get(), c);
    EXPECT_EQ (HandlesOf (Panel().GetRegisteredComponents()), (juce::Array<int> { a->GetHandle(), c->GetHandle() }));

    // Null and unlisted controls change nothing.
    Panel().RegisterComponent (nullptr);
    Panel().UnregisterComponent (nullptr);
    // This control is not handed to the host, so removing it must leave the two listed controls, a
    // and c, as they are.
    TestControl unlisted (&core);
    Panel().UnregisterComponent (&unlisted);
    EXPECT_EQ (Panel().GetRegisteredComponents().size(), 2);
}

TEST_F (ControlRegistryTest, NamesFindTheControlWithTheLowerHandle)
{
    auto& first = MakeControl();
    auto& second = MakeControl();
    first.SetName ("Osc");
    second.SetName ("Osc");
    // Both controls carry the same name, and the one with the lower handle wins. The two lookups
    // after it show that case matters and that a part of a name is no match.
    EXPECT_EQ (Panel().FindComponentByName ("Osc").get(), &first);
    EXPECT_FALSE (IsAlive (Panel().FindComponentByName ("osc")));
    EXPECT_FALSE (IsAlive (Panel().FindComponentByName ("Os")));

    // A handle given back below the other's puts the control first.
    second.SetHandle (first.GetHandle() - 1, true);
    // With handles 10 and 11, for example, the second control moves to 9 and is now found ahead of
    // the first.
    EXPECT_EQ (Panel().FindComponentByName ("Osc").get(), &second);
}

TEST_F (ControlRegistryTest, AChangedHandleKeepsTheRegistrySorted)
{
    std::vector<TestControl*> controls;
    for (int i = 0; i < 6; ++i)
        controls.push_back (&MakeControl());

    // With first handles h to h+5 the counter stands at h+6, so this is h+16, above them all.
    // After the three changes the expected order is control 5 (1), 1 (h+1), 3 (h+3), 4 (h+4), 2
    // (h+4) and 0 (h+16).
    const int high = PSComponent::NextHandle + 10;
    controls[0]->SetHandle (high, true);      // the first goes last
    controls[5]->SetHandle (1, true);         // the last goes first
    controls[2]->SetHandle (controls[4]->GetHandle(), true);    // a duplicate goes after its twin

    const auto handles = HandlesOf (Panel().GetRegisteredComponents());
    EXPECT_TRUE (IsSorted (handles)) << handles.size();
    EXPECT_EQ (handles.size(), 6);
    // Controls 2 and 4 are left out because they now share a handle, and a lookup may return
    // either of them. Their order in the list is still fixed and is checked last.
    for (auto* control : { controls[0], controls[1], controls[3], controls[5] })
        EXPECT_EQ (Panel().FindComponentByHandle (control->GetHandle()).get(), control) << control->GetHandle();
    const auto twin = Panel().FindComponentByHandle (controls[4]->GetHandle()).get();
    EXPECT_TRUE (twin == controls[2] || twin == controls[4]);
    EXPECT_EQ (Panel().GetRegisteredComponents().indexOf (controls[2]),
               Panel().GetRegisteredComponents().indexOf (controls[4]) + 1);
}

TEST_F (ControlRegistryTest, LookingUpAnUnusedHandleKeepsItFromBeingHandedOut)
{
    // A lookup that finds nothing still moves the counter past the handle asked for: if the
    // counter is 100, looking up 5000 makes the next control 5001.
    const int looked = PSComponent::NextHandle + 4900;
    EXPECT_FALSE (IsAlive (Panel().FindComponentByHandle (looked)));
    EXPECT_EQ (MakeControl().GetHandle(), looked + 1);

    // The module's own calls look up the same way.
    const int viaHost = PSComponent::NextHandle + 100;
    Host().SetValue (viaHost, 1.0, false);
    EXPECT_EQ (MakeControl().GetHandle(), viaHost + 1);

    // A lower handle leaves the counter alone.
    const int next = PSComponent::NextHandle;
    Panel().FindComponentByHandle (next - 50);
    EXPECT_EQ (PSComponent::NextHandle, next);
}

TEST_F (ControlRegistryTest, GarbageHandlesNeverRunTheCounterOver)
{
    auto& control = MakeControl();
    const int next = PSComponent::NextHandle;
    // All three values lie above MaxHandle. The last two sit at the end of the int range, where a
    // counter moved past them would overflow, at once or at the next control.
    for (const int garbage : { PSComponent::MaxHandle + 1, std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max() })
    {
        EXPECT_FALSE (IsAlive (Panel().FindComponentByHandle (garbage))) << garbage;
        Host().SetVisible (garbage, false);
        EXPECT_EQ (PSComponent::NextHandle, next) << garbage;
    }
    EXPECT_TRUE (control.isVisible());
    EXPECT_EQ (MakeControl().GetHandle(), next);
}

TEST_F (ControlRegistryTest, LookupsAtTheCapLeaveEveryNewControlReachable)
{
    const int next = PSComponent::NextHandle;
    // These two handles are within the range, yet the counter must not follow them. Standing at or
    // past MaxHandle, it would leave no room for the controls made later.
    for (const int high : { PSComponent::MaxHandle, PSComponent::MaxHandle - 1 })
    {
        EXPECT_FALSE (IsAlive (Panel().FindComponentByHandle (high))) << high;
        EXPECT_EQ (PSComponent::NextHandle, next) << high;
    }
    auto& made = MakeControl();
    EXPECT_EQ (Panel().FindComponentByHandle (made.GetHandle()).get(), &made);
}

TEST_F (ControlRegistryTest, LookupsOnOtherThreadsNeverMakeTheCounterHandOutAHandleTwice)
{
    std::atomic<bool> done { false };
    std::atomic<int> lookupCount { 0 };
    // A plain vector is enough: only the lookup thread writes it, and the test reads it after the
    // join.
    std::vector<int> lookedUp;
    std::thread lookups ([&] {
        while (! done)
        {
            // Asking for the handle just above the counter makes each lookup try to raise it while
            // the other thread is handing handles out, which is where a lost update would show.
            const int handle = PSComponent::NextHandle + 1;
            Panel().FindComponentByHandle (handle);
            lookedUp.push_back (handle);
            ++lookupCount;
        }
    });

    // Controls come and go while the other thread looks up; both sides get their turns.
    std::vector<int> made;
    // The loop runs until both sides have done at least 300 rounds, however the threads are
    // scheduled.
    for (int i = 0; i < 300 || lookupCount < 300; ++i)
    {
        auto* control = &MakeControl();
        made.push_back (control->GetHandle());
        // Half of the controls go at once, so a handle that is given out again after its control
        // died would also appear twice in the list.
        if (i % 2 == 0)
            delete control;
    }
    done = true;
    lookups.join();

    // No handle was handed out twice, and the counter stands above every one used.
    const std::set<int> distinct (made.begin(), made.end());
    EXPECT_EQ (distinct.size(), made.size());
    // The check must stop the test here, because the largest element of an empty list cannot be
    // read.
    ASSERT_FALSE (lookedUp.empty());
    EXPECT_GT (PSComponent::NextHandle, *std::max_element (lookedUp.begin(), lookedUp.end()));
    EXPECT_GT (PSComponent::NextHandle, *distinct.rbegin());
}

TEST_F (ControlRegistryTest, RepaintAllComponentsReachesEveryControlAndThePanel)
{
    auto& gui = *core.Gui;
    gui.setBounds (0, 0, 200, 200);
    Panel().setBounds (0, 0, 200, 200);
    gui.addToDesktop (0);
    gui.setVisible (true);

    std::vector<WholeRepaintCounter*> recorders;
    for (juce::Component* component : { (juce::Component*) &MakeControl(), (juce::Component*) &MakeControl(), (juce::Component*) &Panel() })
    {
        // The component takes ownership of its recorder, so the pointers kept here are only good
        // while the components live.
        recorders.push_back (new WholeRepaintCounter());
        component->setCachedComponentImage (recorders.back());
        // Installing it repaints the component.
        recorders.back()->wholeRepaints = 0;
    }
    const auto repaints = [&] {
        std::vector<int> counts;
        for (auto* recorder : recorders)
            counts.push_back (recorder->wholeRepaints);
        return counts;
    };

    Panel().RepaintAllComponents();
    EXPECT_EQ (repaints(), (std::vector<int> { 1, 1, 1 }));

    // Off the message thread the call only leaves work behind: the counts stay at one until the
    // tick delivers it.
    OffMessageThread ([&] { Panel().RepaintAllComponents(); });
    EXPECT_EQ (repaints(), (std::vector<int> { 1, 1, 1 }));
    Tick();
    EXPECT_EQ (repaints(), (std::vector<int> { 2, 2, 2 }));

    gui.removeFromDesktop();
}

TEST_F (ControlRegistryTest, DetachedControlsNoLongerReachTheModule)
{
    TestModuleControl module;
    auto& control = MakeControl (&module);
    control.SetWantsMouseEvents (true);
    Panel().DetachModuleControls();

    EXPECT_EQ (control.GetModuleControl(), nullptr);
    control.SetValue (5.0, true, true, false);
    control.SetMPEValue (0, 0.5, true, false);
    EXPECT_EQ (control.GetValueText(), juce::String());
    // None of the setters above, nor the request for the value's text, may have reached the
    // module's object.
    EXPECT_TRUE (module.calls.empty());
}

//==============================================================================
namespace
{
    // A control that, like a sound stopping on its way out, calls its module object from
    // its destructor.
    class StandInControl : public juce::Component, public PSComponent
    {
    public:
        // The record lives outside the control, so it can be read after the control is deleted.
        // The initial -1 tells a destructor that never ran from one that saw a count of zero.
        struct Record
        {
            int destroyed = 0;
            ModuleControl* moduleControlSeen = nullptr;
            int modulesFreedBefore = -1;
        };

        StandInControl (PSCore* owner, Record& record, std::function<int()> freedCount)
            : PSComponent (owner, this), seen (record), modulesFreed (std::move (freedCount)) {}

        ~StandInControl() override
        {
            ++seen.destroyed;
            // The destructor's body runs before the base classes are torn down, so the control can
            // still be asked for its module object here. The call below is made only if the
            // control has not been detached.
            seen.moduleControlSeen = GetModuleControl();
            seen.modulesFreedBefore = modulesFreed();
            if (auto* module = GetModuleControl())
                module->HandleEvent (ControlEvent::SoundStopped, 0.0, 0, 0, 0, nullptr);
        }

    private:
        Record& seen;
        std::function<int()> modulesFreed;
    };
}

class ControlTeardownTest : public ModuleFixture {};

TEST_F (ControlTeardownTest, ControlsLetGoOfTheModuleBeforeItIsFreedAndGoWithThePanel)
{
    auto processor = MakeProcessor();
    ASSERT_NE (processor->GetCore()->Module, nullptr);
    auto& moduleControl = Probe (*processor).AddControl();

    StandInControl::Record record;
    auto* control = new StandInControl (processor->GetCore(), record, [this] { return ProbeFreedCount(); });
    Host (*processor).AdoptControl (*control, &moduleControl);
    // The count is compared with its value just before the shutdown, so modules freed earlier do
    // not matter.
    const int freedAtStart = ProbeFreedCount();

    processor.reset();
    EXPECT_EQ (record.destroyed, 1);
    // Together the three values fix the order of the teardown: the control is detached, the module
    // is freed, and only then is the control deleted.
    EXPECT_EQ (record.modulesFreedBefore, freedAtStart + 1);
    EXPECT_EQ (record.moduleControlSeen, nullptr);
}

TEST_F (ControlTeardownTest, APanelDeletesTheControlsStillRegistered)
{
    StandInControl::Record record;
    {
        PSCore core (nullptr);
        core.CreateHost (ModuleInterface::HostApiLevel);
        for (int i = 0; i < 3; ++i)
            core.Host->AdoptControl (*new StandInControl (&core, record, [] { return 0; }), nullptr);
        // The three controls hold the last three handles, N-3 to N-1 for a counter at N, so this
        // deletes the middle one. The panel must delete just the other two, which brings the
        // shared count to 3.
        delete core.Gui->GetContainer().FindComponentByHandle (PSComponent::NextHandle - 2).get();
        EXPECT_EQ (record.destroyed, 1);
    }
    EXPECT_EQ (record.destroyed, 3);
}
