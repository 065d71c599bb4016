/*
 * Checks one link record field by field before it is used, changing it in place. A bad dimension
 * ends the check before another field is touched; otherwise the helpers mend what they can and
 * collect the new values for a single log line.
 */
#include "midi/mpe/MPEAssignment.h"
#include "core/logging/Log.h"

namespace
{
    // Limits the value to lowest..highest; a value that is not a number becomes the default.
    template <typename Number>
    void Keep (Number& value, Number lowest, Number highest, Number fallback, const char* field, juce::StringArray& mended)
    {
        // This test must come first: comparisons with a value that is not a number are false, so
        // it would pass the range test unchanged.
        if (std::isnan (value))
            value = fallback;
        else if (value < lowest || value > highest)
            value = juce::jlimit (lowest, highest, value);
        else
            return;
        mended.add (juce::String (field) + " " + juce::String (value));
    }

    // Only 1 switches a flag on wherever it is read; anything else reads as 0.
    void KeepFlag (int& flag, const char* field, juce::StringArray& mended)
    {
        if (flag == 0 || flag == 1)
            return;
        // A stored 2 or -1 therefore switches the flag off.
        flag = 0;
        mended.add (juce::String (field) + " 0");
    }
}

bool MPEAssignment::MakeValid (const juce::String& where)
{
    const auto link = "MPE link of \"" + controlName + "\"" + where;
    if (! juce::isPositiveAndNotGreaterThan (dimension, (int) PressureZ))
    {
        LogText (link + " refused: dimension " + juce::String (dimension) + " is none of X, Y, Z");
        return false;
    }

    juce::StringArray mended;
    KeepFlag (polarity, "polarity", mended);
    KeepFlag (absolute, "absolute", mended);
    Keep (min, 0.0, 1.0, 0.0, "min", mended);
    Keep (max, 0.0, 1.0, 1.0, "max", mended);
    Keep (amount, -1.0, 1.0, 1.0, "amount", mended);
    // The limits are floats here because Keep deduces one type from all its number arguments.
    Keep (curve, -1.0f, 1.0f, 0.0f, "curve", mended);

    if (! mended.isEmpty())
        LogText (link + " out of range, now " + mended.joinIntoString (", "));
    return true;
}
