// How loud the synth's low-pass lets each frequency through, for drawing its curve: the
// analogue prototype of the four-stage ladder with its feedback, including the half of
// the feedback given back to the pass band.
#pragma once

#include <cmath>
#include <complex>

namespace FilterResponse
{
    // The loop gain at full resonance, as the synth sets it.
    constexpr double MaxFeedback = 3.8;

    // Gain in decibels at a frequency for a cutoff in Hz and a resonance of 0 to 1.
    inline double GainDb (double frequency, double cutoff, double resonance) noexcept
    {
        const double feedback = MaxFeedback * std::fmin (1.0, std::fmax (0.0, resonance));
        const std::complex<double> stage = 1.0 / std::complex<double> (1.0, frequency / std::fmax (1.0, cutoff));
        const auto stages = stage * stage * stage * stage;
        const auto response = (1.0 + 0.5 * feedback) * stages / (1.0 + feedback * stages);
        return 20.0 * std::log10 (std::fmax (1.0e-9, std::abs (response)));
    }
}
