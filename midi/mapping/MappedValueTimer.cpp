/*
 * Calls the given function repeatedly from construction to destruction; an empty one would throw.
 */
#include "midi/mapping/MappedValueTimer.h"

MappedValueTimer::MappedValueTimer (std::function<void()> callback) : onTick (std::move (callback))
{
    startTimer (PeriodMs);
}

MappedValueTimer::~MappedValueTimer()
{
    stopTimer();
}

void MappedValueTimer::timerCallback()
{
    onTick();
}
