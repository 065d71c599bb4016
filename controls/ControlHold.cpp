#include "ControlHold.h"
#include "PSComponent.h"

namespace
{
    // Orders taking a hold with ending them: held for a few instructions only, so the audio
    // thread never waits on it for long.
    juce::SpinLock holdLock;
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
    if (found == nullptr || found->holdsEnded)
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
        // Its destruction may begin once the holds are out, and no thread may read it then:
        // a lookup that comes later finds the reference empty instead of reading the
        // control to learn that its holds have ended.
        control.masterReference.clear();
    }
    while (control.holds.load() > 0)
        juce::Thread::yield();
}
