// Where the factory and the user presets live, and the choice of the user preset folder.
#include "presets/database/PresetDB.h"
#include "core/logging/Log.h"
#include "core/PSPrefs.h"

namespace
{
    juce::String WithSeparator (const juce::File& folder)
    {
        return folder.getFullPathName() + juce::File::getSeparatorString();
    }
}

juce::String PresetDB::GetDefaultUserPresetFolder()
{
    return WithSeparator (juce::File (PSPrefs::GetInstance()->GetProductDataPath ({}, false)).getChildFile ("Presets"));
}

juce::String PresetDB::GetFactoryPresetFolder()
{
    // The installation puts the product's shared content in the common data root.
    return WithSeparator (juce::File (PSPrefs::GetInstance()->GetProductDataPath ("Factory Presets", true)));
}

juce::String PresetDB::GetUserPresetFolder()
{
    const juce::ScopedLock lock (DatabaseLock);
    return userPresetFolder.isEmpty() ? GetDefaultUserPresetFolder() : userPresetFolder;
}

bool PresetDB::SetUserPresetFolder (juce::String folder)
{
    if (folder.isEmpty() || ! juce::File::isAbsolutePath (folder))
        return false;

    const juce::File requested (folder);
    const juce::File factory (GetFactoryPresetFolder());
    if (requested == factory)
    {
        LogText ("Error: Cannot set user preset path to the factory preset folder!");
        return false;
    }
    if (requested.isAChildOf (factory))
    {
        LogText ("Error: Cannot set user preset folder to be inside of the factory preset folder!");
        return false;
    }

    if (! folder.endsWith (juce::File::getSeparatorString()))
        folder << juce::File::getSeparatorString();

    const bool exists = requested.exists();
    {
        const juce::ScopedLock lock (DatabaseLock);
        userPresetFolder = exists ? folder : GetDefaultUserPresetFolder();
    }
    // A folder missing now (an unplugged drive) may be back at the next start: the stored
    // choice stays and the default serves this run only.
    if (exists)
        PSPrefs::GetInstance()->StoreUserPresetFolder (folder);
    else
        LogText ("User preset folder " + folder + " is missing; using " + GetDefaultUserPresetFolder() + " for now");

    RequestRescan();
    return true;
}
