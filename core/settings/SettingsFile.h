// The settings file: JUCE's property file in its XML form. Every write goes to a
// temporary file that replaces the old one only when complete, and leaves the file
// readable by the user only. A file that is there but cannot be read is set aside with a
// ".bad" suffix, so that the first write of the defaults never destroys a user's settings.
#pragma once

#include <juce_data_structures/juce_data_structures.h>

class SettingsFile : public juce::PropertiesFile
{
public:
    SettingsFile (const juce::File& location, const Options& fileOptions);

    // A line for the log when the file was there but could not be read; empty otherwise.
    const juce::String& GetReadProblem() const { return readProblem; }

private:
    void propertyChanged() override;

    juce::String readProblem;
    // An unreadable file that could not be set aside is never written over.
    bool keepUnreadableFile = false;
};
