// One control's MPE link: which expression dimension drives it and how. The MPE manager
// keeps one per assigned control and hands the control a copy.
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

    int controlId = 0;
    juce::String controlName;
    juce::WeakReference<PSComponent> control;
    int dimension = PitchX;
    int polarity = 0;        // 1: bipolar
    int relativeMode = 0;    // 1: relative to the control's value
    double minimum = 0.0;
    double maximum = 0.0;
    double amount = 0.0;
    float curve = 0.0f;
};
