// Feeds arbitrary bytes to the instance as a preset file: the whole load, from the file's
// reader through the panel's control states and the module's state to the MIDI mappings
// and MPE links. The preset mappings of one input are gone after the next.
#include "FuzzInstance.h"
#include "presets/PresetManager.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& presets = FuzzInstance::Core().Gui->GetPresetManager();
    juce::MemoryInputStream in (data, size, false);
    presets.LoadPresetFromStream (in, true);
    FuzzInstance::Settle();

    // What was loaded saves again.
    juce::MemoryOutputStream out;
    if (! presets.WritePresetFile (out, PresetInfo()))
        __builtin_trap();
    return 0;
}
