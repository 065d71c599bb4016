// The hub of one instance: it owns every per-instance object (editor root, mapping and
// MPE managers, sound manager, OpenGL texture manager, the host object handed to the
// module, the module's timers) and carries the per-block data the host object reads
// while the module renders.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>
#include "core/host/ModulePrefPages.h"
#include "PSHost.h"

class PspluginAudioProcessor;
class CableMgr;
class GuiManager;
class ControlMappingManager;
class MPEManager;
class PSSoundManager;
class TessaryGLManager;
class ModifiedTooltipWindow;
namespace juce { class AudioDeviceManager; }
struct AntiAliasFilter;

class PSCore
{
public:
    explicit PSCore (PspluginAudioProcessor* processor);
    ~PSCore();

    // Makes the host object (or keeps the existing one) and a new PSResources beside it.
    bool CreateHost (int apiLevel);
    void SetTempo (double bpm);
    juce::String GetInstanceLabel() const;
    // The editor's cable layer; null while the product offers no cables or there is no panel.
    CableMgr* GetCableMgr() const;

    // The timers the module starts through its host object; each tick calls the module.
    class ModuleTimer : public juce::MultiTimer
    {
    public:
        explicit ModuleTimer (PSCore& owner) : core (owner) {}
        void timerCallback (int timerId) override;

    private:
        PSCore& core;
    };

    PspluginAudioProcessor* Processor = nullptr;
    std::unique_ptr<GuiManager> Gui;
    std::unique_ptr<ControlMappingManager> MappingManager;
    std::unique_ptr<MPEManager> MPE;
    std::unique_ptr<PSSoundManager> SoundManager;
    // Only while the product offers OpenGL and the user switched it on; null otherwise.
    std::unique_ptr<TessaryGLManager> GLManager;
    PSHost* Host = nullptr;
    PSResources* Resources = nullptr;
    std::unique_ptr<ModifiedTooltipWindow> TooltipWindow;
    int InstanceId = 0;
    InstrumentModule* Module = nullptr;
    int ApiLevel = 0;
    std::unique_ptr<ModuleTimer> Timers;
    // The module's pages for the settings window.
    ModulePrefPages PrefPages;
    // The standalone program's devices once they run; null in the plug-ins.
    juce::AudioDeviceManager* DeviceManager = nullptr;

    // The standalone program's own transport, and the host's rate.
    double Tempo = 120.0;
    double ClockQuarterNotes = 0.0;
    double ClockMilliseconds = 0.0;
    double SampleRate = 48000.0;

    int QualitySetting = 1;
    // The highest quality the user can choose.
    static constexpr int MaxQuality = 4;
    int OversamplingFactor = 1;
    AntiAliasFilter* LeftFilters = nullptr;
    AntiAliasFilter* RightFilters = nullptr;
    // Set during the oversampled calls whose jack outputs must not reach the buffer.
    bool HoldOutput = false;

    // Published by the processor for the block being rendered.
    juce::AudioBuffer<float>* CurrentBuffer = nullptr;
    int BlockChannels = 0;
    const juce::MidiBuffer* SampleMidi = nullptr;
    int TotalInputs = 0;
    int TotalOutputs = 0;
    int InputChannelCounts[ModuleInterface::NumJacks] {};
    int InputFirstChannels[ModuleInterface::NumJacks] {};
    int OutputChannelCounts[ModuleInterface::NumJacks] {};
    int OutputFirstChannels[ModuleInterface::NumJacks] {};

private:
    JUCE_DECLARE_NON_COPYABLE (PSCore)
};
