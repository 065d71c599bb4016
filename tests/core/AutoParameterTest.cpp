// A control's host parameter: what the host reads of it and how a value it sets reaches
// the control.
#include "core/AutoParameter.h"
#include "support/TestControls.h"

class AutoParameterTest : public ControlFixture {};

TEST_F (AutoParameterTest, AValueFromTheHostSetsTheControlOnce)
{
    TestModuleControl module;
    auto& control = MakeControl (&module);
    AutoParameter parameter ("Gain", "Gain", &control);

    // The host works in proportions: 0.25 becomes 25.0 on the control. Setting the same value
    // again must not reach the module a second time.
    parameter.setValue (0.25f);
    parameter.setValue (0.25f);
    EXPECT_EQ (parameter.getValue(), 0.25f);
    EXPECT_EQ (control.shownValue, 25.0);
    EXPECT_EQ (module.Count ("ValueChanged"), 1);

    // From the host's own thread the control follows at the tick.
    OffMessageThread ([&] { parameter.setValue (0.5f); });
    // The parameter answers with the new value at once, while the control still shows the old one
    // until the queue is applied.
    EXPECT_EQ (parameter.getValue(), 0.5f);
    EXPECT_EQ (control.shownValue, 25.0);
    Tick();
    EXPECT_EQ (control.shownValue, 50.0);
    EXPECT_EQ (module.Count ("ValueChanged"), 2);
}

// The group is added in brackets unless it is empty or equal to the name. The cut comes last, and
// a length of zero or less gives an empty name.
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
        // Set after construction, so getName() has to put the name together when it is asked.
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

    // The parameter outlives its control. It must notice the deletion, fall back to plain answers
    // and still store what the host sets.
    delete control;
    EXPECT_FALSE (parameter.isMetaParameter());
    EXPECT_EQ (parameter.getDefaultValue(), 0.0f);
    parameter.setValue (0.3f);
    EXPECT_EQ (parameter.getValue(), 0.3f);
}

TEST_F (AutoParameterTest, TypedTextIsAProportionOrKeepsTheValue)
{
    AutoParameter parameter ("Gain", "Gain", nullptr);
    // 0.6 is the fallback for text that is not wholly a number, so "0.3dB" gives 0.6 and not 0.3.
    // Numbers out of range are clamped: "2" gives 1.0. Reading text must not store the result, or
    // "loud" would give the 0.0 left by "-1".
    parameter.setValue (0.6f);
    const std::pair<const char*, float> cases[] {
        { "0.25", 0.25f }, { " 0.5 ", 0.5f }, { "2", 1.0f }, { "-1", 0.0f }, { "loud", 0.6f }, { "", 0.6f }, { "0.3dB", 0.6f },
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ (parameter.getValueForText (text), value) << text;
}
