// Feeds arbitrary bytes to the reading of a picture file that a skin names beside the
// resource file: the first byte chooses the file's extension (in the order of
// make-picture-seeds.py), the rest is the file. The file is read as a resource and decoded
// as the panel decodes it, then given back.
#include "controls/resources/ResourceManager.h"
#include "controls/resources/ResourceType.h"
#include "core/ProcessWide.h"
#include "DecodePicture.h"
#include "FuzzFile.h"

// The fuzz target keeps no log.
void LogText (const juce::String&) {}

// JUCE stays initialised until the process ends: shutting it down from a static destructor
// would run after JUCE's own statics are gone.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    juce::initialiseJuce_GUI();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const char* const extensions[] { "svg", "png", "jpg", "gif", "bmp" };
    const juce::String name = juce::String ("picture.") + extensions[data[0] % std::size (extensions)];
    FuzzFile::Write (name, data + 1, size - 1);

    auto& manager = ProcessWide<ResourceManager>::AddUser();
    auto& cache = ProcessWide<SvgDrawableCache>::AddUser();
    const auto id = ResourceId::FromText ("00000000-0000-0000-0000-000000000001");
    if (auto* resource = manager.LoadImageFile (name, id, FuzzFile::Folder()))
    {
        if (resource->GetType() != ResourceType::Image || resource->GetDataSize() != (int) size - 1)
            __builtin_trap();
        ResourceManager::GetImage (*resource);
        DecodePicture (*resource, cache);
        manager.ReleaseResource (id);
    }
    ProcessWide<SvgDrawableCache>::ReleaseUser();
    ProcessWide<ResourceManager>::ReleaseUser();
    return 0;
}
