#include "controls/updates/ThreadSafeTessaryComponentManager.h"

ThreadSafeTessaryComponentManager::ThreadSafeTessaryComponentManager()
{
    startTimer (PeriodMs);
}

ThreadSafeTessaryComponentManager::~ThreadSafeTessaryComponentManager()
{
    stopTimer();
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
            updater->Absorb (**it);
            pending.erase (it);
            break;
        }
    }
    pending.push_back (std::move (updater));
}

void ThreadSafeTessaryComponentManager::timerCallback()
{
    std::vector<std::unique_ptr<TSUpdaterBase>> work;
    {
        const juce::ScopedLock sl (QueueLock);
        if (pending.empty())
            return;
        work.swap (pending);
    }

    for (auto& updater : work)
        updater->Apply();
    work.clear();

    startTimer (PeriodMs);
}

int ThreadSafeTessaryComponentManager::GetNumPending() const
{
    const juce::ScopedLock sl (QueueLock);
    return (int) pending.size();
}
