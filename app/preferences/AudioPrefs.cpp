#include "app/preferences/AudioPrefs.h"
#include "core/PSCore.h"
#include "core/PSPrefs.h"

AudioPrefs::AudioPrefs (juce::AudioDeviceManager& manager, PSCore& instanceCore)
    : deviceManager (manager), core (instanceCore)
{
    // No audio input and no MIDI output: the instrument has neither.
    deviceSelector = std::make_unique<juce::AudioDeviceSelectorComponent> (deviceManager, 0, 0, 2, 2, true, false, true, false);
    viewport.setVisible (true);
    addAndMakeVisible (viewport);
    viewport.setViewedComponent (deviceSelector.get(), false);
    deviceManager.addChangeListener (this);
}

AudioPrefs::~AudioPrefs()
{
    deviceManager.removeChangeListener (this);
    viewport.setViewedComponent (nullptr, false);
    deviceSelector.reset();
}

void AudioPrefs::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff282828));
}

void AudioPrefs::resized()
{
    viewport.setBounds (0, 0, getWidth(), getHeight());
    deviceSelector->setBounds (0, 0, getWidth(), getHeight());
}

void AudioPrefs::changeListenerCallback (juce::ChangeBroadcaster*)
{
    auto* manager = core.DeviceManager;
    if (manager == nullptr)
        return;
    // Null until a device was chosen, explicitly or by falling back to the default.
    if (auto state = manager->createStateXml())
        PSPrefs::GetInstance()->audioDeviceSettings = std::move (state);
}
