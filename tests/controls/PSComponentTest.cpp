// The control base: handles, the thread-safe setters and who hears of a change when,
// host notification and gestures, skins by name and theme, skins given up while hidden,
// mouse forwarding, the MPE state written for the module, typed values and what
// destruction leaves behind.
#include "controls/PSSlider.h"
#include "controls/resources/ResourceManager.h"
#include "core/processor/AutoParameter.h"
#include "midi/mpe/MPEAssignment.h"
#include "support/HostListener.h"
#include "support/ResourceFixtures.h"
#include "support/ScopedStandaloneWrapper.h"
#include "support/TestControls.h"
#include "support/ValueControlFixture.h"

using namespace ResourceFixtures;

namespace
{
    // Builds a single-click event with the component as both its target and its originator. The
    // one position also serves as the mouse-down position, so the event counts as not dragged, and
    // the modifier flags carry the buttons that are down.
    juce::MouseEvent MouseEventAt (juce::Component& component, juce::Point<float> position, int modifierFlags)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                                 juce::ModifierKeys (modifierFlags), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &component, &component, now, position, now, 1, false);
    }

    // Stubs the whole module interface except for typed values, which are recorded so that a test
    // can check what got through.
    class TestModule final : public InstrumentModule
    {
    public:
        TestModule() = default;
        void Initialize() override {}
        void Shutdown() override {}
        int HandleEvent (ModuleControl*, int, double, int, int, int, const void*) override { return 0; }
        const char* GetValueText (ModuleControl*) override { return nullptr; }
        const void* GetState (int*) override { return nullptr; }
        void SetState (const void*, int) override {}
        void ProcessSample() override {}
        void ValueTextEntered (ModuleControl* control, double value, const char* text) override
        {
            // The text is copied into a string of its own, so an entry stays valid after the
            // caller's buffer is gone.
            entered.push_back ({ control, value, juce::String::fromUTF8 (text) });
        }

        // The control pointer is kept only to compare identities; an entry does not own it.
        struct Entry { ModuleControl* control; double value; juce::String text; };
        std::vector<Entry> entered;
    };
}

class PSComponentTest : public ControlFixture {};

TEST_F (PSComponentTest, HandlesCountUpAcrossInstancesAndNameTheComponents)
{
    // A second core shows that the handle counter is shared by all instances and does not start
    // again for each one.
    PSCore other { nullptr };
    // Other tests may already have moved the counter, so the checks are relative to this reading.
    // If it reads 100, the four controls get 100 to 103 and the counter ends at 104.
    const int first = PSComponent::NextHandle;
    EXPECT_GE (first, 100);

    // Declared after the second core, so the controls are destroyed before the core they were
    // built on.
    std::vector<std::unique_ptr<TestControl>> made;
    for (int i = 0; i < 4; ++i)
        made.push_back (std::make_unique<TestControl> (i % 2 == 0 ? &core : &other));

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (made[(size_t) i]->GetHandle(), first + i);
        EXPECT_EQ (made[(size_t) i]->getComponentID(), juce::String (first + i));
        EXPECT_FALSE (made[(size_t) i]->getWantsKeyboardFocus());
    }
    EXPECT_EQ (PSComponent::NextHandle, first + 4);
}

TEST_F (PSComponentTest, SetHandleKeepsTheCounterAboveEveryHandleInUse)
{
    auto& control = MakeControl();
    const int next = PSComponent::NextHandle;

    // A handle below the counter is taken as it is and leaves the counter alone; lowering the
    // counter to 51 would hand out numbers that are already in use.
    control.SetHandle (50, false);
    EXPECT_EQ (control.GetHandle(), 50);
    EXPECT_EQ (PSComponent::NextHandle, next);

    // A handle at or above the counter pushes it to one past that handle. With the counter at 104,
    // the handle becomes 154 and the counter 155.
    control.SetHandle (next + 50, true);
    EXPECT_EQ (control.GetHandle(), next + 50);
    EXPECT_EQ (control.getComponentID(), juce::String (next + 50));
    EXPECT_EQ (PSComponent::NextHandle, next + 51);

    // The second argument decides whether the component ID follows. With false the handle moves to
    // next + 60 while the ID still shows next + 50.
    control.SetHandle (next + 60, false);
    EXPECT_EQ (control.getComponentID(), juce::String (next + 50));

    // Nonsense is refused: the handle stays, the counter does not move.
    for (const int refused : { 0, -3, PSComponent::MaxHandle + 1, std::numeric_limits<int>::max() })
    {
        control.SetHandle (refused, true);
        EXPECT_EQ (control.GetHandle(), next + 60) << refused;
        // The counter stands one past next + 60, so the call that left the component ID alone did
        // move the counter.
        EXPECT_EQ (PSComponent::NextHandle, next + 61) << refused;
    }
}

//==============================================================================
TEST_F (PSComponentTest, ValueSettersActAtOnceOnTheMessageThread)
{
    TestModuleControl module;
    auto& control = MakeControl (&module, true);

    control.SetValueThreadSafe (30.0, true, true, false);
    // The control's range runs from 0 to 100, so the proportion 0.4 arrives as 40. The third
    // argument is false here, which keeps the module from being told.
    control.SetNormalizedValueThreadSafe (0.4, true, false, false);
    control.SetDoublePropertyValueThreadSafe (7.0, "x", true, true);

    ASSERT_EQ (control.setValueCalls.size(), 2u);
    EXPECT_EQ (control.setValueCalls[0].value, 30.0);
    EXPECT_TRUE (control.setValueCalls[0].notifyModule);
    EXPECT_EQ (control.setValueCalls[1].value, 40.0);
    EXPECT_FALSE (control.setValueCalls[1].notifyModule);
    EXPECT_EQ (control.properties.size(), 1u);
    // Only the first call counts: the second asked for no notification, and a property change is
    // not reported as a value change.
    EXPECT_EQ (module.Count ("ValueChanged"), 1);
    // On the message thread the setters act directly. An update left in the queue would apply the
    // same change a second time at the next tick.
    EXPECT_EQ (Queue().GetNumPending(), 0);
}

TEST_F (PSComponentTest, OffTheMessageThreadOnlyOptedInControlsTellTheModuleAtOnce)
{
    // Both setters run through the same checks. Each is given the same target, 75 as a plain value
    // and 0.75 as a proportion of 0 to 100.
    struct Setter
    {
        const char* name;
        std::function<void (PSComponent&)> set;
    };
    const Setter setters[] {
        { "value", [] (PSComponent& c) { c.SetValueThreadSafe (75.0, true, true, false); } },
        { "normalised value", [] (PSComponent& c) { c.SetNormalizedValueThreadSafe (0.75, true, true, false); } },
    };

    for (const auto& setter : setters)
    {
        for (const bool optedIn : { true, false })
        {
            TestModuleControl module;
            auto& control = MakeControl (&module, optedIn);
            // Holds the worker's thread ID so that it can be compared later with the thread on
            // which the module was called.
            const auto caller = std::make_shared<juce::Thread::ThreadID>();

            // The checks that follow read what the worker wrote, so they count on this helper
            // returning only after the function has run.
            OffMessageThread ([&] { *caller = juce::Thread::getCurrentThreadId(); setter.set (control); });

            // Before the queue runs: an opted-in control has told the module, on the caller's thread.
            EXPECT_EQ (control.shownValue, 0.0) << setter.name;
            // An assertion rather than an expectation, because the next check reads the first
            // recorded call and must not run on an empty list.
            ASSERT_EQ (module.Count ("ValueChanged"), optedIn ? 1 : 0) << setter.name;
            if (optedIn)
            {
                EXPECT_EQ (module.calls[0].value, 75.0) << setter.name;
            }

            // The queue brings the display, and the module hears exactly once in all.
            Tick();
            EXPECT_EQ (control.shownValue, 75.0) << setter.name;
            // For an opted-in control the queued update must refresh the display without telling
            // the module again; for the other kind the queued update is what tells it.
            ASSERT_EQ (module.Count ("ValueChanged"), 1) << setter.name;
            EXPECT_EQ (module.calls[0].value, 75.0) << setter.name;
            EXPECT_EQ (module.calls[0].thread, optedIn ? *caller : juce::Thread::getCurrentThreadId()) << setter.name;
            // The control is deleted while its module object still exists, so no control from an
            // earlier round points at a dead module when a later round runs the queue.
            delete &control;
        }
    }
}

TEST_F (PSComponentTest, PropertySetOffTheMessageThreadFollowsTheSameRule)
{
    auto& optedIn = MakeControl (nullptr, true);
    auto& plain = MakeControl (nullptr, false);

    OffMessageThread ([&] {
        optedIn.SetDoublePropertyValueThreadSafe (3.0, "a", true, true);
        plain.SetDoublePropertyValueThreadSafe (4.0, "a", true, true);
    });
    // The opted-in control has the property before the queue runs, set from the worker thread.
    EXPECT_EQ (optedIn.properties, (std::vector<std::pair<juce::String, double>> { { "a", 3.0 } }));
    EXPECT_TRUE (plain.properties.empty());

    Tick();
    // Unlike the module's value notification, which comes once, a property reaches an opted-in
    // control twice: directly on the calling thread and again from the queue.
    EXPECT_EQ (optedIn.properties.size(), 2u);
    EXPECT_EQ (plain.properties, (std::vector<std::pair<juce::String, double>> { { "a", 4.0 } }));
}

TEST_F (PSComponentTest, VisibilityOfAControlInTheToolbarStaysAsItIs)
{
    auto& control = MakeControl();
    ASSERT_TRUE (control.isVisible());

    // Queued before the control went to the toolbar: the test is made again when it applies.
    OffMessageThread ([&] { control.SetVisibleThreadSafe (false); });
    // The control enters the toolbar between the request and the tick. A test made only when the
    // request was queued would let the stale request hide it.
    control.SetPlacedInToolbar (true);
    Tick();
    EXPECT_TRUE (control.isVisible());

    control.SetVisibleThreadSafe (false);
    OffMessageThread ([&] { control.SetVisibleThreadSafe (false); });
    EXPECT_TRUE (control.isVisible());
    // Once the control is in the toolbar, a request from another thread is dropped at the call and
    // never enters the queue.
    EXPECT_EQ (Queue().GetNumPending(), 0);

    // Leaving the toolbar lifts the block, so the next request takes effect at once.
    control.SetPlacedInToolbar (false);
    control.SetVisibleThreadSafe (false);
    EXPECT_FALSE (control.isVisible());
}

TEST_F (PSComponentTest, EnablementAndPositionFromAnotherThreadWaitForTheQueue)
{
    auto& control = MakeControl();
    OffMessageThread ([&] {
        control.SetEnabledThreadSafe (false);
        control.SetPosition (12, 34);
    });
    // Nothing may touch the component from the worker thread, so before the tick both the
    // enablement and the position are still the old ones.
    EXPECT_TRUE (control.isEnabled());
    EXPECT_EQ (control.getPosition(), juce::Point<int> (0, 0));

    Tick();
    EXPECT_FALSE (control.isEnabled());
    // Only the top left corner moves; the test control keeps its size of 40 by 30.
    EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (12, 34, 40, 30));

    control.SetEnabledThreadSafe (true);
    control.SetPosition (1, 2);
    EXPECT_TRUE (control.isEnabled());
    EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (1, 2, 40, 30));
}

//==============================================================================
TEST_F (PSComponentTest, NotifyHostSendsAChangedProportionOnce)
{
    auto& control = MakeControl();
    control.SetDisplayName ("Cutoff");
    control.BindHostParameter (3);
    auto* parameter = control.GetHostParameter();
    // Binding an index is what creates the parameter, and the listener can only be attached once
    // it exists.
    ASSERT_NE (parameter, nullptr);
    HostListener host;
    parameter->addListener (&host);

    // The displayed value is set directly, so no setter runs and NotifyHost alone accounts for
    // what the host hears. 30 in the range 0 to 100 becomes the proportion 0.3.
    control.shownValue = 30.0;
    control.NotifyHost();
    control.NotifyHost();
    // The second call finds the parameter already at 0.3 and sends nothing, so the host sees one
    // change for two notifications.
    EXPECT_EQ (host.values, std::vector<float> { 0.3f });
    EXPECT_EQ (parameter->getValue(), 0.3f);
    // The parameter finds its own value and does not set the control again.
    EXPECT_EQ (control.normalizedCalls, 0);
    // A plain notification opens no gesture by itself.
    EXPECT_TRUE (host.gestures.empty());

    control.shownValue = 50.0;
    // Wraps the change in a gesture of its own: the listener records true for the start and false
    // for the end, and none is left open.
    control.NotifyHostWithGesture (true);
    EXPECT_EQ (host.values, (std::vector<float> { 0.3f, 0.5f }));
    EXPECT_EQ (host.gestures, (std::vector<bool> { true, false }));
    EXPECT_FALSE (control.IsHostGestureOpen());

    // From another thread the notification waits for the queue.
    control.shownValue = 80.0;
    OffMessageThread ([&] { control.NotifyHost(); });
    EXPECT_EQ (host.values.size(), 2u);
    Tick();
    EXPECT_EQ (host.values, (std::vector<float> { 0.3f, 0.5f, 0.8f }));

    // The listener is a local object, so it must be detached before it goes out of scope or the
    // parameter would keep a dangling pointer.
    parameter->removeListener (&host);
}

TEST_F (PSComponentTest, GesturesOpenAndCloseOnlyWithAParameterInAPlugIn)
{
    auto& unbound = MakeControl();
    // Without a bound parameter there is nothing to announce a gesture on, so the open state must
    // not be set either.
    unbound.BeginHostGesture();
    EXPECT_FALSE (unbound.IsHostGestureOpen());

    auto& control = MakeControl();
    control.BindHostParameter (0);
    HostListener host;
    control.GetHostParameter()->addListener (&host);

    // An end without a beginning must not reach the host, which expects gesture calls in pairs.
    control.EndHostGesture();
    EXPECT_TRUE (host.gestures.empty());
    control.BeginHostGesture();
    EXPECT_TRUE (control.IsHostGestureOpen());
    control.EndHostGesture();
    // The second end finds no open gesture and is ignored, so the host has heard exactly one pair.
    control.EndHostGesture();
    EXPECT_EQ (host.gestures, (std::vector<bool> { true, false }));

    {
        // From here to the end of the block the wrapper type reads as standalone, where there is
        // no host to inform.
        const ScopedStandaloneWrapper standalone;
        // The value differs from the parameter's, so NotifyHost would have something to send if
        // the standalone check did not stop it.
        control.shownValue = 90.0;
        control.BeginHostGesture();
        control.NotifyHost();
        EXPECT_FALSE (control.IsHostGestureOpen());
        EXPECT_EQ (host.gestures.size(), 2u);
        EXPECT_TRUE (host.values.empty());
    }
    control.GetHostParameter()->removeListener (&host);
}

TEST_F (PSComponentTest, AControlMakesOneHostParameterNamedAfterItsDisplayName)
{
    auto& control = MakeControl();
    // The name is set before binding, since the parameter made by the binding has to carry it.
    control.SetDisplayName ("Resonance");
    control.BindHostParameter (2);
    auto* first = control.GetHostParameter();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->getName (100), "Resonance");
    EXPECT_EQ (first->Control.get(), &control);

    control.BindHostParameter (5);
    // A second binding changes the index from 2 to 5 but keeps the same parameter object, so
    // pointers held to it stay valid.
    EXPECT_EQ (control.GetHostParameter(), first);
    EXPECT_EQ (control.GetParameterIndex(), 5);

    // Declared only here so that the checks above still run as a plug-in. In standalone the index
    // is remembered but no parameter is made.
    const ScopedStandaloneWrapper standalone;
    auto& inStandalone = MakeControl();
    inStandalone.BindHostParameter (1);
    EXPECT_EQ (inStandalone.GetParameterIndex(), 1);
    EXPECT_EQ (inStandalone.GetHostParameter(), nullptr);
}

//==============================================================================
class PSComponentSkinTest : public ControlFixture
{
protected:
    // Sets up two skins, 40 with picture 41 and 50 with picture 51, plus a bare picture 60, and
    // lists them by name and control type.
    PSComponentSkinTest()
    {
        auto blue = Skin (IdText (40), { Section ("face", { PictureEntry ("normal", IdText (41)) }) });
        // Only the blue skin sets this flag, so a switch to the red one shows whether the flag is
        // reset or carried over.
        blue.setProperty ("hoverIsOverlay", "1", nullptr);
        const auto red = Skin (IdText (50), { Section ("face", { PictureEntry ("normal", IdText (51)) }) });
        ResourceManager::GetInstance()->AddResources (
            Resources ({ Entry (IdText (40), ResourceType::Skin, TreeBytes (blue)),
                         Entry (IdText (41), ResourceType::Image, PngBytes (juce::Colours::blue)),
                         Entry (IdText (50), ResourceType::Skin, TreeBytes (red)),
                         Entry (IdText (51), ResourceType::Image, PngBytes (juce::Colours::red)),
                         Entry (IdText (60), ResourceType::Image, PngBytes (juce::Colours::green)) }),
            {});
        Panel().AddResourceLookup (IdText (40), "Blue", "knob");
        Panel().AddResourceLookup (IdText (50), "Red", "knob");
        // A manifest name that leads to an image instead of a skin.
        Panel().AddResourceLookup (IdText (60), "Picture", "knob");
        // The same name under another type leads to the red skin. A lookup that ignored the type
        // could give a knob skin 50 where 40 is expected.
        Panel().AddResourceLookup (IdText (50), "Blue", "button");
    }

    TestControl& Knob() { return MakeControl (nullptr, false, "knob"); }
};

TEST_F (PSComponentSkinTest, SkinsAreFoundByNameUnderTheControlsType)
{
    auto& knob = Knob();
    // The manifest spells the name with a capital, so the lookup ignores case. The control reports
    // the name as it was asked for, not as it is listed.
    knob.SetSkinByName ("blue");
    EXPECT_TRUE (knob.IsSkinLoaded());
    EXPECT_EQ (knob.GetSkin().GetId(), Id (40));
    EXPECT_EQ (knob.GetCurrentSkinName(), "blue");
    EXPECT_TRUE (knob.GetHoverIsOverlay());
    EXPECT_EQ (knob.skinsApplied, 1);

    // The same name again loads nothing.
    knob.SetSkinByName ("blue");
    EXPECT_EQ (knob.skinsApplied, 1);

    // A name the manifest lacks for this type leaves everything as it was.
    for (const auto* unknown : { "Green", "" })
    {
        knob.SetSkinByName (unknown);
        EXPECT_EQ (knob.GetSkin().GetId(), Id (40)) << unknown;
        EXPECT_EQ (knob.GetCurrentSkinName(), "blue") << unknown;
    }

    knob.SetSkinByName ("Red");
    EXPECT_EQ (knob.GetSkin().GetId(), Id (50));
    // The red skin has no such property, so the flag falls back to false instead of keeping the
    // blue skin's value.
    EXPECT_FALSE (knob.GetHoverIsOverlay());

    // A resource that is no skin leaves the control without pictures.
    EXPECT_FALSE (knob.UpdateSkin (Id (60)));
    EXPECT_FALSE (knob.IsSkinLoaded());
    // The failed load goes by ID and gives up the skin, yet leaves the last name in place; a skin
    // name is therefore no proof that a skin is loaded.
    EXPECT_EQ (knob.GetCurrentSkinName(), "Red");
}

TEST_F (PSComponentSkinTest, ASkinChangeFromAnotherThreadCountsAsDoneAndLoadsAtTheTick)
{
    auto& knob = Knob();
    bool answered = false;
    OffMessageThread ([&] { answered = knob.UpdateSkin (Id (50)); });
    // True from another thread means that the request was accepted. The resource is looked at only
    // when the queue runs, so the caller cannot learn here whether loading worked.
    EXPECT_TRUE (answered);
    EXPECT_FALSE (knob.IsSkinLoaded());

    Tick();
    EXPECT_TRUE (knob.IsSkinLoaded());
    EXPECT_EQ (knob.GetSkin().GetId(), Id (50));
}

TEST_F (PSComponentSkinTest, ThemesLoadTheirSkinOnlyWhenNeeded)
{
    auto& knob = Knob();
    knob.SetThemeSkin ("Dark", "Red");
    knob.SetThemeSkin ("Light", "Blue");
    // Registering the same pair twice is harmless, and registering alone loads nothing.
    knob.SetThemeSkin ("Light", "Blue");

    knob.SetTheme ("Unknown");
    EXPECT_FALSE (knob.IsSkinLoaded());

    knob.SetTheme ("Dark");
    EXPECT_EQ (knob.GetSkin().GetId(), Id (50));
    EXPECT_EQ (knob.skinsApplied, 1);
    // The theme is already current and its skin is loaded, so the apply count stays at 1.
    knob.SetTheme ("Dark");
    EXPECT_EQ (knob.skinsApplied, 1);

    // Unloading drops the skin but not the way back to it: setting the same theme again reloads,
    // because the test is whether a skin is loaded and not only whether the theme changed.
    knob.UnloadSkin();
    EXPECT_FALSE (knob.IsSkinLoaded());
    knob.SetTheme ("Dark");
    EXPECT_TRUE (knob.IsSkinLoaded());
    EXPECT_EQ (knob.skinsApplied, 2);

    knob.SetTheme ("Light");
    EXPECT_EQ (knob.GetSkin().GetId(), Id (40));
}

TEST_F (PSComponentSkinTest, ResourcesIncludeEveryThemesSkin)
{
    auto& knob = Knob();
    knob.SetSkinByName ("Blue");
    knob.SetThemeSkin ("Dark", "Red");
    // The manifest has no skin of this name, so the theme must add nothing to the list, not even a
    // null entry, which the loop below would dereference.
    knob.SetThemeSkin ("Odd", "Nowhere");

    juce::Array<TezzResource*> resources;
    knob.CollectResources (resources);
    juce::Array<ResourceId> ids;
    for (auto* resource : resources)
        ids.add (resource->GetId());
    // The order counts in this comparison: the current skin comes first, then the themes' skins,
    // each followed by its picture. Skin 50 is listed although its theme was never set.
    EXPECT_EQ (ids, (juce::Array<ResourceId> { Id (40), Id (41), Id (50), Id (51) }));
}

//==============================================================================
// Each control class hands its visibility changes to the control base, which unloads and
// reloads the skin.
class PSComponentVisibilityTest : public ValueControlFixture
{
protected:
    PSComponentVisibilityTest()
    {
        // The switch's three positions serve a fader as a frame strip.
        Panel().AddResourceLookup (IdText (10), "Strip", "vert-slider");
    }

    // The preference outlives the test, so it is put back here, which also happens when an
    // assertion ends the test early.
    ~PSComponentVisibilityTest() override { prefs.bUnloadSkinsWhenControlsAreHidden = unloadWhenHidden; }

    // Sets the skin through the host interface by handle and returns the control as its base type,
    // so that the table below can treat every kind alike.
    PSComponent& Skinned (PSComponent& control, const char* skinName)
    {
        Host().SetSkin (control.GetHandle(), skinName);
        return control;
    }

    // Read while the fixture is being built, before a test can change the preference.
    const bool unloadWhenHidden = prefs.bUnloadSkinsWhenControlsAreHidden;
};

TEST_F (PSComponentVisibilityTest, HiddenControlsGiveUpTheirSkinAndTakeItAgainWhenShown)
{
    // The rows hold factories instead of controls, so each control is made only when its turn
    // comes. The switch needs no skin name here because its helper already delivers it with a
    // skin.
    const std::pair<const char*, std::function<PSComponent&()>> rows[] {
        { "slider", [this]() -> PSComponent& {
              return Skinned (At<PSSlider> (Host().CreateSlider (nullptr, juce::Slider::LinearVertical, 0.0, 1.0, 0.0, 0)), "Strip"); } },
        { "switch", [this]() -> PSComponent& { return MakeSwitch (nullptr, 0); } },
        { "button", [this]() -> PSComponent& { return Skinned (MakeButton (nullptr), "Plain"); } },
        { "toggle", [this]() -> PSComponent& { return Skinned (MakeToggle (nullptr, false, 0), "Lamp"); } },
    };

    auto& manager = *ResourceManager::GetInstance();
    for (const auto& [kind, make] : rows)
    {
        SCOPED_TRACE (kind);
        auto& control = make();
        ASSERT_TRUE (control.IsSkinLoaded());
        const auto skinId = control.GetSkin().GetId();
        // The baseline is taken with the skin loaded, because other holders may also be counted in
        // it.
        const int held = ReferenceCount (manager, skinId);

        prefs.bUnloadSkinsWhenControlsAreHidden = true;
        Host().SetVisible (control.GetHandle(), false);
        EXPECT_FALSE (control.IsSkinLoaded());
        // The control must let go of its reference and not merely report the skin as unloaded.
        EXPECT_LT (ReferenceCount (manager, skinId), held);

        Host().SetVisible (control.GetHandle(), true);
        EXPECT_TRUE (control.IsSkinLoaded());
        EXPECT_EQ (control.GetSkin().GetId(), skinId);
        // The count is back at exactly the baseline: one too many would keep the skin in memory
        // for good, one too few could release it while in use.
        EXPECT_EQ (ReferenceCount (manager, skinId), held);

        // With the setting off a hidden control keeps its skin.
        prefs.bUnloadSkinsWhenControlsAreHidden = false;
        Host().SetVisible (control.GetHandle(), false);
        EXPECT_TRUE (control.IsSkinLoaded());
    }
}

//==============================================================================
TEST_F (PSComponentTest, MouseEventsReachTheModuleOnlyThroughTheGate)
{
    TestModuleControl module;
    auto& control = MakeControl (&module);
    constexpr int left = juce::ModifierKeys::leftButtonModifier;
    constexpr int right = juce::ModifierKeys::rightButtonModifier;
    // The fractions round to the nearest pixel, giving 5 and 8; cutting them off would give 5 and
    // 7.
    const auto at = [&] (int flags) { return MouseEventAt (control, { 5.4f, 7.6f }, flags); };

    // Not wanted: nothing.
    control.ForwardMouseDown (at (left));
    EXPECT_TRUE (module.calls.empty());

    control.SetWantsMouseEvents (true);
    // Reset to a value no source has, so the check after the move proves that the event itself
    // stored the index.
    PSComponent::LastMouseSourceIndex = -1;
    control.ForwardMouseMove (at (0));
    EXPECT_EQ (PSComponent::LastMouseSourceIndex, 0);
    // A drag reaches the module as a move, told apart only by the button in its modifiers.
    control.ForwardMouseDrag (at (left));
    // With both buttons down the right one wins, so the module gets a right press and no left
    // press.
    control.ForwardMouseDown (at (right | left));
    control.ForwardMouseDown (at (left));
    // A press without a button sends nothing, and neither does the right double click further
    // down. That leaves eight module calls from ten events.
    control.ForwardMouseDown (at (0));
    control.ForwardMouseUp (at (right));
    control.ForwardMouseUp (at (left));
    control.ForwardMouseDoubleClick (at (right));
    control.ForwardMouseDoubleClick (at (left));
    control.ForwardMouseExit (at (0));

    const std::vector<std::pair<juce::String, int>> expected {
        { "MouseMove", 0 }, { "MouseMove", left }, { "RightMouseDown", right | left }, { "LeftMouseDown", left },
        { "RightMouseUp", right }, { "LeftMouseUp", left }, { "MouseDoubleClick", left }, { "MouseExit", 0 },
    };
    ASSERT_EQ (module.calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (module.calls[i].what, expected[i].first) << i;
        EXPECT_EQ (module.calls[i].modifiers, expected[i].second) << i;
        if (module.calls[i].what != "MouseExit")
        {
            EXPECT_EQ (juce::Point<int> (module.calls[i].x, module.calls[i].y), juce::Point<int> (5, 8)) << i;
        }
    }

    // A disabled parent closes the gate; only presses pass when allowed to.
    module.calls.clear();
    // The control itself stays enabled; it is the disabled panel above it that stops the events.
    Panel().setEnabled (false);
    control.ForwardMouseMove (at (0));
    control.ForwardMouseDown (at (left));
    EXPECT_TRUE (module.calls.empty());
    control.SetMouseDownWhenDisabled (true);
    control.ForwardMouseDown (at (left));
    // The release is held back even though its press went through, so a module cannot count on a
    // matching release in this state.
    control.ForwardMouseUp (at (left));
    ASSERT_EQ (module.calls.size(), 1u);
    EXPECT_EQ (module.calls[0].what, "LeftMouseDown");
    Panel().setEnabled (true);
}

//==============================================================================
TEST_F (PSComponentTest, MPEValuesAreClampedMarkedAndKeptToTheirChannel)
{
    TestModuleControl module;
    auto& control = MakeControl (&module);

    // Without an assignment nothing is written.
    control.SetMPEValue (3, 0.5, false, false);
    EXPECT_EQ (module.values[3], 0.0);

    // Setting the assignment marks channels by itself, so the marks are cleared before the value
    // checks begin.
    MPEAssignment assignment;
    control.SetMPEAssignment (&assignment);
    std::fill (std::begin (module.mpeChangeMarks), std::end (module.mpeChangeMarks), 0);

    // 1.7 is limited to 1.0 before it is stored, and the change leaves mark 1 on its channel.
    control.SetMPEValue (3, 1.7, false, false);
    EXPECT_EQ (module.values[3], 1.0);
    EXPECT_EQ (module.mpeChangeMarks[3], 1);

    module.mpeChangeMarks[3] = 0;
    // The comparison uses the limited value: 1.7 becomes 1.0 again, equals what is stored and sets
    // no mark.
    control.SetMPEValue (3, 1.7, false, false);
    EXPECT_EQ (module.mpeChangeMarks[3], 0);
    // With the third argument true the channel is marked even though its value is unchanged, and
    // with 2 instead of 1.
    control.SetMPEValue (3, 1.7, true, false);
    EXPECT_EQ (module.mpeChangeMarks[3], 2);

    control.SetMPEValue (5, -3.0, false, false);
    EXPECT_EQ (module.values[5], -1.0);

    module.mpeChangeMarks[3] = 0;
    // With the last argument true the channel goes back to 0 whatever value is passed, here 0.25,
    // and is not marked.
    control.SetMPEValue (3, 0.25, false, true);
    EXPECT_EQ (module.values[3], 0.0);
    EXPECT_EQ (module.mpeChangeMarks[3], 0);

    const auto marksBefore = std::vector<uint16_t> (std::begin (module.mpeChangeMarks), std::end (module.mpeChangeMarks));
    // Valid channels run from 0 to 15. The forcing argument is true, so a missing range check
    // would show up as a mark or as a write outside the array.
    control.SetMPEValue (16, 0.5, true, false);
    control.SetMPEValue (-1, 0.5, true, false);
    EXPECT_EQ (std::vector<uint16_t> (std::begin (module.mpeChangeMarks), std::end (module.mpeChangeMarks)), marksBefore);
}

TEST_F (PSComponentTest, AnMPEAssignmentIsWrittenIntoTheModuleControl)
{
    TestModuleControl module;
    auto& control = MakeControl (&module);
    const auto marks = [&] { return std::vector<uint16_t> (std::begin (module.mpeChangeMarks), std::end (module.mpeChangeMarks)); };
    // Sixteen marks, all 1 except the last: index 15 is channel 16, which an assignment does not
    // mark.
    const auto firstFifteenMarked = [] { std::vector<uint16_t> m (16, 1); m[15] = 0; return m; }();
    const std::vector<uint16_t> none (16, 0);

    MPEAssignment assignment;
    // The value 1 arrives in the module as mpeRelative 1, while the value 2 used further down
    // arrives as 0.
    assignment.absolute = 1;
    assignment.min = -0.5;
    assignment.max = 0.75;
    assignment.amount = 0.25;
    control.SetMPEAssignment (&assignment);
    ASSERT_NE (control.GetMPEAssignment(), nullptr);
    EXPECT_EQ (control.GetMPEAssignment()->max, 0.75);
    EXPECT_EQ (module.calls.back().what, "SetMPEEnabled");
    EXPECT_EQ (module.calls.back().value, 1.0);
    EXPECT_EQ (module.mpeRelative, 1);
    EXPECT_EQ (module.mpeMinimum, -0.5);
    EXPECT_EQ (module.mpeMaximum, 0.75);
    EXPECT_EQ (module.mpeAmount, 0.25);
    EXPECT_EQ (marks(), firstFifteenMarked);

    // The same range marks again only while the module has MPE on; channel 16 never.
    std::fill (std::begin (module.mpeChangeMarks), std::end (module.mpeChangeMarks), 0);
    assignment.absolute = 2;
    control.SetMPEAssignment (&assignment);
    EXPECT_EQ (module.mpeRelative, 0);
    EXPECT_EQ (marks(), none);
    // Switched on by hand, because the calls before this one left the test module's own flag off.
    module.mpeEnabled = 1;
    control.SetMPEAssignment (&assignment);
    EXPECT_EQ (marks(), firstFifteenMarked);

    control.SetMPEAssignment (nullptr);
    EXPECT_EQ (control.GetMPEAssignment(), nullptr);
    EXPECT_EQ (module.calls.back().value, 0.0);
    // After the assignment is removed, even a forced value is not written.
    control.SetMPEValue (0, 0.5, true, false);
    EXPECT_EQ (module.values[0], 0.0);
}

//==============================================================================
TEST_F (PSComponentTest, TypedValuesReachTheModuleWhenFinite)
{
    TestModule module;
    TestModuleControl moduleControl;
    auto& control = MakeControl (&moduleControl);

    // No module is attached to the core yet, so the text has nowhere to go and is dropped without
    // a crash.
    control.SetValueFromText (1.5, juce::String::fromUTF8 ("1,5 \xc3\xa9"));
    EXPECT_TRUE (module.entered.empty());

    core.Module = &module;
    control.SetValueFromText (1.5, juce::String::fromUTF8 ("1,5 \xc3\xa9"));
    // Values that are not finite must not reach the module, whatever text comes with them.
    for (const double dropped : { std::nan (""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() })
        control.SetValueFromText (dropped, "x");
    // This control has no module control to name as the sender, so its entry is dropped although a
    // module is attached.
    MakeControl().SetValueFromText (2.0, "unlinked");
    // The core holds a plain pointer to a local object. It is cleared before the assertion below,
    // which could leave the test early.
    core.Module = nullptr;

    ASSERT_EQ (module.entered.size(), 1u);
    EXPECT_EQ (module.entered[0].control, &moduleControl);
    EXPECT_EQ (module.entered[0].value, 1.5);
    // The accented letter takes two bytes in UTF-8 and must come through unchanged. The text is
    // passed on as typed, with its comma, beside the number 1.5.
    EXPECT_EQ (module.entered[0].text, juce::String::fromUTF8 ("1,5 \xc3\xa9"));
}

TEST_F (PSComponentTest, ValueTextsComeFromTheModuleAsBytes)
{
    TestModuleControl moduleControl;
    // A lone 0xb0 is not valid UTF-8. Each byte is taken as one character, so it becomes U+00B0,
    // which UTF-8 writes as 0xc2 0xb0.
    moduleControl.valueText = "12\xb0";
    EXPECT_EQ (MakeControl (&moduleControl).GetValueText(), juce::String (juce::CharPointer_UTF8 ("12\xc2\xb0")));
    EXPECT_EQ (MakeControl().GetValueText(), juce::String());
}

TEST_F (PSComponentTest, ABaseControlAnswersWithoutAComponent)
{
    // Passes null as its component, so each call below that needs one has to cope without it.
    struct NonVisual : PSComponent { explicit NonVisual (PSCore* c) : PSComponent (c, nullptr) {} };
    NonVisual sound (&core);
    TestControl other (&core);

    juce::Rectangle<int> bounds;
    // The result is 2 when there is no component or no rectangle to fill, and 0 on success.
    EXPECT_EQ (sound.GetOutline (&bounds, nullptr), 2);
    EXPECT_EQ (other.GetOutline (nullptr, nullptr), 2);
    EXPECT_EQ (other.GetOutline (&bounds, nullptr), 0);
    EXPECT_EQ (bounds, juce::Rectangle<int> (0, 0, 40, 30));

    // Adding needs a component on both sides, so it fails whichever of the two lacks one.
    EXPECT_FALSE (sound.AddChild (&other));
    EXPECT_FALSE (other.AddChild (&sound));
    EXPECT_FALSE (other.AddChild (nullptr));
    EXPECT_FALSE (other.RemoveChild (&sound));
    EXPECT_EQ (sound.GetWidth(), 0);
    EXPECT_EQ (sound.GetScale(), 1.0);
    sound.SetPosition (3, 4);
    sound.RepaintThreadSafe ({}, true);
    // Position and repaint requests without a component are dropped at once and leave nothing in
    // the queue.
    EXPECT_EQ (Queue().GetNumPending(), 0);

    other.SetScale (1.5);
    EXPECT_DOUBLE_EQ (other.GetScale(), 1.5);
}

//==============================================================================
TEST_F (PSComponentTest, DestructionLeavesNothingThatReachesTheControl)
{
    TestModuleControl moduleControl;
    auto* control = &MakeControl (&moduleControl);
    control->SetName ("gone");
    // Read now, since the control can no longer be asked once it is deleted.
    const int handle = control->GetHandle();
    control->BindHostParameter (0);
    MPEAssignment assignment;
    control->SetMPEAssignment (&assignment);
    const juce::WeakReference<PSComponent> reference (control);
    // Leaves an update in the queue that still refers to the control when it is deleted.
    OffMessageThread ([&] { control->SetValueThreadSafe (10.0, true, true, false); });
    // Setting up has already called the module object, so the record is emptied to catch only what
    // the destruction and the later tick cause.
    moduleControl.calls.clear();

    delete control;
    EXPECT_FALSE (IsAlive (reference));
    EXPECT_FALSE (IsAlive (Panel().FindComponentByHandle (handle)));
    EXPECT_FALSE (IsAlive (Panel().FindComponentByName ("gone")));
    EXPECT_EQ (Panel().getNumChildComponents(), 0);

    // Its queued update is dropped; the module object was not called on the way out.
    Tick();
    EXPECT_TRUE (moduleControl.calls.empty());
}

TEST_F (PSComponentSkinTest, ManifestThemesGiveNamedControlsAndThePanelTheirSkins)
{
    // One subtree lists the theme names; the other has a child for each control name, whose
    // properties map a theme to a skin name.
    juce::ValueTree info ("info"), names ("themeNames"), themes ("controlThemes");
    names.setProperty ("name0", "Dark", nullptr);
    names.setProperty ("name1", "Light", nullptr);
    themes.appendChild (juce::ValueTree ("cutoff", { { "Dark", "Red" }, { "Light", "" } }), nullptr);
    // This reserved name stands for the panel itself and not for a control.
    themes.appendChild (juce::ValueTree ("_MODULE_", { { "Dark", "Backdrop" } }), nullptr);
    info.appendChild (names, nullptr);
    info.appendChild (themes, nullptr);
    Panel().AddResourceLookup (IdText (40), "Backdrop", "module");

    auto& named = Knob();
    named.SetName ("cutoff");
    auto& other = Knob();
    other.SetName ("resonance");
    auto& unnamed = Knob();

    // The controls already have their names at this point, since the entries are matched to them
    // by name, and the themes must be read before they can be applied.
    Panel().ReadThemeInfo (info);
    Panel().ApplyControlThemes();

    named.SetTheme ("Dark");
    EXPECT_EQ (named.GetSkin().GetId(), Id (50));
    // An empty entry registers nothing: the control keeps the skin it has.
    named.SetTheme ("Light");
    EXPECT_EQ (named.GetSkin().GetId(), Id (50));

    // These knobs share the type but have no entry under their name, or no name at all, so the
    // theme must not give them a skin.
    for (auto* control : { &other, &unnamed })
    {
        control->SetTheme ("Dark");
        EXPECT_FALSE (control->IsSkinLoaded());
    }

    // The panel's own skins are listed under its type, "module".
    Panel().SetTheme ("Dark");
    EXPECT_TRUE (Panel().IsSkinLoaded());
    EXPECT_EQ (Panel().GetSkin().GetId(), Id (40));
}
