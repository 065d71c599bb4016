// The "Audio/MIDI" settings page of the standalone program: JUCE's device selector for the
// program's device manager, in a viewport. Every device change it sees becomes the stored
// device state the next start opens.
#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

class PSCore;

class AudioPrefs : public juce::Component,
                   public juce::ChangeListener
{
public:
    AudioPrefs (juce::AudioDeviceManager& deviceManager, PSCore& core);
    ~AudioPrefs() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    // Message thread, after the device manager changed.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    std::unique_ptr<juce::AudioDeviceSelectorComponent> deviceSelector;
    juce::AudioDeviceManager& deviceManager;
    juce::Viewport viewport;
    PSCore& core;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPrefs)
};
