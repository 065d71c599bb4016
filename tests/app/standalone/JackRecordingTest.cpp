// The standalone program on a real JACK server (its dummy driver, under a private name):
// its output ports appear connected to the server's playback ports, and a recording of
// them while no note plays is silence.
#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <csignal>
#include <unistd.h>
#include "app/standalone/StandaloneProgram.h"

namespace
{
    struct ToolResult { bool ended; juce::uint32 exitCode; juce::String output; };

    ToolResult RunTool (const juce::StringArray& arguments)
    {
        juce::ChildProcess tool;
        if (! tool.start (arguments, juce::ChildProcess::wantStdOut))
            return { false, 0, {} };
        const auto output = tool.readAllProcessOutput();
        const bool ended = tool.waitForProcessToFinish (60000);
        return { ended, ended ? tool.getExitCode() : 0, output };
    }

    // The ports "jack_lsp -c" lists as connected to the port.
    juce::StringArray ConnectionsOf (const juce::String& listing, const juce::String& port)
    {
        juce::StringArray connections;
        const auto lines = juce::StringArray::fromLines (listing);
        for (int i = lines.indexOf (port); i >= 0 && i + 1 < lines.size() && lines[i + 1].startsWith (" "); ++i)
            connections.add (lines[i + 1].trim());
        return connections;
    }
}

TEST (StandaloneJackTest, ItsPortsConnectAndRecordSilenceWithoutNotes)
{
    if (! juce::File ("/usr/bin/jackd").existsAsFile())
        GTEST_SKIP() << "jackd (Debian's jackd2) is not installed";
    StandaloneProgram program;
    if (! program.HasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";

    const juce::String server = "zentha-test-" + juce::String ((int) getpid());
    const ScopedEnvironment serverName ("JACK_DEFAULT_SERVER", server);
    // Started through a shell that notes its process id first: JUCE's child process offers
    // only SIGKILL, which leaves the server registered with JACK.
    const auto pidFile = program.home.getChildFile ("jackd.pid");
    juce::ChildProcess jackd;
    // Ended on every way out of the test, a failed check included: a server left running, or
    // killed before it could unregister, counts against the few JACK allows at once.
    const struct StopServer
    {
        juce::ChildProcess& process;
        juce::File pidFile;
        ~StopServer()
        {
            if (const auto pid = pidFile.loadFileAsString().trim().getIntValue(); pid > 0)
                ::kill ((pid_t) pid, SIGTERM);
            if (! process.waitForProcessToFinish (10000))
                process.kill();
        }
    } stopServer { jackd, pidFile };
    ASSERT_TRUE (jackd.start ({ "sh", "-c", "echo $$ > \"$0\" && exec jackd --no-realtime -n \"$1\" -d dummy -r 48000 -p 256",
                                pidFile.getFullPathName(), server }, 0));
    ASSERT_TRUE (WaitUntil ([] { const auto r = RunTool ({ "jack_lsp" }); return r.ended && r.exitCode == 0; }, 60000))
        << "the JACK server did not start";

    program.StoreSettings ({ { "audioDeviceSettings",
                               "<DEVICESETUP deviceType=\"JACK\" audioOutputDeviceName=\"system\" audioInputDeviceName=\"\""
                               " audioDeviceRate=\"48000.0\" audioDeviceBufferSize=\"256\"/>" } });
    auto& process = program.Launch();
    const auto window = program.WaitForWindow();
    ASSERT_NE (window, 0u);
    ASSERT_TRUE (program.LogShows ("Standalone audio init"));

    juce::String listing;
    ASSERT_TRUE (WaitUntil ([&] { listing = RunTool ({ "jack_lsp", "-c" }).output;
                                  return ConnectionsOf (listing, "Zentha:out_2").size() > 0; }, 60000)) << listing;
    EXPECT_EQ (ConnectionsOf (listing, "Zentha:out_1"), juce::StringArray ({ "system:playback_1" })) << listing;
    EXPECT_EQ (ConnectionsOf (listing, "Zentha:out_2"), juce::StringArray ({ "system:playback_2" })) << listing;
    EXPECT_TRUE (program.Log().contains ("Output device = system buffer size = 256 sample rate = 48000")) << program.Log();

    const auto recording = program.home.getChildFile ("silence.wav");
    const auto recorded = RunTool ({ "jack_rec", "-f", recording.getFullPathName(), "-d", "2", "Zentha:out_1", "Zentha:out_2" });
    ASSERT_TRUE (recorded.ended);
    EXPECT_EQ (recorded.exitCode, 0u) << recorded.output;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (recording.createInputStream().release(), true));
    ASSERT_NE (reader, nullptr) << "no recording at " << recording.getFullPathName();
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_GE (reader->lengthInSamples, 48000);
    juce::AudioBuffer<float> samples ((int) reader->numChannels, (int) reader->lengthInSamples);
    ASSERT_TRUE (reader->read (&samples, 0, (int) reader->lengthInSamples, 0, true, true));
    for (int channel = 0; channel < samples.getNumChannels(); ++channel)
        EXPECT_EQ (samples.getMagnitude (channel, 0, samples.getNumSamples()), 0.0f) << "channel " << channel;

    program.Close (window);
    ASSERT_TRUE (StandaloneProgram::Ends (process));
    EXPECT_EQ (process.getExitCode(), 0u);
}
