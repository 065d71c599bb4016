// The writer of one log file: every line carries the local time of day to the millisecond.
// It is reached only through LogText, never installed as JUCE's current logger, so that a
// host's or another plug-in's logger is left alone.
#pragma once

#include <juce_core/juce_core.h>

class TimeStampLogger : public juce::FileLogger
{
public:
    // Starts a new log in the folder, named after the moment it starts, with JUCE's banner
    // and the welcome message; null when no file can be made there.
    static std::unique_ptr<TimeStampLogger> StartIn (const juce::File& folder, const juce::String& welcomeMessage);

    void logMessage (const juce::String& message) override;

private:
    TimeStampLogger (const juce::File& file, const juce::String& welcomeMessage);
};
