#include "ControlHold.h"
#include "PSComponent.h"
#include <utility>

namespace
{
    // Orders taking a hold with ending them: held for a few instructions only, so the audio
    // thread never waits on it for long.
    juce::SpinLock holdLock;
    // Controls whose holds have ended, from then until their weak reference is emptied at
    // the end of their destruction: a lookup asks here rather than read a control that may
    // be half destroyed or freed. It holds only the controls being deleted at the moment.
    juce::Array<const PSComponent*> endedControls;
    // Batches open now on threads other than the message thread; changed under the hold lock
    // when one opens.
    std::atomic<int> openBatches { 0 };
}

ControlHold::ControlHold (const juce::WeakReference<PSComponent>& target)
    : reference (target)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        control = reference.get();
        return;
    }

    const juce::SpinLock::ScopedLockType sl (holdLock);
    auto* found = reference.get();
    if (found == nullptr || endedControls.contains (found))
        return;
    ++found->holds;
    control = found;
    counted = true;
}

ControlHold::~ControlHold()
{
    Release();
}

ControlHold::ControlHold (ControlHold&& other) noexcept
    : reference (std::move (other.reference)), control (other.control), counted (other.counted)
{
    other.control = nullptr;
    other.counted = false;
}

ControlHold& ControlHold::operator= (ControlHold&& other) noexcept
{
    if (this != &other)
    {
        Release();
        reference = std::move (other.reference);
        control = other.control;
        counted = other.counted;
        other.control = nullptr;
        other.counted = false;
    }
    return *this;
}

void ControlHold::Release() noexcept
{
    if (counted)
        --control->holds;
    control = nullptr;
    counted = false;
}

void ControlHold::EndHolds (PSComponent& control)
{
    {
        const juce::SpinLock::ScopedLockType sl (holdLock);
        if (control.holdsEnded)
            return;
        control.holdsEnded = true;
        endedControls.add (&control);
    }
    // A batch open now may hold the control; one opened after the lock above does not.
    while (control.holds.load() > 0 || openBatches.load() > 0)
        juce::Thread::yield();
}

void ControlHold::Forget (PSComponent& control)
{
    const juce::SpinLock::ScopedLockType sl (holdLock);
    control.masterReference.clear();
    endedControls.removeFirstMatchingValue (&control);
}

ControlHold::Batch::Batch (bool onMessageThread)
{
    if (onMessageThread)
        return;
    holdLock.enter();
    ++openBatches;
    counted = true;
    taking = true;
}

ControlHold::Batch::~Batch()
{
    EndTaking();
    if (counted)
        --openBatches;
}

PSComponent* ControlHold::Batch::Take (const juce::WeakReference<PSComponent>& control) const
{
    auto* found = control.get();
    if (! counted)
        return found;
    jassert (taking);
    return found == nullptr || endedControls.contains (found) ? nullptr : found;
}

void ControlHold::Batch::EndTaking() noexcept
{
    if (std::exchange (taking, false))
        holdLock.exit();
}
