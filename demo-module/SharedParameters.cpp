/*
 * Holds the current settings by index and hands them to the synthesizer as one structure. Set
 * stores a value and raises a flag; TakeChanges copies all the values only when that flag is up.
 */
#include "SharedParameters.h"

#include <algorithm>
#include <cmath>

SharedParameters::SharedParameters() noexcept
{
    const SynthParameters defaults;
    for (int i = 0; i < ParameterState::ValueCount; ++i)
        values[i] = defaults.*(ParameterState::Values[i].field);
}

void SharedParameters::Set (int index, double value) noexcept
{
    if (index < 0 || index >= ParameterState::ValueCount || std::isnan (value))
        return;

    const auto& info = ParameterState::Values[index];
    // NaN was turned away above because clamp would let it through. For a whole-number setting,
    // 2.6 becomes 3.
    value = std::clamp (value, info.minimum, info.maximum);
    if (info.wholeNumber)
        value = std::round (value);
    // The value is stored before the flag is raised, so whoever sees the flag finds the new value.
    values[index] = value;
    changed = true;
}

double SharedParameters::Get (int index) const noexcept
{
    if (index < 0 || index >= ParameterState::ValueCount)
        return 0.0;
    return values[index];
}

SynthParameters SharedParameters::Snapshot() const noexcept
{
    SynthParameters parameters;
    for (int i = 0; i < ParameterState::ValueCount; ++i)
        parameters.*(ParameterState::Values[i].field) = values[i];
    return parameters;
}

bool SharedParameters::TakeChanges (SynthParameters& parameters) noexcept
{
    // The flag is cleared before the copy, so a change made during it is picked up by the next
    // call.
    if (! changed.exchange (false))
        return false;
    parameters = Snapshot();
    return true;
}
