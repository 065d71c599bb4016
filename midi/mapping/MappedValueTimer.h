// The message thread's regular turn at what the mapping engine left for it: the controls
// moved from the audio thread are shown, and the messages the audio thread could not apply
// while the mapping list was busy are applied.
#pragma once

#include <juce_events/juce_events.h>
#include <functional>

class MappedValueTimer : private juce::Timer
{
public:
    // Same period as the update queue: the panel is redrawn at most that often anyway.
    static constexpr int PeriodMs = 50;

    explicit MappedValueTimer (std::function<void()> callback);
    ~MappedValueTimer() override;

private:
    void timerCallback() override;

    std::function<void()> onTick;

    JUCE_DECLARE_NON_COPYABLE (MappedValueTimer)
};
