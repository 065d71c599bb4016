// What the meters make of a value a module sets: NaN is refused (logged once per meter, so
// a module sending it at every block does not flood the log), everything else is limited
// to 0..1.
#pragma once

#include <juce_core/juce_core.h>
#include <optional>

namespace MeterLevel
{
    std::optional<float> FromValue (double value, const juce::String& controlName, bool& nanLogged);
}
