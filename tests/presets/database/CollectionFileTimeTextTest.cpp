// The date text of collection and favourites files: the same characters as
// juce::Time::toISO8601 (false), which files written before hold, in zones with and without
// summer time, at odd offsets, around the changes of offset and for repeated seconds.
#include "presets/database/CollectionFile.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <ctime>

namespace
{
    // Sets the process's time zone for the length of a test, then puts the old one back.
    class ScopedTimeZone
    {
    public:
        explicit ScopedTimeZone (const char* zone)
        {
            if (const char* old = std::getenv ("TZ"))
                previous = old;
            hadZone = std::getenv ("TZ") != nullptr;
            setenv ("TZ", zone, 1);
            tzset();
        }

        ~ScopedTimeZone()
        {
            if (hadZone)
                setenv ("TZ", previous.toRawUTF8(), 1);
            else
                unsetenv ("TZ");
            tzset();
        }

    private:
        juce::String previous;
        bool hadZone = false;
    };

    juce::Time Utc (int year, int month, int day, int hours, int minutes, int seconds, int millis)
    {
        return juce::Time (year, month - 1, day, hours, minutes, seconds, millis, false);
    }
}

TEST (CollectionFileTimeTextTest, GivesJucesIsoTextInEveryZone)
{
    // Instants near the spring and autumn changes of Berlin, St. John's and Lord Howe Island
    // (whose summer time adds half an hour), and plain ones.
    const juce::Time instants[] { juce::Time (0), juce::Time (999), juce::Time (86399999),
                                  Utc (2026, 3, 29, 0, 59, 59, 999), Utc (2026, 3, 29, 1, 0, 0, 0),
                                  Utc (2026, 10, 25, 0, 59, 59, 500), Utc (2026, 10, 25, 1, 0, 0, 1),
                                  Utc (2026, 3, 8, 5, 29, 59, 0), Utc (2026, 11, 1, 4, 30, 0, 0),
                                  Utc (2026, 4, 4, 14, 59, 59, 0), Utc (2026, 10, 3, 15, 30, 0, 0),
                                  Utc (2026, 12, 18, 8, 24, 13, 7), Utc (2037, 12, 31, 23, 59, 59, 999),
                                  Utc (2040, 7, 1, 12, 0, 0, 250) };
    for (const char* zone : { "UTC", "Europe/Berlin", "America/St_Johns", "Australia/Lord_Howe", "Asia/Kathmandu" })
    {
        const ScopedTimeZone timeZone (zone);
        for (const auto& instant : instants)
        {
            SCOPED_TRACE (juce::String (zone) + " " + juce::String (instant.toMilliseconds()));
            EXPECT_EQ (CollectionFile::TimeText (instant), instant.toISO8601 (false));
            // The same second again with other milliseconds, as files saved together are dated.
            const juce::Time sameSecond (instant.toMilliseconds() - instant.toMilliseconds() % 1000 + 123);
            EXPECT_EQ (CollectionFile::TimeText (sameSecond), sameSecond.toISO8601 (false));
        }
        // Second by second across a change of offset (Berlin's autumn change, 01:00 UTC).
        for (int second = -5; second <= 5; ++second)
        {
            const juce::Time instant (Utc (2026, 10, 25, 1, 0, 0, 0).toMilliseconds() + second * 1000 + 999);
            EXPECT_EQ (CollectionFile::TimeText (instant), instant.toISO8601 (false)) << zone << " " << second;
        }
    }
}

TEST (CollectionFileTimeTextTest, KeepsNoOffsetFromAnotherZone)
{
    // The same second asked in two zones gives each zone's own offset.
    const auto instant = Utc (2026, 7, 1, 12, 0, 0, 0);
    juce::String berlin, stJohns;
    {
        const ScopedTimeZone timeZone ("Europe/Berlin");
        berlin = CollectionFile::TimeText (instant);
    }
    {
        const ScopedTimeZone timeZone ("America/St_Johns");
        stJohns = CollectionFile::TimeText (instant);
        EXPECT_EQ (stJohns, instant.toISO8601 (false));
    }
    EXPECT_EQ (berlin, "20260701T140000.000+0200");
    EXPECT_EQ (stJohns, "20260701T093000.000-0230");
}
