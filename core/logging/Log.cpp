/*
 * Passes log lines to one shared writer, or to the debug output without one, and looks after the
 * log files in a folder. The lock guards the writer pointer and is held while a line is written.
 * File names carry the order of the logs: NameStem writes the start time into a name, AgeOf reads
 * it back for sorting, and NumberAfterStem serves both the sorting and the choice of the next free
 * number. The name's layout must therefore change in all of them together.
 */
#include "core/logging/Log.h"
#include "core/logging/TimeStampLogger.h"
#include <juce_gui_basics/juce_gui_basics.h>
#include <cstring>

namespace
{
    constexpr int logsKeptBeforeANewOne = 19;

    // Declared before the writer, so that at exit it is destroyed after it.
    juce::CriticalSection writerLock;
    std::unique_ptr<TimeStampLogger> writer;

    struct LogAge
    {
        juce::Time started;
        int number = 1;   // "(2)", "(3)": later logs of the same second
    };

    bool MatchesPattern (const juce::String& text, const char* pattern)
    {
        // Equal lengths are settled first, so the loop below cannot run past the text. A '9' in
        // the pattern stands for any digit; other characters must match exactly.
        if (text.length() != (int) std::strlen (pattern))
            return false;
        for (int i = 0; pattern[i] != 0; ++i)
            if (pattern[i] == '9' ? ! juce::CharacterFunctions::isDigit (text[i]) : text[i] != (juce::juce_wchar) pattern[i])
                return false;
        return true;
    }

    juce::String NameStem (juce::Time start)
    {
        // The result has 22 characters for a four-digit year, "Log" and 19 for the time; AgeOf
        // cuts names at these positions.
        return "Log" + start.formatted ("%Y-%m-%d_%H-%M-%S");
    }

    // The number of a log of that second: 1 for "", n for "(n)"; 0 when it is none.
    int NumberAfterStem (const juce::String& rest)
    {
        if (rest.isEmpty())
            return 1;
        // "(12)" gives 12. "()" is too short and gives 0, and "(0)" also comes out as 0, so
        // neither counts as a log's number.
        if (rest.length() > 2 && rest.startsWithChar ('(') && rest.endsWithChar (')')
            && rest.substring (1, rest.length() - 1).containsOnly ("0123456789"))
            return rest.substring (1, rest.length() - 1).getIntValue();
        return 0;
    }

    // "Log2024-05-01_13-45-07" and "Log2024-05-01_13-45-07(2)".
    LogAge AgeOf (const juce::File& file)
    {
        const auto name = file.getFileNameWithoutExtension();
        // A shorter name just yields a shorter stamp, which the pattern test then turns down.
        const auto stamp = name.substring (3, 22);
        const int number = NumberAfterStem (name.substring (22));

        if (name.startsWith ("Log") && MatchesPattern (stamp, "9999-99-99_99-99-99") && number > 0)
        {
            const auto field = [&stamp] (int start, int length) { return stamp.substring (start, start + length).getIntValue(); };
            // JUCE counts months from 0, so "05" is passed as 4. The final true reads the fields
            // as local time, matching how NameStem wrote them.
            const juce::Time started (field (0, 4), field (5, 2) - 1, field (8, 2), field (11, 2), field (14, 2), field (17, 2), 0, true);
            return { started, number };
        }

        return { file.getLastModificationTime(), 1 };
    }
}

void LogText (const juce::String& text)
{
    // Held through the write, so lines from different threads do not mix and the writer cannot be
    // swapped halfway through one.
    const juce::ScopedLock sl (writerLock);
    if (writer != nullptr)
        writer->logMessage (text);
    else
        juce::Logger::outputDebugString (text);
}

void InstallLogWriter (std::unique_ptr<TimeStampLogger> newWriter)
{
    const juce::ScopedLock sl (writerLock);
    // The old writer ends up in the parameter, which outlives the lock, so its deletion happens
    // after the lock is released.
    std::swap (writer, newWriter);
}

void RemoveLogWriter()
{
    InstallLogWriter (nullptr);
}

bool IsLogWriterInstalled()
{
    const juce::ScopedLock sl (writerLock);
    return writer != nullptr;
}

juce::File GetLogWriterFile()
{
    const juce::ScopedLock sl (writerLock);
    return writer != nullptr ? writer->getLogFile() : juce::File();
}

juce::Array<juce::File> FindLogsNewestFirst (const juce::File& folder)
{
    auto logs = folder.findChildFiles (juce::File::findFiles, false, "*.txt");

    // Ages are worked out once per file before sorting. The comparisons then need no disk access
    // and cannot see a modification time change halfway.
    std::vector<std::pair<LogAge, juce::File>> aged;
    for (const auto& log : logs)
        aged.emplace_back (AgeOf (log), log);

    std::stable_sort (aged.begin(), aged.end(), [] (const auto& a, const auto& b)
    {
        if (a.first.started != b.first.started)
            return a.first.started > b.first.started;
        // Within one second the higher number is the later log, so "(3)" comes before "(2)", and
        // both before the plain name.
        return a.first.number > b.first.number;
    });

    logs.clearQuick();
    for (const auto& entry : aged)
        logs.add (entry.second);
    return logs;
}

juce::File NextLogFile (const juce::File& folder, juce::Time start)
{
    const auto stem = NameStem (start);

    // With no log of that second the plain name is used. The plain name alone counts as 1 and
    // leads to "(2)"; a lone "(3)" leads to "(4)". Names with any other ending count as 0 and
    // change nothing. The file is only named here, not created.
    int highest = 0;
    for (const auto& log : folder.findChildFiles (juce::File::findFiles, false, stem + "*.txt"))
        highest = juce::jmax (highest, NumberAfterStem (log.getFileNameWithoutExtension().substring (stem.length())));

    return folder.getChildFile (stem + (highest == 0 ? juce::String() : "(" + juce::String (highest + 1) + ")") + ".txt");
}

void PruneOldLogs (const juce::File& folder)
{
    // The list is newest first, so deletion starts at index 19: of 21 files the last two go. Every
    // "*.txt" file directly in the folder counts, whatever its name.
    const auto logs = FindLogsNewestFirst (folder);
    // A log that cannot be deleted stays; the others still go.
    for (int i = logsKeptBeforeANewOne; i < logs.size(); ++i)
        logs[i].deleteFile();
}

void LogMachineDescription (const juce::String& displayName, const juce::String& version)
{
    using juce::SystemStats;
    const auto yesNo = [] (bool flag) { return juce::String (flag ? "true" : "false"); };
    const auto computer = SystemStats::getComputerName();

    // Each line takes the lock by itself, so lines from other threads may fall between these.
    LogText (displayName + " version = " + version);
    LogText ("O/S = " + SystemStats::getOperatingSystemName() + (sizeof (void*) == 8 ? " (64 bits)" : " ( 32 bits )"));
    LogText ("Actual Computer Name = " + computer);
    LogText ("Host Name = " + computer);
    LogText ("Display Language = " + SystemStats::getDisplayLanguage());
    LogText ("Num CPUS = " + juce::String (SystemStats::getNumCpus()) + " # Physical CPUS = " + juce::String (SystemStats::getNumPhysicalCpus()));
    LogText ("CPU Speed = " + juce::String (SystemStats::getCpuSpeedInMegahertz()) + " MegaHz");
    LogText ("RAM = " + juce::String (SystemStats::getMemorySizeInMegabytes() + 1) + " MB");
    LogText ("CPU Model = " + SystemStats::getCpuModel().trim());
    LogText ("CPU Vendor = " + SystemStats::getCpuVendor());
    LogText ("SSE: " + yesNo (SystemStats::hasSSE()) + ", SSE2: " + yesNo (SystemStats::hasSSE2())
             + ", SSE3: " + yesNo (SystemStats::hasSSE3()) + ", SSE41: " + yesNo (SystemStats::hasSSE41())
             + ", SSE42: " + yesNo (SystemStats::hasSSE42()) + ", MMX: " + yesNo (SystemStats::hasMMX()));
    LogText ("Build = Linux");

    const auto& displays = juce::Desktop::getInstance().getDisplays().displays;
    // Displays are numbered from 0 in JUCE's order; the main one is known by its "(MAIN)" mark,
    // not by its number.
    for (int i = 0; i < displays.size(); ++i)
    {
        const auto& display = displays.getReference (i);
        const auto& area = display.totalArea;
        LogText ("Display " + juce::String (i) + " DPI = " + juce::String (display.dpi) + " & scale = " + juce::String (display.scale));
        LogText ("Display " + juce::String (i) + "  Size = " + juce::String (area.getX()) + " " + juce::String (area.getY()) + " "
                 + juce::String (area.getWidth()) + " " + juce::String (area.getHeight()) + (display.isMain ? " (MAIN)" : ""));
    }
}
