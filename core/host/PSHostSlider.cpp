// The host object's slider operations. None of them calls the module back or tells the
// host parameter: values set here reach no listener.
#include "core/PSHost.h"
#include "core/host/HostLookup.h"
#include "core/PSCore.h"
#include "controls/PSSlider.h"

using HostLookup::Find;

int PSHost::CreateSlider (ModuleControl* control, int style, double minimum, double maximum, double defaultValue, int steps)
{
    // Only the low byte of the style reaches the slider: 0x102 arrives as 0x02. Higher bits are
    // dropped without notice.
    auto* slider = new PSSlider (static_cast<PSCore*> (Owner), style & 0xff);
    const int handle = AdoptControl (*slider, control);
    // The range is set after the slider is adopted, through the pointer kept for it. The handle
    // was saved beforehand so that it can still be returned.
    slider->SetRange (minimum, maximum, defaultValue, steps);
    return handle;
}

void PSHost::SetSliderSkew (int handle, double skew, bool symmetric)
{
    // This is JUCE's skew. A factor of 1 is linear and one below 1 gives low values more of the
    // track: from 0 to 100 with a skew of 0.5, the value 25 sits at 0.25 to the power 0.5, which
    // is 0.5, the middle. With symmetric on, the skew works outwards from the centre.
    if (const auto found = Find<PSSlider> (Owner, handle); auto* slider = found.get())
        slider->setSkewFactor (skew, symmetric);
}

void PSHost::SetSliderSkewMidPoint (int handle, double midValue)
{
    // The other way to set a skew: the caller names the value that should sit in the middle
    // instead of working out a factor.
    if (const auto found = Find<PSSlider> (Owner, handle); auto* slider = found.get())
        slider->SetSkewMidPoint (midValue);
}

void PSHost::SetSliderRange (int handle, double minimum, double maximum, double defaultValue, int steps)
{
    if (const auto found = Find<PSSlider> (Owner, handle); auto* slider = found.get())
        slider->SetRange (minimum, maximum, defaultValue, steps);
}

void PSHost::SetSliderDragSensitivity (int handle, double sensitivity)
{
    if (const auto found = Find<PSSlider> (Owner, handle); auto* slider = found.get())
        slider->SetDragSensitivity (sensitivity);
}

void PSHost::SetSliderThumbSize (int handle, int width, int height)
{
    if (const auto found = Find<PSSlider> (Owner, handle); auto* slider = found.get())
        slider->SetThumbSize (width, height);
}

void PSHost::SetSliderTrackThickness (int handle, int pixels)
{
    if (const auto found = Find<PSSlider> (Owner, handle); auto* slider = found.get())
        slider->SetTrackThickness (pixels);
}

void PSHost::SetSliderRelativeDrag (int handle, bool relative)
{
    // The flag is turned round, since JUCE asks the opposite question. With relative true the
    // slider doesn't jump to the mouse on a click; the drag starts from the current value.
    if (const auto found = Find<PSSlider> (Owner, handle); auto* slider = found.get())
        slider->setSliderSnapsToMousePosition (! relative);
}

void PSHost::SetSliderTrackInsetMin (int handle, int pixels)
{
    // The slider takes both insets together, so the one at the maximum is read back and passed in
    // unchanged. With insets 4 and 6, setting 10 here gives 10 and 6.
    if (const auto found = Find<PSSlider> (Owner, handle); auto* slider = found.get())
        slider->SetTrackInsets (pixels, slider->GetInsetAtMaximum());
}

void PSHost::SetSliderTrackInsetMax (int handle, int pixels)
{
    // The mirror of SetSliderTrackInsetMin: the inset at the minimum is read back and kept.
    if (const auto found = Find<PSSlider> (Owner, handle); auto* slider = found.get())
        slider->SetTrackInsets (slider->GetInsetAtMinimum(), pixels);
}

// Gives the place of a value along the track, skew included, without moving the slider. An unknown
// handle gives 0.0, the same as the minimum would.
double PSHost::SliderValueToNormalized (int handle, double value)
{
    if (const auto found = Find<PSSlider> (Owner, handle); auto* slider = found.get())
        return slider->valueToProportionOfLength (value);
    return 0.0;
}

double PSHost::GetSliderNormalizedValue (int handle)
{
    // The current value goes through the same mapping as in SliderValueToNormalized.
    if (const auto found = Find<PSSlider> (Owner, handle); auto* slider = found.get())
        return slider->valueToProportionOfLength (slider->getValue());
    return 0.0;
}

// Turns a place along the track back into a value. The 0.0 for an unknown handle may lie outside
// the range of a real slider, so it is no proof that one was found.
double PSHost::SliderNormalizedToValue (int handle, double proportion)
{
    if (const auto found = Find<PSSlider> (Owner, handle); auto* slider = found.get())
        return slider->proportionOfLengthToValue (proportion);
    return 0.0;
}

// The bottom shift comes first here, while SetSliderHandleMargins takes the top first; both are
// ints, so a swap would go unnoticed.
void PSHost::SetSliderHitPathShift (int handle, int bottomShift, int topShift)
{
    if (const auto found = Find<PSSlider> (Owner, handle); auto* slider = found.get())
        slider->SetHandleShifts (bottomShift, topShift);
}

void PSHost::SetSliderHandleMargins (int handle, int top, int bottom)
{
    if (const auto found = Find<PSSlider> (Owner, handle); auto* slider = found.get())
        slider->SetHandleMargins (top, bottom);
}

void PSHost::SetSliderHitPathEnabled (int handle, bool on)
{
    if (const auto found = Find<PSSlider> (Owner, handle); auto* slider = found.get())
        slider->SetHitPathEnabled (on);
}

// The order is left, right, top, bottom, which differs from the top, left, bottom, right of JUCE's
// BorderSize. The margins don't switch the hit path on; SetSliderHitPathEnabled does that.
void PSHost::SetSliderHitPathMargins (int handle, int left, int right, int top, int bottom)
{
    if (const auto found = Find<PSSlider> (Owner, handle); auto* slider = found.get())
        slider->SetHitPathMargins (left, right, top, bottom);
}

// The switch and both amounts are passed in one call, so the amounts have to be given even when
// turning the overhang off.
void PSHost::SetSliderHandleOverhang (int handle, bool on, int first, int second)
{
    if (const auto found = Find<PSSlider> (Owner, handle); auto* slider = found.get())
        slider->SetHandleOverhang (on, first, second);
}
