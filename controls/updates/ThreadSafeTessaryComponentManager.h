// The update queue of one instance: controls changed off the message thread leave their
// updates here, and every 50 ms the message thread applies what has gathered. A newer
// update that supersedes a waiting one replaces it and goes to the end, so a control the
// module changes at audio rate is redrawn at most once a period, with its latest state.
#pragma once

#include <juce_events/juce_events.h>
#include <memory>
#include <vector>
#include "controls/updates/TSUpdaterBase.h"

class ThreadSafeTessaryComponentManager : public juce::Timer
{
public:
    static constexpr int PeriodMs = 50;

    // Starts the timer; message thread.
    ThreadSafeTessaryComponentManager();
    // Updates still waiting are dropped unapplied.
    ~ThreadSafeTessaryComponentManager() override;

    // Any thread.
    void AddUpdater (std::unique_ptr<TSUpdaterBase> updater);
    // Message thread: applies every waiting update, outside the lock, in order. Updates
    // added meanwhile wait for the next tick.
    void timerCallback() override;

    int GetNumPending() const;

    // Held only while the waiting list is changed or taken, never while an update applies.
    juce::CriticalSection QueueLock;

private:
    std::vector<std::unique_ptr<TSUpdaterBase>> pending;

    JUCE_DECLARE_NON_COPYABLE (ThreadSafeTessaryComponentManager)
};
