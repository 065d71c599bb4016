// The standalone program on a real JACK server, played from the computer keyboard: Ctrl+K
// opens the QWERTY panel even before anything in the window was clicked, a letter key
// pressed into the window sounds in the recording of the program's output, and silence
// follows its release. Captures of the editor with its on-screen keyboard and of the panel
// are kept with the screenshots.
#include <gtest/gtest.h>
#include <X11/keysym.h>
#include "app/standalone/JackServer.h"
#include "app/standalone/StandaloneOnDisplay.h"
#include "support/ScreenshotFolder.h"

namespace
{
    // The first sample at or after the start where either channel is louder than the
    // threshold; -1 for none.
    int FirstSoundingSample (const juce::AudioBuffer<float>& samples, int start, float threshold)
    {
        for (int i = juce::jmax (0, start); i < samples.getNumSamples(); ++i)
            for (int channel = 0; channel < samples.getNumChannels(); ++channel)
                if (std::abs (samples.getSample (channel, i)) > threshold)
                    return i;
        return -1;
    }

}

class StandaloneQwertyTest : public StandaloneOnDisplay {};

TEST_F (StandaloneQwertyTest, CtrlKOpensThePanelWhoseKeysSoundUntilLetGo)
{
    if (! ScopedJackServer::IsInstalled())
        GTEST_SKIP() << "jackd (Debian's jackd2) is not installed";

    const ScopedJackServer server (program.home);
    const auto launch = LaunchOnJack (program, server);
    ASSERT_NE (launch.window, 0u) << launch.failure << "\n" << program.Log().getLastCharacters (2000);
    const auto window = launch.window;
    auto& process = *launch.process;
    ASSERT_TRUE (WaitUntil ([] { return JackConnectionsOf (RunJackTool ({ "jack_lsp", "-c" }).output, "Zentha:out_2").size() > 0; },
                            60000)) << RunJackTool ({ "jack_lsp", "-c" }).output << "\nThe JACK server:\n" << server.Log();
    ASSERT_TRUE (program.WaitForInputHandled (window));
    EXPECT_TRUE (SaveScreenshot (program.Capture (window), "standalone-keyboard.png"));

    // Straight after the start, before any click inside the window.
    // A test server with no window manager on a loaded machine has been seen to lose the
    // very first key press; a second press must work, and a capture shows the state.
    ASSERT_TRUE (program.PressKey (window, XK_k, { XK_Control_L }));
    if (! WaitUntil ([&] { return program.Log().contains ("Showing MTK"); }, 15000))
    {
        SaveScreenshot (program.Capture (window), "standalone-qwerty-first-ctrl-k-lost.png");
        std::cout << "the first Ctrl+K went unheard; pressing it again" << std::endl;
        ASSERT_TRUE (program.PressKey (window, XK_k, { XK_Control_L }));
    }
    ASSERT_TRUE (program.LogShows ("Showing MTK")) << program.Log().getLastCharacters (2000);
    ASSERT_TRUE (program.WaitForInputHandled (window));
    EXPECT_TRUE (SaveScreenshot (program.Capture (window), "standalone-qwerty-panel.png"));

    // Six seconds recorded as 16-bit stereo; "a" goes down once the recording holds a
    // second and up once it holds two, read from the file's growth rather than from the
    // wall clock, which a loaded machine runs apart from the recording's.
    const int rate = ScopedJackServer::sampleRate;
    const auto recording = program.home.getChildFile ("qwerty.wav");
    const auto recordedSeconds = [&] { return (double) juce::jmax ((juce::int64) 0, recording.getSize() - 44) / (rate * 4); };
    juce::ChildProcess recorder;
    ASSERT_TRUE (recorder.start ({ "jack_rec", "-f", recording.getFullPathName(), "-b", "16", "-d", "6", "Zentha:out_1", "Zentha:out_2" }, 0));
    ASSERT_TRUE (WaitUntil ([&] { return recordedSeconds() >= 1.0; })) << "jack_rec wrote nothing";
    ASSERT_TRUE (program.WaitForInputHandled (window));
    const double pressedAt = recordedSeconds();
    program.SendKey (XK_a, true);
    ASSERT_TRUE (WaitUntil ([&] { return recordedSeconds() >= 2.0; }));
    program.SendKey (XK_a, false);
    ASSERT_TRUE (program.WaitForInputHandled (window));
    const double releaseHandledBy = recordedSeconds();
    ASSERT_TRUE (recorder.waitForProcessToFinish (60000));
    EXPECT_EQ (recorder.getExitCode(), 0u);

    const auto samples = ReadJackRecording (recording);
    ASSERT_EQ (samples.getNumChannels(), 2) << "no recording at " << recording.getFullPathName();
    ASSERT_GE (samples.getNumSamples(), rate * 6);

    constexpr float silence = 1.0e-4f;
    const int firstSound = FirstSoundingSample (samples, 0, silence);
    ASSERT_GE (firstSound, 0) << "the key press made no sound";
    // Nothing sounded before the key went down: the file lags what JACK has recorded by
    // its writer's buffer, so the press came no earlier than the file then showed.
    EXPECT_GE (firstSound, (int) (pressedAt * rate)) << "pressed at " << pressedAt << " s";
    std::cout << "key press to first sound: at most " << juce::String ((firstSound / (double) rate - pressedAt) * 1000.0, 1)
              << " ms (clocked from the file's length at the press)" << std::endl;
    // Silent again in the last second, which began after the release had been handled.
    ASSERT_LT (releaseHandledBy, 5.0) << "the release was handled too late to leave a silent second";
    for (int channel = 0; channel < samples.getNumChannels(); ++channel)
        EXPECT_LT (samples.getMagnitude (channel, rate * 5, rate), silence) << "channel " << channel;

    program.Close (window);
    ASSERT_TRUE (StandaloneProgram::Ends (process));
}
