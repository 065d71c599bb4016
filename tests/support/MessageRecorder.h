// Records the action messages a broadcaster sends it, in order.
#pragma once

#include <juce_events/juce_events.h>

struct MessageRecorder : juce::ActionListener
{
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }
    juce::StringArray messages;
};
