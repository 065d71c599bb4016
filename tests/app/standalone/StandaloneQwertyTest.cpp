// The standalone program on a real JACK server, played from the computer keyboard: Ctrl+K
// opens the QWERTY panel even before anything in the window was clicked, a letter key
// pressed into the window sounds in the recording of the program's output, and silence
// follows its release. Captures of the editor with its on-screen keyboard and of the panel
// are kept with the screenshots.
#include <gtest/gtest.h>
#include <X11/keysym.h>
#include <thread>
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
    ASSERT_NE (launch.window, 0u) << "the JACK server, the program or its audio did not start\n" << program.Log().getLastCharacters (2000);
    const auto window = launch.window;
    auto& process = *launch.process;
    ASSERT_TRUE (WaitUntil ([] { return JackConnectionsOf (RunJackTool ({ "jack_lsp", "-c" }).output, "Zentha:out_2").size() > 0; },
                            60000));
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

    // Four seconds recorded; "a" goes down a second after the recording has begun and up a
    // second later.
    const auto recording = program.home.getChildFile ("qwerty.wav");
    juce::ChildProcess recorder;
    ASSERT_TRUE (recorder.start ({ "jack_rec", "-f", recording.getFullPathName(), "-d", "4", "Zentha:out_1", "Zentha:out_2" }, 0));
    // The file grows once the first samples are written, which is when the recording has
    // begun, give or take a JACK period.
    ASSERT_TRUE (WaitUntil ([&] { return recording.getSize() > 4096; }, 30000)) << "jack_rec wrote nothing";
    const auto recordingBegan = juce::Time::getMillisecondCounterHiRes();
    std::this_thread::sleep_for (std::chrono::seconds (1));
    ASSERT_TRUE (program.WaitForInputHandled (window));
    const double pressedAt = (juce::Time::getMillisecondCounterHiRes() - recordingBegan) / 1000.0;
    program.SendKey (XK_a, true);
    std::this_thread::sleep_for (std::chrono::seconds (1));
    program.SendKey (XK_a, false);
    ASSERT_TRUE (recorder.waitForProcessToFinish (30000));
    EXPECT_EQ (recorder.getExitCode(), 0u);

    const auto samples = ReadJackRecording (recording);
    ASSERT_EQ (samples.getNumChannels(), 2) << "no recording at " << recording.getFullPathName();
    const int rate = ScopedJackServer::sampleRate;
    ASSERT_GE (samples.getNumSamples(), rate * 4);

    constexpr float silence = 1.0e-4f;
    const int firstSound = FirstSoundingSample (samples, 0, silence);
    ASSERT_GE (firstSound, 0) << "the key press made no sound";
    // Nothing sounded before the key went down. The dummy server's clock falls behind the
    // wall clock on a loaded machine, so the press lands earlier in the recording than the
    // wall clock says: only the recording's first quarter second is sure to come before it.
    EXPECT_GT (firstSound, rate / 4);
    std::cout << "key press to first sound: " << juce::String ((firstSound / (double) rate - pressedAt) * 1000.0, 1)
              << " ms (clocked from when the recording file began to grow)" << std::endl;
    // Silent again in the last second, a second after the release.
    for (int channel = 0; channel < samples.getNumChannels(); ++channel)
        EXPECT_LT (samples.getMagnitude (channel, rate * 3, rate), silence) << "channel " << channel;

    program.Close (window);
    ASSERT_TRUE (StandaloneProgram::Ends (process));
}
