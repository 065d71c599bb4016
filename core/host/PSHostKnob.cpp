// The host object's knob operations. None of them calls the module back or tells the
// host parameter: values set here reach no listener.
#include "core/PSHost.h"
#include "core/host/HostLookup.h"
#include "core/host/ModuleText.h"
#include "core/PSCore.h"
#include "controls/PSKnob.h"

using HostLookup::Find;

// The knob is adopted first and given its range afterwards, through a pointer kept just for that.
// The range starts as not pan-like and with 0 for the steps; SetKnobRange can change both later.
int PSHost::CreateKnob (ModuleControl* control, double minimum, double maximum, double defaultValue)
{
    auto* knob = new PSKnob (static_cast<PSCore*> (Owner));
    const int handle = AdoptControl (*knob, control);
    knob->SetRange (minimum, maximum, defaultValue, false, 0);
    return handle;
}

// The angles are handed on in degrees; no conversion to radians takes place here.
void PSHost::SetKnobRotaryRange (int handle, float startDegrees, float endDegrees)
{
    if (const auto found = Find<PSKnob> (Owner, handle); auto* knob = found.get())
        knob->SetRotaryRange (startDegrees, endDegrees);
}

void PSHost::SetKnobDragSensitivity (int handle, double sensitivity)
{
    if (const auto found = Find<PSKnob> (Owner, handle); auto* knob = found.get())
        knob->SetDragSensitivity (sensitivity);
}

void PSHost::SetKnobRange (int handle, double minimum, double maximum, double defaultValue, bool panLike, int steps)
{
    if (const auto found = Find<PSKnob> (Owner, handle); auto* knob = found.get())
    {
        // The default is passed twice: once with the range, and once more on its own after the new
        // range is in place, so it is set against the new limits and not the old ones.
        knob->SetRange (minimum, maximum, defaultValue, panLike, steps);
        knob->SetDefaultValue (defaultValue);
    }
}

void PSHost::SetKnobRingSkin (int handle, const char* resourceName)
{
    auto found = Find<PSKnob> (Owner, handle);
    auto* knob = found.get();
    // The panel is needed to look up the resource, so a knob without a container is treated like
    // an unknown handle: the ring skin stays as it was.
    auto* panel = knob != nullptr ? knob->GetContainer() : nullptr;
    if (panel == nullptr || resourceName == nullptr)
        return;

    // The name is looked up among resources of the "dial-ring" type only. A zero id means nothing
    // was found, and the knob then keeps its present ring skin.
    const auto id = panel->FindResourceID (TextFromModule (resourceName), "dial-ring");
    if (! id.IsZero())
        knob->SetRingSkin (id);
}

void PSHost::SetKnobRingFollowsValue (int handle, bool follows)
{
    if (const auto found = Find<PSKnob> (Owner, handle); auto* knob = found.get())
        knob->SetRingFollowsValue (follows);
}

void PSHost::SetKnobRingValue (int handle, double value)
{
    if (const auto found = Find<PSKnob> (Owner, handle); auto* knob = found.get())
        knob->SetRingValue (value);
}

void PSHost::SetKnobSkew (int handle, double skew, bool symmetric)
{
    if (const auto found = Find<PSKnob> (Owner, handle); auto* knob = found.get())
        knob->SetSkew (skew, symmetric);
}

void PSHost::SetKnobSkewMidPoint (int handle, double midValue)
{
    if (const auto found = Find<PSKnob> (Owner, handle); auto* knob = found.get())
        knob->SetSkewMidPoint (midValue);
}

// Maps a value to its place along the knob's travel without moving the knob. The 0.0 for an
// unknown handle can't be told from the place of the minimum.
double PSHost::KnobValueToNormalized (int handle, double value)
{
    if (const auto found = Find<PSKnob> (Owner, handle); auto* knob = found.get())
        return knob->valueToProportionOfLength (value);
    return 0.0;
}

double PSHost::GetKnobNormalizedValue (int handle)
{
    // Uses the same mapping as KnobValueToNormalized, applied to the current value, so the two
    // agree when given the same value.
    if (const auto found = Find<PSKnob> (Owner, handle); auto* knob = found.get())
        return knob->valueToProportionOfLength (knob->getValue());
    return 0.0;
}

// The reverse of KnobValueToNormalized. The 0.0 for an unknown handle is not clamped to any range,
// so for a knob running from 20 to 200 it would lie outside the possible values.
double PSHost::KnobNormalizedToValue (int handle, double proportion)
{
    if (const auto found = Find<PSKnob> (Owner, handle); auto* knob = found.get())
        return knob->proportionOfLengthToValue (proportion);
    return 0.0;
}

void PSHost::SetKnobImageRotation (int handle, bool back, bool top, bool topmost)
{
    if (const auto found = Find<PSKnob> (Owner, handle); auto* knob = found.get())
        knob->SetLayerRotation (back, top, topmost);
}

void PSHost::SetKnobLinearSteps (int handle, bool linear)
{
    if (const auto found = Find<PSKnob> (Owner, handle); auto* knob = found.get())
        knob->SetLinearSteps (linear);
}
