// A real JACK server for the standalone program's tests: its dummy driver under a private
// name, started for one test and ended on every way out of it; the JACK command-line tools
// run to completion, what jack_rec recorded, and the program started on the server.
#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>
#include "app/standalone/StandaloneProgram.h"
#include "support/ScopedEnvironment.h"
#include "support/WaitUntil.h"

struct JackToolResult { bool ended; juce::uint32 exitCode; juce::String output; };

inline JackToolResult RunJackTool (const juce::StringArray& arguments)
{
    juce::ChildProcess tool;
    if (! tool.start (arguments, juce::ChildProcess::wantStdOut))
        return { false, 0, {} };
    const auto output = tool.readAllProcessOutput();
    const bool ended = tool.waitForProcessToFinish (60000);
    return { ended, ended ? tool.getExitCode() : 0, output };
}

// Runs the tool again until it ends well: on a busy machine a JACK tool may fail to reach the
// server in the time it allows, and reach it when run again.
inline JackToolResult RunJackToolUntilItSucceeds (const juce::StringArray& arguments)
{
    JackToolResult result {};
    WaitUntil ([&] { result = RunJackTool (arguments); return result.ended && result.exitCode == 0; });
    return result;
}

// The ports "jack_lsp -c" lists as connected to the port.
inline juce::StringArray JackConnectionsOf (const juce::String& listing, const juce::String& port)
{
    juce::StringArray connections;
    const auto lines = juce::StringArray::fromLines (listing);
    for (int i = lines.indexOf (port); i >= 0 && i + 1 < lines.size() && lines[i + 1].startsWith (" "); ++i)
        connections.add (lines[i + 1].trim());
    return connections;
}

// What jack_rec wrote, read whole; no channels when the file cannot be read.
inline juce::AudioBuffer<float> ReadJackRecording (const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return {};
    juce::AudioBuffer<float> samples ((int) reader->numChannels, (int) reader->lengthInSamples);
    if (! reader->read (&samples, 0, (int) reader->lengthInSamples, 0, true, true))
        return {};
    return samples;
}

class ScopedJackServer
{
public:
    static constexpr int sampleRate = 48000;

    static bool IsInstalled() { return juce::File ("/usr/bin/jackd").existsAsFile(); }

    // The server is named after the test process; clients started by this process find it
    // while this exists.
    explicit ScopedJackServer (const juce::File& folder)
        : name ("zentha-test-" + juce::String ((int) getpid())),
          serverName ("JACK_DEFAULT_SERVER", name),
          // A JACK tool asked before the server is up would otherwise start a server of
          // that name itself, one that fails for want of a sound card and may take the
          // name from the real one starting beside it.
          noAutostart ("JACK_NO_START_SERVER", juce::String ("1")),
          pidFile (folder.getChildFile ("jackd.pid")),
          logFile (folder.getChildFile ("jackd.log"))
    {
        // Started through a shell that notes its process id first: JUCE's child process
        // offers only SIGKILL, which leaves the server registered with JACK. What the server
        // says goes to a file, for a test that fails to show. A loaded machine may keep a
        // client from its work for a while: the server waits ten seconds, not half of one,
        // before it counts the client as gone.
        started = jackd.start ({ "sh", "-c", "echo $$ > \"$0\" && exec jackd --no-realtime -t 10000 -n \"$1\" -d dummy -r \"$2\" -p 256 > \"$3\" 2>&1",
                                 pidFile.getFullPathName(), name, juce::String (sampleRate), logFile.getFullPathName() }, 0);
        if (! started)
            startError = std::strerror (errno);
    }

    // Ended however the test ends, a failed check included: a server left running, or
    // killed before it could unregister, counts against the few JACK allows at once.
    ~ScopedJackServer()
    {
        if (const auto pid = pidFile.loadFileAsString().trim().getIntValue(); pid > 0)
            ::kill ((pid_t) pid, SIGTERM);
        if (! jackd.waitForProcessToFinish (10000))
            jackd.kill();
    }

    // Waits until the server answers; empty then, or what went wrong: the server's process
    // could not be started, or what its last check found when it never answered.
    juce::String WaitUntilRunning() const
    {
        if (! started)
            return "the JACK server's process could not be started: " + startError;
        int checks = 0;
        JackToolResult last {};
        const auto start = juce::Time::getMillisecondCounter();
        if (WaitUntil ([&] { ++checks; last = RunJackTool ({ "jack_lsp" }); return last.ended && last.exitCode == 0; }, 60000))
            return {};
        return "the JACK server did not answer: jack_lsp ran " + juce::String (checks) + " times in "
             + juce::String (juce::Time::getMillisecondCounter() - start) + " ms, the last "
             + (last.ended ? "ending with " + juce::String (last.exitCode) : juce::String ("not ending"))
             + " (\"" + last.output.trim() + "\"); jackd " + (jackd.isRunning() ? "runs" : "has ended") + ", saying:\n" + Log();
    }

    // The last of what the server said.
    juce::String Log() const { return logFile.loadFileAsString().getLastCharacters (2000); }

    // The settings value that makes the program play through the server's playback ports.
    static juce::String DeviceSettings()
    {
        return "<DEVICESETUP deviceType=\"JACK\" audioOutputDeviceName=\"system\" audioInputDeviceName=\"\""
               " audioDeviceRate=\"" + juce::String (sampleRate) + ".0\" audioDeviceBufferSize=\"256\"/>";
    }

private:
    const juce::String name;
    const ScopedEnvironment serverName, noAutostart;
    const juce::File pidFile, logFile;
    juce::ChildProcess jackd;
    bool started = false;
    juce::String startError;
};

struct JackLaunch
{
    juce::ChildProcess* process = nullptr;
    Window window = 0;
    // What did not come up, when the window is 0.
    juce::String failure;
};

// Starts the server's program once the server runs, its settings naming the server's
// playback ports, and waits until its audio has started; no window when the server, the
// program or its audio did not come up, and the failure says which.
inline JackLaunch LaunchOnJack (StandaloneProgram& program, const ScopedJackServer& server)
{
    if (const auto notRunning = server.WaitUntilRunning(); notRunning.isNotEmpty())
        return { nullptr, 0, notRunning };
    program.StoreSettings ({ { "audioDeviceSettings", ScopedJackServer::DeviceSettings() } });
    JackLaunch launch { &program.Launch(), 0, {} };
    launch.window = program.WaitForWindow();
    if (launch.window == 0)
        launch.failure = launch.process->isRunning() ? "the program's window did not appear" : "the program ended before its window appeared";
    else if (! program.LogShows ("Standalone audio init"))
        launch.failure = "the program's audio did not start";
    else if (! program.Log().contains ("Output device = system "))
        launch.failure = "the program's audio did not open the server's playback ports:\n" + server.Log();
    if (launch.failure.isNotEmpty())
        launch.window = 0;
    return launch;
}
