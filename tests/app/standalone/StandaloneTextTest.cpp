// The standalone program's texts and rules that need no window: the title, the command
// line's tokens, the numbers of the device log, and when a window counts as maximised.
#include <gtest/gtest.h>
#include "app/standalone/PSStandaloneFilterApp.h"
#include "app/standalone/PSStandaloneFilterWindow.h"
#include "app/standalone/PSStandalonePluginHolder.h"

TEST (StandaloneText, TitleShowsVersionBuildAndTestServer)
{
    struct Row { const char* version; int build; bool testServer; const char* title; };
    for (const auto& row : { Row { "1.0.8", 0, false, "Zentha 1.0.8" },
                             Row { "1.0.8", 12, false, "Zentha 1.0.8 (B12)" },
                             Row { "1.0.8", -3, false, "Zentha 1.0.8" },
                             Row { "1.0.8", 12, true, "Zentha 1.0.8 (B12) (TEST SERVER!)" },
                             Row { "1.0.8", 0, true, "Zentha 1.0.8 (TEST SERVER!)" },
                             Row { "", 7, false, "Zentha (B7)" } })
        EXPECT_EQ (StandaloneText::WindowTitle ("Zentha", row.version, row.build, row.testServer), row.title)
            << row.version << " " << row.build << " " << row.testServer;
}

TEST (StandaloneText, CommandLineTokensKeepQuotedPathsWhole)
{
    EXPECT_EQ (StandaloneText::CommandLineTokens ("\"/home/u/My Sounds/Warm Pad.zenthapreset\" -x"),
               juce::StringArray ({ "\"/home/u/My Sounds/Warm Pad.zenthapreset\"", "-x" }));
    EXPECT_EQ (StandaloneText::CommandLineTokens ("a\tb\nc\rd"), juce::StringArray ({ "a", "b", "c", "d" }));
    // Blanks alone still make a (non-empty) list of empty tokens, which replaces the old one.
    const auto blanks = StandaloneText::CommandLineTokens ("  ");
    EXPECT_FALSE (blanks.isEmpty());
    for (const auto& token : blanks)
        EXPECT_TRUE (token.isEmpty());
}

TEST (StandaloneText, DeviceNumbersInShortestForm)
{
    EXPECT_EQ (StandaloneText::ShortestNumber (48000.0), "48000");
    EXPECT_EQ (StandaloneText::ShortestNumber (44100.0), "44100");
    EXPECT_EQ (StandaloneText::ShortestNumber (0.0), "0");
    EXPECT_EQ (StandaloneText::ShortestNumber (22050.5), "22050.5");
}

TEST (StandaloneWindowRules, AWindowCoveringTheUserAreaCountsAsMaximised)
{
    const juce::Rectangle<int> userArea (0, 24, 1920, 1056);
    struct Row { juce::Rectangle<int> window; bool maximised; };
    for (const auto& row : { Row { { 0, 24, 1920, 1056 }, true },
                             Row { { -4, 0, 1928, 1084 }, true },   // frame edges just off screen
                             Row { { 0, 24, 1920, 1000 }, false },
                             Row { { 100, 100, 900, 420 }, false },
                             Row { { 1920, 24, 1920, 1056 }, false } }) // the next display
        EXPECT_EQ (PSStandaloneFilterWindow::CoversUserArea (row.window, userArea), row.maximised) << row.window.toString();
    EXPECT_FALSE (PSStandaloneFilterWindow::CoversUserArea ({ 0, 0, 100, 100 }, {}));
}
