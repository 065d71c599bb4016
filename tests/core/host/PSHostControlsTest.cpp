// The host object's operations on a control of any kind, as a module calls them: on the
// message thread, from other threads, and with handles that name no control.
#include "controls/resources/ResourceManager.h"
#include "core/processor/AutoParameter.h"
#include "support/HostListener.h"
#include "support/ResourceFixtures.h"
#include "support/TestControls.h"

using namespace ResourceFixtures;

namespace
{
    // JUCE returns the two flags through references. The result is true when both the component
    // and its children take clicks, so false means that at least one of them does not, not that
    // both are off.
    bool InterceptsClicks (juce::Component& component)
    {
        bool self = false, children = false;
        component.getInterceptsMouseClicks (self, children);
        return self && children;
    }
}

// The tests share one pattern for threads: work sent through OffMessageThread waits in a queue
// until Tick runs it. They therefore check the control both before and after Tick, since a change
// that came too early would be as wrong as one that never came.
class PSHostControlsTest : public ControlFixture {};

TEST_F (PSHostControlsTest, SetValueReachesTheControlAndTheModuleOnlyThroughTheParameter)
{
    TestModuleControl unboundModule, boundModule;
    auto& unbound = MakeControl (&unboundModule);
    auto& bound = MakeControl (&boundModule);
    // Binding the control to a parameter index is what creates its host parameter, so this has to
    // come before GetHostParameter, which is then checked before a listener is added to it.
    Host().SetParameterIndex (bound.GetHandle(), 0);
    auto* parameter = bound.GetHostParameter();
    ASSERT_NE (parameter, nullptr);
    HostListener host;
    parameter->addListener (&host);

    // Unbound: shown, and the module is not called back.
    Host().SetValue (unbound.GetHandle(), 42.0, false);
    // The control itself receives the call, and the flag it gets says not to notify the module.
    // That is why the value is shown while the module's call list stays empty.
    ASSERT_EQ (unbound.setValueCalls.size(), 1u);
    EXPECT_EQ (unbound.shownValue, 42.0);
    EXPECT_FALSE (unbound.setValueCalls[0].notifyModule);
    EXPECT_TRUE (unboundModule.calls.empty());

    // Bound: the parameter follows; a changed proportion reaches the module once through it.
    Host().SetValue (bound.GetHandle(), 50.0, false);
    EXPECT_EQ (parameter->getValue(), 0.5f);
    EXPECT_EQ (bound.shownValue, 50.0);
    EXPECT_EQ (boundModule.Count ("ValueChanged"), 1);
    Host().SetValue (bound.GetHandle(), 50.0, false);
    EXPECT_EQ (boundModule.Count ("ValueChanged"), 1);
    EXPECT_TRUE (host.values.empty());

    // Asked to, the host hears the control's proportion; the module does not.
    Host().SetValue (bound.GetHandle(), 70.0, true);
    EXPECT_EQ (host.values, std::vector<float> { 0.7f });
    EXPECT_EQ (boundModule.Count ("ValueChanged"), 1);
    EXPECT_EQ (bound.shownValue, 70.0);

    // The parameter keeps a plain pointer to its listener, so the local object is taken out before
    // it goes out of scope.
    parameter->removeListener (&host);
}

TEST_F (PSHostControlsTest, SetValueFromAnotherThreadShowsAtTheNextTick)
{
    auto& control = MakeControl();
    // The call returns without touching the control, which still shows 0 until the tick delivers
    // the 12.
    OffMessageThread ([&] { Host().SetValue (control.GetHandle(), 12.0, false); });
    EXPECT_EQ (control.shownValue, 0.0);
    Tick();
    EXPECT_EQ (control.shownValue, 12.0);
}

TEST_F (PSHostControlsTest, ChildControlsJoinAndLeaveTheirParent)
{
    auto& parent = MakeControl();
    auto& child = MakeControl();
    // Hidden beforehand so that the test can tell plain adding from adding and showing: joining a
    // parent must not make the child visible.
    child.setVisible (false);
    // Handles are handed out from NextHandle, so a number beyond it belongs to no control yet.
    const int missing = PSComponent::NextHandle + 7;

    EXPECT_TRUE (Host().AddChildControl (parent.GetHandle(), child.GetHandle()));
    EXPECT_EQ (child.getParentComponent(), &parent);
    EXPECT_FALSE (child.isVisible());
    // One missing handle is enough to refuse the call, whichever side it is on, and the child
    // keeps the parent it already has.
    EXPECT_FALSE (Host().AddChildControl (parent.GetHandle(), missing));
    EXPECT_FALSE (Host().AddChildControl (missing, child.GetHandle()));
    EXPECT_EQ (child.getParentComponent(), &parent);

    EXPECT_FALSE (Host().RemoveChildControl (parent.GetHandle(), missing));
    EXPECT_TRUE (Host().RemoveChildControl (parent.GetHandle(), child.GetHandle()));
    EXPECT_EQ (child.getParentComponent(), nullptr);

    // From another thread the answer comes at once and the move at the tick.
    bool answered = false;
    // The variable is read straight after this line, so the test relies on OffMessageThread
    // returning when the other thread has finished. The answer says that the handles were
    // accepted, not that the child has moved.
    OffMessageThread ([&] { answered = Host().AddChildControl (parent.GetHandle(), child.GetHandle()); });
    EXPECT_TRUE (answered);
    EXPECT_EQ (child.getParentComponent(), nullptr);
    Tick();
    EXPECT_EQ (child.getParentComponent(), &parent);
}

TEST_F (PSHostControlsTest, ZOrderFrontAndBackRearrangeTheSiblingsAndKeepTheBounds)
{
    auto& a = MakeControl();
    auto& b = MakeControl();
    auto& c = MakeControl();
    c.setBounds (3, 4, 10, 11);
    // Builds a new list at each call, because the panel's own list changes with the operations
    // under test. JUCE draws index 0 first, so the list runs from back to front.
    const auto order = [&] {
        juce::Array<juce::Component*> children;
        for (auto* child : Panel().getChildren())
            children.add (child);
        return children;
    };
    ASSERT_EQ (order(), (juce::Array<juce::Component*> { &a, &b, &c }));

    // Position 0 is the back. A negative position and one past the end both mean the front, so -1
    // takes c from the back to the last place and 99 leaves it there.
    Host().SetZOrder (c.GetHandle(), 0);
    EXPECT_EQ (order(), (juce::Array<juce::Component*> { &c, &a, &b }));
    EXPECT_EQ (c.getBounds(), juce::Rectangle<int> (3, 4, 10, 11));
    Host().SetZOrder (c.GetHandle(), -1);
    EXPECT_EQ (order(), (juce::Array<juce::Component*> { &a, &b, &c }));
    Host().SetZOrder (c.GetHandle(), 99);
    EXPECT_EQ (order(), (juce::Array<juce::Component*> { &a, &b, &c }));

    // From a, b, c this gives b, a, c, and bringing b forward then gives a, c, b. The others keep
    // their order relative to one another in both steps.
    Host().SendToBack (b.GetHandle());
    EXPECT_EQ (order(), (juce::Array<juce::Component*> { &b, &a, &c }));
    Host().BringToFront (b.GetHandle(), false);
    EXPECT_EQ (order(), (juce::Array<juce::Component*> { &a, &c, &b }));

    // A control without a parent stays where it is.
    auto& orphan = MakeControl();
    Panel().removeChildComponent (&orphan);
    Host().SetZOrder (orphan.GetHandle(), 0);
    EXPECT_EQ (orphan.getParentComponent(), nullptr);
}

TEST_F (PSHostControlsTest, AlphaIsLimitedToFullOpacityAndFullTransparency)
{
    auto& control = MakeControl();
    // JUCE stores opacity in 255 steps. 0.5 x 255 is 127.5, which rounds to 128, so the control
    // reports 128/255, slightly more than was asked. Values outside 0 to 1 are held at the nearer
    // end.
    const std::pair<double, float> cases[] { { 1.5, 1.0f }, { -1.0, 0.0f }, { 0.5, 128.0f / 255.0f }, { 1.0, 1.0f } };
    for (const auto& [asked, alpha] : cases)
    {
        Host().SetAlpha (control.GetHandle(), asked);
        EXPECT_FLOAT_EQ (control.getAlpha(), alpha) << asked;
    }
}

TEST_F (PSHostControlsTest, SkinsAreChosenByNameOnce)
{
    // The skin is a tree in one resource that refers to its picture by the id of another. Both
    // must be registered, and the name "Steel" tied to the skin's id for the type "knob", before
    // SetSkin can find anything.
    const auto skin = Skin (IdText (70), { Section ("face", { PictureEntry ("normal", IdText (71)) }) });
    ResourceManager::GetInstance()->AddResources (
        Resources ({ Entry (IdText (70), ResourceType::Skin, TreeBytes (skin)),
                     Entry (IdText (71), ResourceType::Image, PngBytes (juce::Colours::blue)) }),
        {});
    Panel().AddResourceLookup (IdText (70), "Steel", "knob");
    auto& knob = MakeControl (nullptr, false, "knob");
    auto& button = MakeControl (nullptr, false, "button");

    Host().SetSkin (knob.GetHandle(), "Steel");
    // Asking for the skin already in use must not apply it a second time, which the count of 1
    // shows.
    Host().SetSkin (knob.GetHandle(), "Steel");
    EXPECT_EQ (knob.skinsApplied, 1);
    EXPECT_EQ (knob.GetCurrentSkinName(), "Steel");

    // Another type does not know the name; a null name is an unknown one.
    Host().SetSkin (button.GetHandle(), "Steel");
    Host().SetSkin (button.GetHandle(), nullptr);
    EXPECT_FALSE (button.IsSkinLoaded());
    EXPECT_EQ (button.GetCurrentSkinName(), juce::String());
}

TEST_F (PSHostControlsTest, EnablementVisibilityPositionAndSize)
{
    auto& control = MakeControl();
    control.setBounds (1, 2, 40, 30);

    Host().SetEnabled (control.GetHandle(), false);
    EXPECT_FALSE (control.isEnabled());
    // Position and size are changed separately: moving keeps the 40 x 30, and resizing afterwards
    // keeps the corner at 9, 8.
    Host().SetPosition (control.GetHandle(), 9, 8);
    EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (9, 8, 40, 30));
    Host().SetSize (control.GetHandle(), 20, 10);
    EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (9, 8, 20, 10));

    Host().SetVisible (control.GetHandle(), false);
    EXPECT_FALSE (control.isVisible());
    EXPECT_TRUE (control.IsHiddenByModule());

    // A control in the toolbar keeps its visibility; the module's wish is still recorded.
    control.SetPlacedInToolbar (true);
    Host().SetVisible (control.GetHandle(), true);
    EXPECT_FALSE (control.isVisible());
    EXPECT_FALSE (control.IsHiddenByModule());
}

TEST_F (PSHostControlsTest, MessageThreadOperationsCalledElsewhereWaitForIt)
{
    auto& control = MakeControl();
    auto& other = MakeControl();
    control.setBounds (1, 2, 40, 30);

    OffMessageThread ([&] {
        // Two sizes are queued to show that the calls run in the order they were made: 25 x 15
        // must be the one left after the tick.
        Host().SetSize (control.GetHandle(), 20, 10);
        Host().SetSize (control.GetHandle(), 25, 15);
        Host().SetAlpha (control.GetHandle(), 0.0);
        Host().SetWantsMouseEvents (control.GetHandle(), true);
        Host().SetShear (control.GetHandle(), 0.25f, 0.5f);
        Host().SendToBack (other.GetHandle());
    });
    EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (1, 2, 40, 30));
    EXPECT_EQ (control.getAlpha(), 1.0f);
    EXPECT_FALSE (control.WantsMouseEvents());
    EXPECT_EQ (control.GetShearX(), 0.0f);
    // The second control made stands at index 1, in front of the first. It stays there until the
    // tick and then drops to index 0, the back.
    EXPECT_EQ (Panel().getIndexOfChildComponent (&other), 1);

    Tick();
    EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (1, 2, 25, 15));
    EXPECT_EQ (control.getAlpha(), 0.0f);
    EXPECT_TRUE (control.WantsMouseEvents());
    EXPECT_EQ (control.GetShearY(), 0.5f);
    EXPECT_EQ (Panel().getIndexOfChildComponent (&other), 0);
}

TEST_F (PSHostControlsTest, MouseFlagsAndUndo)
{
    auto& control = MakeControl();
    Host().SetWantsMouseEvents (control.GetHandle(), true);
    EXPECT_TRUE (control.WantsMouseEvents());
    EXPECT_TRUE (InterceptsClicks (control));
    // Turning mouse events off is checked through the click flags, since those decide whether JUCE
    // delivers clicks to the control.
    Host().SetWantsMouseEvents (control.GetHandle(), false);
    EXPECT_FALSE (InterceptsClicks (control));

    Host().SetMouseDownWhenDisabled (control.GetHandle(), true);
    EXPECT_TRUE (control.GetMouseDownWhenDisabled());
    EXPECT_TRUE (control.RecordsUndo());
    Host().DisableUndo (control.GetHandle());
    EXPECT_FALSE (control.RecordsUndo());

    EXPECT_FALSE (Host().IsMouseOverOrDragging (control.GetHandle(), true));
}

TEST_F (PSHostControlsTest, ShearMakesTheDrawingTransform)
{
    auto& control = MakeControl();
    Host().SetShear (control.GetHandle(), 0.25f, -0.5f);
    EXPECT_EQ (control.GetShearX(), 0.25f);
    EXPECT_EQ (control.GetShearY(), -0.5f);
    // The horizontal shear goes into mat01 and the vertical into mat10, with no scaling or shift.
    // A point at 0, 4 moves to 1, 4 and a point at 4, 0 moves to 4, -2. Swapping the two would
    // slant the drawing along the wrong axis.
    const auto& t = control.GetTransform();
    EXPECT_EQ (std::vector<float> ({ t.mat00, t.mat01, t.mat02, t.mat10, t.mat11, t.mat12 }),
               (std::vector<float> { 1.0f, 0.25f, 0.0f, -0.5f, 1.0f, 0.0f }));
}

TEST_F (PSHostControlsTest, ParameterIndexMakesOneParameter)
{
    auto& control = MakeControl();
    control.SetDisplayName ("Drive");
    Host().SetParameterIndex (control.GetHandle(), 4);
    auto* parameter = control.GetHostParameter();
    // A second index moves the existing parameter from 4 to 6 instead of making another, so a
    // pointer taken earlier stays valid.
    Host().SetParameterIndex (control.GetHandle(), 6);
    EXPECT_EQ (control.GetHostParameter(), parameter);
    EXPECT_EQ (control.GetParameterIndex(), 6);
    // The limit of 3 characters cuts "Drive" to "Dri", which also shows that the parameter takes
    // its name from the control's display name.
    EXPECT_EQ (parameter->getName (3), "Dri");
}

TEST_F (PSHostControlsTest, DeleteControlDisposesOfTheWholeControl)
{
    auto* control = &MakeControl();
    // The weak reference turns null when the control is destroyed, so it can be asked afterwards
    // where the plain pointer cannot. The handle is copied now for the same reason, as the last
    // lookup needs it after the deletion.
    const juce::WeakReference<PSComponent> reference (control);
    const int handle = control->GetHandle();

    Host().DeleteControl (handle);
    EXPECT_FALSE (IsAlive (reference));
    EXPECT_FALSE (IsAlive (Panel().FindComponentByHandle (handle)));

    // From another thread the control goes at the tick.
    auto* later = &MakeControl();
    const juce::WeakReference<PSComponent> laterReference (later);
    OffMessageThread ([&] { Host().DeleteControl (later->GetHandle()); });
    EXPECT_TRUE (IsAlive (laterReference));
    Tick();
    EXPECT_FALSE (IsAlive (laterReference));
}

TEST_F (PSHostControlsTest, HandlesThatNameNoControlChangeNothing)
{
    auto& control = MakeControl();
    control.SetName ("only");
    // Beyond the counter, so the calls below name no control. They run on the message thread,
    // where a wrongly accepted one would act at once on the panel or its single control.
    const int missing = PSComponent::NextHandle + 3;

    Host().SetValue (missing, 5.0, true);
    Host().ReservedSlot29();
    Host().SetZOrder (missing, 0);
    Host().SetAlpha (missing, 0.0);
    Host().SetSkin (missing, "x");
    Host().SetEnabled (missing, false);
    Host().SetVisible (missing, false);
    Host().SetPosition (missing, 5, 5);
    Host().SetSize (missing, 5, 5);
    Host().SetWantsMouseEvents (missing, true);
    Host().DeleteControl (missing);
    Host().SetParameterIndex (missing, 1);
    Host().DisableUndo (missing);
    Host().SetMouseDownWhenDisabled (missing, true);
    Host().BringToFront (missing, true);
    Host().SendToBack (missing);
    Host().SetShear (missing, 1.0f, 1.0f);
    // A valid handle beside the missing one must not be enough, in either position.
    EXPECT_FALSE (Host().AddChildControl (missing, control.GetHandle()));
    EXPECT_FALSE (Host().RemoveChildControl (control.GetHandle(), missing));
    EXPECT_FALSE (Host().IsMouseOverOrDragging (missing, true));

    EXPECT_TRUE (control.setValueCalls.empty());
    EXPECT_TRUE (control.isEnabled());
    EXPECT_TRUE (control.isVisible());
    EXPECT_EQ (control.getAlpha(), 1.0f);
    EXPECT_EQ (Panel().getNumChildComponents(), 1);
    // An unknown handle leaves no work waiting for a later tick.
    EXPECT_EQ (Queue().GetNumPending(), 0);
    // The handle counter does move, although no control was made. If it stood at N, missing is N +
    // 3 and the counter must end at N + 4, one past the handle that was asked for.
    EXPECT_EQ (PSComponent::NextHandle, missing + 1);
}
