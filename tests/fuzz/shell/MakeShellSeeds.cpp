// Writes the seed corpora of the shell's fuzz targets into the folder named on the command
// line: the demo instance's host state, one of its preset files and its global MIDI
// mapping file, each holding a global and a preset mapping so that the fuzzer starts from
// inputs that reach the panel's controls and the mapping manager.
#include "FuzzInstance.h"
#include "editor/PSContainer.h"
#include "midi/mapping/ControlMappingManager.h"
#include "presets/PresetManager.h"
#include <iostream>

namespace
{
    MappingData SeedMapping (const char* controlName, int controllerNumber, bool global)
    {
        auto control = FuzzInstance::Core().Gui->GetContainer().FindComponentByName (controlName);
        if (control == nullptr)
        {
            std::cerr << "The demo panel has no control named " << controlName << "\n";
            std::exit (1);
        }
        MappingData data;
        data.controlType = MappingData::Midi;
        data.message = juce::MidiMessage::controllerEvent (1, controllerNumber, 0);
        data.controlName = control->GetName();
        data.controlHandle = control->GetHandle();
        data.controller_min = 0.2;
        data.controller_max = 0.9;
        data.curve = 0.5;
        data.isGlobal = global;
        return data;
    }

    bool WriteSeed (const juce::File& folder, const juce::MemoryBlock& bytes)
    {
        return folder.createDirectory().wasOk() && folder.getChildFile ("demo").replaceWithData (bytes.getData(), bytes.getSize());
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "Usage: ZenthaMakeShellSeeds SEED_FOLDER\n";
        return 2;
    }
    const auto seeds = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    auto& core = FuzzInstance::Core();
    auto& mappings = *core.MappingManager;
    mappings.AddMapping (SeedMapping ("decay", 74, true));
    mappings.AddMapping (SeedMapping ("waveform", 20, false));
    FuzzInstance::Settle();

    juce::MemoryBlock state;
    FuzzInstance::Processor().getStateInformation (state);

    juce::MemoryOutputStream preset;
    const bool presetWritten = core.Gui->GetPresetManager().WritePresetFile (preset, PresetInfo());

    mappings.SaveGlobalMappings (true);
    juce::MemoryBlock mappingFile;
    const bool mappingsRead = ControlMappingManager::GetGlobalMappingsFile (true).loadFileAsData (mappingFile);

    if (! presetWritten || ! mappingsRead
        || ! WriteSeed (seeds.getChildFile ("host-state"), state)
        || ! WriteSeed (seeds.getChildFile ("preset-load"), preset.getMemoryBlock())
        || ! WriteSeed (seeds.getChildFile ("midi-mappings"), mappingFile))
    {
        std::cerr << "The seeds could not be written to " << seeds.getFullPathName() << "\n";
        return 1;
    }
    return 0;
}
