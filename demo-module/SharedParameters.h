// The synthesizer's settings as the panel and the saved state change them, from any
// thread, for the audio thread to pick up before its next sample. Nothing here locks or
// allocates.
#pragma once

#include <atomic>

#include "SynthParameters.h"

class SharedParameters
{
public:
    // Every value at its SynthParameters default.
    SharedParameters() noexcept;

    // Any thread. The value is kept inside its range (whole numbers where the range says so).
    void Set (int index, double value) noexcept;
    double Get (int index) const noexcept;
    SynthParameters Snapshot() const noexcept;

    // Audio thread: true, with the current values, when any changed since the last call.
    // A change made while the values are read is picked up by the next call.
    bool TakeChanges (SynthParameters& parameters) noexcept;

private:
    static_assert (std::atomic<double>::is_always_lock_free, "the audio thread must not wait for a setter");

    std::atomic<double> values[ParameterState::ValueCount];
    std::atomic<bool> changed { true };
};
