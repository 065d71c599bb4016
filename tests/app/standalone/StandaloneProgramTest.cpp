// The built standalone program as a user meets it: its title, its window coming back
// where it was left and at the zoom it had, its device start in the log, one running copy
// that takes over a later launch's command line, and everything saved when it is closed.
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include "app/standalone/StandaloneProgram.h"
#include "support/ScreenshotFolder.h"

namespace
{
    const juce::String title ("Zentha 1.0.8");
}

TEST (StandaloneProgramTest, WithoutADisplayItSaysSoAndFails)
{
    StandaloneProgram program;
    const ScopedEnvironment noDisplay ("DISPLAY", std::nullopt);
    auto& process = program.Launch ({}, juce::ChildProcess::wantStdErr);
    const auto output = process.readAllProcessOutput();
    ASSERT_TRUE (StandaloneProgram::Ends (process));
    EXPECT_EQ (process.getExitCode(), 1u);
    // A Debug build's JUCE writes its version first.
    const auto lines = juce::StringArray::fromLines (output.trim());
    EXPECT_EQ (lines[lines.size() - 1], "no display") << output;
}

class StandaloneWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! program.HasDisplay())
            GTEST_SKIP() << "needs a display (run under xvfb-run)";
    }

    // Starts the program and waits for its window.
    Window Start()
    {
        current = &program.Launch();
        return program.WaitForWindow (title);
    }

    // Closes the window as its close button does and waits for the program to end.
    void CloseAndWait (Window window)
    {
        program.Close (window);
        ASSERT_TRUE (StandaloneProgram::Ends (*current));
        EXPECT_EQ (current->getExitCode(), 0u);
    }

    StandaloneProgram program;
    juce::ChildProcess* current = nullptr;
};

TEST_F (StandaloneWindowTest, AMovedWindowComesBackAtTheSamePlace)
{
    auto window = Start();
    ASSERT_NE (window, 0u);
    const auto opened = program.Bounds (window);
    program.Move (window, 137, 91);
    ASSERT_TRUE (WaitUntil ([&] { return program.Bounds (window).getPosition() == juce::Point<int> (137, 91); }));
    CloseAndWait (window);
    EXPECT_EQ (program.Stored ("WindowX"), "137");
    EXPECT_EQ (program.Stored ("WindowY"), "91");

    window = Start();
    ASSERT_NE (window, 0u);
    EXPECT_EQ (program.Bounds (window), opened.withPosition (137, 91));
    CloseAndWait (window);
}

TEST_F (StandaloneWindowTest, AMaximisedWindowKeepsThePlaceItHadBefore)
{
    program.StoreSettings ({ { "WindowX", "137" }, { "WindowY", "91" } });
    const auto window = Start();
    ASSERT_NE (window, 0u);
    ASSERT_EQ (program.Bounds (window).getPosition(), juce::Point<int> (137, 91));
    // A cover that reaches the window while the program still sizes it after its start is
    // undone by the program's own resize, as a user's would be: the window is covered again
    // until it stays over the whole screen, and the program is closed once it has settled.
    ASSERT_TRUE (WaitUntilHeld ([&]
    {
        if (program.Bounds (window) == program.Screen())
            return true;
        program.CoverScreen (window);
        return false;
    }, 300)) << program.Bounds (window).toString();
    CloseAndWait (window);
    EXPECT_EQ (program.Stored ("WindowX"), "137");
    EXPECT_EQ (program.Stored ("WindowY"), "91");
}

TEST_F (StandaloneWindowTest, TheFirstStartIsCentredAndAPositionNeedsBothEdges)
{
    // One edge alone does not place the window.
    program.StoreSettings ({ { "WindowX", "200" }, { "WindowY", "-1" } });
    const auto window = Start();
    ASSERT_NE (window, 0u);
    const auto bounds = program.Bounds (window);
    EXPECT_NEAR (bounds.getCentreX(), program.Screen().getCentreX(), 1);
    EXPECT_NEAR (bounds.getCentreY(), program.Screen().getCentreY(), 1);
    CloseAndWait (window);
    EXPECT_EQ (program.Stored ("WindowX"), juce::String (bounds.getX()));
    EXPECT_EQ (program.Stored ("WindowY"), juce::String (bounds.getY()));
}

namespace
{
    // How many different colours a picture holds: a window still blank has one or two.
    int ColourCount (const juce::Image& image)
    {
        std::set<juce::uint32> colours;
        for (int y = 0; y < image.getHeight(); y += 2)
            for (int x = 0; x < image.getWidth(); x += 2)
                colours.insert (image.getPixelAt (x, y).getARGB());
        return (int) colours.size();
    }
}

// The demo module's panel with all its controls, drawn from their skins, at 100 % and 150 %:
// the pictures land in the test binary's "screenshots" folder for a person to look at.
TEST_F (StandaloneWindowTest, TheDemoPanelIsDrawnAtBothZooms)
{
    ASSERT_TRUE (ScreenshotFolder().createDirectory());
    juce::Rectangle<int> sizeAtFullScale;
    for (const auto& zoom : { juce::String ("1.0"), juce::String ("1.5") })
    {
        if (zoom != "1.0")
        {
            auto settings = juce::parseXML (program.SettingsFile());
            ASSERT_NE (settings, nullptr);
            // Centred again at the zoomed size: the last position was chosen for the smaller
            // window, and a window reaching past the screen's edge cannot be captured.
            for (auto* entry : settings->getChildWithTagNameIterator ("VALUE"))
            {
                const auto name = entry->getStringAttribute ("name");
                if (name == "WindowZoom")
                    entry->setAttribute ("val", zoom);
                else if (name == "WindowX" || name == "WindowY")
                    entry->setAttribute ("val", -1);
            }
            settings->writeTo (program.SettingsFile());
        }
        const auto window = Start();
        ASSERT_NE (window, 0u);
        // The panel art and every control's skin give hundreds of colours once painted; a
        // zoomed window may first show at another size, so the picture counts once the window
        // has its zoomed size. Once taken it is kept.
        juce::Image shot;
        bool drawn = false;
        WaitUntil ([&]
        {
            if (! drawn)
            {
                shot = program.Capture (window);
                drawn = shot.isValid() && ColourCount (shot) > 500
                     && (zoom == "1.0" || std::abs (shot.getWidth() - sizeAtFullScale.getWidth() * 1.5) <= 1.0);
            }
            return drawn;
        }, 30000);
        ASSERT_TRUE (drawn) << "zoom " << zoom << ": " << (shot.isValid() ? ColourCount (shot) : 0) << " colours, "
                            << shot.getWidth() << " x " << shot.getHeight();
        if (zoom == "1.0")
            sizeAtFullScale = shot.getBounds();
        else
        {
            EXPECT_NEAR (shot.getWidth(), sizeAtFullScale.getWidth() * 1.5, 1.0);
            EXPECT_NEAR (shot.getHeight(), sizeAtFullScale.getHeight() * 1.5, 1.0);
        }
        const auto file = ScreenshotFolder().getChildFile ("standalone-zoom-" + zoom + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (shot, out));
        CloseAndWait (window);
    }
}

TEST_F (StandaloneWindowTest, AZoomedEditorComesBackAtTheSameZoom)
{
    auto window = Start();
    ASSERT_NE (window, 0u);
    const auto unzoomed = program.Bounds (window).getWidth();
    const auto unzoomedHeight = program.Bounds (window).getHeight();
    CloseAndWait (window);
    ASSERT_EQ (program.Stored ("WindowZoom"), "1.0");

    // The zoom the editor had when the program was last closed.
    auto settings = juce::parseXML (program.SettingsFile());
    ASSERT_NE (settings, nullptr);
    for (auto* entry : settings->getChildWithTagNameIterator ("VALUE"))
        if (entry->getStringAttribute ("name") == "WindowZoom")
            entry->setAttribute ("val", "1.5");
    settings->writeTo (program.SettingsFile());

    for (int start = 0; start < 2; ++start)
    {
        window = Start();
        ASSERT_NE (window, 0u);
        EXPECT_NEAR (program.Bounds (window).getWidth(), unzoomed * 1.5, 1.0) << "start " << start;
        EXPECT_NEAR (program.Bounds (window).getHeight(), unzoomedHeight * 1.5, 1.0) << "start " << start;
        CloseAndWait (window);
        EXPECT_EQ (program.Stored ("WindowZoom"), "1.5") << "start " << start;
    }
}

TEST_F (StandaloneWindowTest, TheLogShowsTheDevicesStarting)
{
    const auto window = Start();
    ASSERT_NE (window, 0u);
    ASSERT_TRUE (program.LogShows ("Input device = "));
    const auto log = program.Log();
    const auto result = log.indexOf ("Audio/MIDI init result: ");
    const auto init = log.indexOf ("Standalone audio init");
    const auto output = log.indexOf ("Output device = ");
    const auto input = log.indexOf ("Input device = ");
    EXPECT_GE (result, 0);
    EXPECT_LT (result, init);
    EXPECT_LT (init, output);
    EXPECT_LT (output, input);
    EXPECT_TRUE (log.fromFirstOccurrenceOf ("Output device = ", false, false).upToFirstOccurrenceOf ("\n", false, false)
                     .contains (" buffer size = ")) << log;
    CloseAndWait (window);
}

TEST_F (StandaloneWindowTest, ASecondLaunchHandsItsCommandLineOverAndEnds)
{
    const auto window = Start();
    ASSERT_NE (window, 0u);

    const auto preset = program.home.getChildFile ("My Sounds/Warm Pad.zenthapreset").getFullPathName();
    auto& second = program.Launch ({ preset });
    ASSERT_TRUE (StandaloneProgram::Ends (second));
    EXPECT_EQ (second.getExitCode(), 0u);
    EXPECT_TRUE (program.LogShows ("Command line from another launch: \"" + preset + "\""));

    // A launch without arguments ends the same way and leaves one window.
    auto& third = program.Launch();
    ASSERT_TRUE (StandaloneProgram::Ends (third));
    EXPECT_EQ (third.getExitCode(), 0u);
    EXPECT_EQ (program.WindowsTitled (title).size(), 1u);
    EXPECT_TRUE (current->isRunning());
    CloseAndWait (window);
}

TEST_F (StandaloneWindowTest, ClosingSavesTheSettingsAndTheDeviceState)
{
    const juce::String deviceState ("<DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"Card That Is Not There\" audioInputDeviceName=\"\" audioDeviceRate=\"44100.0\" audioDeviceBufferSize=\"1024\"/>");
    program.StoreSettings ({ { "audioDeviceSettings", deviceState }, { "tooltipDelayMils", "1200" } });
    const auto window = Start();
    ASSERT_NE (window, 0u);
    ASSERT_TRUE (program.LogShows ("Standalone audio init"));

    CloseAndWait (window);
    EXPECT_EQ (program.Stored ("audioDeviceSettings"), deviceState);
    EXPECT_EQ (program.Stored ("tooltipDelayMils"), "1200");
    EXPECT_TRUE (program.Stored ("WindowX").has_value());
    EXPECT_TRUE (program.Stored ("WindowZoom").has_value());
    EXPECT_TRUE (program.Log().contains ("~PspluginAudioProcessor EXIT"));
}

TEST_F (StandaloneWindowTest, AnotherUsersCopyRunsBesideIt)
{
    const auto window = Start();
    ASSERT_NE (window, 0u);
    {
        // Another home and runtime folder, as another user has.
        StandaloneProgram otherUser;
        auto& other = otherUser.Launch();
        EXPECT_TRUE (WaitUntil ([&] { return program.WindowsTitled (title).size() == 2; }, 60000));
        EXPECT_TRUE (other.isRunning());
    }
    CloseAndWait (window);
}

TEST_F (StandaloneWindowTest, StartsAndQuitsCleanlyWithoutATokenAndWithAnUnreachableService)
{
    auto window = Start();
    ASSERT_NE (window, 0u);
    ASSERT_TRUE (program.LogShows ("No web service token (no token file): online features are off"));
    CloseAndWait (window);

    program.StoreSettings ({ { "WebServiceAddress", "http://127.0.0.1:1" } });
    const auto token = program.ProductFolder().getChildFile ("Settings/web-service-token");
    ASSERT_TRUE (token.replaceWithText ("a-token-of-this-user"));
    ASSERT_EQ (chmod (token.getFullPathName().toRawUTF8(), 0600), 0);

    window = Start();
    ASSERT_NE (window, 0u);
    ASSERT_TRUE (program.LogShows ("Bad request for Get User Info -> Possibly bad access token or no internet"));
    EXPECT_TRUE (program.Log().contains ("Tavren Audio Server -> http://127.0.0.1:1"));
    EXPECT_FALSE (program.Log().contains ("a-token-of-this-user"));
    CloseAndWait (window);
}
