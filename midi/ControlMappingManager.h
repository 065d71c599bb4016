// MIDI controller mappings and MIDI learn of one instance.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

class PSCore;

class ControlMappingManager
{
public:
    explicit ControlMappingManager (PSCore& owner) : core (owner) {}

    // Audio thread: offers one incoming event to the mappings; true when it was consumed
    // and must not reach the module. With no mappings nothing is consumed.
    bool ProcessMidiMessage (const juce::MidiMessage&) { return false; }

private:
    PSCore& core;
};
