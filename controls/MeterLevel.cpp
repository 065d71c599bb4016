/*
 * Converts a value to a level a meter can show, or to nothing for NaN.
 */
#include "controls/MeterLevel.h"
#include "core/logging/Log.h"

std::optional<float> MeterLevel::FromValue (double value, const juce::String& controlName, bool& nanLogged)
{
    // Tested first because comparisons with NaN are false, so jlimit would hand it back unchanged.
    if (std::isnan (value))
    {
        if (! nanLogged)
            LogText ("Meter " + controlName + ": a level that is not a number is ignored");
        nanLogged = true;
        return std::nullopt;
    }
    return (float) juce::jlimit (0.0, 1.0, value);
}
