// Runs the message loop until the condition holds or the limit passes, and says whether it
// held. The condition is asked once more after the limit; the answer that ends the wait is
// the one returned, since a condition asked yet again may answer otherwise (a tool that
// reaches a busy server only now and then). The limit is what a machine busy with other work
// may need: waiting costs nothing once the condition holds.
#pragma once

#include <juce_events/juce_events.h>
#include <functional>
#include <utility>

inline bool WaitUntil (const std::function<bool()>& condition, int limitMs = 60000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) limitMs;
    for (;;)
    {
        const bool timeUp = juce::Time::getMillisecondCounter() >= end;
        if (condition())
            return true;
        if (timeUp)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
}

// Runs the message loop until the condition has held at every look for holdMs on end (a
// false answer starts the count again), and says whether it did within the limit. For a
// state that must have settled, not merely been reached: a picture that stays the same, a
// window that stays where it was put.
inline bool WaitUntilHeld (const std::function<bool()>& condition, int holdMs, int limitMs = 60000)
{
    juce::uint32 heldSince = 0;
    bool holding = false;
    return WaitUntil ([&]
    {
        const auto now = juce::Time::getMillisecondCounter();
        if (! condition())
        {
            holding = false;
            return false;
        }
        if (! std::exchange (holding, true))
            heldSince = now;
        return now - heldSince >= (juce::uint32) holdMs;
    }, limitMs);
}

// Runs every message posted so far, change messages included: a message posted last
// arrives last.
inline void DeliverPostedMessages()
{
    bool delivered = false;
    juce::MessageManager::callAsync ([&] { delivered = true; });
    WaitUntil ([&] { return delivered; });
}
