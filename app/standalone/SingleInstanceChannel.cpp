/*
 * Decides whether this launch is the first and passes command lines between launches over a Unix
 * domain socket. Start checks the folder, takes the lock, tries SendTo and falls back to Listen,
 * which starts the thread. A message is a four-byte big-endian length and the UTF-8 text, answered
 * by one byte. On the thread, Receive queues the text under receivedLock; handleAsyncUpdate
 * empties that queue on the message thread and calls onCommandLine.
 */
#include "app/standalone/SingleInstanceChannel.h"
#include "core/logging/Log.h"
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
    // A command line longer than this is refused rather than read.
    constexpr juce::uint32 maxMessageBytes = 1 << 20;
    constexpr int ioTimeoutMs = 5000;
    constexpr char acknowledgement = '1';

    bool MakeAddress (const juce::File& file, sockaddr_un& address)
    {
        const auto path = file.getFullPathName().toStdString();
        address = {};
        address.sun_family = AF_UNIX;
        // On Linux sun_path holds 108 bytes, so a path of 107 fits with its closing zero, left by
        // the clearing above, and one of 108 is refused.
        if (path.size() >= sizeof (address.sun_path))
            return false;
        std::copy (path.begin(), path.end(), address.sun_path);
        return true;
    }

    void SetTimeouts (int socket)
    {
        timeval timeout { ioTimeoutMs / 1000, (ioTimeoutMs % 1000) * 1000 };
        setsockopt (socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof (timeout));
        setsockopt (socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof (timeout));
    }

    bool WriteAll (int socket, const void* data, size_t size)
    {
        auto* bytes = static_cast<const char*> (data);
        while (size > 0)
        {
            // send may take only part of the data, so the loop moves on by what was written.
            // MSG_NOSIGNAL turns a closed connection into an error return instead of a SIGPIPE,
            // which by default ends the program.
            const auto written = ::send (socket, bytes, size, MSG_NOSIGNAL);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            bytes += written;
            size -= (size_t) written;
        }
        return true;
    }

    bool ReadAll (int socket, void* data, size_t size)
    {
        auto* bytes = static_cast<char*> (data);
        while (size > 0)
        {
            const auto got = ::recv (socket, bytes, size, 0);
            if (got < 0 && errno == EINTR)
                continue;
            // Zero means the other side closed before the whole size came; a timeout shows as -1.
            // Both fail the read.
            if (got <= 0)
                return false;
            bytes += got;
            size -= (size_t) got;
        }
        return true;
    }

    // Held while a launch decides whether it is the first, so that two launches at once
    // cannot both take the socket.
    struct DecisionLock
    {
        explicit DecisionLock (const juce::File& file)
            : handle (::open (file.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600))
        {
            if (handle >= 0 && ::flock (handle, LOCK_EX) != 0)
            {
                ::close (handle);
                handle = -1;
            }
        }
        ~DecisionLock()
        {
            // Closing the handle releases the lock. The file itself stays: if it were removed, one
            // launch could lock the deleted file and another a new one.
            if (handle >= 0)
                ::close (handle);
        }
        int handle;
    };
}

SingleInstanceChannel::SingleInstanceChannel (juce::File socketFolder, const juce::String& programName)
    : juce::Thread (programName + " instance channel"),
      folder (std::move (socketFolder)),
      socketFile (folder.getChildFile (programName + ".socket")),
      lockFile (folder.getChildFile (programName + ".lock"))
{
}

SingleInstanceChannel::~SingleInstanceChannel()
{
    // The thread polls the listener and triggers updates, so it is stopped before the update is
    // cancelled and the listener closed. The socket file is removed only by a copy that listened;
    // after a handover it belongs to the running copy.
    stopThread (ioTimeoutMs * 2);
    cancelPendingUpdate();
    if (listener >= 0)
    {
        ::close (listener);
        ::unlink (socketFile.getFullPathName().toRawUTF8());
    }
}

SingleInstanceChannel::Outcome SingleInstanceChannel::Start (const juce::String& commandLine)
{
    if (! IsPrivateFolder (folder))
    {
        LogText ("Single instance: the folder " + folder.getFullPathName() + " is not private to this user");
        return Outcome::unavailable;
    }

    // Held until Start returns, through both SendTo and Listen. A second launch waits here, and by
    // the time it connects the first is already listening.
    const DecisionLock lock (lockFile);
    if (lock.handle < 0)
        return Outcome::unavailable;
    if (SendTo (commandLine))
        return Outcome::handedOver;
    return Listen() ? Outcome::listening : Outcome::unavailable;
}

bool SingleInstanceChannel::SendTo (const juce::String& commandLine)
{
    sockaddr_un address;
    if (! MakeAddress (socketFile, address))
        return false;

    const int connection = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connection < 0)
        return false;
    SetTimeouts (connection);

    bool handed = false;
    if (::connect (connection, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0)
    {
        const juce::MemoryBlock text (commandLine.toRawUTF8(), commandLine.getNumBytesAsUTF8());
        // A text of 5 bytes is announced as 00 00 00 05; an empty command line sends just the
        // length.
        const auto size = juce::ByteOrder::swapIfLittleEndian ((juce::uint32) text.getSize());
        char answer = 0;
        handed = WriteAll (connection, &size, sizeof (size))
                 && WriteAll (connection, text.getData(), text.getSize())
                 && ReadAll (connection, &answer, 1)
                 && answer == acknowledgement;
    }
    ::close (connection);
    return handed;
}

bool SingleInstanceChannel::Listen()
{
    sockaddr_un address;
    if (! MakeAddress (socketFile, address))
    {
        LogText ("Single instance: the socket path is too long: " + socketFile.getFullPathName());
        return false;
    }

    // Nobody answered on it, so a socket file left there belongs to a copy that ended.
    ::unlink (socketFile.getFullPathName().toRawUTF8());

    listener = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return false;

    // The mode is set after bind has created the file and before listen, until which nobody can
    // connect.
    const bool listening = ::bind (listener, reinterpret_cast<const sockaddr*> (&address), sizeof (address)) == 0
                           && ::chmod (socketFile.getFullPathName().toRawUTF8(), 0600) == 0
                           && ::listen (listener, 8) == 0;
    if (! listening)
    {
        LogText ("Single instance: cannot listen on " + socketFile.getFullPathName() + ": " + juce::String (strerror (errno)));
        ::close (listener);
        listener = -1;
        return false;
    }

    startThread();
    return true;
}

void SingleInstanceChannel::run()
{
    while (! threadShouldExit())
    {
        // The wait ends after 100 ms so that the loop sees a request to stop; accept4 alone could
        // block without end.
        pollfd waiting { listener, POLLIN, 0 };
        if (::poll (&waiting, 1, 100) <= 0)
            continue;

        const int connection = ::accept4 (listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        SetTimeouts (connection);
        Receive (connection);
        ::close (connection);
    }
}

void SingleInstanceChannel::Receive (int connection)
{
    // Only another launch by the same user may hand over a command line.
    ucred peer {};
    socklen_t peerSize = sizeof (peer);
    if (::getsockopt (connection, SOL_SOCKET, SO_PEERCRED, &peer, &peerSize) != 0 || peer.uid != ::getuid())
        return;

    juce::uint32 size = 0;
    if (! ReadAll (connection, &size, sizeof (size)))
        return;
    size = juce::ByteOrder::swapIfLittleEndian (size);
    // Checked before the buffer is allocated. 1048576 bytes still pass; one more is refused
    // without an answer, so the sender's SendTo returns false.
    if (size > maxMessageBytes)
        return;

    juce::MemoryBlock text (size);
    if (size > 0 && ! ReadAll (connection, text.getData(), size))
        return;

    {
        const juce::ScopedLock sl (receivedLock);
        received.add (juce::String::fromUTF8 (static_cast<const char*> (text.getData()), (int) size));
    }
    // The line is already queued when the answer goes out, so the acknowledgement means received,
    // not yet handled.
    triggerAsyncUpdate();
    WriteAll (connection, &acknowledgement, 1);
}

void SingleInstanceChannel::handleAsyncUpdate()
{
    juce::StringArray lines;
    {
        const juce::ScopedLock sl (receivedLock);
        // Several lines may arrive before one update runs, so the whole queue is taken. Swapping
        // it out frees the lock before the callbacks run.
        lines.swapWith (received);
    }
    for (const auto& line : lines)
        if (onCommandLine)
            onCommandLine (line);
}

bool SingleInstanceChannel::IsPrivateFolder (const juce::File& candidate)
{
    struct stat info {};
    // lstat does not follow a link, so a link to a folder fails the S_ISDIR test. Mode 0700 & 077
    // is 0 and passes; 0750 leaves 050 and fails.
    return ::lstat (candidate.getFullPathName().toRawUTF8(), &info) == 0
           && S_ISDIR (info.st_mode)
           && info.st_uid == ::getuid()
           && (info.st_mode & 077) == 0;
}

juce::File SingleInstanceChannel::DefaultFolder (const juce::String& programName)
{
    if (const char* runtime = std::getenv ("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/')
        if (const auto folder = juce::File (juce::CharPointer_UTF8 (runtime)); IsPrivateFolder (folder))
            return folder;

    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile (programName.toLowerCase() + "-" + juce::String ((int) ::getuid()));
    ::mkdir (folder.getFullPathName().toRawUTF8(), 0700);
    // The result of mkdir is not looked at, as the folder may exist from an earlier launch; this
    // test decides. An invalid file makes Start return unavailable.
    return IsPrivateFolder (folder) ? folder : juce::File();
}
