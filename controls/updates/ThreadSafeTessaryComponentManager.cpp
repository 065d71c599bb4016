/*
 * Gathers updates in pending and applies them in batches on the message thread. The timer,
 * ApplySoon and ApplyWaitingUpdates all lead to timerCallback, which swaps the list out under
 * QueueLock and runs it with the lock released, so that an update may queue others.
 */
#include "controls/updates/ThreadSafeTessaryComponentManager.h"
#include "controls/updates/TSUpdaters.h"
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    // Tells a waiting thread that the updates queued before it have applied. Never replaced
    // by a later one: each waiting thread has its own.
    class TSAppliedSignal final : public TSUpdaterBase
    {
    public:
        explicit TSAppliedSignal (std::shared_ptr<juce::WaitableEvent> event) : TSUpdaterBase (nullptr), applied (std::move (event)) {}
        int GetType() const override { return TSUpdateKind::AppliedSignal; }
        // The base version would match any two signals, as both have a null target key, and the
        // thread whose signal was replaced would wait until its timeout.
        bool Supersedes (const TSUpdaterBase&) const override { return false; }
        bool Apply() override
        {
            applied->signal();
            return true;
        }

    private:
        // Shared with the waiting caller, so the event still exists if the signal applies after
        // that caller has timed out.
        std::shared_ptr<juce::WaitableEvent> applied;
    };
}

ThreadSafeTessaryComponentManager::ThreadSafeTessaryComponentManager()
{
    startTimer (PeriodMs);
}

ThreadSafeTessaryComponentManager::~ThreadSafeTessaryComponentManager()
{
    stopTimer();
    cancelPendingUpdate();
    const juce::ScopedLock sl (QueueLock);
    pending.clear();
}

void ThreadSafeTessaryComponentManager::AddUpdater (std::unique_ptr<TSUpdaterBase> updater)
{
    if (updater == nullptr)
        return;

    const juce::ScopedLock sl (QueueLock);
    for (auto it = pending.begin(); it != pending.end(); ++it)
    {
        if (updater->Supersedes (**it))
        {
            // Absorb must read the older update before erase destroys it. With A and B waiting, a
            // newer A leaves B, A; the loop ends here because erase invalidates the iterator.
            updater->Absorb (**it);
            pending.erase (it);
            break;
        }
    }
    pending.push_back (std::move (updater));
}

void ThreadSafeTessaryComponentManager::timerCallback()
{
    if (applying)
        return;

    std::vector<std::unique_ptr<TSUpdaterBase>> work;
    {
        const juce::ScopedLock sl (QueueLock);
        if (pending.empty())
            return;
        work.swap (pending);
        // Set under the same lock as the swap, so no other thread can see an empty list and miss
        // the batch being applied.
        batchOut = true;
    }

    {
        const juce::ScopedValueSetter<bool> inApply (applying, true);
        for (auto& updater : work)
            updater->Apply();
    }
    work.clear();
    {
        const juce::ScopedLock sl (QueueLock);
        batchOut = false;
    }

    // Restarts the countdown, so the next tick comes a full period after this batch ended, however
    // long it took.
    startTimer (PeriodMs);
}

void ThreadSafeTessaryComponentManager::ApplySoon()
{
    triggerAsyncUpdate();
}

bool ThreadSafeTessaryComponentManager::ApplyWaitingUpdates (int timeoutMs)
{
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages == nullptr)
        return false;

    if (messages->isThisTheMessageThread() || messages->currentThreadHasLockedMessageManager())
    {
        timerCallback();
        // False when called from within an update's Apply: timerCallback has returned at once and
        // the waiting updates have not run.
        return ! applying;
    }

    {
        // Nothing waiting and nothing being applied: every earlier update is in place, and
        // a round trip through a busy message thread would only cost the caller time.
        const juce::ScopedLock sl (QueueLock);
        if (pending.empty() && ! batchOut)
            return true;
    }

    auto applied = std::make_shared<juce::WaitableEvent>();
    // Queued behind the earlier updates, the signal fires only after them, including those of a
    // batch already taken out.
    AddUpdater (std::make_unique<TSAppliedSignal> (applied));
    ApplySoon();
    return applied->wait (timeoutMs);
}

int ThreadSafeTessaryComponentManager::GetNumPending() const
{
    const juce::ScopedLock sl (QueueLock);
    return (int) pending.size();
}
