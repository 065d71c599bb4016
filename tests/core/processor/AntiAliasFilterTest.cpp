// The decimation filter of oversampled jack outputs: a Butterworth low-pass at the base
// rate's Nyquist frequency.
#include <gtest/gtest.h>
#include <complex>
#include "core/processor/AntiAliasFilter.h"

namespace
{
    // Magnitude of the filter's response at a frequency in cycles per oversampled sample.
    double GainAt (const AntiAliasFilter& f, double cycles)
    {
        const auto z = std::polar (1.0, -2.0 * M_PI * cycles);
        const auto numerator = f.b0 + f.b1 * z + f.b2 * z * z;
        const auto denominator = f.a0 + f.a1 * z + f.a2 * z * z;
        return std::abs (numerator / denominator);
    }
}

TEST (AntiAliasFilter, CoefficientsFollowTheBilinearButterworthDesign)
{
    for (const double factor : { 2.0, 3.0, 4.0, 8.0 })
    {
        AntiAliasFilter filter;
        filter.SetOversamplingFactor (factor);

        const double k = 1.0 / std::tan (M_PI * 0.5 / factor);
        const double g = 1.0 / (1.0 + std::sqrt (2.0) * k + k * k);
        EXPECT_NEAR (filter.b0, g, 1e-12) << factor;
        EXPECT_NEAR (filter.b1, 2.0 * g, 1e-12) << factor;
        EXPECT_NEAR (filter.b2, g, 1e-12) << factor;
        EXPECT_EQ (filter.a0, 1.0);
        EXPECT_NEAR (filter.a1, 2.0 * g * (1.0 - k * k), 1e-12) << factor;
        EXPECT_NEAR (filter.a2, (1.0 - std::sqrt (2.0) * k + k * k) * g, 1e-12) << factor;

        // Unity at DC, -3 dB at the base rate's Nyquist frequency, nothing at the top.
        EXPECT_NEAR (GainAt (filter, 0.0), 1.0, 1e-9) << factor;
        EXPECT_NEAR (GainAt (filter, 0.5 / factor), std::sqrt (0.5), 1e-9) << factor;
        EXPECT_NEAR (GainAt (filter, 0.5), 0.0, 1e-9) << factor;
    }
}

TEST (AntiAliasFilter, RunsOnSampleValuesAndReturnsLevels)
{
    AntiAliasFilter filter;
    filter.SetOversamplingFactor (4.0);

    // A constant level settles to itself: the filter passes DC in level units.
    double out = 0.0;
    for (int i = 0; i < 2000; ++i)
        out = filter.Process (5.0);
    EXPECT_NEAR (out, 5.0, 1e-9);

    // The first output of a fresh filter is b0 times the sample value, back in levels.
    filter.Reset();
    EXPECT_NEAR (filter.Process (5.0), filter.b0 * 1.0 * 5.0, 1e-12);
    filter.Reset();
    EXPECT_EQ (filter.x1, 0.0);
    EXPECT_EQ (filter.y1, 0.0);
}
