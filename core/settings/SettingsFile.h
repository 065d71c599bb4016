// The settings file: JUCE's property file in its XML form. Every write goes to a
// temporary file that replaces the old one only when complete, and leaves the file
// readable by the user only. A file that is there but cannot be read is set aside with a
// ".bad" suffix, so that the first write of the defaults never destroys a user's settings;
// so is one that JUCE's XML reader would never finish reading.
#pragma once

#include <juce_data_structures/juce_data_structures.h>

class SettingsFile : public juce::PropertiesFile
{
public:
    SettingsFile (const juce::File& location, const Options& fileOptions);

    // A line for the log when the file was there but could not be read; empty otherwise.
    const juce::String& GetReadProblem() const { return readProblem; }

private:
    // A file that is there but cannot be read, moved aside, or left where it is when it
    // cannot be moved (and then never written over).
    struct SetAside
    {
        juce::String problem;
        bool keepUnreadableFile = false;
    };
    static SetAside SetAsideUnreadable (const juce::File& location);

    // A file JUCE's reader must not see is set aside before the base class reads it.
    SettingsFile (const juce::File& location, const Options& fileOptions, SetAside beforeReading);

    void propertyChanged() override;

    juce::String readProblem;
    // An unreadable file that could not be set aside is never written over.
    bool keepUnreadableFile = false;
};
