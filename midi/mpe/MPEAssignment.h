// One control's MPE link: which expression dimension drives it and how. A plain record
// copied by value; the MPE manager keeps one per linked control and hands the control a
// copy, which the control writes into its module object.
#pragma once

#include <juce_core/juce_core.h>

class PSComponent;

struct MPEAssignment
{
    enum Dimension
    {
        PitchX = 0,
        TimbreY = 1,
        PressureZ = 2
    };

    // Brings every field into its domain: polarity and mode to 0 unless 1, min and max to 0..1,
    // amount and curve to -1..1 (a value that is not a number takes the default). A
    // dimension other than X, Y or Z cannot be mended: false, and the record is to be
    // refused. Whatever was wrong is named in one log line; where, when not empty, tells
    // where the record came from (" in a preset").
    bool MakeValid (const juce::String& where);

    int handle = 0;
    juce::String controlName;
    juce::WeakReference<PSComponent> control;
    int dimension = PitchX;
    int polarity = 0;        // 1 bipolar, 0 unipolar
    int absolute = 0;        // 1 absolute, 0 relative; presets keep it as "relativeMode"
    double min = 0.0;        // the range used in absolute mode
    double max = 1.0;
    double amount = 1.0;     // the depth used in relative mode
    float curve = 0.0f;      // 0 linear
};
