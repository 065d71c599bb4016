// MIDI learn in the standalone program, as a musician does it with the mouse and the
// computer keyboard: the toolbar's MIDI button opens the MIDI window, its learn button
// arms learning, a click picks a demo knob, the QWERTY panel's modulation keys send the
// controller that the knob learns, and after learning the knob follows the modulation.
// The program plays on a JACK dummy server, since learning happens where MIDI is rendered.
#include <gtest/gtest.h>
#include <X11/keysym.h>
#include "app/standalone/JackServer.h"
#include "app/standalone/StandaloneOnDisplay.h"
#include "support/ScreenshotFolder.h"

namespace
{
    // Window places at 100 %: the toolbar's MIDI button; the MIDI window's learn button and
    // its mapping table on the left, below the toolbar's band of 37; the demo's resonance
    // knob on the panel, which the MIDI window moves 390 pixels to the right.
    const juce::Point<int> midiButton (633, 18);
    const juce::Point<int> learnButton (5 + 52, 37 + 5 + 12);
    const juce::Rectangle<int> mappingTable (5, 37 + 35, 380, 120);
    const juce::Rectangle<int> resonanceKnob (390 + 426, 37 + 110, 72, 72);
}

class StandaloneMidiLearnTest : public StandaloneOnDisplay {};

TEST_F (StandaloneMidiLearnTest, AKnobLearnsTheQwertyPanelsModulationAndThenFollowsIt)
{
    if (! ScopedJackServer::IsInstalled())
        GTEST_SKIP() << "jackd (Debian's jackd2) is not installed";

    const ScopedJackServer server (program.home);
    const auto launch = LaunchOnJack (program, server);
    ASSERT_NE (launch.window, 0u) << launch.failure << "\n" << program.Log().getLastCharacters (2000);
    const auto window = launch.window;
    ASSERT_TRUE (program.WaitForInputHandled (window));
    const auto origin = [&] { return program.Bounds (window).getPosition(); };
    const auto shot = [&] (juce::Rectangle<int> area) { return PartOf (program.Capture (window), area); };

    // The MIDI window opens on the left and widens the window by its 390 pixels.
    const int width = program.Bounds (window).getWidth();
    ASSERT_TRUE (program.Click (window, origin() + midiButton));
    ASSERT_TRUE (WaitUntil ([&] { program.Nudge(); return program.Bounds (window).getWidth() == width + 390; }, 20000))
        << "the MIDI window did not open: " << program.Bounds (window).toString();
    ASSERT_TRUE (program.WaitForInputHandled (window));
    const auto emptyTable = shot (mappingTable);
    ASSERT_TRUE (emptyTable.isValid());

    // Learn on, then the knob picked: a press in learn mode does not turn it.
    ASSERT_TRUE (program.Click (window, origin() + learnButton));
    ASSERT_TRUE (program.WaitForInputHandled (window));
    const auto knobBefore = shot (resonanceKnob);
    ASSERT_TRUE (program.Click (window, origin() + resonanceKnob.getCentre()));
    ASSERT_TRUE (program.WaitForInputHandled (window));
    EXPECT_TRUE (SaveScreenshot (program.Capture (window), "standalone-midi-learn-armed.png"));

    // The QWERTY panel's "5" sets the modulation wheel: controller 1 reaches the audio
    // thread, which maps it to the picked knob, and the table gains its row.
    ASSERT_TRUE (program.PressKey (window, XK_k, { XK_Control_L }));
    ASSERT_TRUE (program.LogShows ("Showing MTK")) << program.Log().getLastCharacters (2000);
    ASSERT_TRUE (program.PressKey (window, XK_5));
    if (! WaitUntil ([&] { program.Nudge(); return ! SamePicture (emptyTable, shot (mappingTable)); }, 20000))
    {
        SaveScreenshot (program.Capture (window), "standalone-midi-learn-no-row.png");
        FAIL() << "no row came into the mapping table\n" << program.Log().getLastCharacters (3000) << "\nThe JACK server:\n" << server.Log();
    }
    EXPECT_TRUE (SaveScreenshot (program.Capture (window), "standalone-midi-learn-mapped.png"));

    // Learning off, the next modulation values turn the knob.
    ASSERT_TRUE (program.Click (window, origin() + learnButton));
    ASSERT_TRUE (program.WaitForInputHandled (window));
    const auto knobMapped = shot (resonanceKnob);
    // The click took the keys from the panel: Ctrl+K hides it and shows it again with them.
    ASSERT_TRUE (program.PressKey (window, XK_k, { XK_Control_L }));
    ASSERT_TRUE (program.LogShows ("Hiding MTK")) << program.Log().getLastCharacters (2000);
    ASSERT_TRUE (program.PressKey (window, XK_k, { XK_Control_L }));
    ASSERT_TRUE (WaitUntil ([&] { return program.Log().fromLastOccurrenceOf ("Hiding MTK", false, false).contains ("Showing MTK"); }));
    for (const KeySym key : { KeySym { XK_9 }, KeySym { XK_1 } })
    {
        const auto knobNow = shot (resonanceKnob);
        ASSERT_TRUE (program.PressKey (window, key));
        EXPECT_TRUE (WaitUntil ([&] { program.Nudge(); return ! SamePicture (knobNow, shot (resonanceKnob)); }, 20000))
            << "the knob did not follow the modulation";
    }
    EXPECT_FALSE (SamePicture (knobBefore, knobMapped) && SamePicture (knobMapped, shot (resonanceKnob)));
    EXPECT_TRUE (SaveScreenshot (program.Capture (window), "standalone-midi-learn-following.png"));

    program.Close (window);
    ASSERT_TRUE (StandaloneProgram::Ends (*launch.process)) << "the program did not end after its window closed\n" << program.Log().getLastCharacters (3000);
}
