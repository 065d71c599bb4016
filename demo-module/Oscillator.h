// A band-limited saw/square oscillator. The naive waveforms' jumps are smoothed with a
// two-sample polynomial step (PolyBLEP), which removes most of the audible aliasing at
// a fraction of the cost of wavetables.
#pragma once

#include "SynthParameters.h"

class Oscillator
{
public:
    void Reset (double startPhase) noexcept { phase = startPhase; }

    // increment: frequency / sample rate, kept below 0.5 by the caller.
    double Next (double increment, Waveform waveform) noexcept
    {
        double value;
        if (waveform == Waveform::Saw)
        {
            value = 2.0 * phase - 1.0 - blep (phase, increment);
        }
        else
        {
            double halfWay = phase + 0.5;
            if (halfWay >= 1.0)
                halfWay -= 1.0;
            value = (phase < 0.5 ? 1.0 : -1.0) + blep (phase, increment) - blep (halfWay, increment);
            // The square carries more energy than the saw at the same peak.
            value *= squareLevel;
        }

        phase += increment;
        if (phase >= 1.0)
            phase -= 1.0;
        return value;
    }

private:
    static constexpr double squareLevel = 0.6;

    // Correction for a unit downward jump at phase 0, spread over one sample either side.
    static double blep (double t, double dt) noexcept
    {
        if (t < dt)
        {
            t /= dt;
            return t + t - t * t - 1.0;
        }
        if (t > 1.0 - dt)
        {
            t = (t - 1.0) / dt;
            return t * t + t + t + 1.0;
        }
        return 0.0;
    }

    double phase = 0.0;
};
