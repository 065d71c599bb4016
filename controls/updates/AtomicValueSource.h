// A number held by a juce::Value that any thread may read while the message thread sets it.
// A slider keeps its value in a juce::Value whose own source is a plain var, so a state save
// on the host's thread reading the value raced with the update queue setting it on the
// message thread. Listeners still hear of changes asynchronously, as with JUCE's own source.
#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <atomic>

class AtomicValueSource : public juce::Value::ValueSource
{
public:
    // Any thread.
    juce::var getValue() const override { return number.load (std::memory_order_acquire); }

    // Message thread (the slider's own setter).
    void setValue (const juce::var& newValue) override
    {
        const double value = newValue;
        if (number.exchange (value, std::memory_order_acq_rel) != value)
            sendChangeMessage (false);
    }

private:
    std::atomic<double> number { 0.0 };
};
