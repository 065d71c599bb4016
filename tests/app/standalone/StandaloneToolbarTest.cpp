// The standalone program's toolbar used with the mouse: the next-preset button shows the
// next preset's name in the preset display, and the zoom menu chosen from the keyboard
// resizes the window.
#include <gtest/gtest.h>
#include <X11/keysym.h>
#include "app/standalone/StandaloneOnDisplay.h"
#include "support/ScreenshotFolder.h"

namespace
{
    // Item places in the window: New (70), Save (64), the preset display (275), Previous
    // and Next (27 each), then Undo, Redo, Settings and Zoom (38 each).
    const juce::Rectangle<int> presetDisplayItem (134, 0, 275, 37);
    const juce::Point<int> nextPresetButton (449, 18);
    const juce::Point<int> zoomButton (596, 18);
}

class StandaloneToolbarTest : public StandaloneOnDisplay {};

TEST_F (StandaloneToolbarTest, NextPresetAndTheZoomMenuWorkWithTheMouse)
{
    program.StoreSettings ({ { "bAskToSave", "0" } });
    const auto first = WriteDemoPreset ("Alpha Pad", 0.2);
    WriteDemoPreset ("Beta Pad", 0.7);

    auto& process = program.Launch ({ first.getFullPathName() });
    const auto window = program.WaitForWindow();
    ASSERT_NE (window, 0u);
    ASSERT_TRUE (program.LogShows ("Alpha Pad")) << program.Log().getLastCharacters (2000);
    ASSERT_TRUE (program.WaitForInputHandled (window));
    const auto origin = program.Bounds (window).getPosition();
    EXPECT_EQ (program.Bounds (window).getHeight(), 640 + 37);

    // The display shows another name once the next preset is loaded.
    juce::Image before;
    ASSERT_TRUE (WaitUntil ([&] { before = PartOf (program.Capture (window), presetDisplayItem); return before.isValid(); }));
    EXPECT_TRUE (SaveScreenshot (program.Capture (window), "standalone-toolbar-100.png"));
    ASSERT_TRUE (program.Click (window, origin + nextPresetButton));
    ASSERT_TRUE (program.LogShows ("Beta Pad")) << program.Log().getLastCharacters (2000);
    EXPECT_TRUE (WaitUntil ([&]
    {
        program.Nudge();
        return ! SamePicture (before, PartOf (program.Capture (window), presetDisplayItem));
    }, 20000));

    // Zoom menu: "Zoom In" is its second item.
    const int width = program.Bounds (window).getWidth();
    ASSERT_TRUE (program.Click (window, origin + zoomButton));
    ASSERT_NE (program.WaitForPopup(), 0u) << "the zoom menu did not open";
    for (const KeySym key : { KeySym { XK_Down }, KeySym { XK_Down }, KeySym { XK_Return } })
    {
        program.SendKey (key, true);
        program.SendKey (key, false);
    }
    EXPECT_TRUE (WaitUntil ([&] { program.Nudge(); return std::abs (program.Bounds (window).getWidth() - width * 1.1) <= 1.0; }, 20000))
        << program.Bounds (window).getWidth();

    // Four more steps of Ctrl+= reach 150 %, the toolbar scaled with the panel.
    for (int step = 0; step < 4; ++step)
        ASSERT_TRUE (program.PressKey (window, XK_equal, { XK_Control_L }));
    EXPECT_TRUE (WaitUntil ([&] { program.Nudge(); return std::abs (program.Bounds (window).getWidth() - width * 1.5) <= 1.0; }, 20000))
        << program.Bounds (window).getWidth();
    EXPECT_NEAR (program.Bounds (window).getHeight(), (640 + 37) * 1.5, 1.0);
    // The X server reads back only a window that lies wholly on the screen.
    program.Move (window, 0, 0);
    ASSERT_TRUE (program.WaitForInputHandled (window));
    EXPECT_TRUE (WaitUntil ([&] { program.Nudge(); return SaveScreenshot (program.Capture (window), "standalone-toolbar-150.png"); }, 20000));

    program.Close (window);
    EXPECT_TRUE (WaitUntil ([&] { program.Nudge(); return ! process.isRunning(); }, 60000));
}

TEST_F (StandaloneToolbarTest, AWindowCoveringTheScreenScalesToolbarAndPanelToFitIt)
{
    auto& process = program.Launch();
    const auto window = program.WaitForWindow();
    ASSERT_NE (window, 0u);
    ASSERT_TRUE (program.WaitForInputHandled (window));
    program.CoverScreen (window);
    ASSERT_TRUE (WaitUntil ([&] { return program.Bounds (window) == program.Screen(); }));

    // The toolbar runs the whole width above the black border; its height shows the zoom at
    // which the 900 x 640 panel and the band of 37 fill the screen's height.
    const auto screen = program.Screen();
    const int expected = juce::roundToInt (37.0 * screen.getHeight() / (640.0 + 37.0));
    const auto toolbarBottom = [&]
    {
        const auto shot = program.Capture (window);
        if (! shot.isValid())
            return -1;
        const int x = shot.getWidth() - 2;
        for (int y = 0; y < shot.getHeight(); ++y)
            if (shot.getPixelAt (x, y).getARGB() == 0xff000000)
                return y;
        return -1;
    };
    int bottom = -1;
    EXPECT_TRUE (WaitUntil ([&] { program.Nudge(); bottom = toolbarBottom(); return std::abs (bottom - expected) <= 2; }, 20000))
        << "the toolbar ends at " << bottom << " instead of " << expected;
    EXPECT_TRUE (SaveScreenshot (program.Capture (window), "standalone-toolbar-full-screen.png"));

    program.Close (window);
    EXPECT_TRUE (WaitUntil ([&] { program.Nudge(); return ! process.isRunning(); }, 60000));
}
