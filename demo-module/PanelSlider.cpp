/*
 * Binds one slider to one synthesizer setting in the same way as the knob does. The setting's
 * index is found once in the constructor, then used for storing moves, formatting the text and
 * looking up the range.
 */
#include "PanelSlider.h"

#include <cstdio>
#include <cstring>

PanelSlider::PanelSlider (const Description& sliderDescription, SharedParameters& sharedParameters) noexcept
    : description (sliderDescription),
      parameters (sharedParameters),
      settingIndex (ParameterState::IndexOf (sliderDescription.setting))
{
    std::strncpy (name, description.name, sizeof (name) - 1);
    std::strncpy (displayName, description.displayName, sizeof (displayName) - 1);
}

void PanelSlider::ValueChanged (double value, int, bool, bool)
{
    parameters.Set (settingIndex, value);
}

const char* PanelSlider::GetValueText()
{
    // Reads the stored value back instead of keeping the one from ValueChanged, so the text also
    // follows changes made elsewhere.
    std::snprintf (valueText, sizeof (valueText), description.textFormat, parameters.Get (settingIndex));
    return valueText;
}

double PanelSlider::GetMinimum() const noexcept { return ParameterState::Values[settingIndex].minimum; }
double PanelSlider::GetMaximum() const noexcept { return ParameterState::Values[settingIndex].maximum; }
// Taken from a newly made SynthParameters, not from the current state.
double PanelSlider::GetDefault() const noexcept { return SynthParameters {}.*(description.setting); }
