// The instance log. Every log line of the shell and of the module goes through LogText:
// into the current log file while logging is on, to the platform's debug output otherwise.
#pragma once

#include <juce_core/juce_core.h>

class TimeStampLogger;

// Any thread.
void LogText (const juce::String& text);

// The process's one log writer (message thread). Taking it away waits for a line that
// another thread is writing through it, so no line is written through a deleted writer.
void InstallLogWriter (std::unique_ptr<TimeStampLogger> writer);
void RemoveLogWriter();
bool IsLogWriterInstalled();
// The file the log writer writes; none while logging is off.
juce::File GetLogWriterFile();

// The "*.txt" files directly in the folder, newest first. A log's age is the start time
// in its own name (the system keeps no creation time); a file named otherwise counts by
// its modification time.
juce::Array<juce::File> FindLogsNewestFirst (const juce::File& folder);

// The file for a log started at that moment: "Log" and the local time, with "(2)", "(3)"
// for later logs of the same second, always above the highest number that second has, so
// that a name freed by pruning is never taken again by a newer log.
juce::File NextLogFile (const juce::File& folder, juce::Time start);

// Before a new log starts: leaves at most the 19 newest logs, so that with the new one
// the folder holds 20.
void PruneOldLogs (const juce::File& folder);

// The lines that open every log after the banner: the product and the machine it runs on.
void LogMachineDescription (const juce::String& displayName, const juce::String& version);
