// A stored window place from another screen set-up brings the window back onto a display.
#include <gtest/gtest.h>
#include "app/standalone/PSStandaloneFilterWindow.h"

// Feeds stored window rectangles and a list of display areas to KeepOnDisplays, a plain
// calculation on rectangles that needs no window or real screen to run.
TEST (WindowPlacementTest, AWindowOffEveryDisplayMovesOntoTheNearestOne)
{
    const juce::Array<juce::Rectangle<int>> displays { juce::Rectangle<int> (0, 0, 1920, 1050), juce::Rectangle<int> (1920, 0, 1280, 1000) };
    struct Case { const char* what; juce::Rectangle<int> stored; juce::Rectangle<int> placed; };
    // The size stays the same in each row and the position moves no further than needed. Far
    // right, x becomes 1920 + 1280 - 800 = 2400; below the second display, y becomes 1000 - 600 =
    // 400. The graspable window stays put with a corner of 70 by 40 pixels showing (1920 - 1850 by
    // 1050 - 1010).
    const Case cases[] = {
        { "on the first display", { 100, 100, 800, 600 }, { 100, 100, 800, 600 } },
        { "across both displays", { 1500, 100, 800, 600 }, { 1500, 100, 800, 600 } },
        { "mostly off but graspable", { 1850, 1010, 800, 600 }, { 1850, 1010, 800, 600 } },
        { "far right, nearest the second", { 5000, 200, 800, 600 }, { 2400, 200, 800, 600 } },
        { "above the first", { 300, -2000, 800, 600 }, { 300, 0, 800, 600 } },
        { "below the second", { 2000, 1500, 800, 600 }, { 2000, 400, 800, 600 } },
        { "title bar hidden above", { 300, -40, 800, 600 }, { 300, 0, 800, 600 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PSStandaloneFilterWindow::KeepOnDisplays (c.stored, displays), c.placed) << c.what;

    // Without displays there is nowhere better to go.
    EXPECT_EQ (PSStandaloneFilterWindow::KeepOnDisplays ({ 5000, 5000, 10, 10 }, {}), juce::Rectangle<int> (5000, 5000, 10, 10));
}
