// Runs the message loop until the condition holds or the limit passes; the condition's
// final answer is the result. The limit is what a machine busy with other work may need:
// waiting costs nothing once the condition holds.
#pragma once

#include <juce_events/juce_events.h>
#include <functional>

inline bool WaitUntil (const std::function<bool()>& condition, int limitMs = 60000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) limitMs;
    while (! condition() && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    return condition();
}

// Runs every message posted so far, change messages included: a message posted last
// arrives last.
inline void DeliverPostedMessages()
{
    bool delivered = false;
    juce::MessageManager::callAsync ([&] { delivered = true; });
    WaitUntil ([&] { return delivered; });
}
