// The knob: made and shaped through the host object, its value rules, who hears of a
// change from each origin, its saved state and its host parameter.
#include "controls/PSKnob.h"
#include "core/AutoParameter.h"
#include "support/TestControls.h"

class PSKnobTest : public ControlFixture
{
protected:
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
    EXPECT_EQ (knob.getInterval(), 0.0);
    EXPECT_EQ (knob.getDoubleClickReturnValue(), 4.0);
    EXPECT_TRUE (knob.isDoubleClickReturnEnabled());
    EXPECT_FALSE (knob.IsPanLike());
    EXPECT_TRUE (knob.IsParameterControl());
    // Made without telling the module, and with no default value of its own yet.
    EXPECT_TRUE (module.calls.empty());
    EXPECT_FALSE (knob.HasDefault());

    Host().SetParameterIndex (knob.GetHandle(), 0);
    EXPECT_EQ (knob.GetHostParameter()->getDefaultValue(), 0.0f);
    Host().SetKnobRange (knob.GetHandle(), 0.0, 10.0, 5.0, false, 0);
    EXPECT_TRUE (knob.HasDefault());
    EXPECT_EQ (knob.GetDefaultValue(), 5.0);
    EXPECT_EQ (knob.GetHostParameter()->getDefaultValue(), 0.5f);
    EXPECT_TRUE (module.calls.empty());
}

TEST_F (PSKnobTest, StepsGiveTheInterval)
{
    struct Row { double minimum, maximum; int steps; double interval; };
    const Row rows[] { { 0.0, 1.0, 11, 0.1 }, { 0.0, 1.0, 1, 1.0 }, { 0.0, 1.0, 0, 0.0 }, { 0.0, 1.0, -4, 0.0 },
                       { -8.0, 8.0, 17, 1.0 }, { 20.0, 20000.0, 2, 19980.0 } };

    for (const auto& row : rows)
    {
        auto& knob = MakeKnob (nullptr, 0.0, 100.0, 50.0);
        Host().SetKnobRange (knob.GetHandle(), row.minimum, row.maximum, row.minimum, true, row.steps);
        EXPECT_NEAR (knob.getInterval(), row.interval, 1e-12) << row.steps;
        EXPECT_EQ (knob.getMinimum(), row.minimum);
        EXPECT_EQ (knob.getMaximum(), row.maximum);
        EXPECT_EQ (knob.getValue(), row.minimum);
        EXPECT_TRUE (knob.IsPanLike());
    }
}

TEST_F (PSKnobTest, TheRingValueStaysInsideEveryNewRange)
{
    auto& knob = MakeKnob (nullptr, 5.0, 10.0, 7.0);
    EXPECT_EQ (knob.GetRingValue(), 5.0);
    Host().SetKnobRange (knob.GetHandle(), -10.0, -2.0, -5.0, false, 0);
    EXPECT_EQ (knob.GetRingValue(), -2.0);
}

TEST_F (PSKnobTest, ValuesAreClampedAndSnappedAndToldToTheModule)
{
    TestModuleControl module ("drive");
    auto& knob = MakeKnob (&module, 0.0, 1.0, 0.0);
    Host().SetKnobRange (knob.GetHandle(), 0.0, 1.0, 0.0, false, 5);   // steps of 0.25

    const std::pair<double, double> cases[] { { 0.3, 0.25 }, { 0.4, 0.5 }, { 0.625, 0.5 }, { 0.875, 1.0 },
                                              { 7.0, 1.0 }, { -2.0, 0.0 } };
    for (const auto& [asked, shown] : cases)
    {
        module.calls.clear();
        knob.SetValue (asked, true, true, false);
        EXPECT_EQ (knob.getValue(), shown) << asked;
        EXPECT_EQ (ValuesTold (module), std::vector<double> { shown }) << asked;
    }

    // Only shown, or only told.
    module.calls.clear();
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
    for (const int handle : { other.GetHandle(), 999999 })
    {
        EXPECT_EQ (Host().KnobValueToNormalized (handle, 2.5), 0.0);
        EXPECT_EQ (Host().GetKnobNormalizedValue (handle), 0.0);
        EXPECT_EQ (Host().KnobNormalizedToValue (handle, 0.25), 0.0);
        Host().SetKnobRange (handle, 0.0, 1.0, 0.5, false, 3);
    }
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
    OffMessageThread ([&] { *hostThread = juce::Thread::getCurrentThreadId(); parameter->setValue (0.25f); });
    ASSERT_EQ (module.calls.size(), 1u);
    EXPECT_EQ (module.calls[0].value, 25.0);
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
    EXPECT_TRUE (processor.heard.isEmpty());
}

TEST_F (PSKnobTest, TheUsersTurnReachesTheModuleAndTheHostInsideAGesture)
{
    TestModuleControl module ("cutoff");
    auto& knob = MakeKnob (&module, 0.0, 100.0, 0.0);
    Host().SetParameterIndex (knob.GetHandle(), 0);
    TestProcessor processor;
    Panel().BindHostParameters (processor);

    knob.startedDragging();
    knob.setValue (10.0, juce::sendNotificationSync);
    knob.setValue (20.0, juce::sendNotificationSync);
    knob.stoppedDragging();

    EXPECT_EQ (processor.heard, juce::StringArray ({ "begin 0", "value 0 0.1", "value 0 0.2", "end 0" }));
    EXPECT_EQ (knob.GetHostParameter()->getValue(), 0.2f);
    EXPECT_EQ (ValuesTold (module), (std::vector<double> { 10.0, 20.0 }));
    ASSERT_EQ (module.calls.size(), 2u);
    EXPECT_TRUE (module.calls[0].firstChangeOfGesture);
    EXPECT_FALSE (module.calls[1].firstChangeOfGesture);
}

TEST_F (PSKnobTest, NothingButTheUserMovesAHeldKnob)
{
    TestModuleControl module ("cutoff");
    auto& knob = MakeKnob (&module, 0.0, 100.0, 30.0);
    const auto press = juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, juce::ModifierKeys::leftButtonModifier,
                                         1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &knob, &knob, juce::Time::getCurrentTime(), {},
                                         juce::Time::getCurrentTime(), 1, false);
    knob.mouseDown (press);
    knob.SetValue (80.0, true, true, false);
    knob.SetNormalizedValue (0.9, true, true, false);
    EXPECT_EQ (knob.getValue(), 30.0);
    EXPECT_TRUE (ValuesTold (module).empty());

    knob.mouseUp (press);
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
    auto* parameter = knob.GetHostParameter();
    const int handle = knob.GetHandle();

    Host().DeleteControl (handle);
    EXPECT_EQ (Panel().FindComponentByHandle (handle).get(), nullptr);
    EXPECT_FALSE (parameter->isMetaParameter());
    parameter->setValue (0.7f);
    EXPECT_EQ (parameter->getValue(), 0.7f);
}
