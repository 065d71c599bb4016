// The process-wide client of the maker's web service, shared by every instance (each
// instance hub counts as one user). Other parts of the shell announce what they did
// through its broadcaster ("saved_preset" after a preset file was written).
#pragma once

#include <juce_events/juce_events.h>

class PSInternet : public juce::ActionBroadcaster
{
public:
    inline static const juce::String SavedPresetMessage { "saved_preset" };

    // The shared client; created when there is none yet, and then kept for the process.
    static PSInternet* GetInstance();
};
