/*
 * Passes text to JUCE's current logger, or to debug output without one.
 */
#include "Log.h"

void LogText (const juce::String& text)
{
    juce::Logger::writeToLog (text);
}
