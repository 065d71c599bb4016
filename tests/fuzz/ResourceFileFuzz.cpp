// Feeds arbitrary bytes to the resource file's reader and, when it accepts them, does with
// the resources what the shell does: registers them in the resource store (fonts become
// typefaces), loads and queries the skins, decodes the pictures (every frame of a GIF, as an
// animated image does) and parses the SVG, then gives everything back. Seeds that reach the
// picture readers (PNG, JPEG, GIF, BMP and SVG) come from make-picture-seeds.py.
#include "controls/resources/PSSkin.h"
#include "controls/resources/ResourceManager.h"
#include "controls/resources/ResourceType.h"
#include "controls/resources/SvgDrawableCache.h"
#include "core/logging/Log.h"
#include "core/ProcessWide.h"
#include "DecodePicture.h"
#include "TreeBytes.h"

// The fuzz target keeps no log.
void LogText (const juce::String&) {}

namespace
{
    // The reader accepted the bytes, so JUCE's reader must have taken every one of them and
    // built the very tree the reader built.
    juce::ValueTree ReadCheckingJuceAgrees (const uint8_t* data, size_t size)
    {
        const auto result = ValueTreeStreamReader::Read (data, size, ResourceManager::ResourceFileLimits);
        if (! result.tree.isValid())
            return {};

        juce::MemoryInputStream in (data, size, false);
        const auto tree = juce::ValueTree::readFromStream (in);
        if (! in.isExhausted() || TreeBytes (tree) != TreeBytes (result.tree))
            __builtin_trap();
        return result.tree;
    }

    void QuerySkin (const PSSkin& skin)
    {
        for (int s = 0; s < skin.FindSection (skin.GetSectionName (0)) + 2; ++s)
        {
            const auto section = skin.GetSectionName (s);
            for (int e = 0; e < 8; ++e)
            {
                skin.GetImageIdAt (s, e);
                for (const auto* state : { "normal", "hover", "pushed", "disabled", "hitTest", "mask" })
                {
                    skin.GetEntryType (section, state);
                    skin.GetEntryData (section, state).toString();
                    skin.GetProperty (section, state, "color").toString();
                }
            }
        }
        juce::Array<TezzResource*> held;
        skin.GetResources (held);
        skin.GetSkinProperty ("dialSize").toString();
    }

    void UseResource (TezzResource& resource, SvgDrawableCache& cache)
    {
        if (resource.GetType() == ResourceType::Skin)
        {
            PSSkin skin;
            resource.LoadSkin (skin);
            QuerySkin (skin);
        }
        else if (resource.GetType() == ResourceType::Image)
        {
            DecodePicture (resource, cache);
        }
    }
}

// JUCE stays initialised until the process ends: shutting it down from a static destructor
// would run after JUCE's own statics are gone.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    juce::initialiseJuce_GUI();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto manifest = ReadCheckingJuceAgrees (data, size);
    if (! manifest.isValid())
        return 0;

    auto& manager = ProcessWide<ResourceManager>::AddUser();
    auto& cache = ProcessWide<SvgDrawableCache>::AddUser();

    // As the module panel registers them, with no folder to read picture files from.
    const auto resources = manifest.getChildWithName ("resources");
    manager.AddResources (resources, {});
    juce::Array<ResourceId> registered;
    for (const auto& entry : resources)
    {
        const auto id = ResourceId::FromText (entry.getProperty (TezzResource::IdKey).toString());
        if (! id.IsZero())
            registered.addIfNotAlreadyThere (id);
    }

    for (const auto& id : registered)
        if (auto* resource = manager.FindResource (id, true))
        {
            UseResource (*resource, cache);
            manager.ReleaseResource (id);
        }

    for (const auto& id : registered)
        manager.ReleaseResource (id);
    manager.FindFont ("a");

    ProcessWide<SvgDrawableCache>::ReleaseUser();
    ProcessWide<ResourceManager>::ReleaseUser();
    return 0;
}
