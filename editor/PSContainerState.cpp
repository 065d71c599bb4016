// The module panel's state (its controls' values and the module's own bytes), and the
// host parameters of its controls.
#include "PSContainer.h"
#include "GuiManager.h"
#include "../controls/PSComponent.h"
#include "../controls/PSKnob.h"
#include "core/processor/AutoParameter.h"
#include "core/logging/Log.h"
#include "core/host/ModuleText.h"
#include "../core/PSCore.h"
#include "../core/PSHost.h"
#include "../presets/PresetManager.h"

const juce::Identifier PSContainer::ModuleStateDataKey ("ModuleStateData");

juce::Array<juce::WeakReference<PSComponent>> PSContainer::RegisteredControlReferences() const
{
    juce::Array<juce::WeakReference<PSComponent>> controls;
    const juce::ScopedLock sl (RegistryLock);
    for (auto* control : registry)
        controls.add (control);
    return controls;
}

void PSContainer::SaveModuleState (juce::ValueTree& tree)
{
    for (const auto& reference : RegisteredControlReferences())
        if (auto* control = reference.get(); control != nullptr && control->HasState())
            control->SaveState (tree);

    auto* module = core.Module;
    if (module == nullptr)
        return;

    int size = 0;
    const void* data = module->GetState (&size);
    if (data != nullptr && size > 0)
    {
        // setProperty leaves an equal block alone.
        tree.setProperty (ModuleStateDataKey, juce::var (juce::MemoryBlock (data, (size_t) size)), nullptr);
    }
    else
    {
        // Bytes from an earlier save would otherwise reach the module as if they were its state now.
        tree.removeProperty (ModuleStateDataKey, nullptr);
    }
}

void PSContainer::LoadModuleState (const juce::ValueTree& tree)
{
    // Changes queued before the load are older than the state: applied later, they would
    // land on top of it.
    if (core.Gui != nullptr && juce::MessageManager::existsAndIsCurrentThread())
        core.Gui->GetUpdateQueue().timerCallback();

    auto* module = core.Module;
    if (module != nullptr)
    {
        const auto* presets = core.Gui != nullptr ? core.Gui->FindPresetManager() : nullptr;
        const bool restoring = presets != nullptr && (presets->RestoringHostState || presets->RestoringStartupPreset);
        module->HandleEvent (nullptr, ModuleEvent::StateLoadBegin, 0.0, 0, restoring ? 1 : 0, 0, nullptr);
    }

    const bool isDefaultTree = tree == DefaultStateTree;
    for (const auto& reference : RegisteredControlReferences())
    {
        auto* control = reference.get();
        if (control == nullptr || ! control->HasState())
            continue;

        control->LoadState (tree);
        if (! isDefaultTree && ! control->IsStateStoredIn (tree))
        {
            LogText ("Loading default state for control '" + control->GetName() + "' missing in preset.");
            control->LoadState (DefaultStateTree);
        }
    }

    if (module == nullptr)
        return;

    if (const auto* block = tree.getProperty (ModuleStateDataKey).getBinaryData())
        module->SetState (block->getData(), (int) block->getSize());
    module->HandleEvent (nullptr, ModuleEvent::StateLoadEnd, 0.0, 0, 0, 0, nullptr);
}

void PSContainer::ReapplyControlStates()
{
    SaveModuleState (DefaultStateTree);
    LoadModuleState (DefaultStateTree);
    RefreshValueTexts();
}

void PSContainer::RefreshValueTexts()
{
    auto* module = core.Module;
    if (module == nullptr)
        return;

    for (const auto& reference : RegisteredControlReferences())
    {
        auto* control = reference.get();
        if (control != nullptr && control->HasDefault() && control->GetModuleControl() != nullptr)
            control->SetDefaultValueText (TextFromModule (module->GetValueText (control->GetModuleControl())));
    }
}

//==============================================================================
void PSContainer::CreatePlaceholderParameters (juce::AudioProcessor& processor)
{
    if (! PlaceholderParameters.isEmpty())
        return;

    for (int i = 0; i < PlaceholderParameterCount; ++i)
    {
        auto* parameter = new AutoParameter ({}, {}, nullptr);
        PlaceholderParameters.add (parameter);
        processor.addParameter (parameter);
    }
}

void PSContainer::BindHostParameters (juce::AudioProcessor& processor)
{
    if (! processor.getParameters().isEmpty())
        return;

    // Sorted by parameter index; controls sharing an index keep their registry order.
    juce::Array<PSComponent*> bound;
    for (auto* control : GetRegisteredComponents())
    {
        const int index = control->GetParameterIndex();
        if (index < 0)
            continue;
        int at = bound.size();
        while (at > 0 && bound.getUnchecked (at - 1)->GetParameterIndex() > index)
            --at;
        bound.insert (at, control);
    }

    int previous = -1;
    for (auto* control : bound)
    {
        const int index = control->GetParameterIndex();
        for (int gap = previous + 1; gap < index; ++gap)
            processor.addParameter (new AutoParameter ({}, {}, nullptr));

        // A control without a parameter of its own to give still takes its index, so that
        // the controls after it keep theirs.
        auto* parameter = control->HandOverHostParameter();
        if (parameter == nullptr)
            parameter = new AutoParameter ({}, {}, nullptr);
        else
            // The host reads the control's value from the start, not 0 until the first turn.
            parameter->Value = (float) control->GetNormalizedValue();
        processor.addParameter (parameter);
        previous = index;
    }
}

void PSContainer::SetKnobStyleForAllKnobs (int style)
{
    for (auto* control : GetRegisteredComponents())
        if (auto* knob = dynamic_cast<PSKnob*> (control))
            knob->setSliderStyle ((juce::Slider::SliderStyle) style);
}
