#include "core/logging/TimeStampLogger.h"
#include "core/settings/DataFolders.h"
#include "core/logging/Log.h"

namespace
{
    // Enough for many logs started within one second; a folder that refuses them all is
    // not worth waiting on.
    constexpr int maxNameAttempts = 100;

    // "HH:MM:SS.mmm " of the moment.
    juce::String TimeStamp (juce::Time time)
    {
        return time.formatted ("%H:%M:%S") + "." + juce::String (time.getMilliseconds()).paddedLeft ('0', 3) + " ";
    }
}

std::unique_ptr<TimeStampLogger> TimeStampLogger::StartIn (const juce::File& folder, const juce::String& welcomeMessage)
{
    for (int attempt = 0; attempt < maxNameAttempts; ++attempt)
    {
        // Created here, exclusively: another process may be starting a log in the same second.
        const auto file = NextLogFile (folder, juce::Time::getCurrentTime());
        if (CreatePrivateFile (file))
            return std::unique_ptr<TimeStampLogger> (new TimeStampLogger (file, welcomeMessage));
        if (! file.exists())
            break;
    }
    return nullptr;
}

// A negative size limit: the fresh file must not be trimmed, which would delete and
// recreate it without its private permissions.
TimeStampLogger::TimeStampLogger (const juce::File& file, const juce::String& welcomeMessage)
    : juce::FileLogger (file, welcomeMessage, -1)
{
}

void TimeStampLogger::logMessage (const juce::String& message)
{
    juce::FileLogger::logMessage (TimeStamp (juce::Time::getCurrentTime()) + message);
}
