// Feeds arbitrary bytes to the instance as the standalone program's global MIDI mapping
// file. The global mappings it reads that act must save and read back the same; each input
// starts with no mappings.
#include "FuzzInstance.h"
#include "midi/mapping/ControlMappingManager.h"

namespace
{
    juce::Array<MappingData> FuzzGlobalMappingsOf (ControlMappingManager& manager)
    {
        juce::Array<MappingData> all;
        for (int i = 0; i < manager.GetNumMappings(); ++i)
            // A mapping of no kind (its stored kind was refused) is a table row that is
            // never saved: only the mappings that act are kept through a save.
            if (const auto data = manager.GetMappingData (i); data.isGlobal && data.controlType != MappingData::None)
                all.add (data);
        return all;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& manager = *FuzzInstance::Core().MappingManager;
    manager.ClearMappings (false);
    const auto file = ControlMappingManager::GetGlobalMappingsFile (true);
    if (! file.getParentDirectory().createDirectory() || ! file.replaceWithData (data, size))
        __builtin_trap();
    manager.LoadGlobalMappings (true);
    FuzzInstance::Settle();
    const auto read = FuzzGlobalMappingsOf (manager);

    manager.SaveGlobalMappings (true);
    manager.ClearMappings (false);
    manager.LoadGlobalMappings (true);
    FuzzInstance::Settle();
    if (FuzzGlobalMappingsOf (manager) != read)
        __builtin_trap();
    return 0;
}
