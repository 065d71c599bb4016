// How the on-screen keyboards send notes into the instance.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

class PSMidiMessageListener
{
public:
    virtual ~PSMidiMessageListener() = default;
    virtual void HandleMidiMessage (const juce::MidiMessage& message) = 0;
};
