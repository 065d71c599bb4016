#include "PSContainer.h"
#include "../core/Log.h"
#include "../core/PSCore.h"
#include "../core/PSHost.h"
#include "../core/PSPrefs.h"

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

PSContainer::PSContainer (PSCore& owner) : core (owner)
{
    LoadPluginProperties();
    startTimer (PropertiesTimerId, PropertiesCheckIntervalMs);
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

bool PSContainer::HasPluginProperty (const juce::String& name) const
{
    const juce::ScopedLock sl (propertiesLock);
    return IsStorableName (name) && pluginProperties.isValid() && pluginProperties.hasProperty (name);
}

juce::var PSContainer::GetPluginProperty (const juce::String& name) const
{
    const juce::ScopedLock sl (propertiesLock);
    if (! HasPluginProperty (name))
        return {};
    return pluginProperties.getProperty (name);
}

int PSContainer::GetPluginPropertyDataSize (const juce::String& name) const
{
    const juce::ScopedLock sl (propertiesLock);
    if (! HasPluginProperty (name))
        return 0;
    const auto* block = pluginProperties.getProperty (name).getBinaryData();
    return block != nullptr ? (int) block->getSize() : 0;
}

void PSContainer::SetPluginProperty (const juce::String& name, const juce::var& value)
{
    if (! IsStorableName (name))
        return;

    const juce::ScopedLock sl (propertiesLock);
    if (! pluginProperties.isValid())
        pluginProperties = juce::ValueTree (PluginPropertiesFile::StoreType);
    pluginProperties.setProperty (name, StorableValue (value), nullptr);
    SavePluginProperties();
}

void PSContainer::SetPluginPropertyData (const juce::String& name, const void* bytes, int size)
{
    // A negative size from the module means nothing, not a few gigabytes.
    const auto numBytes = (size_t) juce::jmax (0, size);
    SetPluginProperty (name, bytes != nullptr ? juce::MemoryBlock (bytes, numBytes)
                                              : juce::MemoryBlock (numBytes, true));
}

bool PSContainer::RemovePluginProperty (const juce::String& name)
{
    const juce::ScopedLock sl (propertiesLock);
    if (! HasPluginProperty (name))
        return false;
    pluginProperties.removeProperty (name, nullptr);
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
