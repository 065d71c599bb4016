#include "ControlHold.h"
#include "PSComponent.h"

namespace
{
    // Orders taking a hold with ending them: held for a few instructions only, so the audio
    // thread never waits on it for long.
    juce::SpinLock holdLock;
    // Controls whose holds have ended, from then until their weak reference is emptied at
    // the end of their destruction: a lookup asks here rather than read a control that may
    // be half destroyed or freed. It holds only the controls being deleted at the moment.
    juce::Array<const PSComponent*> endedControls;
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
    while (control.holds.load() > 0)
        juce::Thread::yield();
}

void ControlHold::Forget (PSComponent& control)
{
    const juce::SpinLock::ScopedLockType sl (holdLock);
    control.masterReference.clear();
    endedControls.removeFirstMatchingValue (&control);
}
