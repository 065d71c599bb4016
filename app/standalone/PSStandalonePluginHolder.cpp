/*
 * Builds the instrument's processor, couples it to the audio and MIDI devices and takes both apart
 * again. The processor comes first, because StartDevices reads its buses to learn how many
 * channels to open. Sound and MIDI reach it through the player, which the device manager calls, so
 * giving the player a null processor cuts the link. Teardown closes the devices, empties the
 * player and destroys the processor last.
 */
#include "app/standalone/PSStandalonePluginHolder.h"
#include "core/logging/Log.h"
#include "core/PSCore.h"
#include "core/PSPrefs.h"
#include "core/processor/PspluginAudioProcessor.h"

namespace StandaloneText
{
juce::String ShortestNumber (double value)
{
    // 44100.0 gives 44100, while 44100.5 goes on to the line below. The bound keeps the cast
    // inside the 64-bit range; infinity fails it, and NaN fails the first test.
    if (value == std::floor (value) && std::abs (value) < 1.0e15)
        return juce::String ((juce::int64) value);
    return juce::String (value);
}
}

PSStandalonePluginHolder::PSStandalonePluginHolder()
{
    createPlugin();
    if (processor != nullptr)
        StartDevices (*processor, deviceManager, player);
}

PSStandalonePluginHolder::~PSStandalonePluginHolder()
{
    if (processor != nullptr)
        StopDevices (deviceManager, player);
    stopPlaying();
    // Its destructor saves the settings.
    processor.reset();
}

void PSStandalonePluginHolder::createPlugin()
{
    // The AudioProcessor constructor picks this type up, so it is set before the processor is made
    // and put back afterwards, or later processors would count as standalone too.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    auto made = std::make_unique<PspluginAudioProcessor>();
    made->Init();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

    // The player must let go of a former processor before the assignment destroys it.
    stopPlaying();
    processor = std::move (made);
    processor->disableNonMainBuses();
    // Until the device tells the real values.
    processor->setRateAndBufferSizeDetails (44100.0, 512);
}

void PSStandalonePluginHolder::deletePlugin()
{
    stopPlaying();
    processor.reset();
}

void PSStandalonePluginHolder::stopPlaying()
{
    player.setProcessor (nullptr);
}

void PSStandalonePluginHolder::StartDevices (PspluginAudioProcessor& processor, juce::AudioDeviceManager& deviceManager,
                                             juce::AudioProcessorPlayer& player)
{
    deviceManager.addAudioCallback (&player);
    deviceManager.addMidiInputDeviceCallback ({}, &player);

    const auto* inputBus = processor.getBus (true, 0);
    const auto* outputBus = processor.getBus (false, 0);
    const int inputChannels = inputBus != nullptr ? inputBus->getNumberOfChannels() : 0;
    const int outputChannels = outputBus != nullptr ? outputBus->getNumberOfChannels() : 0;

    auto* prefs = PSPrefs::GetInstance();
    // Stored settings bring their own choice of MIDI inputs; without them the available inputs are
    // switched on here. The result is an error text, empty on success.
    if (prefs->audioDeviceSettings != nullptr)
    {
        const auto result = deviceManager.initialise (inputChannels, outputChannels, prefs->audioDeviceSettings.get(), true, {});
        LogText ("Audio/MIDI init result: " + result);
    }
    else
    {
        const auto result = deviceManager.initialise (inputChannels, outputChannels, nullptr, true);
        LogText ("Audio/MIDI init result: " + result);
        for (const auto& device : juce::MidiInput::getAvailableDevices())
            deviceManager.setMidiInputDeviceEnabled (device.identifier, true);
    }

    // Set after the devices are opened, so that the player can prepare the processor with the
    // device's real rate and block size.
    player.setProcessor (&processor);
    if (auto* core = processor.GetCore())
        core->DeviceManager = &deviceManager;

    const auto setup = deviceManager.getAudioDeviceSetup();
    LogText ("Standalone audio init");
    LogText ("Output device = " + setup.outputDeviceName + " buffer size = " + juce::String (setup.bufferSize)
             + " sample rate = " + StandaloneText::ShortestNumber (setup.sampleRate));
    LogText ("Input device = " + setup.inputDeviceName);
}

void PSStandalonePluginHolder::StopDevices (juce::AudioDeviceManager& deviceManager, juce::AudioProcessorPlayer& player)
{
    // The empty identifier must match the one given at registration.
    deviceManager.removeMidiInputDeviceCallback ({}, &player);
    for (const auto& device : juce::MidiInput::getAvailableDevices())
        deviceManager.setMidiInputDeviceEnabled (device.identifier, false);
    deviceManager.removeAudioCallback (&player);
    deviceManager.closeAudioDevice();
}
