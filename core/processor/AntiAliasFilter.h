// One second-order low-pass section that decimates an oversampled jack output.
#pragma once

#include <cmath>

struct AntiAliasFilter
{
    double b0 = 0.0, b1 = 0.0, b2 = 0.0, a0 = 0.0, a1 = 0.0, a2 = 0.0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

    // Butterworth low-pass at half the base rate, by the bilinear transform with
    // prewarping, for a signal running at factor times that rate. Leaves the state alone.
    void SetOversamplingFactor (double factor) noexcept
    {
        const double d = 1.0 / factor;
        double cutoff = d > 1.0 ? 0.5 / d : 0.5 * d;   // cycles per oversampled sample
        cutoff = std::max (0.001, cutoff);

        const double k = 1.0 / std::tan (M_PI * cutoff);
        const double g = 1.0 / (1.0 + M_SQRT2 * k + k * k);
        b0 = g;
        b1 = 2.0 * g;
        b2 = g;
        a0 = 1.0;
        a1 = 2.0 * g * (1.0 - k * k);
        a2 = (1.0 - M_SQRT2 * k + k * k) * g;
    }

    void Reset() noexcept { x1 = x2 = y1 = y2 = 0.0; }

    // Takes and returns jack levels; the filter itself runs on sample values.
    double Process (double level) noexcept
    {
        const double x = level * 0.2;
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y * 5.0;
    }
};
