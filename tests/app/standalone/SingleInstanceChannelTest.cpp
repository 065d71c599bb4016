// One running copy per user: a later launch hands its whole command line to the first
// over a socket in a private folder, and nothing else may take that place.
#include <gtest/gtest.h>
#include "app/standalone/SingleInstanceChannel.h"
#include "support/ScopedEnvironment.h"
#include "support/TestHome.h"
#include "support/WaitUntil.h"
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
    // Gives a test a folder of its own with mode 0700, the one kind the channel accepts, and
    // removes it with all it holds when the test ends.
    struct PrivateFolder
    {
        PrivateFolder()
        {
            // This only picks an unused name; the folder itself is made by the next call.
            folder = juce::File::createTempFile ("instance");
            folder.createDirectory();
            // Set explicitly because a new folder's mode depends on the umask: with 022 it would
            // be 0755, which Start refuses.
            chmod (folder.getFullPathName().toRawUTF8(), 0700);
        }
        ~PrivateFolder() { folder.deleteRecursively(); }
        juce::File folder;
    };

    // A socket file with nobody listening on it, as a copy that crashed leaves behind.
    void LeaveStaleSocket (const juce::File& file)
    {
        const int s = socket (AF_UNIX, SOCK_STREAM, 0);
        // Zeroed first, since the path is copied in without its terminator.
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const auto path = file.getFullPathName().toStdString();
        std::copy (path.begin(), path.end(), address.sun_path);
        ASSERT_EQ (bind (s, reinterpret_cast<sockaddr*> (&address), sizeof (address)), 0);
        // Closing a bound Unix socket leaves its file in place, which is just the leftover wanted
        // here.
        close (s);
        ASSERT_TRUE (file.exists());
    }
}

// Three later launches run one after the other against the same folder and name; each must report
// handedOver, and the first must receive their lines unchanged and in order.
TEST (SingleInstanceChannel, ALaterLaunchHandsItsCommandLineToTheFirst)
{
    PrivateFolder home;
    juce::StringArray received;
    SingleInstanceChannel first (home.folder, "Zentha");
    first.onCommandLine = [&] (const juce::String& line)
    {
        // The line has to reach the callback on the message thread, whichever thread read it from
        // the socket.
        EXPECT_TRUE (juce::MessageManager::existsAndIsCurrentThread());
        received.add (line);
    };
    ASSERT_EQ (first.Start ("first launch"), SingleInstanceChannel::Outcome::listening);
    EXPECT_EQ (TestHome::PermissionsOf (first.GetSocketFile()), 0600);

    // Quotes, bytes beyond ASCII, an empty line and one of blanks only: none may be trimmed, split
    // or dropped.
    const juce::String lines[] { "\"/home/u/My Sounds/Warm Pad.zenthapreset\" --extra \xc3\xa9t\xc3\xa9", "", "   " };
    for (const auto& line : lines)
    {
        SingleInstanceChannel later (home.folder, "Zentha");
        EXPECT_EQ (later.Start (line), SingleInstanceChannel::Outcome::handedOver);
    }
    // Start may return handedOver before the callback has run, so the count is waited for. The
    // first copy's own "first launch" is not among the three.
    ASSERT_TRUE (WaitUntil ([&] { return received.size() == 3; }));
    EXPECT_EQ (received, juce::StringArray (lines, 3));
}

TEST (SingleInstanceChannel, TheNextCopyListensOnceTheFirstHasGone)
{
    PrivateFolder home;
    // Kept outside the block, because the path is still needed once the channel is gone.
    juce::File socket;
    {
        SingleInstanceChannel first (home.folder, "Zentha");
        ASSERT_EQ (first.Start ({}), SingleInstanceChannel::Outcome::listening);
        socket = first.GetSocketFile();
    }
    EXPECT_FALSE (socket.exists());

    SingleInstanceChannel next (home.folder, "Zentha");
    EXPECT_EQ (next.Start ("x"), SingleInstanceChannel::Outcome::listening);
}

// The file left behind carries the name the channel itself would use, so Start meets it in its
// way. The second launch then shows that the new socket really takes connections.
TEST (SingleInstanceChannel, ASocketLeftByACrashedCopyIsTakenOver)
{
    PrivateFolder home;
    LeaveStaleSocket (home.folder.getChildFile ("Zentha.socket"));

    SingleInstanceChannel first (home.folder, "Zentha");
    juce::String received;
    first.onCommandLine = [&] (const juce::String& line) { received = line; };
    ASSERT_EQ (first.Start ({}), SingleInstanceChannel::Outcome::listening);

    SingleInstanceChannel later (home.folder, "Zentha");
    ASSERT_EQ (later.Start ("preset"), SingleInstanceChannel::Outcome::handedOver);
    EXPECT_TRUE (WaitUntil ([&] { return received == "preset"; }));
}

TEST (SingleInstanceChannel, AFolderOthersCanEnterIsNotUsed)
{
    PrivateFolder home;
    // 0755 lets everyone in, 0770 only the group, and 0701 lets others pass through without
    // listing; a single such bit is enough for a refusal.
    for (const int mode : { 0755, 0770, 0701 })
    {
        chmod (home.folder.getFullPathName().toRawUTF8(), (mode_t) mode);
        SingleInstanceChannel channel (home.folder, "Zentha");
        EXPECT_EQ (channel.Start ("x"), SingleInstanceChannel::Outcome::unavailable) << std::oct << mode;
        // A refusal must also leave no socket file behind.
        EXPECT_FALSE (channel.GetSocketFile().exists());
    }

    // Nor a link to a private folder, nor a folder that is not there.
    chmod (home.folder.getFullPathName().toRawUTF8(), 0700);
    // Beside the folder, not in it, so the folder's own clean-up would miss it; hence the deletion
    // below.
    const auto link = home.folder.getSiblingFile (home.folder.getFileName() + "-link");
    ASSERT_TRUE (home.folder.createSymbolicLink (link, true));
    EXPECT_FALSE (SingleInstanceChannel::IsPrivateFolder (link));
    link.deleteFile();
    EXPECT_FALSE (SingleInstanceChannel::IsPrivateFolder (home.folder.getChildFile ("missing")));
    // The same folder at 0700 passes, so the link above was refused for being a link and not for
    // its target's mode.
    EXPECT_TRUE (SingleInstanceChannel::IsPrivateFolder (home.folder));
}

TEST (SingleInstanceChannel, DefaultFolderIsTheRuntimeFolderOrAPrivateTemporaryOne)
{
    PrivateFolder runtime;
    // Holds for the whole test, so both calls to DefaultFolder see the same runtime folder and
    // only its mode differs.
    const ScopedEnvironment runtimeFolder ("XDG_RUNTIME_DIR", runtime.folder.getFullPathName());
    EXPECT_EQ (SingleInstanceChannel::DefaultFolder ("Zentha"), runtime.folder);

    // A runtime folder others may enter is passed over for a private one of our own.
    chmod (runtime.folder.getFullPathName().toRawUTF8(), 0755);
    const auto fallback = SingleInstanceChannel::DefaultFolder ("Zentha");
    EXPECT_NE (fallback, runtime.folder);
    EXPECT_TRUE (SingleInstanceChannel::IsPrivateFolder (fallback));
    // The name carries the user id, so users sharing a temporary folder don't collide: for user
    // 1000 it is "zentha-1000".
    EXPECT_EQ (fallback.getFileName(), "zentha-" + juce::String ((int) getuid()));
}
