// The log: file names, the banner and machine description, stamped lines, pruning of old
// logs, clearing, the fallback folder, writers coming and going under other threads, and
// what the processor's start-up writes.
#include "support/ScopedEnvironment.h"
#include "support/ModuleFixture.h"
#include "support/TestHome.h"
#include "core/logging/Log.h"
#include "core/logging/TimeStampLogger.h"
#include <optional>
#include <regex>
#include <thread>

namespace
{
    // The stamp is twelve characters and a space, as in "12:34:56.789 text". An empty text after
    // the space matches too.
    const std::regex stampedLine (R"(^\d\d:\d\d:\d\d\.\d{3} .*)");

    bool IsStamped (const juce::String& line)
    {
        return std::regex_match (line.toStdString(), stampedLine);
    }

    juce::Array<juce::File> Logs (const juce::File& folder = TestHome::LogFolder())
    {
        // Looks in this folder only, not below it, and takes any .txt file, so "notes.txt" counts
        // here as well. The order is whatever the file system gives.
        return folder.findChildFiles (juce::File::findFiles, false, "*.txt");
    }

    juce::StringArray LinesOf (const juce::File& log)
    {
        // Text that ends with a line end yields one empty entry too many. Only that one is
        // dropped; blank lines elsewhere stay, because tests address the banner lines by index.
        auto lines = juce::StringArray::fromLines (log.loadFileAsString());
        if (lines.size() > 0 && lines[lines.size() - 1].isEmpty())
            lines.remove (lines.size() - 1);   // after the last line end
        return lines;
    }

    juce::StringArray NamesOf (const juce::Array<juce::File>& files)
    {
        juce::StringArray names;
        for (const auto& file : files)
            names.add (file.getFileName());
        // Sorted, with case respected, so that two sets of files can be compared without depending
        // on the order they were found in.
        names.sort (false);
        return names;
    }
}

class LogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test has to begin without a writer and without a log folder, otherwise counts of
        // log files would include leftovers. The release comes first because a log still being
        // written would sit in the folder deleted below.
        PSPrefs::Release();   // a store an earlier test left behind without users
        ASSERT_FALSE (IsLogWriterInstalled());
        TestHome::LogFolder().deleteRecursively();

        PSPrefs::AddRef();
        prefs = PSPrefs::GetInstance();
        // The name and version given here come back in the banner, "Zentha 1.0.8 firing up -
        // caution!", and the name also in the fallback path "Zentha/Logs".
        prefs->SetProductIdentity ("Zentha", "Zentha", "1.0.8", {}, {}, {});
    }

    void TearDown() override
    {
        // Gives back the reference taken in SetUp before the folder goes, so prefs must not be
        // used after this.
        PSPrefs::Release();
        TestHome::LogFolder().deleteRecursively();
    }

    PSPrefs* prefs = nullptr;
};

TEST_F (LogTest, ANewLogIsNamedAfterItsStartAndOpensWithTheBannerAndTheMachine)
{
    const auto nameAt = [] (juce::Time time) { return "Log" + time.formatted ("%Y-%m-%d_%H-%M-%S") + ".txt"; };
    // The two times bracket the moment the log is named. The name runs from year to second in
    // fixed widths, so comparing names as text compares their times, and the test holds even if
    // the second changes in between.
    const auto before = juce::Time::getCurrentTime();
    EXPECT_TRUE (prefs->SetLoggingOn (true, false));
    LogText ("first line");
    const auto after = juce::Time::getCurrentTime();

    const auto logs = Logs();
    ASSERT_EQ (logs.size(), 1);
    const auto name = logs[0].getFileName();
    EXPECT_TRUE (std::regex_match (name.toStdString(), std::regex (R"(Log\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.txt)"))) << name;
    EXPECT_GE (name, nameAt (before));
    EXPECT_LE (name, nameAt (after));

    const auto lines = LinesOf (logs[0]);
    ASSERT_GE (lines.size(), 18);
    EXPECT_EQ (lines[0], "");
    EXPECT_EQ (lines[1], juce::String::repeatedString ("*", 58));
    EXPECT_EQ (lines[2], "Zentha 1.0.8 firing up - caution!");
    EXPECT_TRUE (lines[3].startsWith ("Log started: ")) << lines[3];

    // After the banner every line carries the time of day to the millisecond.
    juce::StringArray stamped;
    for (int i = 4; i < lines.size(); ++i)
    {
        if (lines[i].isEmpty())
            continue;
        EXPECT_TRUE (IsStamped (lines[i])) << lines[i];
        // Cuts the twelve stamp characters and the space: "12:34:56.789 first line" becomes "first
        // line".
        stamped.add (lines[i].substring (13));
    }

    // Beginnings of the lines in the order they must appear; what depends on the machine is left
    // open. The fixed indexes below follow this list: 6 is the CPU speed, 7 the RAM, 10 the SSE
    // line, and 12 is the first line after it.
    const juce::StringArray description { "Zentha version = 1.0.8", "O/S = Linux (64 bits)", "Actual Computer Name = ",
                                          "Host Name = ", "Display Language = ", "Num CPUS = ", "CPU Speed = ", "RAM = ",
                                          "CPU Model = ", "CPU Vendor = ", "SSE: ", "Build = Linux" };
    ASSERT_GE (stamped.size(), description.size() + 1);
    for (int i = 0; i < description.size(); ++i)
        EXPECT_TRUE (stamped[i].startsWith (description[i])) << stamped[i];
    EXPECT_TRUE (stamped[6].endsWith (" MegaHz")) << stamped[6];
    EXPECT_TRUE (stamped[7].endsWith (" MB")) << stamped[7];
    EXPECT_TRUE (std::regex_match (stamped[10].toStdString(),
                                   std::regex ("SSE: (true|false), SSE2: (true|false), SSE3: (true|false), "
                                               "SSE41: (true|false), SSE42: (true|false), MMX: (true|false)")));
    // Under the test display there is one screen, the main one.
    EXPECT_TRUE (stamped[12].startsWith ("Display 0 DPI = ")) << stamped[12];
    EXPECT_TRUE (stamped[13].startsWith ("Display 0  Size = ") && stamped[13].endsWith (" (MAIN)")) << stamped[13];
    EXPECT_EQ (stamped[stamped.size() - 1], "first line");

    // Checked on the raw text because LinesOf hides which line end was used: it is a carriage
    // return and a line feed, on Linux too.
    EXPECT_TRUE (logs[0].loadFileAsString().endsWith ("first line\r\n"));
    // Octal modes: the owner alone may read and write the log, and the owner alone may enter the
    // folder.
    EXPECT_EQ (TestHome::PermissionsOf (logs[0]), 0600);
    EXPECT_EQ (TestHome::PermissionsOf (TestHome::LogFolder()), 0700);
}

TEST_F (LogTest, StartingOldLogsLeavesTheNineteenNewest)
{
    const auto logName = [] (int second, const char* number = "")
    {
        // The second is padded to two digits so that names sort as text in time order; logName (0,
        // "(2)") gives "Log2020-03-04_05-06-00(2).txt".
        return "Log2020-03-04_05-06-" + juce::String (second).paddedLeft ('0', 2) + number + ".txt";
    };

    struct Row
    {
        const char* name;
        juce::StringArray old;        // oldest first
        juce::StringArray deleted;
    };
    std::vector<Row> rows (4);
    rows[0].name = "25 old logs";
    // Nineteen of the 25 stay, so the six oldest, seconds 0 to 5, must go. With the log just
    // started the folder then holds twenty.
    for (int s = 0; s < 25; ++s)
        rows[0].old.add (logName (s));
    for (int s = 0; s < 6; ++s)
        rows[0].deleted.add (logName (s));

    rows[1].name = "19 old logs";
    for (int s = 0; s < 19; ++s)
        rows[1].old.add (logName (s));

    // Two logs of second 0 and eighteen later ones make twenty, one too many. The name without a
    // number counts as the older of the pair and is the one deleted.
    rows[2].name = "two logs of one second";
    rows[2].old = { logName (0), logName (0, "(2)") };
    for (int s = 1; s < 19; ++s)
        rows[2].old.add (logName (s));
    rows[2].deleted = { logName (0) };

    // Nineteen logs dated 2020 by name plus this file make twenty. Its modification time is set to
    // 2019 below, which makes it the oldest.
    rows[3].name = "a text file without a time in its name counts by its modification time";
    rows[3].old = { "notes.txt" };
    for (int s = 0; s < 19; ++s)
        rows[3].old.add (logName (s));
    rows[3].deleted = { "notes.txt" };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Ends the log of the previous row before its folder is deleted. Without this the
        // switch-on below would find logging already on and start no new log, so nothing would be
        // pruned.
        prefs->SetLoggingOn (false, false);
        TestHome::LogFolder().deleteRecursively();
        ASSERT_TRUE (TestHome::LogFolder().createDirectory());

        // Modification times run against the names: the names decide a log's age.
        for (int i = 0; i < row.old.size(); ++i)
        {
            const auto file = TestHome::LogFolder().getChildFile (row.old[i]);
            ASSERT_TRUE (file.replaceWithText ("old log"));
            const bool isLog = row.old[i].startsWith ("Log");
            // JUCE counts months from 0, so this is 1 January. Each later name gets a time one
            // hour earlier: in the first row second 24 looks a day older than second 0, and
            // pruning by file time would delete the wrong logs.
            file.setLastModificationTime (isLog ? juce::Time (2021, 0, 1, 0, 0) - juce::RelativeTime::hours (i)
                                                : juce::Time (2019, 0, 1, 0, 0));
        }

        prefs->SetLoggingOn (true, false);

        auto expected = row.old;
        for (const auto& gone : row.deleted)
            expected.removeString (gone);

        auto remaining = Logs();
        // The new log is named after the present time and so sorts ahead of the names from 2020.
        // The banner check confirms it is the right file before it is taken out, leaving only old
        // logs to compare.
        const auto current = FindLogsNewestFirst (TestHome::LogFolder())[0];
        EXPECT_TRUE (LinesOf (current).contains ("Zentha 1.0.8 firing up - caution!"));
        remaining.removeFirstMatchingValue (current);
        expected.sort (false);
        EXPECT_EQ (NamesOf (remaining), expected);
    }
}

TEST_F (LogTest, ALaterLogOfTheSameSecondTakesTheNextNumber)
{
    // Month 5 is June, as JUCE counts from 0, hence the 06 in the stem.
    const juce::Time start (2021, 5, 7, 8, 9, 10);
    const juce::String stem ("Log2021-06-07_08-09-10");

    struct Row { juce::StringArray existing; juce::String next; };
    // The next number is one above the highest in use, not the first gap: with "(5)" and the plain
    // name present it is 6. The plain name counts as number 1. In the last row neither a log of
    // another second nor a name with other text after the stem counts.
    const Row rows[] {
        { {}, stem + ".txt" },
        { { stem + ".txt" }, stem + "(2).txt" },
        { { stem + ".txt", stem + "(2).txt" }, stem + "(3).txt" },
        // The first one was pruned: its name is not taken again by a newer log.
        { { stem + "(2).txt" }, stem + "(3).txt" },
        { { stem + "(5).txt", stem + ".txt" }, stem + "(6).txt" },
        { { "Log2021-06-07_08-09-11(4).txt", stem + " copy.txt" }, stem + ".txt" },
    };

    const auto folder = TestHome::LogFolder();
    for (const auto& row : rows)
    {
        folder.deleteRecursively();
        folder.createDirectory();
        // Empty files are enough, since only the names bear on the result.
        for (const auto& name : row.existing)
            folder.getChildFile (name).create();
        EXPECT_EQ (NextLogFile (folder, start).getFileName(), row.next) << row.existing.joinIntoString (", ");
    }
}

TEST_F (LogTest, TheLogStartedLastIsTheNewest)
{
    prefs->SetLoggingOn (true, false);
    LogText ("in the first log");
    // Logging must go off in between, because switching on while a log is running does not begin
    // another. Both logs may fall in the same second, in which case the number in the name has to
    // settle which is newer.
    prefs->SetLoggingOn (false, false);
    prefs->SetLoggingOn (true, false);
    LogText ("in the second log");

    const auto logs = FindLogsNewestFirst (TestHome::LogFolder());
    ASSERT_EQ (logs.size(), 2);
    EXPECT_TRUE (LinesOf (logs[0]).joinIntoString ("\n").contains ("in the second log"));
    EXPECT_TRUE (LinesOf (logs[1]).joinIntoString ("\n").contains ("in the first log"));
    EXPECT_FALSE (LinesOf (logs[0]).joinIntoString ("\n").contains ("in the first log"));
}

TEST_F (LogTest, NothingIsWrittenOrKeptWhileLoggingIsOff)
{
    EXPECT_FALSE (prefs->SetLoggingOn (false, true));
    EXPECT_FALSE (prefs->LoggingOn);
    LogText ("said while off");
    // With logging off, writing a line must not even create the folder.
    EXPECT_FALSE (TestHome::LogFolder().exists());

    // Switching on without storing leaves the setting as it is; a second switch-on changes nothing.
    prefs->SetLoggingOn (true, false);
    prefs->SetLoggingOn (true, true);
    EXPECT_TRUE (prefs->LoggingOn);
    ASSERT_EQ (Logs().size(), 1);
    EXPECT_FALSE (Logs()[0].loadFileAsString().contains ("said while off"));
}

TEST_F (LogTest, ClearingTheLogsDeletesTheProductsLogsAndStartsANewOneWhenLoggingWasOn)
{
    // A folder named Logs next to the product's own folder, holding a file named just like a log.
    // Clearing must go by folder and leave this one alone.
    const auto makerLogs = TestHome::ProductFolder().getParentDirectory().getChildFile ("Logs");
    for (const bool on : { true, false })
    {
        SCOPED_TRACE (on ? "logging on" : "logging off");
        // Logging is on at first in both rounds, so there is a log with "before clearing" to
        // delete. In the second round it is switched off again just below, which leaves that log
        // on disk without a writer.
        prefs->SetLoggingOn (true, true);
        LogText ("before clearing");
        const auto makersOwn = makerLogs.getChildFile ("Log2020-01-01_00-00-01.txt");
        ASSERT_TRUE (makerLogs.createDirectory());
        ASSERT_TRUE (makersOwn.replaceWithText ("another product's"));
        const auto ownOld = TestHome::LogFolder().getChildFile ("Log2020-01-01_00-00-02.txt");
        ASSERT_TRUE (ownOld.replaceWithText ("old"));
        prefs->SetLoggingOn (on, true);

        prefs->ClearLogs();

        EXPECT_FALSE (ownOld.exists());
        EXPECT_TRUE (makersOwn.existsAsFile());
        EXPECT_EQ (prefs->LoggingOn, on);
        EXPECT_EQ (IsLogWriterInstalled(), on);
        // Logging that was on goes on in a new log, begun with the banner (it may take the
        // ended log's name within the same second); none is left otherwise.
        if (on)
        {
            const auto fresh = GetLogWriterFile();
            // Equality with a single file shows that both the planted old log and the ended one
            // are gone. As the new log may carry the same name as the ended one, the content is
            // checked as well.
            EXPECT_EQ (Logs(), juce::Array<juce::File> { fresh });
            EXPECT_TRUE (LinesOf (fresh).contains ("Zentha 1.0.8 firing up - caution!"));
            EXPECT_FALSE (fresh.loadFileAsString().contains ("before clearing"));
        }
        else
        {
            EXPECT_TRUE (Logs().isEmpty());
        }
        // TearDown removes only the product's log folder, so this one has to be removed here, also
        // for the next round.
        makerLogs.deleteRecursively();
    }
}

TEST_F (LogTest, AnUnwritableLogFolderFallsBackToTheTemporaryFolder)
{
    const auto temporary = TestHome::ConfigHome().getParentDirectory().getChildFile ("tmp");
    temporary.deleteRecursively();
    ASSERT_TRUE (temporary.createDirectory());
    ASSERT_TRUE (TestHome::LogFolder().getParentDirectory().createDirectory());
    // A plain file at the folder's path stops the folder from being created whatever rights the
    // user has; permission bits would not stop root.
    ASSERT_TRUE (TestHome::LogFolder().replaceWithText ("a file where the folder belongs"));

    {
        const ScopedEnvironment tmp ("TMPDIR", temporary.getFullPathName());
        prefs->SetLoggingOn (true, false);
        LogText ("still logged");
    }

    const auto fallback = temporary.getChildFile ("Zentha/Logs");
    const auto logs = Logs (fallback);
    ASSERT_EQ (logs.size(), 1);
    const auto text = logs[0].loadFileAsString();
    // The notice stands in the fallback log itself and gives both the folder that failed and the
    // path in use.
    EXPECT_TRUE (text.contains ("Log folder " + TestHome::LogFolder().getFullPathName() + " cannot be written; this log is "
                                + logs[0].getFullPathName()));
    EXPECT_TRUE (text.contains ("still logged"));
    EXPECT_EQ (TestHome::PermissionsOf (fallback), 0700);

    // With nowhere to write, lines go to the debug output and nothing breaks.
    prefs->SetLoggingOn (false, false);
    {
        // TMPDIR now names the plain file from above, so no folder can be made below it and the
        // fallback fails too.
        const ScopedEnvironment tmp ("TMPDIR", TestHome::LogFolder().getFullPathName());
        // The answer tells whether logging is on, not whether a log could be opened: it is true
        // here while no writer is installed.
        EXPECT_TRUE (prefs->SetLoggingOn (true, false));
        EXPECT_FALSE (IsLogWriterInstalled());
        LogText ("nowhere to go");
    }
    // Still the one log from the first half; the second switch-on added none.
    EXPECT_EQ (Logs (fallback).size(), 1);
    temporary.deleteRecursively();
}

TEST_F (LogTest, LinesFromOtherThreadsSurviveTheWriterComingAndGoing)
{
    prefs->SetLoggingOn (true, false);
    std::atomic<bool> stop { false };
    std::vector<std::thread> writers;
    // The stop flag is shared by reference, while w is copied because it changes with each turn
    // and is gone after the loop.
    for (int w = 0; w < 3; ++w)
        writers.emplace_back ([&stop, w]
        {
            for (int line = 0; ! stop; ++line)
                LogText ("worker " + juce::String (w) + " line " + juce::String (line));
        });

    for (int turn = 0; turn < 10; ++turn)
    {
        // Lines said between these two calls may reach no log, so the test expects no exact number
        // of them. The first switch-on and these ten start eleven logs at most, too few for
        // pruning to remove any.
        prefs->SetLoggingOn (false, false);
        prefs->SetLoggingOn (true, false);
    }
    // Must come before the joins, as the workers loop until they see it.
    stop = true;
    for (auto& writer : writers)
        writer.join();

    int workerLines = 0;
    for (const auto& log : Logs())
        for (const auto& line : LinesOf (log))
            if (line.contains ("worker"))
            {
                ++workerLines;
                // The whole line has to match, so two workers' texts run together or a line cut
                // short would fail.
                EXPECT_TRUE (std::regex_match (line.toStdString(), std::regex (R"(\d\d:\d\d:\d\d\.\d{3} worker \d line \d+)"))) << line;
            }
    // Without this the test would pass if no worker line had been written at all.
    EXPECT_GT (workerLines, 0);
}

//==============================================================================
class StartUpLogTest : public ModuleFixture {};

TEST_F (StartUpLogTest, TheFirstInstanceWritesItsStartUpIntoANewLog)
{
    PSPrefs::Release();   // a store an earlier test left behind without users
    ASSERT_FALSE (IsLogWriterInstalled());

    // Set up before the processor is made, because the lines of interest are written while the
    // first instance starts.
    LogCapture startUp;
    auto processor = MakeProcessor();
    const auto lines = startUp.Lines();

    ASSERT_GE (lines.size(), 4);
    EXPECT_EQ (lines[2], "Zentha 1.0.8 firing up - caution!");
    // Found by search, since the number of lines before it depends on the machine. The lines after
    // it are then checked relative to it: with no "Host = " line, the host path follows directly.
    const int type = startUp.IndexOf ("Instance type = ");
    EXPECT_GT (type, startUp.IndexOf ("Build = Linux"));
    EXPECT_EQ (lines[type], "Instance type = " + juce::String (processor->getWrapperTypeDescription (processor->wrapperType)));
    // The test program is no host JUCE knows.
    EXPECT_EQ (startUp.IndexOf ("Host = "), -1);
    EXPECT_EQ (lines[type + 1], "Host Path =" + juce::PluginHostType::getHostPath());
    EXPECT_EQ (lines[type + 2], "Executable Path = " + juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName());

    // A second instance joins the running log.
    const int logs = Logs().size();
    auto second = MakeProcessor();
    EXPECT_EQ (Logs().size(), logs);
    EXPECT_GE (startUp.IndexOf ("Instance ID = (2) STARTING UP"), 0);
    EXPECT_EQ (startUp.Lines().indexOf ("Zentha 1.0.8 firing up - caution!", false, 3), -1);
}

TEST_F (StartUpLogTest, NoLogIsStartedWhenLoggingIsStoredOff)
{
    PSPrefs::Release();
    TestHome::LogFolder().deleteRecursively();
    // Written after the old store is released and before the processor is made, so that the first
    // instance starts with this setting. The folder is deleted beforehand, so its absence at the
    // end shows that nothing was logged during start-up.
    TestHome::WriteSettings ({ { "LoggingOn", "0" } });

    auto processor = MakeProcessor();
    EXPECT_FALSE (PSPrefs::GetInstance()->LoggingOn);
    EXPECT_FALSE (IsLogWriterInstalled());
    EXPECT_FALSE (TestHome::LogFolder().exists());
}
