// The module panel's state (its controls' values and the module's own bytes), and the
// host parameters of its controls.
#include "PSContainer.h"
#include "controls/ControlHold.h"
#include <optional>
#include "GuiManager.h"
#include "../controls/PSComponent.h"
#include "../controls/PSKnob.h"
#include "../controls/PSSwitch.h"
#include "../controls/PSToggle.h"
#include "core/processor/AutoParameter.h"
#include "core/logging/Log.h"
#include "core/host/ModuleText.h"
#include "../core/PSCore.h"
#include "../core/PSHost.h"
#include "../presets/PresetManager.h"

// Stored in the same tree as the controls' values, which are properties under the controls' names.
// Saved states carry this name, so changing it would leave their module bytes unread.
const juce::Identifier PSContainer::ModuleStateDataKey ("ModuleStateData");

namespace
{
    // Text does not count even when it spells a number, nor does a bool; NaN and the infinities
    // are refused because they would spoil the arithmetic that follows.
    bool IsFiniteNumber (const juce::var& value)
    {
        return (value.isDouble() || value.isInt() || value.isInt64()) && std::isfinite ((double) value);
    }

    // What a control's host parameter reads once the control has loaded a stored value,
    // worked out as the control works it out; none when the control keeps its value.
    std::optional<float> HostValueAfterLoading (PSComponent& control, const juce::var& stored)
    {
        if (auto* lever = dynamic_cast<PSSwitch*> (&control))
        {
            // A stored bool is accepted for a switch and converts to 0 or 1 before LegalValue
            // adjusts it.
            if (! IsFiniteNumber (stored) && ! stored.isBool())
                return std::nullopt;
            return (float) lever->ValueToNormalized (lever->LegalValue ((double) stored));
        }
        // Anything stored is judged by its truth value, so a number such as 0.3 reads as on.
        if (dynamic_cast<PSToggle*> (&control) != nullptr)
            return (bool) stored ? 1.0f : 0.0f;
        if (auto* slider = dynamic_cast<juce::Slider*> (control.GetComponent()))
        {
            if (! IsFiniteNumber (stored))
                return std::nullopt;
            // The slider's own snapping: the nearest step from the minimum, then the range.
            const double minimum = slider->getMinimum(), maximum = slider->getMaximum(), interval = slider->getInterval();
            double value = (double) stored;
            // With a range of 0 to 10 and a step of 3, a stored 7.4 gives floor (2.47 + 0.5) = 2
            // steps, so 6. A stored 11 snaps to 12 and the next line brings it back to 10, which
            // is not itself on a step.
            if (interval > 0.0)
                value = minimum + interval * std::floor ((value - minimum) / interval + 0.5);
            // An empty or reversed range gives the minimum whatever was stored.
            value = (value <= minimum || maximum <= minimum) ? minimum : juce::jmin (value, maximum);
            // The proportion includes the slider's skew, so it is not simply the value's share of
            // the range.
            return (float) slider->valueToProportionOfLength (value);
        }
        return std::nullopt;
    }
}

// Collects the references under the lock and lets the callers work after it is released, so calls
// into controls and the module do not run with the registry locked. Callers wrap each reference in
// a ControlHold and skip it when that gives null, as the control may have gone meanwhile.
juce::Array<juce::WeakReference<PSComponent>> PSContainer::RegisteredControlReferences() const
{
    juce::Array<juce::WeakReference<PSComponent>> controls;
    const juce::ScopedLock sl (RegistryLock);
    for (auto* control : registry)
        controls.add (control);
    return controls;
}

// Writes into the tree it is given and does not clear it first: values stored under names that no
// registered control writes stay there.
void PSContainer::SaveModuleState (juce::ValueTree& tree)
{
    for (const auto& reference : RegisteredControlReferences())
        if (const ControlHold held (reference); held.get() != nullptr && held->HasState())
            held->SaveState (tree);

    auto* module = core.Module;
    if (module == nullptr)
        return;

    // Starts at 0, so a module that returns a pointer without setting the size counts as having no
    // state.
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

// The order matters to the module: it hears that a load begins, then the controls take their
// values, then it gets its own bytes, and last it hears that the load has ended.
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
        // The 1 tells the module that the host's state or the startup preset is being restored;
        // other loads, and loads without a preset manager, send 0.
        module->HandleEvent (nullptr, ModuleEvent::StateLoadBegin, 0.0, 0, restoring ? 1 : 0, 0, nullptr);
    }

    // ValueTree's == asks whether both refer to the same node, not whether the contents match. An
    // equal copy of the defaults is therefore treated as an ordinary tree.
    const bool isDefaultTree = tree == DefaultStateTree;
    for (const auto& reference : RegisteredControlReferences())
    {
        const ControlHold held (reference);
        auto* control = held.get();
        if (control == nullptr || ! control->HasState())
            continue;

        control->LoadState (tree);
        // Without this step a control that the preset does not mention would carry on with the
        // value of whatever was loaded before.
        if (! isDefaultTree && ! control->IsStateStoredIn (tree))
        {
            LogText ("Loading default state for control '" + control->GetName() + "' missing in preset.");
            control->LoadState (DefaultStateTree);
        }
    }

    if (module == nullptr)
        return;

    // A tree without module bytes leaves the module's own state alone, but the end event below
    // still follows the begin event.
    if (const auto* block = tree.getProperty (ModuleStateDataKey).getBinaryData())
        module->SetState (block->getData(), (int) block->getSize());
    module->HandleEvent (nullptr, ModuleEvent::StateLoadEnd, 0.0, 0, 0, 0, nullptr);
}

// Makes the parameters read what their controls would have after loading this tree, without
// loading it. The hold lasts until ReleaseHostParameters ends it.
void PSContainer::HoldHostParameters (const juce::ValueTree& tree)
{
    if (! tree.isValid())
        return;

    for (const auto& reference : RegisteredControlReferences())
    {
        const ControlHold held (reference);
        auto* control = held.get();
        auto* parameter = control != nullptr ? control->GetHostParameter() : nullptr;
        if (parameter == nullptr || ! control->HasState())
            continue;
        // A control whose value loading would not change gets no hold.
        if (const auto value = HostValueLoadedFrom (*control, tree))
            parameter->HoldForState (*value);
    }
}

// Brings the tree up to date where a parameter has moved away from it. If the tree would load as
// 0.5 and the parameter reads 0.5, the entry stays; if it reads 0.7, the control saves its state
// again. A control with no usable stored value is saved too.
void PSContainer::SaveHostParameterValues (juce::ValueTree& tree)
{
    for (const auto& reference : RegisteredControlReferences())
    {
        const ControlHold held (reference);
        auto* control = held.get();
        auto* parameter = control != nullptr ? control->GetHostParameterInUse() : nullptr;
        if (parameter == nullptr || ! control->HasState())
            continue;
        const auto loaded = HostValueLoadedFrom (*control, tree);
        if (! loaded || *loaded != parameter->Value.load())
            control->SaveState (tree);
    }
}

// Must choose its source as LoadModuleState does, the tree first and the defaults for a control
// missing from it; otherwise held parameters would read values the controls never get.
std::optional<float> PSContainer::HostValueLoadedFrom (PSComponent& control, const juce::ValueTree& tree) const
{
    if (control.GetName().isEmpty())
        return std::nullopt;
    const auto& source = control.IsStateStoredIn (tree) ? tree : DefaultStateTree;
    if (! source.hasProperty (control.GetName()))
        return std::nullopt;
    return HostValueAfterLoading (control, source.getProperty (control.GetName()));
}

// Counterpart of HoldHostParameters. Parameters that are not held are passed over and cause no
// notification.
void PSContainer::ReleaseHostParameters()
{
    for (const auto& reference : RegisteredControlReferences())
    {
        const ControlHold held (reference);
        auto* control = held.get();
        auto* parameter = control != nullptr ? control->GetHostParameter() : nullptr;
        // Where the control ended up elsewhere than the parameter read, the host hears of it.
        if (parameter != nullptr && parameter->IsHeld() && parameter->ReleaseHold())
            control->NotifyHostWithGesture (true);
    }
}

// Makes the present values the new defaults and then loads them back, so the module gets its bytes
// and both load events. The texts come last because the module is asked for them and should answer
// from the loaded state.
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
        const ControlHold held (reference);
        auto* control = held.get();
        if (control != nullptr && control->HasDefault() && control->GetModuleControl() != nullptr)
            control->SetDefaultValueText (TextFromModule (module->GetValueText (control->GetModuleControl())));
    }
}

//==============================================================================
void PSContainer::CreatePlaceholderParameters (juce::AudioProcessor& processor)
{
    // A second call must add nothing, as it would lengthen the host's list.
    if (! PlaceholderParameters.isEmpty())
        return;

    for (int i = 0; i < PlaceholderParameterCount; ++i)
    {
        auto* parameter = new AutoParameter ({}, {}, nullptr);
        PlaceholderParameters.add (parameter);
        // The processor takes ownership of the parameter.
        processor.addParameter (parameter);
    }
}

// Works in one of two ways. With placeholders, controls take over parameters the host already
// knows; without them, the parameter list is built here from the controls' indexes.
void PSContainer::BindHostParameters (juce::AudioProcessor& processor)
{
    // A host's parameter list cannot change once it has read it.
    if (! PlaceholderParameters.isEmpty())
    {
        for (auto* control : GetRegisteredComponents())
        {
            const int index = control->GetParameterIndex();
            if (index < 0)
                continue;
            // An index past the end gives null, so it ends in the same log line as a placeholder
            // that already belongs to a control.
            auto* placeholder = PlaceholderParameters[index];
            if (placeholder == nullptr || placeholder->Control != nullptr)
                LogText ("No host parameter is free for control " + control->GetName() + " at index " + juce::String (index));
            else
                control->TakeOverHostParameter (*placeholder);
        }
        return;
    }
    // Parameters are already there, and adding more would place the new ones at the wrong indexes.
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
        // Strictly greater, so equal indexes are not swapped: controls arriving with 3, 1, 3 end
        // as 1, first 3, second 3.
        while (at > 0 && bound.getUnchecked (at - 1)->GetParameterIndex() > index)
            --at;
        bound.insert (at, control);
    }

    int previous = -1;
    for (auto* control : bound)
    {
        const int index = control->GetParameterIndex();
        // Fills unused indexes so that a parameter's place in the list matches its control's
        // index. For controls at 0 and 3, two empty parameters go in at 1 and 2; starting from -1
        // means a control at 0 needs none before it.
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

// The style is the number of a juce::Slider::SliderStyle value. Sliders that are not a PSKnob keep
// theirs.
void PSContainer::SetKnobStyleForAllKnobs (int style)
{
    for (auto* control : GetRegisteredComponents())
        if (auto* knob = dynamic_cast<PSKnob*> (control))
            knob->setSliderStyle ((juce::Slider::SliderStyle) style);
}
