// A control's host parameter: what the host reads of it and how a value it sets reaches
// the control.
#include "controls/PSKnob.h"
#include "core/processor/AutoParameter.h"
#include "support/TestControls.h"

class AutoParameterTest : public ControlFixture {};

TEST_F (AutoParameterTest, AValueFromTheHostSetsTheControlOnce)
{
    TestModuleControl module;
    auto& control = MakeControl (&module);
    AutoParameter parameter ("Gain", "Gain", &control);

    parameter.setValue (0.25f);
    parameter.setValue (0.25f);
    EXPECT_EQ (parameter.getValue(), 0.25f);
    EXPECT_EQ (control.shownValue, 25.0);
    EXPECT_EQ (module.Count ("ValueChanged"), 1);

    // From the host's own thread the control follows at the tick.
    OffMessageThread ([&] { parameter.setValue (0.5f); });
    EXPECT_EQ (parameter.getValue(), 0.5f);
    EXPECT_EQ (control.shownValue, 25.0);
    Tick();
    EXPECT_EQ (control.shownValue, 50.0);
    EXPECT_EQ (module.Count ("ValueChanged"), 2);
}

TEST_F (AutoParameterTest, NamesJoinNameAndGroupAndAreCut)
{
    struct Case { const char* name; const char* group; const char* prefix; int length; const char* expected; };
    const Case cases[] {
        { "Cutoff", "Cutoff", "", 100, "Cutoff" },
        { "Cutoff", "Filter", "", 100, "Cutoff (Filter)" },
        { "Cutoff", "", "", 100, "Cutoff" },
        { "Cutoff", "Filter", "A", 100, "A Cutoff (Filter)" },
        { "Cutoff", "Cutoff", "", 3, "Cut" },
        { "Cutoff", "Cutoff", "", 0, "" },
        { "Cutoff", "Cutoff", "", -1, "" },
    };
    for (const auto& c : cases)
    {
        AutoParameter parameter (c.name, c.group, nullptr);
        parameter.Prefix = c.prefix;
        EXPECT_EQ (parameter.getName (c.length), c.expected) << c.name << " " << c.group << " " << c.length;
    }
}

TEST_F (AutoParameterTest, ABoundParameterAnswersFromItsControl)
{
    auto* control = &MakeControl();
    control->SetDefaultValue (40.0);
    AutoParameter parameter ("Gain", "Gain", control);
    EXPECT_EQ (parameter.getDefaultValue(), 0.4f);
    EXPECT_TRUE (parameter.isMetaParameter());
    EXPECT_EQ (parameter.getNumSteps(), std::numeric_limits<int>::max());
    EXPECT_FALSE (parameter.isDiscrete());

    delete control;
    EXPECT_FALSE (parameter.isMetaParameter());
    EXPECT_EQ (parameter.getDefaultValue(), 0.0f);
    parameter.setValue (0.3f);
    EXPECT_EQ (parameter.getValue(), 0.3f);
}

// A host shows the text of a value and takes typed text back: both in the control's own
// units, so that what is shown can be typed, and a unit after the number does no harm.
TEST_F (AutoParameterTest, TypedTextIsAValueOfTheControlOrKeepsTheCurrentValue)
{
    auto& knob = *dynamic_cast<PSKnob*> (Panel().FindComponentByHandle (Host().CreateKnob (nullptr, 20.0, 20000.0, 650.0)).get());
    AutoParameter parameter ("Cutoff", "Cutoff", &knob);
    parameter.setValue (0.5f);

    const auto proportionOf = [] (double value) { return (float) ((value - 20.0) / 19980.0); };
    const std::pair<const char*, float> cases[] {
        { "650", proportionOf (650.0) }, { "650 Hz", proportionOf (650.0) }, { " 1000Hz", proportionOf (1000.0) },
        { "20", 0.0f }, { "30000", 1.0f }, { "-5", 0.0f }, { "1e4", proportionOf (10000.0) },
        { "loud", 0.5f }, { "", 0.5f }, { "Hz 650", 0.5f }, { "nan", 0.5f }, { "inf", 0.5f },
    };
    for (const auto& [text, value] : cases)
        EXPECT_FLOAT_EQ (parameter.getValueForText (text), value) << text;

    for (const float value : { 0.0f, 0.0316f, 0.25f, 0.5f, 1.0f })
    {
        const auto shown = parameter.getText (value, 100);
        EXPECT_NEAR (parameter.getValueForText (shown), value, 1.0e-6f) << shown;
    }
    EXPECT_EQ (parameter.getText (proportionOf (650.0), 100), "650");
    EXPECT_EQ (parameter.getText (1.0f, 3), "200");

    // On a skewed knob the text is that of the value the proportion sets, and reads back.
    Host().SetKnobSkewMidPoint (knob.GetHandle(), 1000.0);
    EXPECT_EQ (parameter.getText (0.5f, 100), "1000");
    for (const float value : { 0.1f, 0.5f, 0.9f })
    {
        const auto shown = parameter.getText (value, 100);
        EXPECT_NEAR (parameter.getValueForText (shown), value, 1.0e-4f) << shown;
    }
}

TEST_F (AutoParameterTest, APlaceholderShowsAndReadsTheProportion)
{
    AutoParameter parameter ({}, {}, nullptr);
    parameter.setValue (0.6f);
    EXPECT_EQ (parameter.getText (0.25f, 100), "0.25");
    const std::pair<const char*, float> cases[] { { "0.25", 0.25f }, { "2", 1.0f }, { "-1", 0.0f }, { "x", 0.6f } };
    for (const auto& [text, value] : cases)
        EXPECT_EQ (parameter.getValueForText (text), value) << text;
}

TEST_F (AutoParameterTest, AButtonsParameterIsEitherOnOrOff)
{
    struct PushButton : TestControl
    {
        using TestControl::TestControl;
        bool IsPushButton() override { return true; }
    };
    auto* button = new PushButton (&core);
    Host().AdoptControl (*button, nullptr);
    AutoParameter parameter ("Panic", "Panic", button);
    ASSERT_TRUE (parameter.IsButton);

    struct Step { float asked, stored; int controlCalls; };
    const Step steps[] { { 0.49f, 0.0f, 0 }, { 0.5f, 1.0f, 1 }, { 0.9f, 1.0f, 1 }, { 0.7f, 1.0f, 1 }, { 0.2f, 0.0f, 2 } };
    for (const auto& step : steps)
    {
        parameter.setValue (step.asked);
        EXPECT_EQ (parameter.getValue(), step.stored) << step.asked;
        EXPECT_EQ (button->normalizedCalls, step.controlCalls) << step.asked;
    }
    EXPECT_EQ (button->shownValue, 0.0);

    // Any other control takes the value as it is.
    auto& other = MakeControl();
    AutoParameter plain ("Gain", "Gain", &other);
    EXPECT_FALSE (plain.IsButton);
    plain.setValue (0.49f);
    EXPECT_EQ (plain.getValue(), 0.49f);
}

TEST_F (AutoParameterTest, UnbindingForgetsTheControlAndTheTexts)
{
    auto& control = MakeControl();
    AutoParameter parameter ("Gain", "Gain", &control);
    parameter.SetGroup ("Output");
    EXPECT_EQ (parameter.getName (100), "Gain (Output)");

    parameter.Unbind();
    EXPECT_EQ (parameter.getName (100), "");
    EXPECT_FALSE (parameter.isMetaParameter());
    parameter.setValue (0.4f);
    EXPECT_EQ (parameter.getValue(), 0.4f);
    EXPECT_EQ (control.normalizedCalls, 0);
}

namespace
{
    // A control with two positions: it takes a proportion as the nearer of 0 and 1.
    struct TwoPositions : TestControl
    {
        using TestControl::TestControl;
        void SetNormalizedValue (double proportion, bool updateControl, bool notifyModule, bool sendChangeMessage) override
        {
            TestControl::SetNormalizedValue (proportion >= 0.5 ? 1.0 : 0.0, updateControl, notifyModule, sendChangeMessage);
        }
    };
}

// The host keeps the value it set unless it is told otherwise: a value the control takes
// otherwise (a position here) is told back once the control holds it.
TEST_F (AutoParameterTest, AValueTheControlRoundsIsToldBackToTheHost)
{
    auto* control = new TwoPositions (&core);
    Host().AdoptControl (*control, nullptr);
    control->BindHostParameter (0);
    TestProcessor processor;
    auto* parameter = control->HandOverHostParameter();
    processor.addParameter (parameter);

    // From the host's own thread: the control takes its position at the tick.
    OffMessageThread ([&] { parameter->setValue (0.7f); });
    EXPECT_EQ (parameter->getValue(), 0.7f);
    Tick();
    EXPECT_EQ (control->shownValue, 100.0);
    EXPECT_EQ (parameter->getValue(), 1.0f);
    EXPECT_EQ (processor.heard, (juce::StringArray { "begin 0", "value 0 1", "end 0" }));

    // On the message thread the control takes it at once, and the host hears of it at the
    // tick, outside its own call.
    processor.heard.clear();
    parameter->setValue (0.2f);
    EXPECT_EQ (control->shownValue, 0.0);
    EXPECT_TRUE (processor.heard.isEmpty());
    Tick();
    EXPECT_EQ (parameter->getValue(), 0.0f);
    EXPECT_EQ (processor.heard, (juce::StringArray { "begin 0", "value 0 0", "end 0" }));

    // A value taken as it came is not told back, and a later value voids the telling of an
    // earlier one.
    processor.heard.clear();
    parameter->setValue (0.3f);
    parameter->setValue (1.0f);
    Tick();
    EXPECT_EQ (parameter->getValue(), 1.0f);
    EXPECT_TRUE (processor.heard.isEmpty());
}

TEST_F (AutoParameterTest, AButtonTellsTheHostItIsOnOrOff)
{
    struct PushButton : TestControl
    {
        using TestControl::TestControl;
        bool IsPushButton() override { return true; }
    };
    auto* button = new PushButton (&core);
    Host().AdoptControl (*button, nullptr);
    button->BindHostParameter (0);
    TestProcessor processor;
    auto* parameter = button->HandOverHostParameter();
    processor.addParameter (parameter);

    parameter->setValue (0.9f);
    Tick();
    EXPECT_EQ (processor.heard, (juce::StringArray { "begin 0", "value 0 1", "end 0" }));
    // Already on: the button stays as it is, and the host hears where it is.
    processor.heard.clear();
    parameter->setValue (0.7f);
    Tick();
    EXPECT_EQ (button->normalizedCalls, 1);
    EXPECT_EQ (processor.heard, (juce::StringArray { "begin 0", "value 0 1", "end 0" }));
}

// A host state restored off the message thread: the parameter reads the state's value
// until the control has it, and the control's older values do not reach the host meanwhile.
TEST_F (AutoParameterTest, AParameterHeldForAStateTellsTheHostNothingUntilReleased)
{
    auto& control = MakeControl();
    control.BindHostParameter (0);
    TestProcessor processor;
    auto* parameter = control.HandOverHostParameter();
    processor.addParameter (parameter);

    parameter->HoldForState (0.6f);
    EXPECT_EQ (parameter->getValue(), 0.6f);
    EXPECT_TRUE (parameter->IsHeld());
    control.SetValue (30.0, true, false, false);
    control.NotifyHostWithGesture (true);
    EXPECT_EQ (parameter->getValue(), 0.6f);
    EXPECT_TRUE (processor.heard.isEmpty());

    EXPECT_TRUE (parameter->ReleaseHold());
    EXPECT_FALSE (parameter->IsHeld());
    control.NotifyHostWithGesture (true);
    EXPECT_EQ (processor.heard, (juce::StringArray { "begin 0", "value 0 0.3", "end 0" }));

    // The host set another value meanwhile: that one stands.
    parameter->HoldForState (0.6f);
    parameter->setValue (0.8f);
    EXPECT_FALSE (parameter->ReleaseHold());
    EXPECT_EQ (parameter->getValue(), 0.8f);
}
