/*
 * Screens the settings file twice: for well-formed XML before the base class reads it, then for
 * whether that read succeeded, since well-formed XML can still be no property file. Either failure
 * moves the file away and records the outcome in two members. If the move failed, later changes
 * stay in memory only.
 */
#include "core/settings/SettingsFile.h"
#include "core/settings/DataFolders.h"
#include "core/text/SafeXmlText.h"

namespace
{
    // JUCE's reader hangs or reads out of bounds on some files; only well-formed XML is
    // given to it.
    bool IsSafeToRead (const juce::File& location)
    {
        juce::MemoryBlock bytes;
        // A missing file passes, so a first start reports no problem; one that exists but cannot
        // be loaded fails.
        if (! location.existsAsFile())
            return true;
        return location.loadFileAsData (bytes)
            && SafeXmlText::IsWellFormed (static_cast<const char*> (bytes.getData()), bytes.getSize());
    }
}

SettingsFile::SettingsFile (const juce::File& location, const Options& fileOptions)
    : SettingsFile (location, fileOptions, IsSafeToRead (location) ? SetAside {} : SetAsideUnreadable (location))
{
}

// An empty File gives the base class nothing to read when the bad file is still in place.
SettingsFile::SettingsFile (const juce::File& location, const Options& fileOptions, SetAside beforeReading)
    : juce::PropertiesFile (beforeReading.keepUnreadableFile ? juce::File() : location, fileOptions),
      readProblem (beforeReading.problem),
      keepUnreadableFile (beforeReading.keepUnreadableFile)
{
    // After an early set-aside, a second call would replace the message that names the kept copy.
    if (readProblem.isNotEmpty() || isValidFile())
        return;

    const auto afterReading = SetAsideUnreadable (location);
    readProblem = afterReading.problem;
    keepUnreadableFile = afterReading.keepUnreadableFile;
}

SettingsFile::SetAside SettingsFile::SetAsideUnreadable (const juce::File& location)
{
    SetAside result;
    result.problem = "Settings file " + location.getFullPathName() + " could not be read; starting with the default settings";

    if (location.existsAsFile())
    {
        // An earlier ".bad" file keeps its name and contents; this one gets a numbered name.
        const auto kept = juce::File (location.getFullPathName() + ".bad").getNonexistentSibling();
        result.keepUnreadableFile = ! location.moveFileTo (kept);
        result.problem << (result.keepUnreadableFile ? "; it could not be set aside, so settings will not be saved"
                                                     : "; the unreadable file is kept as " + kept.getFullPathName());
    }
    return result;
}

void SettingsFile::propertyChanged()
{
    // Returning before the base call also leaves nothing marked for a later save.
    if (keepUnreadableFile)
        return;

    CreatePrivateFolder (getFile().getParentDirectory());

    // With no save delay this writes the file at once, through a temporary file.
    juce::PropertiesFile::propertyChanged();

    // Each save replaces the file with a new one, so the permissions must be set again.
    if (! needsToBeSaved())
        RestrictToOwner (getFile());
}
