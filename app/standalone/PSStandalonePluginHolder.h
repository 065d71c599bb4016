// The standalone program's instrument and devices: it owns the audio processor, the audio
// and MIDI device manager and the player that drives the processor from the devices. It
// opens the devices from the stored device state (or the system's defaults) when it is
// made and closes them when it goes.
#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

class PspluginAudioProcessor;

class PSStandalonePluginHolder
{
public:
    // Makes and starts the instrument, then the devices when a processor came of it.
    PSStandalonePluginHolder();
    virtual ~PSStandalonePluginHolder();

    virtual void createPlugin();
    virtual void deletePlugin();

    // Detaches the processor from the player, under the player's lock.
    void stopPlaying();

    static void StartDevices (PspluginAudioProcessor& processor, juce::AudioDeviceManager& deviceManager,
                              juce::AudioProcessorPlayer& player);
    static void StopDevices (juce::AudioDeviceManager& deviceManager, juce::AudioProcessorPlayer& player);

    PspluginAudioProcessor* getProcessor() const { return processor.get(); }
    juce::AudioDeviceManager& getDeviceManager() { return deviceManager; }
    juce::AudioProcessorPlayer& getPlayer() { return player; }

private:
    std::unique_ptr<PspluginAudioProcessor> processor;
    // The player outlives the device manager: when the processor was deleted first, the
    // devices still run with the player registered until the manager closes them.
    juce::AudioProcessorPlayer player;
    juce::AudioDeviceManager deviceManager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PSStandalonePluginHolder)
};

namespace StandaloneText
{
    // A number as the log shows it: whole values without a decimal point (48000).
    juce::String ShortestNumber (double value);
}
