// Hears a host parameter as the host does: each value it is told and each gesture's start
// (true) and end (false), in order.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <vector>

struct HostListener : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float value) override     { values.push_back (value); }
    void parameterGestureChanged (int, bool starting) override { gestures.push_back (starting); }

    std::vector<float> values;
    std::vector<bool> gestures;
};
