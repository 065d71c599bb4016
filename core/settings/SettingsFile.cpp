#include "core/settings/SettingsFile.h"
#include "core/settings/DataFolders.h"

SettingsFile::SettingsFile (const juce::File& location, const Options& fileOptions)
    : juce::PropertiesFile (location, fileOptions)
{
    if (isValidFile())
        return;

    readProblem = "Settings file " + location.getFullPathName() + " could not be read; starting with the default settings";

    if (location.existsAsFile())
    {
        const auto kept = juce::File (location.getFullPathName() + ".bad").getNonexistentSibling();
        keepUnreadableFile = ! location.moveFileTo (kept);
        readProblem << (keepUnreadableFile ? "; it could not be set aside, so settings will not be saved"
                                           : "; the unreadable file is kept as " + kept.getFullPathName());
    }
}

void SettingsFile::propertyChanged()
{
    if (keepUnreadableFile)
        return;

    CreatePrivateFolder (getFile().getParentDirectory());

    // With no save delay this writes the file at once, through a temporary file.
    juce::PropertiesFile::propertyChanged();

    if (! needsToBeSaved())
        RestrictToOwner (getFile());
}
