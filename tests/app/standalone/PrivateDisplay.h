// An X server of the test's own while this exists. Mouse and key input given through the
// server goes to whichever window is under the pointer or has the focus, and windows of
// programs that tests running beside this one start would be there on a shared display.
#pragma once

#include <juce_core/juce_core.h>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

class PrivateDisplay
{
public:
    PrivateDisplay()
    {
        int ready[2] = { -1, -1 };
        if (::pipe (ready) != 0)
            return;
        // Made before the fork: the child only calls exec.
        const auto readyFd = std::to_string (ready[1]);
        server = ::fork();
        if (server == 0)
        {
            ::close (ready[0]);
            ::execlp ("Xvfb", "Xvfb", "-displayfd", readyFd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp", (char*) nullptr);
            ::_exit (127);
        }
        ::close (ready[1]);
        // The server writes its display number once it takes connections.
        std::string number;
        pollfd pending { ready[0], POLLIN, 0 };
        char c = 0;
        while (server > 0 && ::poll (&pending, 1, 30000) > 0 && ::read (ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close (ready[0]);
        if (! number.empty())
            name = ":" + juce::String (number);
    }

    ~PrivateDisplay()
    {
        if (server > 0)
        {
            ::kill (server, SIGTERM);
            ::waitpid (server, nullptr, 0);
        }
    }

    // Empty when no server could be started.
    juce::String name;

private:
    pid_t server = -1;
};
