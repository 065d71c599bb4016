#include "PSContainer.h"
#include "EightiesAnimation.h"
#include "PSLayout.h"
#include "../controls/ControlTypeNames.h"
#include "core/logging/Log.h"
#include "../core/PSCore.h"
#include "../core/PSHost.h"
#include "../core/PSPrefs.h"
#include "editor/cables/CableMgr.h"

namespace
{
    juce::File GetPluginPropertiesFile()
    {
        return juce::File (PSPrefs::GetInstance()->GetProductDataPath ("Settings", false))
                   .getChildFile (PluginPropertiesFile::FileName);
    }

    // An empty name cannot be stored: the file format has no way to read it back.
    bool IsStorableName (const juce::String& name)
    {
        return name.isNotEmpty();
    }

    // The file holds these kinds only; anything else is kept as void, so that every
    // instance can still read the file.
    juce::var StorableValue (const juce::var& value)
    {
        if (value.isInt() || value.isBool() || value.isDouble() || value.isInt64() || value.isString()
            || value.isBinaryData())
            return value;
        return {};
    }
}

PSContainer::PSContainer (PSCore& owner) : PSComponent (&owner, this), core (owner)
{
    LoadBackdropTile();
    waitingAnimation = std::make_unique<EightiesAnimation>();
    addAndMakeVisible (*waitingAnimation);
    waitingAnimation->Start();
    LoadPluginProperties();
    startTimer (PropertiesTimerId, PropertiesCheckIntervalMs);
    CreateCableMgr();
}

void PSContainer::CreateCableMgr()
{
    if (cableMgr != nullptr || ! PSPrefs::GetInstance()->Options.OfferCables)
        return;
    cableMgr = std::make_unique<CableMgr> (core);
    addAndMakeVisible (*cableMgr);
}

juce::String PSContainer::GetTypeName()
{
    return ControlTypeNames::Module;
}

ResourceId PSContainer::GetResourceId (const juce::String& resourceName)
{
    return ResourceId::FromText (resourceName);
}

void PSContainer::LoadPluginProperties()
{
    const juce::ScopedLock sl (propertiesLock);
    pluginPropertiesFile = GetPluginPropertiesFile();
    if (! pluginPropertiesFile.existsAsFile())
        return;

    // The stamp before the content: should another writer replace the file in between, the
    // next check sees a newer stamp and reads the file again.
    const auto stamp = PluginPropertiesFile::ReadStamp (pluginPropertiesFile);
    auto result = PluginPropertiesFile::Read (pluginPropertiesFile);
    if (result.store.isValid())
    {
        pluginProperties = result.store;
    }
    else
    {
        LogText ("Invalid plugin_properties file.  Resetting. (" + pluginPropertiesFile.getFullPathName()
                 + ": " + result.problem + ")");
        pluginProperties = juce::ValueTree (PluginPropertiesFile::StoreType);
    }
    lastSeenFileStamp = stamp;
}

void PSContainer::SavePluginProperties()
{
    const juce::ScopedLock sl (propertiesLock);
    if (! pluginProperties.isValid())
        return;

    // On failure the old file stays; the store keeps its values for the next write.
    if (const auto stamp = PluginPropertiesFile::Write (pluginPropertiesFile, pluginProperties))
        lastSeenFileStamp = *stamp;
}

bool PSContainer::HasPluginProperty (const juce::String& key) const
{
    const juce::ScopedLock sl (propertiesLock);
    return IsStorableName (key) && pluginProperties.isValid() && pluginProperties.hasProperty (key);
}

juce::var PSContainer::GetPluginProperty (const juce::String& key) const
{
    const juce::ScopedLock sl (propertiesLock);
    if (! HasPluginProperty (key))
        return {};
    return pluginProperties.getProperty (key);
}

int PSContainer::GetPluginPropertyDataSize (const juce::String& key) const
{
    const juce::ScopedLock sl (propertiesLock);
    if (! HasPluginProperty (key))
        return 0;
    const auto* block = pluginProperties.getProperty (key).getBinaryData();
    return block != nullptr ? (int) block->getSize() : 0;
}

void PSContainer::SetPluginProperty (const juce::String& key, const juce::var& value)
{
    if (! IsStorableName (key))
        return;

    const juce::ScopedLock sl (propertiesLock);
    if (! pluginProperties.isValid())
        pluginProperties = juce::ValueTree (PluginPropertiesFile::StoreType);
    pluginProperties.setProperty (key, StorableValue (value), nullptr);
    SavePluginProperties();
}

void PSContainer::SetPluginPropertyData (const juce::String& key, const void* bytes, int size)
{
    // A negative size from the module means nothing, not a few gigabytes.
    const auto numBytes = (size_t) juce::jmax (0, size);
    SetPluginProperty (key, bytes != nullptr ? juce::MemoryBlock (bytes, numBytes)
                                              : juce::MemoryBlock (numBytes, true));
}

bool PSContainer::RemovePluginProperty (const juce::String& key)
{
    const juce::ScopedLock sl (propertiesLock);
    if (! HasPluginProperty (key))
        return false;
    pluginProperties.removeProperty (key, nullptr);
    SavePluginProperties();
    return true;
}

void PSContainer::CheckPluginPropertiesFile()
{
    {
        const juce::ScopedLock sl (propertiesLock);
        if (! pluginPropertiesFile.existsAsFile()
            || PluginPropertiesFile::ReadStamp (pluginPropertiesFile) == lastSeenFileStamp)
            return;
        LoadPluginProperties();
    }

    // Outside the store's lock: the module may take locks of its own in there while another
    // of its threads waits for the store.
    if (core.Module != nullptr)
        core.Module->HandleEvent (nullptr, ModuleEvent::PropertiesChanged, 0.0, 0, 0, 0, nullptr);
}

void PSContainer::timerCallback (int timerId)
{
    if (timerId == PropertiesTimerId)
        CheckPluginPropertiesFile();
}
