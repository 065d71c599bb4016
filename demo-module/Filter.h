// A 24 dB/octave resonant low-pass: four one-pole stages in a feedback loop, each built
// with the trapezoidal (zero-delay-feedback) integrator. The loop is solved exactly every
// sample, so the filter keeps its tuning and stays stable up to the cutoff limit at any
// sample rate, including oversampled ones.
#pragma once

#include <cmath>

class Filter
{
public:
    void Reset() noexcept { s1 = s2 = s3 = s4 = 0.0; }

    // g: tan (pi * cutoff / sampleRate); feedback: 0 to just below 4 (self-oscillation).
    double Process (double input, double g, double feedback) noexcept
    {
        const double b = 1.0 / (1.0 + g);
        const double G = g * b;
        const double G2 = G * G;
        const double G4 = G2 * G2;

        // What the last stage would put out from the stored states alone.
        const double stateSum = b * (G2 * G * s1 + G2 * s2 + G * s3 + s4);
        // Feedback drains the pass band; giving half of it back keeps the low end full
        // without making high resonance much louder.
        const double driven = input * (1.0 + 0.5 * feedback);
        const double output = (G4 * driven + stateSum) / (1.0 + feedback * G4);

        const double y1 = stage (driven - feedback * output, G, s1);
        const double y2 = stage (y1, G, s2);
        const double y3 = stage (y2, G, s3);
        return stage (y3, G, s4);
    }

private:
    static double stage (double x, double G, double& s) noexcept
    {
        const double v = (x - s) * G;
        const double y = v + s;
        s = flushTiny (y + v);
        return y;
    }

    // Keeps a decaying state from sinking into denormals even where the CPU does not
    // flush them.
    static double flushTiny (double x) noexcept { return std::fabs (x) < 1.0e-20 ? 0.0 : x; }

    double s1 = 0.0, s2 = 0.0, s3 = 0.0, s4 = 0.0;
};
