// The opener of addresses and folders: which texts reach the desktop's opener, what takes
// the place of a refused one, and that the opener gets its argument as it is, with no
// shell in between.
#include <gtest/gtest.h>
#include "core/system/ExternalOpener.h"
#include "support/ModuleFixture.h"
#include "support/ScopedEnvironment.h"
#include "support/WaitUntil.h"

namespace
{
    // Stands in for the real launcher while it lives, so that tests can see what would have been
    // started without starting it. The launcher holds a pointer to this object, so a recorder must
    // stay where it was made and not be copied or moved.
    struct LaunchRecorder
    {
        // Declared before the scope so that it is built first and destroyed last; the launcher
        // writes into it.
        std::vector<juce::StringArray> launches;
        ExternalOpener::ScopedLauncher scope { [this] (const juce::StringArray& arguments)
                                               {
                                                   launches.push_back (arguments);
                                                   // Reports a successful launch, so OpenAddress and
                                                   // OpenFolder return what they would if the desktop's
                                                   // opener had started.
                                                   return true;
                                               } };
    };
}

TEST (ExternalOpener, OpensOnlyPlainHttpsAddresses)
{
    struct Row
    {
        const char* address;
        // Stands for both the returned value and whether the launcher is called at all.
        bool opened;
    };
    const Row rows[] {
        { "https://www.tavrenaudio.com/", true },
        { "https://help.example.org/zentha/manual.html?page=2#tempo", true },
        { "HTTPS://example.org", true },
        { "https://example.org:8443/a-b_c~d%20e", true },
        { "https://x/$(id)", false },
        { "https://x/`id`", false },
        { "https://x/a\"b", false },
        { "https://x/a'b", false },
        { "https://x/a\\b", false },
        { "https://x/a b", false },
        { "https://x/a\tb", false },
        { "https://x/a\nb", false },
        { "https://", false },
        { "https:///etc/passwd", false },
        { "https://ex ample.org/", false },
        { "https://user;rm@example.org/", false },
        { "http://example.org/", false },
        { "file:///", false },
        { "file:///etc/passwd", false },
        { "mailto:someone@example.org", false },
        { "example.org", false },
        { "-https://example.org", false },
        { "", false },
    };

    for (const auto& row : rows)
    {
        // A new recorder for each row, so the launch counts below belong to that row alone.
        LaunchRecorder recorder;
        const juce::String address (row.address);
        // The empty second argument leaves no fallback, so a refused address gives false and
        // launches nothing. Without it the default fallback would open and the call would return
        // true.
        EXPECT_EQ (ExternalOpener::OpenAddress (address, {}), row.opened) << row.address;
        if (row.opened)
        {
            // Stops before the next line can index an empty list.
            ASSERT_EQ (recorder.launches.size(), 1u) << row.address;
            EXPECT_EQ (recorder.launches[0], juce::StringArray (juce::String ("xdg-open"), address)) << row.address;
        }
        else
        {
            EXPECT_TRUE (recorder.launches.empty()) << row.address;
        }
    }
}

TEST (ExternalOpener, RefusedAddressOpensTheFallbackWithOneLogLine)
{
    ScopedShellLog shellLog;
    // Has to exist before the calls whose lines it is asked for.
    LogCapture log;
    LaunchRecorder recorder;

    // True although the address was refused, because the default fallback was opened in its place.
    EXPECT_TRUE (ExternalOpener::OpenAddress ("file:///"));
    // A fallback that fails the test itself is not opened either.
    EXPECT_FALSE (ExternalOpener::OpenAddress ("https://x/$(id)", "https://x/`id`"));

    // One launch from two calls: the second call, with both its addresses refused, adds none.
    ASSERT_EQ (recorder.launches.size(), 1u);
    EXPECT_EQ (recorder.launches[0], juce::StringArray (juce::String ("xdg-open"), ExternalOpener::MakerAddress));
    const auto lines = log.Lines();
    // Positions are counted from the end, so earlier lines from elsewhere do not matter. The first
    // refusal must be second to last and the second one last, which leaves no room for an extra
    // line about the refused fallback.
    EXPECT_EQ (lines.indexOf ("ExternalOpener: refused the address \"file:///\"; opening "
                              + ExternalOpener::MakerAddress + " instead"),
               lines.size() - 2);
    EXPECT_EQ (lines[lines.size() - 1], "ExternalOpener: refused the address \"https://x/$(id)\"");
}

TEST (ExternalOpener, OpensOnlyFoldersThatExist)
{
    LaunchRecorder recorder;
    // createTempFile returns an unused path and creates nothing, so the folder is made in the next
    // step. The space in its name shows that the path stays one argument.
    const auto folder = juce::File::createTempFile ("opener folder");
    ASSERT_TRUE (folder.createDirectory());
    const auto file = folder.getChildFile ("a file.txt");
    ASSERT_TRUE (file.create());

    EXPECT_TRUE (ExternalOpener::OpenFolder (folder));
    EXPECT_FALSE (ExternalOpener::OpenFolder (file));
    EXPECT_FALSE (ExternalOpener::OpenFolder (folder.getChildFile ("missing")));
    // An empty File has no path and is refused like the missing folder.
    EXPECT_FALSE (ExternalOpener::OpenFolder (juce::File()));

    // Of the four calls, the existing folder alone reached the launcher.
    ASSERT_EQ (recorder.launches.size(), 1u);
    EXPECT_EQ (recorder.launches[0], juce::StringArray (juce::String ("xdg-open"), folder.getFullPathName()));
    folder.deleteRecursively();
}

// The real launcher, with an "xdg-open" of the test's own first on the search path: a
// folder whose name a shell would run reaches it as one unchanged argument.
TEST (ExternalOpener, RealLauncherHandsTheOpenerItsArgumentWithoutAShell)
{
    const auto bin = juce::File::createTempFile ("opener bin");
    ASSERT_TRUE (bin.createDirectory());
    const auto record = bin.getChildFile ("arguments.txt");
    const auto fakeOpener = bin.getChildFile ("xdg-open");
    // The script writes its argument count and first argument to a ".tmp" file and then renames
    // it. The test waits for the final name, so it cannot read a half-written record. No
    // byte-order mark and plain line feeds, because "#!" must be the very first bytes and a
    // carriage return would become part of the interpreter's name.
    ASSERT_TRUE (fakeOpener.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" + record.getFullPathName()
                                             + ".tmp\" && mv \"" + record.getFullPathName() + ".tmp\" \""
                                             + record.getFullPathName() + "\"\n",
                                             false, false, "\n"));
    ASSERT_TRUE (fakeOpener.setExecutePermission (true));

    // Run through a shell, this name would create "pwned" or "pwned2", and its spaces would split
    // it into several arguments.
    const auto folder = bin.getChildFile ("a $(touch pwned) `touch pwned2` b");
    ASSERT_TRUE (folder.createDirectory());

    const char* oldPath = std::getenv ("PATH");
    // The test's folder comes first so that its "xdg-open" is found before the desktop's. The old
    // path stays behind it because the script itself needs mv.
    ScopedEnvironment path ("PATH", bin.getFullPathName() + ":" + juce::String (oldPath != nullptr ? oldPath : "/usr/bin:/bin"));
    ASSERT_TRUE (ExternalOpener::OpenFolder (folder));
    // The opener is a separate process, so OpenFolder may return before the script has written
    // anything.
    ASSERT_TRUE (WaitUntil ([&] { return record.existsAsFile(); }));

    juce::StringArray received;
    record.readLines (received);
    received.removeEmptyStrings();
    // The "1" is the script's argument count: the whole name, spaces included, came as a single
    // argument.
    EXPECT_EQ (received, juce::StringArray (juce::String ("1"), folder.getFullPathName()));
    // A relative touch writes to the working directory of whatever shell runs it, so both likely
    // places are checked.
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned").exists());
    EXPECT_FALSE (bin.getChildFile ("pwned").exists());
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned2").exists());
    bin.deleteRecursively();
}
