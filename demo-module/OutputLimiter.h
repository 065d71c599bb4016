// Keeps the summed voices under full scale. A peak follower pulls the gain down within
// about a millisecond when the signal passes the threshold and lets it recover slowly, so
// the gain holds steady over a waveform cycle: loud chords get quieter rather than
// distorted. Whatever slips past while the gain is still falling is rounded off by a soft
// knee that never goes past the hard bound. Both channels share one gain to keep the stereo
// image in place.
#pragma once

#include <algorithm>
#include <cmath>

class OutputLimiter
{
public:
    static constexpr double threshold = 0.8;
    static constexpr double bound = 0.9;   // the output never goes past this

    void SetSampleRate (double sampleRate) noexcept
    {
        attack = 1.0 - std::exp (-1.0 / (attackTime * sampleRate));
        recovery = std::exp (-1.0 / (recoveryTime * sampleRate));
    }

    void Reset() noexcept
    {
        envelope = threshold;
        gain = 1.0;
    }

    void Process (double& left, double& right) noexcept
    {
        const double peak = std::max (std::fabs (left), std::fabs (right));
        pressing = peak > threshold;
        // Never below the threshold, so the gain is 1 until it is needed and the follower
        // never decays into tiny numbers. The peak goes last: a NaN there loses every
        // comparison and cannot stick in the follower.
        envelope = std::max ({ threshold, envelope * recovery, peak });
        const double target = threshold / envelope;
        // Glide down so the gain never steps; the way back up is already smooth.
        gain = target < gain ? gain + (target - gain) * attack : target;

        left = softKnee (left * gain);
        right = softKnee (right * gain);
    }

    // Whether the last sample came in past the threshold: loud enough to clip without the
    // limiter.
    bool IsPressing() const noexcept { return pressing; }

private:
    static double softKnee (double x) noexcept
    {
        const double magnitude = std::fabs (x);
        if (magnitude <= threshold)
            return x;
        constexpr double room = bound - threshold;
        return std::copysign (threshold + room * std::tanh ((magnitude - threshold) / room), x);
    }

    static constexpr double attackTime = 0.001;    // seconds
    static constexpr double recoveryTime = 0.15;   // seconds

    double attack = 1.0;
    double recovery = 0.0;
    double envelope = threshold;
    double gain = 1.0;
    bool pressing = false;
};
