// Feeds arbitrary bytes to the plug-in property store's reader. A store it accepts holds
// no children, and must write and read back the same.
#include "core/settings/PluginPropertiesFile.h"
#include "FuzzFile.h"

// The fuzz target keeps no log.
void LogText (const juce::String&) {}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto file = FuzzFile::Write (PluginPropertiesFile::FileName, data, size);
    const auto read = PluginPropertiesFile::Read (file);
    if (! read.store.isValid())
    {
        if (read.problem.isEmpty())
            __builtin_trap();
        return 0;
    }
    if (read.store.getNumChildren() != 0)
        __builtin_trap();
    for (int i = 0; i < read.store.getNumProperties(); ++i)
        read.store[read.store.getPropertyName (i)].toString();

    const auto copy = FuzzFile::Folder().getChildFile ("written");
    if (! PluginPropertiesFile::Write (copy, read.store).has_value())
        __builtin_trap();
    const auto again = PluginPropertiesFile::Read (copy);
    if (! again.store.isEquivalentTo (read.store))
        __builtin_trap();
    return 0;
}
