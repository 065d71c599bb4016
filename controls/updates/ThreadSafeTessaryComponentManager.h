// The update queue of one instance: controls changed off the message thread leave their
// updates here, and every 50 ms the message thread applies what has gathered. A newer
// update that supersedes a waiting one replaces it and goes to the end, so a control the
// module changes at audio rate is redrawn at most once a period, with its latest state.
// Updates apply in the order they were queued; one applying never runs the queue again.
#pragma once

#include <juce_events/juce_events.h>
#include <memory>
#include <vector>
#include "controls/updates/TSUpdaterBase.h"

class ThreadSafeTessaryComponentManager : public juce::Timer,
                                          private juce::AsyncUpdater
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
    // added meanwhile wait for the next tick. Called while an update applies, it does
    // nothing: the updates still waiting are newer than the one applying.
    void timerCallback() override;
    // Any thread: the waiting updates apply at the next turn of the message loop instead of
    // the next tick.
    void ApplySoon();
    // Any thread: returns once every update queued before the call has applied; true then.
    // On the message thread (or with its lock held) they apply at once; elsewhere the
    // caller waits for the message thread, at most the time given, and gets false when the
    // message thread did not get to them in time (they still apply later).
    bool ApplyWaitingUpdates (int timeoutMs);

    int GetNumPending() const;

    // Held only while the waiting list is changed or taken, never while an update applies.
    juce::CriticalSection QueueLock;

private:
    void handleAsyncUpdate() override { timerCallback(); }

    std::vector<std::unique_ptr<TSUpdaterBase>> pending;
    // Under QueueLock: a batch has been taken from the waiting list and is not yet all
    // applied. With nothing waiting and no batch out, there is nothing to wait for.
    bool batchOut = false;
    // Message thread.
    bool applying = false;

    JUCE_DECLARE_NON_COPYABLE (ThreadSafeTessaryComponentManager)
};
