// The knob: made and shaped through the host object, its value rules, who hears of a
// change from each origin, its saved state and its host parameter; turned by the mouse on
// the desktop; and drawn from its skin and ring.
#include "controls/PSKnob.h"
#include "core/processor/AutoParameter.h"
#include "support/TestControls.h"
#include "core/PSPrefs.h"
#include "support/ResourceFixtures.h"
#include "midi/mapping/ControlMappingManager.h"

// Checks the knob by what it leaves behind: its value, the calls recorded by a test module, the
// gestures and values heard by a test processor, the undo history and the painted pixels. Knobs
// are created through the host object, which answers with a handle that is looked up on the panel.
// The base tests call the knob directly, the desktop tests send mouse events through a real
// window, and the drawing tests register small plain pictures and read snapshots. Where a
// processor takes part, the knob gets its parameter index before the panel binds the parameters.
// Preferences belong to a shared singleton, so a value changed for one test can reach the next
// unless it is put back.
class PSKnobTest : public ControlFixture
{
protected:
    // moduleControl may be null: the knob then has no name and no module to tell of changes.
    PSKnob& MakeKnob (TestModuleControl* moduleControl, double minimum, double maximum, double defaultValue)
    {
        return KnobAt (Host().CreateKnob (moduleControl, minimum, maximum, defaultValue));
    }

    PSKnob& KnobAt (int handle)
    {
        auto* knob = dynamic_cast<PSKnob*> (Panel().FindComponentByHandle (handle).get());
        EXPECT_NE (knob, nullptr);
        return *knob;
    }

    // Keeps only the value changes, in the order they arrived, so that mouse calls recorded by the
    // same module do not disturb an exact comparison.
    static std::vector<double> ValuesTold (const TestModuleControl& module)
    {
        std::vector<double> values;
        for (const auto& call : module.calls)
            if (call.what == "ValueChanged")
                values.push_back (call.value);
        return values;
    }
};

TEST_F (PSKnobTest, ANewKnobShowsItsDefaultAndIsContinuous)
{
    TestModuleControl module ("cutoff", "Cutoff");
    auto& knob = MakeKnob (&module, 0.0, 10.0, 4.0);

    EXPECT_EQ (knob.GetName(), "cutoff");
    EXPECT_EQ (knob.GetDisplayName(), "Cutoff");
    EXPECT_EQ (knob.GetTypeName(), "knob");
    EXPECT_EQ (knob.getParentComponent(), &Panel());
    EXPECT_TRUE (knob.isVisible());
    EXPECT_EQ (knob.getValue(), 4.0);
    // An interval of 0 means that values are not snapped.
    EXPECT_EQ (knob.getInterval(), 0.0);
    EXPECT_EQ (knob.getDoubleClickReturnValue(), 4.0);
    EXPECT_TRUE (knob.isDoubleClickReturnEnabled());
    EXPECT_FALSE (knob.IsPanLike());
    EXPECT_TRUE (knob.IsParameterControl());
    // Made without telling the module, and with no default value of its own yet.
    EXPECT_TRUE (module.calls.empty());
    // The 4.0 given at creation is the starting value and the double-click target, but it does not
    // count as a default until SetKnobRange supplies one.
    EXPECT_FALSE (knob.HasDefault());

    Host().SetParameterIndex (knob.GetHandle(), 0);
    // Without a default of the knob's own the parameter reports 0, not the 0.4 that the shown
    // value would give.
    EXPECT_EQ (knob.GetHostParameter()->getDefaultValue(), 0.0f);
    Host().SetKnobRange (knob.GetHandle(), 0.0, 10.0, 5.0, false, 0);
    EXPECT_TRUE (knob.HasDefault());
    EXPECT_EQ (knob.GetDefaultValue(), 5.0);
    // The parameter works in 0..1, so 5 in the range 0..10 becomes 0.5.
    EXPECT_EQ (knob.GetHostParameter()->getDefaultValue(), 0.5f);
    EXPECT_TRUE (module.calls.empty());
}

TEST_F (PSKnobTest, StepsGiveTheInterval)
{
    struct Row { double minimum, maximum; int steps; double interval; };
    // The interval is the range divided by one less than the steps: 1 / 10 for eleven steps, 16 /
    // 16 for seventeen. One step would divide by zero and gives the whole range instead; zero or
    // fewer makes the knob continuous.
    const Row rows[] { { 0.0, 1.0, 11, 0.1 }, { 0.0, 1.0, 1, 1.0 }, { 0.0, 1.0, 0, 0.0 }, { 0.0, 1.0, -4, 0.0 },
                       { -8.0, 8.0, 17, 1.0 }, { 20.0, 20000.0, 2, 19980.0 } };

    for (const auto& row : rows)
    {
        auto& knob = MakeKnob (nullptr, 0.0, 100.0, 50.0);
        Host().SetKnobRange (knob.GetHandle(), row.minimum, row.maximum, row.minimum, true, row.steps);
        // Compared with a tolerance because 0.1 has no exact binary form.
        EXPECT_NEAR (knob.getInterval(), row.interval, 1e-12) << row.steps;
        EXPECT_EQ (knob.getMinimum(), row.minimum);
        EXPECT_EQ (knob.getMaximum(), row.maximum);
        // The new range also moves the knob to the new default, here the row's minimum, away from
        // the 50 it was made with.
        EXPECT_EQ (knob.getValue(), row.minimum);
        EXPECT_TRUE (knob.IsPanLike());
    }
}

TEST_F (PSKnobTest, TheRingValueStaysInsideEveryNewRange)
{
    auto& knob = MakeKnob (nullptr, 5.0, 10.0, 7.0);
    // The ring's own value starts at the minimum here, not at the knob's default of 7.
    EXPECT_EQ (knob.GetRingValue(), 5.0);
    Host().SetKnobRange (knob.GetHandle(), -10.0, -2.0, -5.0, false, 0);
    // 5 lies above the new range, so it is held at the nearer end, -2.
    EXPECT_EQ (knob.GetRingValue(), -2.0);
}

TEST_F (PSKnobTest, ValuesAreClampedAndSnappedAndToldToTheModule)
{
    TestModuleControl module ("drive");
    auto& knob = MakeKnob (&module, 0.0, 1.0, 0.0);
    Host().SetKnobRange (knob.GetHandle(), 0.0, 1.0, 0.0, false, 5);   // steps of 0.25

    // Values are counted in steps of 0.25 and rounded, with halves going to the even step: 0.625
    // is 2.5 steps and becomes 2, or 0.5, while 0.875 is 3.5 steps and becomes 4, or 1.0. Values
    // outside the range end at its limits.
    const std::pair<double, double> cases[] { { 0.3, 0.25 }, { 0.4, 0.5 }, { 0.625, 0.5 }, { 0.875, 1.0 },
                                              { 7.0, 1.0 }, { -2.0, 0.0 } };
    for (const auto& [asked, shown] : cases)
    {
        // Cleared for each row, so the comparison also proves that the module is told exactly
        // once, and with the snapped value.
        module.calls.clear();
        knob.SetValue (asked, true, true, false);
        EXPECT_EQ (knob.getValue(), shown) << asked;
        EXPECT_EQ (ValuesTold (module), std::vector<double> { shown }) << asked;
    }

    // Only shown, or only told.
    module.calls.clear();
    // The second argument decides whether the knob shows the value and the third whether the
    // module is told; each works without the other.
    knob.SetValue (0.5, true, false, false);
    EXPECT_EQ (knob.getValue(), 0.5);
    EXPECT_TRUE (module.calls.empty());
    knob.SetValue (0.75, false, true, false);
    EXPECT_EQ (knob.getValue(), 0.5);
    EXPECT_EQ (ValuesTold (module), std::vector<double> { 0.75 });
}

TEST_F (PSKnobTest, ConversionSlotsFollowTheKnobAndAnswerZeroForAnythingElse)
{
    auto& knob = MakeKnob (nullptr, 0.0, 10.0, 5.0);
    EXPECT_DOUBLE_EQ (Host().KnobValueToNormalized (knob.GetHandle(), 2.5), 0.25);
    EXPECT_DOUBLE_EQ (Host().GetKnobNormalizedValue (knob.GetHandle()), 0.5);
    EXPECT_DOUBLE_EQ (Host().KnobNormalizedToValue (knob.GetHandle(), 0.25), 2.5);
    EXPECT_DOUBLE_EQ (knob.ValueToNormalized (7.5), 0.75);
    EXPECT_DOUBLE_EQ (knob.NormalizedToValue (0.75), 7.5);

    auto& other = MakeControl();
    // One handle belongs to a control that is not a knob and the other to nothing at all.
    for (const int handle : { other.GetHandle(), 999999 })
    {
        EXPECT_EQ (Host().KnobValueToNormalized (handle, 2.5), 0.0);
        EXPECT_EQ (Host().GetKnobNormalizedValue (handle), 0.0);
        EXPECT_EQ (Host().KnobNormalizedToValue (handle, 0.25), 0.0);
        Host().SetKnobRange (handle, 0.0, 1.0, 0.5, false, 3);
    }
    // The range call above must not have given the plain control a default.
    EXPECT_FALSE (other.HasDefault());
}

TEST_F (PSKnobTest, TheHostMovesTheKnobSilentlyAndTheModuleHearsAtOnceOnTheHostsThread)
{
    TestModuleControl module ("cutoff");
    auto& knob = MakeKnob (&module, 0.0, 100.0, 0.0);
    Host().SetParameterIndex (knob.GetHandle(), 0);
    auto* parameter = knob.GetHostParameter();
    ASSERT_NE (parameter, nullptr);
    TestProcessor processor;
    Panel().BindHostParameters (processor);

    const auto hostThread = std::make_shared<juce::Thread::ThreadID>();
    // The host sets 0.25 from a thread of its own; in the range 0..100 the module hears 25.
    OffMessageThread ([&] { *hostThread = juce::Thread::getCurrentThreadId(); parameter->setValue (0.25f); });
    ASSERT_EQ (module.calls.size(), 1u);
    EXPECT_EQ (module.calls[0].value, 25.0);
    // The module is called on the thread that set the parameter, so its handler may run outside
    // the message thread.
    EXPECT_EQ (module.calls[0].thread, *hostThread);
    // The knob shows it when the queue runs, without telling the module again.
    EXPECT_EQ (knob.getValue(), 0.0);
    Tick();
    EXPECT_EQ (knob.getValue(), 25.0);
    EXPECT_EQ (module.calls.size(), 1u);

    // On the message thread both happen at once; the host never hears its own value back.
    parameter->setValue (0.5f);
    EXPECT_EQ (knob.getValue(), 50.0);
    EXPECT_EQ (ValuesTold (module), (std::vector<double> { 25.0, 50.0 }));
    // An echo to the host would show up here as a value or a gesture; neither change from the host
    // may produce one.
    EXPECT_TRUE (processor.heard.isEmpty());
}

TEST_F (PSKnobTest, TheUsersTurnReachesTheModuleAndTheHostInsideAGesture)
{
    TestModuleControl module ("cutoff");
    auto& knob = MakeKnob (&module, 0.0, 100.0, 0.0);
    Host().SetParameterIndex (knob.GetHandle(), 0);
    TestProcessor processor;
    Panel().BindHostParameters (processor);

    // The slider's drag hooks are called by hand around two changes, which gives a complete
    // gesture without a window or mouse.
    knob.startedDragging();
    knob.setValue (10.0, juce::sendNotificationSync);
    knob.setValue (20.0, juce::sendNotificationSync);
    knob.stoppedDragging();

    // The host hears normalized values, 10 / 100 and 20 / 100, each after the parameter's index
    // and all between one begin and one end.
    EXPECT_EQ (processor.heard, juce::StringArray ({ "begin 0", "value 0 0.1", "value 0 0.2", "end 0" }));
    EXPECT_EQ (knob.GetHostParameter()->getValue(), 0.2f);
    EXPECT_EQ (ValuesTold (module), (std::vector<double> { 10.0, 20.0 }));
    ASSERT_EQ (module.calls.size(), 2u);
    // Only the first change of a gesture is flagged, so a module can tell a new turn from the
    // continuation of one.
    EXPECT_TRUE (module.calls[0].firstChangeOfGesture);
    EXPECT_FALSE (module.calls[1].firstChangeOfGesture);
}

TEST_F (PSKnobTest, NothingButTheUserMovesAHeldKnob)
{
    TestModuleControl module ("cutoff");
    auto& knob = MakeKnob (&module, 0.0, 100.0, 30.0);
    // A hand-made press with the left button and a click count of 1, enough for the knob to count
    // as held without a window.
    const auto press = juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, juce::ModifierKeys::leftButtonModifier,
                                         1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &knob, &knob, juce::Time::getCurrentTime(), {},
                                         juce::Time::getCurrentTime(), 1, false);
    knob.mouseDown (press);
    knob.SetValue (80.0, true, true, false);
    knob.SetNormalizedValue (0.9, true, true, false);
    EXPECT_EQ (knob.getValue(), 30.0);
    // The refused values are dropped altogether: the module must not hear of a value that the knob
    // does not show.
    EXPECT_TRUE (ValuesTold (module).empty());

    knob.mouseUp (press);
    // The values refused during the hold are not applied at the release; a new call is needed, and
    // it works again.
    knob.SetValue (80.0, true, true, false);
    EXPECT_EQ (knob.getValue(), 80.0);
}

TEST_F (PSKnobTest, StateIsOneNumberUnderTheKnobsName)
{
    TestModuleControl module ("cutoff");
    auto& knob = MakeKnob (&module, 0.0, 100.0, 30.0);
    EXPECT_TRUE (knob.HasState());

    juce::ValueTree state ("pd");
    knob.SaveState (state);
    EXPECT_EQ (state.getNumProperties(), 1);
    // Stored as a number and not as text, under the name the knob took from its module.
    EXPECT_TRUE (state.getProperty ("cutoff").isDouble());
    EXPECT_EQ ((double) state.getProperty ("cutoff"), 30.0);

    // Read back: shown and told to the module.
    state.setProperty ("cutoff", 64.0, nullptr);
    knob.LoadState (state);
    EXPECT_EQ (knob.getValue(), 64.0);
    EXPECT_EQ (ValuesTold (module), std::vector<double> { 64.0 });

    // Missing or not a number: nothing changes.
    for (const juce::var& stored : { juce::var(), juce::var ("loud"), juce::var (std::nan ("")) })
    {
        juce::ValueTree other ("pd");
        if (! stored.isVoid())
            other.setProperty ("cutoff", stored, nullptr);
        knob.LoadState (other);
        EXPECT_EQ (knob.getValue(), 64.0) << stored.toString();
    }
    // The one call is from the good value above; the refused ones reached neither the knob nor the
    // module.
    EXPECT_EQ (ValuesTold (module).size(), 1u);

    // A nameless knob has nowhere to keep its value.
    auto& nameless = MakeKnob (nullptr, 0.0, 1.0, 0.5);
    juce::ValueTree empty ("pd");
    nameless.SaveState (empty);
    EXPECT_EQ (empty.getNumProperties(), 0);
}

TEST_F (PSKnobTest, TheKnobStyleReachesEveryKnobAndNothingElse)
{
    auto& first = MakeKnob (nullptr, 0.0, 1.0, 0.5);
    auto& second = MakeKnob (nullptr, 0.0, 1.0, 0.5);
    // A control that is not a knob lies on the same panel, so the walk over the children has to
    // pass it by.
    MakeControl();
    Panel().SetKnobStyleForAllKnobs (juce::Slider::Rotary);
    EXPECT_EQ (first.getSliderStyle(), juce::Slider::Rotary);
    EXPECT_EQ (second.getSliderStyle(), juce::Slider::Rotary);
}

TEST_F (PSKnobTest, DeletingTheKnobThroughTheHostLeavesItsParameterUnbound)
{
    auto& knob = MakeKnob (nullptr, 0.0, 1.0, 0.5);
    Host().SetParameterIndex (knob.GetHandle(), 0);
    TestProcessor processor;
    Panel().BindHostParameters (processor);
    // Both the parameter pointer and the handle are fetched first, because the knob reference is
    // not valid after the deletion. The parameter outlives its knob.
    auto* parameter = knob.GetHostParameter();
    const int handle = knob.GetHandle();

    Host().DeleteControl (handle);
    EXPECT_EQ (Panel().FindComponentByHandle (handle).get(), nullptr);
    EXPECT_FALSE (parameter->isMetaParameter());
    // The host may go on setting a parameter whose knob is gone; it must hold the value without
    // reaching for the knob.
    parameter->setValue (0.7f);
    EXPECT_EQ (parameter->getValue(), 0.7f);
}

//==============================================================================
// The knob on the desktop, driven by mouse events through its window's peer, so that JUCE's
// own mouse handling (press, drag threshold, release, double-click timing) runs as for a user.

namespace
{
    // Every gesture starts well after the last, so no two presses make a double click.
    juce::int64 NextGestureTime()
    {
        // Static, so the time only moves forward over all gestures of the run. It is a made-up
        // time that starts at the clock and then advances by five seconds a gesture without
        // waiting.
        static juce::int64 time = juce::Time::currentTimeMillis();
        time += 5000;
        return time;
    }

    // Presses at the component's centre, moves by (dx, dy) in steps of at most 10 pixels,
    // runs beforeRelease, releases there. Modifier keys are held throughout.
    void DragBy (juce::Component& component, float dx, float dy, juce::ModifierKeys keys = {},
                 juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier,
                 const std::function<void()>& beforeRelease = {})
    {
        auto* peer = component.getPeer();
        // The component must be inside a window on the desktop; without a peer there is nothing to
        // send events to.
        ASSERT_NE (peer, nullptr);
        // The peer expects positions relative to its own component, not to the knob.
        const auto start = peer->getComponent().getLocalPoint (&component, component.getLocalBounds().getCentre().toFloat());
        auto time = NextGestureTime();
        const auto send = [&] (juce::Point<float> at, juce::ModifierKeys mods)
        {
            // Each event is one millisecond later than the one before, so their order stays clear.
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, ++time);
        };
        // Mouse events take their keyboard modifiers from the keyboard's own state.
        const auto keysBefore = juce::ModifierKeys::currentModifiers;
        juce::ModifierKeys::currentModifiers = keys;
        // First a move without a button, so that the mouse is already over the component when the
        // press arrives.
        send (start, keys);
        send (start, keys.withFlags (button.getRawFlags()));
        // 50 pixels give five moves and 63 give seven of 9 pixels. At least one move is sent, so a
        // drag by nothing is still a press, a move and a release.
        const int steps = juce::jmax (1, (int) std::ceil (juce::jmax (std::abs (dx), std::abs (dy)) / 10.0f));
        for (int i = 1; i <= steps; ++i)
            send (start + juce::Point<float> (dx, dy) * ((float) i / (float) steps), keys.withFlags (button.getRawFlags()));
        // The button is still down here, which lets a test change something in the middle of a
        // gesture.
        if (beforeRelease)
            beforeRelease();
        // Same place as the last move, now without the button: this is the release.
        send (start + juce::Point<float> (dx, dy), keys);
        // The modifiers are global to JUCE; left as they are, they would reach later tests.
        juce::ModifierKeys::currentModifiers = keysBefore;
    }
}

class PSKnobOnDesktopTest : public PSKnobTest
{
protected:
    // Puts the window on the desktop, which gives the panel's controls the peer that DragBy needs,
    // and turns on undo for controls so that drags are recorded.
    PSKnobOnDesktopTest()
    {
        prefs.AddUndoForControls = true;
        prefs.DoubleClickToEdit = true;
        core.Gui->setBounds (0, 0, 400, 300);
        core.Gui->addToDesktop (0);
        core.Gui->setVisible (true);
        Panel().setBounds (0, 0, 400, 300);
    }

    ~PSKnobOnDesktopTest() override
    {
        prefs.AddUndoForControls = savedUndoSetting;
        core.Gui->removeFromDesktop();
    }

    PSKnob& PlacedKnob (TestModuleControl* module, double minimum, double maximum, double defaultValue)
    {
        auto& knob = MakeKnob (module, minimum, maximum, defaultValue);
        // The centre is at 130, 130. Long drags leave both the knob and the window; JUCE keeps
        // sending them to the component that was pressed.
        knob.setBounds (100, 100, 60, 60);
        return knob;
    }

    PSPrefs& prefs = *PSPrefs::GetInstance();
    // Initialised before the constructor's body changes the preference, so it holds the earlier
    // value. It has to stay below prefs, which it reads.
    const bool savedUndoSetting = prefs.AddUndoForControls;
    juce::UndoManager& Undo() { return core.Gui->GetUndoManager(); }
};

TEST_F (PSKnobOnDesktopTest, AFiftyPixelDragMovesTheKnobByAFifthInOneGestureAndOneUndoStep)
{
    TestModuleControl module ("cutoff", "Cutoff");
    auto& knob = PlacedKnob (&module, 0.0, 1.0, 0.0);
    Host().SetParameterIndex (knob.GetHandle(), 0);
    TestProcessor processor;
    Panel().BindHostParameters (processor);
    // Leaves only what the drag itself records.
    Undo().clearUndoHistory();

    // Upwards is negative and raises the value: 50 of the 250 pixels for the whole range make 0.2.
    DragBy (knob, 0.0f, -50.0f);

    EXPECT_NEAR (knob.getValue(), 0.2, 1e-9);
    const auto told = ValuesTold (module);
    ASSERT_GE (told.size(), 2u);
    EXPECT_NEAR (told.back(), 0.2, 1e-9);
    // Only the first change of the gesture says so.
    int firstFlags = 0;
    for (const auto& call : module.calls)
        if (call.what == "ValueChanged" && call.firstChangeOfGesture)
            ++firstFlags;
    EXPECT_EQ (firstFlags, 1);
    // Together with the count above this proves that the flagged change is the first one and not a
    // later one.
    const auto firstChange = std::find_if (module.calls.begin(), module.calls.end(),
                                           [] (const auto& c) { return c.what == "ValueChanged"; });
    EXPECT_TRUE (firstChange->firstChangeOfGesture);

    // The host heard the whole drag inside one gesture, and the last value is the knob's.
    ASSERT_GE (processor.heard.size(), 3);
    EXPECT_EQ (processor.heard[0], "begin 0");
    EXPECT_EQ (processor.heard[processor.heard.size() - 1], "end 0");
    // The search starts at index 1, after the known first entry, so -1 means that no second
    // gesture was begun.
    EXPECT_EQ (processor.heard.indexOf ("begin 0", false, 1), -1);
    EXPECT_EQ (processor.heard[processor.heard.size() - 2], "value 0 0.2");
    EXPECT_FALSE (knob.IsHostGestureOpen());
    // The user's turn shows the value beside the knob.
    EXPECT_NE (core.Gui->GetToolTipManager().FindToolTip (&knob), nullptr);

    // One transaction named after the knob; undo and redo reach the module once each.
    EXPECT_EQ (Undo().getUndoDescriptions(), juce::StringArray ("Set Cutoff"));
    module.calls.clear();
    ASSERT_TRUE (Undo().undo());
    EXPECT_EQ (knob.getValue(), 0.0);
    EXPECT_EQ (ValuesTold (module), std::vector<double> { 0.0 });
    ASSERT_TRUE (Undo().redo());
    EXPECT_NEAR (knob.getValue(), 0.2, 1e-9);
    // One call from the undo and one from the redo, counted since the list was cleared.
    EXPECT_EQ (ValuesTold (module).size(), 2u);
}

TEST_F (PSKnobOnDesktopTest, AKnobTheModuleDisablesWhileHeldEndsItsGestureOnceAtTheRelease)
{
    TestModuleControl module ("cutoff", "Cutoff");
    auto& knob = PlacedKnob (&module, 0.0, 1.0, 0.0);
    Host().SetParameterIndex (knob.GetHandle(), 0);
    TestProcessor processor;
    Panel().BindHostParameters (processor);
    Undo().clearUndoHistory();

    // The knob is disabled after the last move and before the button comes up, so the release
    // reaches a disabled knob.
    DragBy (knob, 0.0f, -50.0f, {}, juce::ModifierKeys::leftButtonModifier, [&] { knob.setEnabled (false); });

    EXPECT_FALSE (knob.IsHostGestureOpen());
    EXPECT_EQ (processor.heard[processor.heard.size() - 1], "end 0");
    // The first "end 0" is also the last entry, so the gesture was closed exactly once and nothing
    // followed it.
    EXPECT_EQ (processor.heard.indexOf ("end 0"), processor.heard.size() - 1);
    // The drag is one finished undo step: the next edit opens a transaction of its own.
    EXPECT_EQ (Undo().getUndoDescriptions(), juce::StringArray ("Set Cutoff"));
    knob.setEnabled (true);
    ASSERT_TRUE (Undo().undo());
    EXPECT_EQ (knob.getValue(), 0.0);
}

TEST_F (PSKnobOnDesktopTest, TheFullRangeTakesTwoHundredAndFiftyPixelsInEitherStyleDirection)
{
    struct Row { juce::Slider::SliderStyle style; float dx, dy; double expected; };
    // The expected values are pixels divided by 250: 125 give 0.5 and 100 give 0.4. Dragging down
    // from the minimum stays at 0, and movement across a style's own direction has no effect.
    const Row rows[] { { juce::Slider::RotaryVerticalDrag, 0.0f, -250.0f, 1.0 },
                       { juce::Slider::RotaryVerticalDrag, 0.0f, -125.0f, 0.5 },
                       { juce::Slider::RotaryVerticalDrag, 0.0f, 100.0f, 0.0 },
                       { juce::Slider::RotaryVerticalDrag, 80.0f, 0.0f, 0.0 },
                       { juce::Slider::RotaryHorizontalDrag, 100.0f, 0.0f, 0.4 },
                       { juce::Slider::RotaryHorizontalDrag, 0.0f, -100.0f, 0.0 } };
    for (const auto& row : rows)
    {
        auto& knob = PlacedKnob (nullptr, 0.0, 1.0, 0.0);
        knob.setSliderStyle (row.style);
        DragBy (knob, row.dx, row.dy);
        EXPECT_NEAR (knob.getValue(), row.expected, 1e-9) << row.style << " " << row.dx << " " << row.dy;
    }

    // A 0.2 sensitivity is 1000 pixels for the whole range.
    auto& slow = PlacedKnob (nullptr, 0.0, 1.0, 0.0);
    Host().SetKnobDragSensitivity (slow.GetHandle(), 0.2);
    // 100 of 1000 pixels move the knob by 0.1.
    DragBy (slow, 0.0f, -100.0f);
    EXPECT_NEAR (slow.getValue(), 0.1, 1e-9);
}

TEST_F (PSKnobOnDesktopTest, ADragBackToWhereItStartedRecordsNoUndoStepButStillOneGesture)
{
    TestModuleControl module ("cutoff", "Cutoff");
    auto& knob = PlacedKnob (&module, 0.0, 1.0, 0.5);
    Host().SetParameterIndex (knob.GetHandle(), 0);
    TestProcessor processor;
    Panel().BindHostParameters (processor);
    Undo().clearUndoHistory();

    DragBy (knob, 0.0f, 0.0f);
    EXPECT_EQ (knob.getValue(), 0.5);
    EXPECT_FALSE (Undo().canUndo());
    // A press and release alone still opens and closes a gesture, with no value between them.
    EXPECT_EQ (processor.heard, juce::StringArray ({ "begin 0", "end 0" }));

    // With undo for controls off the preset is only marked as changed.
    prefs.AddUndoForControls = false;
    // Cleared first, so that the mark checked below can only come from the drag.
    core.Gui->SetDirty (false, false);
    DragBy (knob, 0.0f, -25.0f);
    EXPECT_NEAR (knob.getValue(), 0.6, 1e-9);
    EXPECT_FALSE (Undo().canUndo());
    EXPECT_TRUE (core.Gui->IsDirty());
}

TEST_F (PSKnobOnDesktopTest, LinearStepsDragStraightAndWrapAroundPastEitherEnd)
{
    struct Row { double start; float dy; double expected; };
    // 0..4 in steps of 1: a quarter of 250 pixels is one step.
    const Row rows[] { { 4.0, -63.0f, 0.0 }, { 4.0, -60.0f, 4.0 }, { 0.0, 63.0f, 4.0 }, { 2.0, -125.0f, 4.0 },
                       { 4.0, -125.0f, 1.0 }, { 1.0, 30.0f, 1.0 }, { 3.0, -32.0f, 4.0 } };
    for (const auto& row : rows)
    {
        TestModuleControl module ("mode");
        auto& knob = PlacedKnob (&module, 0.0, 4.0, row.start);
        Host().SetKnobRange (knob.GetHandle(), 0.0, 4.0, row.start, false, 5);
        Host().SetKnobLinearSteps (knob.GetHandle(), true);
        DragBy (knob, 0.0f, row.dy);
        EXPECT_EQ (knob.getValue(), row.expected) << row.start << " " << row.dy;
    }

    // Without linear steps the same knob stops at its ends.
    auto& plain = PlacedKnob (nullptr, 0.0, 4.0, 4.0);
    Host().SetKnobRange (plain.GetHandle(), 0.0, 4.0, 4.0, false, 5);
    // The same 63 pixels that wrap to 0 with linear steps are held at the maximum here.
    DragBy (plain, 0.0f, -63.0f);
    EXPECT_EQ (plain.getValue(), 4.0);
}

TEST_F (PSKnobOnDesktopTest, CtrlMakesALinearStepsDragFine)
{
    // 0..4 in steps of 1, from 2. A plain 100-pixel drag moves 1.6 steps; with Ctrl, ten
    // slow moves of 10 pixels move the unsnapped value by about one step.
    const std::pair<juce::ModifierKeys, double> rows[] { { {}, 4.0 }, { juce::ModifierKeys::ctrlModifier, 3.0 } };
    for (const auto& [keys, expected] : rows)
    {
        auto& knob = PlacedKnob (nullptr, 0.0, 4.0, 2.0);
        Host().SetKnobRange (knob.GetHandle(), 0.0, 4.0, 2.0, false, 5);
        Host().SetKnobLinearSteps (knob.GetHandle(), true);
        DragBy (knob, 0.0f, -100.0f, keys);
        EXPECT_EQ (knob.getValue(), expected) << keys.isCtrlDown();
    }
}

TEST_F (PSKnobOnDesktopTest, ASkewedSteppedKnobWrapsBelowItsStartWithoutLosingItsValue)
{
    TestModuleControl module ("mode");
    auto& knob = PlacedKnob (&module, 0.0, 4.0, 0.0);
    Host().SetKnobRange (knob.GetHandle(), 0.0, 4.0, 0.0, false, 5);
    Host().SetKnobSkew (knob.GetHandle(), 0.5, false);
    Host().SetKnobLinearSteps (knob.GetHandle(), true);

    // Goes just over one step below the start. A skewed range works with powers, and a fractional
    // power of a negative number is NaN, so the wrap has to happen before such a number reaches
    // the value.
    DragBy (knob, 0.0f, 63.0f);

    EXPECT_TRUE (std::isfinite (knob.getValue()));
    EXPECT_EQ (knob.getValue(), 3.0);
    // The final value may be good while one on the way was not, so all values the module heard are
    // checked.
    for (const auto value : ValuesTold (module))
        EXPECT_TRUE (std::isfinite (value));
}

TEST_F (PSKnobOnDesktopTest, DoubleClickEditsOrReturnsToTheDefaultAsOneUndoStep)
{
    TestModuleControl module ("cutoff", "Cutoff");
    auto& knob = PlacedKnob (&module, 0.0, 1.0, 0.25);
    Host().SetWantsMouseEvents (knob.GetHandle(), true);
    // Moved off the default of 0.25 without telling anyone, so that a return to it is a visible
    // change.
    knob.setValue (0.75, juce::dontSendNotification);
    Undo().clearUndoHistory();

    // Typing is offered; the value stays.
    prefs.DoubleClickToEdit = true;
    auto* peer = knob.getPeer();
    ASSERT_NE (peer, nullptr);
    const auto at = peer->getComponent().getLocalPoint (&knob, knob.getLocalBounds().getCentre().toFloat());
    const auto doubleClick = [&]
    {
        // Taken anew for each double click, so the second one does not join the first into a
        // longer run of clicks. Within one, the events are 20 ms apart, close enough to count as a
        // pair.
        auto time = NextGestureTime();
        for (int click = 0; click < 2; ++click)
        {
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys::leftButtonModifier,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time += 20);
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, {},
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time += 20);
        }
    };
    doubleClick();
    EXPECT_EQ (knob.getValue(), 0.75);
    EXPECT_FALSE (Undo().canUndo());
    // The module hears of the double click although the knob uses it to offer typing.
    EXPECT_EQ (module.Count ("MouseDoubleClick"), 1);
    // Closes the typing left open by the first double click, so the second one starts from an idle
    // knob.
    core.Gui->GetToolTipManager().DeleteAll();
    core.Gui->GetToolTipManager().SetEditing (false);

    // Without typing it goes back to the default, as one named step.
    prefs.DoubleClickToEdit = false;
    doubleClick();
    EXPECT_EQ (knob.getValue(), 0.25);
    EXPECT_EQ (Undo().getUndoDescriptions(), juce::StringArray ("Set Cutoff"));
    ASSERT_TRUE (Undo().undo());
    EXPECT_EQ (knob.getValue(), 0.75);
    prefs.DoubleClickToEdit = true;
}

TEST_F (PSKnobOnDesktopTest, TheWheelDoesNothingUnlessTheSettingAsksForIt)
{
    auto& knob = PlacedKnob (nullptr, 0.0, 1.0, 0.5);
    const bool saved = prefs.bMouseWheelingOverControlsAdjustsValue;
    // A vertical movement of 0.5, not reversed, smooth or inertial; upwards should raise the
    // value.
    juce::MouseWheelDetails wheel { 0.0f, 0.5f, false, false, false };
    const auto now = juce::Time::getCurrentTime();
    // No button held: a wheel turn during a press is not a wheel turn.
    const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), { 30.0f, 30.0f }, {},
                                  1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &knob, &knob, now, { 30.0f, 30.0f }, now, 0, false);

    prefs.bMouseWheelingOverControlsAdjustsValue = false;
    knob.mouseWheelMove (event, wheel);
    EXPECT_EQ (knob.getValue(), 0.5);

    prefs.bMouseWheelingOverControlsAdjustsValue = true;
    knob.mouseWheelMove (event, wheel);
    // Only the direction is checked, since the size of a wheel step is not fixed here.
    EXPECT_GT (knob.getValue(), 0.5);
    prefs.bMouseWheelingOverControlsAdjustsValue = saved;
}

//==============================================================================
// Knob pictures made in code: plain colours, so the drawing can be read back pixel by pixel.
class PSKnobDrawingTest : public PSKnobTest
{
protected:
    // Builds four skins and registers them with their pictures: a one-layer knob in red, a
    // three-frame strip in red, lime and blue, and two rings that are blue where off and lime
    // where lit. The lookup names added last are what the tests pass to the host object.
    PSKnobDrawingTest()
    {
        using namespace ResourceFixtures;
        const auto layers = Skin (IdText (70), { Section ("knobTop", { PictureEntry ("normal", IdText (71)) }) });
        const auto strip = Skin (IdText (80), { Section ("state0", { PictureEntry ("normal", IdText (81)) }),
                                                Section ("state1", { PictureEntry ("normal", IdText (82)) }),
                                                Section ("state2", { PictureEntry ("normal", IdText (83)) }) });
        auto ring = Skin (IdText (90), { Section ("dialOff", { PictureEntry ("normal", IdText (91)) }),
                                         Section ("dialOn", { PictureEntry ("normal", IdText (92)) }) });
        ring.setProperty ("dialSize", 2, nullptr);
        // A ValueTree is a reference to shared data, so plain assignment would make the id and
        // "panlike" changes below alter the first ring too.
        auto centredRing = ring.createCopy();
        centredRing.setProperty (SkinDefinition::IdKey, IdText (93), nullptr);
        centredRing.setProperty ("panlike", true, nullptr);

        ResourceManager::GetInstance()->AddResources (
            Resources ({ Entry (IdText (70), ResourceType::Skin, TreeBytes (layers)),
                         Entry (IdText (71), ResourceType::Image, PngBytes (juce::Colours::red, 10, 10)),
                         Entry (IdText (80), ResourceType::Skin, TreeBytes (strip)),
                         Entry (IdText (81), ResourceType::Image, PngBytes (juce::Colours::red, 10, 10)),
                         Entry (IdText (82), ResourceType::Image, PngBytes (juce::Colours::lime, 10, 10)),
                         Entry (IdText (83), ResourceType::Image, PngBytes (juce::Colours::blue, 10, 10)),
                         Entry (IdText (90), ResourceType::Skin, TreeBytes (ring)),
                         Entry (IdText (91), ResourceType::Image, PngBytes (juce::Colours::blue, 10, 10)),
                         Entry (IdText (92), ResourceType::Image, PngBytes (juce::Colours::lime, 10, 10)),
                         Entry (IdText (93), ResourceType::Skin, TreeBytes (centredRing)) }),
            {});
        Panel().AddResourceLookup (IdText (70), "Layers", "knob");
        Panel().AddResourceLookup (IdText (80), "Strip", "knob");
        Panel().AddResourceLookup (IdText (90), "Ring", "dial-ring");
        Panel().AddResourceLookup (IdText (93), "CentredRing", "dial-ring");
        // Names an image under the ring type, for the test where a known name leads to something
        // that is not a skin.
        Panel().AddResourceLookup (IdText (71), "NotASkin", "dial-ring");
    }

    PSKnob& SkinnedKnob (const char* skinName, double value)
    {
        auto& knob = MakeKnob (nullptr, 0.0, 1.0, value);
        // The pixel positions in the tests assume this size, ten times that of the 10-pixel
        // pictures.
        knob.setBounds (0, 0, 100, 100);
        Host().SetSkin (knob.GetHandle(), skinName);
        return knob;
    }

    static juce::Colour At (PSKnob& knob, int x, int y)
    {
        knob.repaint();
        // Taken at scale 1, so x and y are the knob's own pixels.
        return knob.createComponentSnapshot (knob.getLocalBounds(), true, 1.0f).getPixelAt (x, y);
    }

    // The limits leave room for smoothing when pictures are scaled, yet no colour can pass two of
    // these tests.
    static bool IsRed (juce::Colour c)  { return c.getRed() > 200 && c.getGreen() < 60 && c.getBlue() < 60; }
    static bool IsLime (juce::Colour c) { return c.getGreen() > 200 && c.getRed() < 60 && c.getBlue() < 60; }
    static bool IsBlue (juce::Colour c) { return c.getBlue() > 200 && c.getRed() < 60 && c.getGreen() < 60; }
};

TEST_F (PSKnobDrawingTest, AFilmStripShowsTheFrameNearestTheValue)
{
    auto& knob = SkinnedKnob ("Strip", 0.0);
    ASSERT_TRUE (knob.IsFramesMode());
    EXPECT_EQ (knob.GetNumFrames(), 3);

    // Three frames put the value at twice its size on the frame scale: 0.24 is 0.48 and rounds to
    // frame 0, 0.26 is 0.52 and rounds to 1, 0.74 is 1.48 and stays at 1, 0.76 is 1.52 and rounds
    // to 2.
    const std::pair<double, bool (*) (juce::Colour)> rows[] { { 0.0, IsRed }, { 0.24, IsRed }, { 0.26, IsLime },
                                                              { 0.74, IsLime }, { 0.76, IsBlue }, { 1.0, IsBlue } };
    for (const auto& [value, expected] : rows)
    {
        knob.setValue (value, juce::dontSendNotification);
        EXPECT_TRUE (expected (At (knob, 50, 50))) << value << " " << At (knob, 50, 50).toString();
    }
}

TEST_F (PSKnobDrawingTest, TheRingIsLitFromTheStartToTheValueAndInsetsTheKnob)
{
    auto& knob = SkinnedKnob ("Layers", 0.5);
    Host().SetKnobRingSkin (knob.GetHandle(), "Ring");
    ASSERT_TRUE (knob.HasRing());
    // Taken from the ring skin's "dialSize", in the picture's pixels and not the knob's.
    EXPECT_EQ (knob.GetRingWidth(), 2.0f);
    EXPECT_FALSE (knob.IsPanLike());

    // At the middle the lit arc runs from the start (lower left) over the left to the top:
    // the left edge is lit, the right edge is not.
    EXPECT_TRUE (IsLime (At (knob, 3, 50)));
    EXPECT_TRUE (IsBlue (At (knob, 96, 50)));
    // The layers sit inside the ring: 100 / 10 x 2 = 20 pixels in on every side.
    EXPECT_TRUE (IsRed (At (knob, 50, 50)));
    // 15 is within the 20-pixel inset and 25 is past it, so the two points enclose the edge of the
    // layers.
    EXPECT_FALSE (IsRed (At (knob, 15, 50)));
    EXPECT_TRUE (IsRed (At (knob, 25, 50)));

    // At the minimum the off ring is a whole circle.
    knob.setValue (0.0, juce::dontSendNotification);
    EXPECT_TRUE (IsBlue (At (knob, 3, 50)));
    EXPECT_TRUE (IsBlue (At (knob, 50, 3)));

    // The ring may show its own value instead of the knob's.
    Host().SetKnobRingFollowsValue (knob.GetHandle(), false);
    Host().SetKnobRingValue (knob.GetHandle(), 1.0);
    // The knob itself is still at 0, so a ring lit on both sides can only come from the ring's own
    // value.
    EXPECT_TRUE (IsLime (At (knob, 96, 50)));
    EXPECT_TRUE (IsLime (At (knob, 3, 50)));
}

TEST_F (PSKnobDrawingTest, ACentredRingLightsFromTheMiddleTowardsTheValue)
{
    auto& knob = SkinnedKnob ("Layers", 0.5);
    Host().SetKnobRingSkin (knob.GetHandle(), "CentredRing");
    // The knob was not made pan-like; the "panlike" property of the ring skin makes it so.
    ASSERT_TRUE (knob.IsPanLike());

    // At the middle nothing is lit.
    EXPECT_TRUE (IsBlue (At (knob, 3, 50)));
    EXPECT_TRUE (IsBlue (At (knob, 96, 50)));

    knob.setValue (1.0, juce::dontSendNotification);
    // Above the middle the right half is lit and below it the left half; the opposite side stays
    // off in both cases.
    EXPECT_TRUE (IsLime (At (knob, 96, 50)));
    EXPECT_TRUE (IsBlue (At (knob, 3, 50)));

    knob.setValue (0.0, juce::dontSendNotification);
    EXPECT_TRUE (IsLime (At (knob, 3, 50)));
    EXPECT_TRUE (IsBlue (At (knob, 96, 50)));
}

TEST_F (PSKnobDrawingTest, RingSkinNamesTheManifestDoesNotKnowChangeNothingAndOtherResourcesRemoveTheRing)
{
    auto& knob = SkinnedKnob ("Layers", 0.5);
    Host().SetKnobRingSkin (knob.GetHandle(), "Ring");
    // An unknown name and a null one are both ignored, so the ring from the first call remains.
    Host().SetKnobRingSkin (knob.GetHandle(), "NoSuchRing");
    Host().SetKnobRingSkin (knob.GetHandle(), nullptr);
    EXPECT_TRUE (knob.HasRing());

    // This name is known, so the call takes effect; as its resource is no skin, the knob ends up
    // without a ring.
    Host().SetKnobRingSkin (knob.GetHandle(), "NotASkin");
    EXPECT_FALSE (knob.HasRing());
    // Without a ring the layers fill the knob.
    EXPECT_TRUE (IsRed (At (knob, 15, 50)));
}

TEST_F (PSKnobDrawingTest, ADisabledKnobIsDimmedByAnEllipseOverItsLayers)
{
    auto& knob = SkinnedKnob ("Layers", 0.5);
    // Read before disabling, as the measure for the dimming.
    const auto bright = At (knob, 50, 50);
    knob.setEnabled (false);
    const auto centre = At (knob, 50, 50);
    // The point is about 64 pixels from the centre, while the ellipse reaches 50.
    const auto corner = At (knob, 5, 5);
    EXPECT_LT (centre.getRed(), bright.getRed() - 40);
    // The corner lies outside the ellipse and keeps its colour.
    EXPECT_TRUE (IsRed (corner)) << corner.toString();
}

TEST_F (PSKnobDrawingTest, AHiddenKnobGivesBackItsSkinAndTakesItAgainWhenShown)
{
    auto& prefs = *PSPrefs::GetInstance();
    const bool saved = prefs.bUnloadSkinsWhenControlsAreHidden;
    prefs.bUnloadSkinsWhenControlsAreHidden = true;

    auto& knob = SkinnedKnob ("Strip", 1.0);
    Host().SetKnobRingSkin (knob.GetHandle(), "Ring");
    ASSERT_EQ (knob.GetNumFrames(), 3);
    const auto framesId = ResourceFixtures::Id (83);
    auto& manager = *ResourceManager::GetInstance();
    // Counted while the knob shows its skin, so it includes the knob's own hold on the strip's
    // blue picture.
    const int held = ResourceFixtures::ReferenceCount (manager, framesId);

    Host().SetVisible (knob.GetHandle(), false);
    EXPECT_FALSE (knob.IsSkinLoaded());
    EXPECT_EQ (knob.GetNumFrames(), 0);
    // Only a drop is required, since others may hold the same picture.
    EXPECT_LT (ResourceFixtures::ReferenceCount (manager, framesId), held);
    // The ring stays.
    EXPECT_TRUE (knob.HasRing());

    Host().SetVisible (knob.GetHandle(), true);
    EXPECT_TRUE (knob.IsSkinLoaded());
    EXPECT_EQ (knob.GetNumFrames(), 3);
    // Exactly the earlier count: a higher one would mean that each hide and show leaves a
    // reference behind.
    EXPECT_EQ (ResourceFixtures::ReferenceCount (manager, framesId), held);

    // With the setting off a hidden knob keeps its pictures.
    prefs.bUnloadSkinsWhenControlsAreHidden = false;
    Host().SetVisible (knob.GetHandle(), false);
    EXPECT_TRUE (knob.IsSkinLoaded());
    EXPECT_EQ (knob.GetNumFrames(), 3);
    prefs.bUnloadSkinsWhenControlsAreHidden = saved;
}

TEST_F (PSKnobOnDesktopTest, AValueTheModuleSetsShowsNoTooltipAndOtherSettersStillDo)
{
    const bool savedShow = prefs.bShowTooltipsWhenAdjustingAControl;
    prefs.bShowTooltipsWhenAdjustingAControl = true;
    TestModuleControl module ("cutoff", "Cutoff");
    auto& knob = PlacedKnob (&module, 0.0, 1.0, 0.0);
    auto& tooltips = core.Gui->GetToolTipManager();

    // This is the module's way in, through the host object. The direct calls to SetValue below
    // stand for the other setters.
    Host().SetValue (knob.GetHandle(), 0.4, false);
    EXPECT_EQ (knob.getValue(), 0.4);
    EXPECT_EQ (tooltips.FindToolTip (&knob), nullptr);

    // The mark covers that one change: an undo or a preset value afterwards shows its value.
    knob.SetValue (0.6, true, true, false);
    EXPECT_NE (tooltips.FindToolTip (&knob), nullptr);
    // Removed so that the next lookup can only find a tooltip made by the next change.
    tooltips.DeleteAll();

    // A module value equal to the shown one changes nothing, and leaves no mark behind.
    Host().SetValue (knob.GetHandle(), 0.6, false);
    EXPECT_EQ (tooltips.FindToolTip (&knob), nullptr);
    // Had the unchanged value above left its mark, this change would be the one shown without a
    // tooltip.
    knob.SetValue (0.7, true, true, false);
    EXPECT_NE (tooltips.FindToolTip (&knob), nullptr);
    tooltips.DeleteAll();
    prefs.bShowTooltipsWhenAdjustingAControl = savedShow;
}

TEST_F (PSKnobOnDesktopTest, DuringMidiLearnADragPicksTheKnobAndMovesNothing)
{
    TestModuleControl module ("cutoff", "Cutoff");
    auto& knob = PlacedKnob (&module, 0.0, 1.0, 0.3);
    Host().SetParameterIndex (knob.GetHandle(), 0);
    Undo().clearUndoHistory();
    core.MappingManager->SetLearnMode (true);

    DragBy (knob, 0.0f, -50.0f);
    // The drag is taken as the choice of a control to map, so it leaves the value, the module and
    // the undo history untouched.
    EXPECT_EQ (core.MappingManager->GetLearnTarget(), &knob);
    EXPECT_EQ (knob.getValue(), 0.3);
    EXPECT_TRUE (ValuesTold (module).empty());
    EXPECT_FALSE (Undo().canUndo());

    // Once learning ends, a drag turns it again.
    core.MappingManager->SetLearnMode (false);
    DragBy (knob, 0.0f, -50.0f);
    // 0.3 plus 50 / 250: the earlier drag has left nothing behind that would add to this one.
    EXPECT_NEAR (knob.getValue(), 0.5, 1e-9);
}
