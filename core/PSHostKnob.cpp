// The host object's knob operations. None of them calls the module back or tells the
// host parameter: values set here reach no listener.
#include "PSHost.h"
#include "PSCore.h"
#include "../controls/PSKnob.h"
#include "../editor/GuiManager.h"
#include "../editor/PSContainer.h"

namespace
{
    // The knob with that handle; null for no control or a control of another kind. The
    // weak reference keeps the caller from touching a knob deleted meanwhile.
    struct FoundKnob
    {
        juce::WeakReference<PSComponent> control;
        PSKnob* get() const { return dynamic_cast<PSKnob*> (control.get()); }
    };

    FoundKnob FindKnob (void* owner, int handle)
    {
        auto& core = *static_cast<PSCore*> (owner);
        auto* panel = core.Gui != nullptr ? core.Gui->FindContainer() : nullptr;
        if (panel == nullptr)
            return {};
        return { panel->FindComponentByHandle (handle) };
    }
}

int PSHost::CreateKnob (ModuleControl* control, double minimum, double maximum, double defaultValue)
{
    auto* knob = new PSKnob (static_cast<PSCore*> (Owner));
    const int handle = AdoptControl (*knob, control);
    knob->SetRange (minimum, maximum, defaultValue, false, 0);
    return handle;
}

void PSHost::SetKnobRange (int handle, double minimum, double maximum, double defaultValue, bool panLike, int steps)
{
    if (auto* knob = FindKnob (Owner, handle).get())
    {
        knob->SetRange (minimum, maximum, defaultValue, panLike, steps);
        knob->SetDefaultValue (defaultValue);
    }
}

double PSHost::KnobValueToNormalized (int handle, double value)
{
    if (auto* knob = FindKnob (Owner, handle).get())
        return knob->valueToProportionOfLength (value);
    return 0.0;
}

double PSHost::GetKnobNormalizedValue (int handle)
{
    if (auto* knob = FindKnob (Owner, handle).get())
        return knob->valueToProportionOfLength (knob->getValue());
    return 0.0;
}

double PSHost::KnobNormalizedToValue (int handle, double proportion)
{
    if (auto* knob = FindKnob (Owner, handle).get())
        return knob->proportionOfLengthToValue (proportion);
    return 0.0;
}
