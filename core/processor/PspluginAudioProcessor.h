// The audio processor of one instance, the same in every deliverable. It brings the
// instance up, drives the instrument module once per sample with the MIDI of that
// sample (optionally oversampled) and tears the instance down in a fixed order.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "core/processor/AntiAliasFilter.h"
#include "core/PSHost.h"
#include "core/processor/PSMidiMessageListener.h"

class PSCore;
class PSPrefs;

class PspluginAudioProcessor : public juce::AudioProcessor,
                               public PSMidiMessageListener
{
public:
    PspluginAudioProcessor();
    ~PspluginAudioProcessor() override;

    // Start-up of a freshly constructed processor; true when the module was loaded.
    bool Init();

    const juce::String getName() const override;
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int index) override;
    void changeProgramName (int, const juce::String&) override {}

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void numChannelsChanged() override { UpdateBusChannelTables(); }
    void numBusesChanged() override { UpdateBusChannelTables(); }

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // The user's oversampling quality and the module's own factor; their product is the
    // number of module calls per sample.
    void SetOversamplingFactor (int quality);
    void SetModuleOversamplingFactor (int factor);
    int GetModuleOversamplingFactor() const { return (int) ModuleFactor; }

    // Notes from the on-screen keyboards, merged into the next block at its start.
    void HandleMidiMessage (const juce::MidiMessage& message) override;

    void UpdateBusChannelTables();
    void FilterIncomingMidi (juce::MidiBuffer& midi);

    PSCore* GetCore() const { return core.get(); }
    double GetOversamplingFactor() const { return OversamplingFactor; }

    juce::CriticalSection RenderLock;

    // The module or resource files the last load could not find; empty when both were there.
    const juce::StringArray& GetMissingModuleFiles() const { return missingModuleFiles; }
    // Message thread, when the user asks for it in the editor of an instance without its
    // module: asks for the missing files (for both when both were there but did not load)
    // and loads the module once they are chosen. True when the module is loaded.
    bool LocateAndLoadModule();

    // How long a state save on another thread waits for the message thread to apply what
    // is queued for it.
    static constexpr int StateSaveWaitMs = 2000;

private:
    // A plug-in only logs the files it misses: a host creating the instance must meet no
    // modal loop. The standalone program owns its message loop and asks for them at once.
    bool LoadModule (bool askForMissingFiles);
    juce::String ModulePath() const;
    juce::String ResourcePath() const;
    // A module loaded after the host prepared the instance is prepared the same way.
    void PrepareLateModule();
    // The first instance's start of the online client: its settings, the cached catalogue
    // and the start-up requests.
    void StartOnlineServices();
    void UpdateTransport (int numSamples);
    void RenderSamples (int numSamples, juce::MidiBuffer& midi);
    void RenderSamplesOversampled (int numSamples, juce::MidiBuffer& midi);
    void CollectSampleMidi (juce::MidiBufferIterator& next, const juce::MidiBufferIterator& end,
                            int sampleIndex, int lastSample);
    void CountModuleCall();
    void HandOverModuleMidi (juce::MidiBuffer& midi);
    void ApplyOversamplingFactor (bool fromQuality);

    std::unique_ptr<PSCore> core;
    std::unique_ptr<juce::DynamicLibrary> moduleLibrary;
    FreeModuleFunction freeModule = nullptr;
    PSPrefs* prefs = nullptr;
    juce::StringArray missingModuleFiles;

    double preparedSampleRate = 48000.0;
    int preparedFactor = 1;
    int preparedBlockSize = 0;

    juce::CriticalSection pendingMidiLock;
    juce::MidiBuffer PendingMidiBuffer;
    juce::MidiBuffer SampleMidiBuffer;
    juce::MidiBuffer filteredMidi;

    double QualityFactor = 1.0;
    double ModuleFactor = 1.0;
    double OversamplingFactor = 1.0;

    AntiAliasFilter leftFilters[ModuleInterface::NumJacks];
    AntiAliasFilter rightFilters[ModuleInterface::NumJacks];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PspluginAudioProcessor)
};
