/*
 * Binds one knob to one synthesizer setting. The constructor turns the description's member
 * pointer into an index, and every later read or write of the setting goes through that index into
 * the shared parameters. The description is kept by reference, so it must outlive the knob.
 */
#include "PanelKnob.h"

#include <cstdio>
#include <cstring>

PanelKnob::PanelKnob (const Description& knobDescription, SharedParameters& sharedParameters) noexcept
    : description (knobDescription),
      parameters (sharedParameters),
      settingIndex (ParameterState::IndexOf (knobDescription.setting))
{
    std::strncpy (name, description.name, sizeof (name) - 1);
    std::strncpy (displayName, description.displayName, sizeof (displayName) - 1);
}

void PanelKnob::ValueChanged (double value, int, bool, bool)
{
    parameters.Set (settingIndex, value);
}

const char* PanelKnob::GetValueText()
{
    // The text is made from the shared value, so it shows a turn after clamping and rounding.
    std::snprintf (valueText, sizeof (valueText), description.textFormat, parameters.Get (settingIndex));
    return valueText;
}

double PanelKnob::GetMinimum() const noexcept { return ParameterState::Values[settingIndex].minimum; }
double PanelKnob::GetMaximum() const noexcept { return ParameterState::Values[settingIndex].maximum; }
// The default is read from a freshly made SynthParameters, so it need not be repeated in the
// description.
double PanelKnob::GetDefault() const noexcept { return SynthParameters {}.*(description.setting); }
