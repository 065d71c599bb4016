// The standalone program on a real JACK server (its dummy driver, under a private name):
// its output ports appear connected to the server's playback ports, and a recording of
// them while no note plays is silence.
#include <gtest/gtest.h>
#include "app/standalone/JackServer.h"
#include "app/standalone/StandaloneProgram.h"

// Starts a private server and the program on it, then checks the result from outside: jack_lsp for
// the connections, jack_rec for the sound. The order matters, since LaunchOnJack gives a window
// only once the log shows audio opened on "system", and the recording waits until the ports are
// connected.
TEST (StandaloneJackTest, ItsPortsConnectAndRecordSilenceWithoutNotes)
{
    if (! ScopedJackServer::IsInstalled())
        GTEST_SKIP() << "jackd (Debian's jackd2) is not installed";
    StandaloneProgram program;
    if (! program.HasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";

    // Declared after the program and so destroyed before it: its destructor still reads jackd.pid
    // from program.home to find the process to end.
    const ScopedJackServer server (program.home);
    const auto launch = LaunchOnJack (program, server);
    ASSERT_NE (launch.window, 0u) << launch.failure << "\n" << program.Log().getLastCharacters (2000);
    const auto window = launch.window;
    auto& process = *launch.process;

    juce::String listing;
    ASSERT_TRUE (WaitUntil ([&] { listing = RunJackTool ({ "jack_lsp", "-c" }).output;
                                  // Both checks below read the very listing that ended this wait.
                                  return JackConnectionsOf (listing, "Zentha:out_2").size() > 0; }, 60000)) << listing;
    EXPECT_EQ (JackConnectionsOf (listing, "Zentha:out_1"), juce::StringArray ({ "system:playback_1" })) << listing;
    EXPECT_EQ (JackConnectionsOf (listing, "Zentha:out_2"), juce::StringArray ({ "system:playback_2" })) << listing;
    EXPECT_TRUE (program.Log().contains ("Output device = system buffer size = 256 sample rate = 48000")) << program.Log();

    const auto recording = program.home.getChildFile ("silence.wav");
    const auto recorded = RunJackToolUntilItSucceeds ({ "jack_rec", "-f", recording.getFullPathName(), "-d", "2", "Zentha:out_1", "Zentha:out_2" });
    ASSERT_TRUE (recorded.ended);
    EXPECT_EQ (recorded.exitCode, 0u) << recorded.output;

    const auto samples = ReadJackRecording (recording);
    // Stops here when nothing could be read: with no channels the loop below would pass without
    // checking a sample.
    ASSERT_EQ (samples.getNumChannels(), 2) << "no recording at " << recording.getFullPathName();
    // Two seconds at 48000 make 96000 samples; half of that is enough, but an empty recording must
    // not count as silence.
    EXPECT_GE (samples.getNumSamples(), ScopedJackServer::sampleRate);
    for (int channel = 0; channel < samples.getNumChannels(); ++channel)
        EXPECT_EQ (samples.getMagnitude (channel, 0, samples.getNumSamples()), 0.0f) << "channel " << channel;

    program.Close (window);
    ASSERT_TRUE (StandaloneProgram::Ends (process));
    EXPECT_EQ (process.getExitCode(), 0u);
}
