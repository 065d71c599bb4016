// Feeds arbitrary bytes to the instance as the state a host hands back. A state the shell
// takes must be saved again, and that saved state restored in its turn.
#include "FuzzInstance.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = FuzzInstance::Processor();
    processor.setStateInformation (data, (int) size);
    FuzzInstance::Settle();

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    if (saved.isEmpty())
        __builtin_trap();
    processor.setStateInformation (saved.getData(), (int) saved.getSize());
    FuzzInstance::Settle();
    return 0;
}
