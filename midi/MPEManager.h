// The MPE assignments of one instance's controls.
#pragma once

#include <juce_core/juce_core.h>

class PSCore;

class MPEManager
{
public:
    explicit MPEManager (PSCore& owner) : core (owner) {}

    juce::CriticalSection AssignmentLock;
    int PitchBendRange = 48;
    bool PitchBendRangeInUse = true;

private:
    PSCore& core;
};
