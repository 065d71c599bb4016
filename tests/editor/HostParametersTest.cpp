// The host parameters of a panel: one per control the module gave an index, at that
// index, placeholders in the gaps; 512 placeholders when a plug-in's module did not load;
// none at all in the standalone program.
#include "controls/PSKnob.h"
#include "core/processor/AutoParameter.h"
#include "support/ModuleFixture.h"
#include "support/TestControls.h"
#include "ZenthaTestPaths.h"

namespace
{
    // Pretends, while it lives, that what is made now is the standalone program.
    struct ScopedStandalone
    {
        // JUCE copies the type set here into wrapperType while an AudioProcessor is being
        // constructed, so this object must exist before the processor is made. Processors that
        // already exist keep the type they have.
        ScopedStandalone()
        {
            juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
            juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;
        }
        // Without this, processors made later in the same test run would also count as standalone.
        // It goes back to Undefined, not to the value found at the start, so two of these must not
        // be nested.
        ~ScopedStandalone()
        {
            juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
            juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Undefined;
        }
    };

    // JUCE's arrays answer an index out of range with null, and the cast passes null on. A null
    // result therefore means either no parameter at that index or one of another type.
    AutoParameter* ParameterAt (juce::AudioProcessor& processor, int index)
    {
        return dynamic_cast<AutoParameter*> (processor.getParameters()[index]);
    }

    // The null test comes first, so an index past the end fails the check instead of being
    // dereferenced.
    bool IsPlaceholder (AutoParameter* parameter)
    {
        return parameter != nullptr && parameter->Control.get() == nullptr && parameter->getName (100).isEmpty()
               && ! parameter->IsButton;
    }
}

class HostParametersTest : public ControlFixture
{
protected:
    // A negative index skips SetParameterIndex altogether, which is how a test makes a control
    // that takes no part. The 0.5 given to CreateKnob is the value the host parameter is later
    // expected to start from.
    PSComponent& MakeIndexed (const char* displayName, int index)
    {
        modules.push_back (std::make_unique<TestModuleControl> ("", displayName));
        const int handle = Host().CreateKnob (modules.back().get(), 0.0, 1.0, 0.5);
        if (index >= 0)
            Host().SetParameterIndex (handle, index);
        return *Panel().FindComponentByHandle (handle).get();
    }

    // CreateKnob is handed a bare pointer, so the module's side of each knob is kept here for the
    // length of the test. Holding them by unique_ptr keeps their addresses fixed when the vector
    // grows.
    std::vector<std::unique_ptr<TestModuleControl>> modules;
};

// The highest index is 4, so there are 4 + 1 = 5 parameters: Cutoff at 0, Drive at 1, placeholders
// at 2 and 3, and Volume at 4. Meter was never given an index and leaves no trace.
TEST_F (HostParametersTest, IndexesZeroOneAndFourGiveFiveParameters)
{
    // Made out of index order, with a control that takes no part.
    auto& four = MakeIndexed ("Volume", 4);
    MakeIndexed ("Meter", -1);
    auto& zero = MakeIndexed ("Cutoff", 0);
    auto& one = MakeIndexed ("Drive", 1);

    TestProcessor processor;
    Panel().BindHostParameters (processor);
    ASSERT_EQ (processor.getParameters().size(), 5);

    EXPECT_EQ (ParameterAt (processor, 0), zero.GetHostParameter());
    EXPECT_EQ (ParameterAt (processor, 1), one.GetHostParameter());
    EXPECT_TRUE (IsPlaceholder (ParameterAt (processor, 2)));
    EXPECT_TRUE (IsPlaceholder (ParameterAt (processor, 3)));
    EXPECT_EQ (ParameterAt (processor, 4), four.GetHostParameter());
    EXPECT_EQ (ParameterAt (processor, 0)->getName (100), "Cutoff");
    EXPECT_EQ (ParameterAt (processor, 4)->getName (100), "Volume");
    EXPECT_EQ (ParameterAt (processor, 4)->Control.get(), &four);
    // Each starts at its control's value.
    EXPECT_EQ (ParameterAt (processor, 0)->getValue(), 0.5f);

    // Once the processor has parameters, nothing more is added.
    MakeIndexed ("Late", 5);
    // Late has index 5, so a second binding that took effect would bring the count to 6.
    Panel().BindHostParameters (processor);
    EXPECT_EQ (processor.getParameters().size(), 5);
}

// Controls are taken by index, and those with the same index in the order they were made: A (1), C
// (1), B (2). Index 0 is a gap and gets a placeholder, A lands at 1, C takes 2, and B is pushed on
// to 3. The count is therefore 4 although the highest index is 2, and a parameter's position can
// be higher than its control's index.
TEST_F (HostParametersTest, ControlsSharingAnIndexEachGetAParameterAndTheRestMoveOn)
{
    auto& firstAtOne = MakeIndexed ("A", 1);
    auto& two = MakeIndexed ("B", 2);
    auto& secondAtOne = MakeIndexed ("C", 1);

    TestProcessor processor;
    Panel().BindHostParameters (processor);
    ASSERT_EQ (processor.getParameters().size(), 4);
    EXPECT_TRUE (IsPlaceholder (ParameterAt (processor, 0)));
    EXPECT_EQ (ParameterAt (processor, 1), firstAtOne.GetHostParameter());
    EXPECT_EQ (ParameterAt (processor, 2), secondAtOne.GetHostParameter());
    EXPECT_EQ (ParameterAt (processor, 3), two.GetHostParameter());
}

// The processor owns a parameter it took: the control's destruction leaves it in place,
// unbound, and the processor deletes it.
TEST_F (HostParametersTest, TheProcessorOwnsTheParametersItTook)
{
    // Made with new so that the test can end the control's life first and the processor's
    // afterwards, at points it chooses.
    auto* processor = new TestProcessor();
    auto& control = MakeIndexed ("Cutoff", 0);
    Panel().BindHostParameters (*processor);
    auto* parameter = ParameterAt (*processor, 0);
    ASSERT_EQ (parameter, control.GetHostParameter());

    // The reference dangles from here on. Only the parameter may still be used, and only until the
    // processor is deleted.
    delete &control;
    EXPECT_FALSE (parameter->isMetaParameter());
    EXPECT_EQ (processor->getParameters().size(), 1);
    delete processor;
}

//==============================================================================
class PluginParametersTest : public ModuleFixture {};

TEST_F (PluginParametersTest, APlugInWhoseModuleDidNotLoadOffers512Placeholders)
{
    auto processor = MakeProcessor ("/nonexistent/module.so");
    ASSERT_EQ (processor->GetCore()->Module, nullptr);
    auto& panel = processor->GetCore()->Gui->GetContainer();

    ASSERT_EQ (processor->getParameters().size(), 512);
    for (int i = 0; i < 512; ++i)
    {
        auto* parameter = ParameterAt (*processor, i);
        ASSERT_TRUE (IsPlaceholder (parameter)) << i;
        EXPECT_FALSE (parameter->isMetaParameter()) << i;
        // The panel keeps its own list of the same objects in the same order, beside the
        // processor's.
        EXPECT_EQ (panel.PlaceholderParameters[i], parameter) << i;
    }

    // A repeated call must add nothing; otherwise the count would be 1024.
    panel.CreatePlaceholderParameters (*processor);
    EXPECT_EQ (processor->getParameters().size(), 512);
}

// The module has to be there for this to mean anything: a failed load would give 512 placeholders,
// while a loaded module with no indexes gives an empty list.
TEST_F (PluginParametersTest, AModuleWithoutIndexedControlsOffersNone)
{
    auto processor = MakeProcessor();
    ASSERT_NE (processor->GetCore()->Module, nullptr);
    EXPECT_TRUE (processor->getParameters().isEmpty());
}

TEST_F (PluginParametersTest, TheStandaloneProgramRegistersNoParameters)
{
    // Declared outside the loop so that it covers both processors, each of which is destroyed at
    // the end of its own round.
    const ScopedStandalone standalone;
    for (const auto* module : { "/nonexistent/module.so", ZENTHA_DEMO_MODULE_PATH })
    {
        auto processor = MakeProcessor (module);
        ASSERT_EQ (processor->wrapperType, juce::AudioProcessor::wrapperType_Standalone);
        EXPECT_TRUE (processor->getParameters().isEmpty()) << module;

        // The demo module's knobs keep their indexes but make no parameters.
        for (auto* control : processor->GetCore()->Gui->GetContainer().GetRegisteredComponents())
            EXPECT_EQ (control->GetHostParameter(), nullptr) << module;
    }
}
