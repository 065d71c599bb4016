// The settings window in the standalone program, used with the mouse: opened from the
// toolbar's Settings item, each page shown through its button, the knob movement chosen on
// the Interface page changing which drag turns a demo knob, the General page's folder
// chooser, and the Audio/MIDI page on a JACK server.
#include <gtest/gtest.h>
#include "app/standalone/JackServer.h"
#include "app/standalone/StandaloneOnDisplay.h"
#include "support/ScreenshotFolder.h"

namespace
{
    // Window places at 100 %: the toolbar's Settings item; the settings window's frame,
    // centred over the panel, with its title bar of 29 above the content's 500 x 400, its
    // close button at the right of the title bar and its page buttons of 64 along the
    // content's top, the page shown 69 below; the demo's resonance knob below the band of 37.
    const juce::Point<int> settingsToolbarButton (558, 18);
    const juce::Rectangle<int> settingsTitleBar (200, 109, 500, 27);
    const juce::Point<int> settingsCloseButton (686, 122);
    const juce::Point<int> settingsContent (200, 137);
    const juce::Rectangle<int> settingsPage (settingsContent.x, settingsContent.y + 69, 500, 400 - 69);
    juce::Point<int> PageButton (int index) { return settingsContent + juce::Point<int> (64 * index + 32, 32); }
    // On the Interface page: the knob movement list.
    const juce::Rectangle<int> knobStyleList = juce::Rectangle<int> (184, 67, 144, 24) + settingsPage.getPosition();
    // On the General page: the preset folder's "Browse..." button.
    const juce::Point<int> browseButton = settingsPage.getPosition() + juce::Point<int> (40 + 68, 192 + 12);
    // On the Audio/MIDI page with a JACK device: the device list's buffer size list.
    const juce::Rectangle<int> bufferSizeList = juce::Rectangle<int> (175, 130, 300, 24) + settingsPage.getPosition();
    // The dial only: the knob's outermost pixels change as the pointer comes and goes.
    const juce::Rectangle<int> resonanceKnob = juce::Rectangle<int> (426, 37 + 110, 72, 72).reduced (4);
    // Where the pointer rests while the knob is captured: off the knob and its tooltip.
    const juce::Point<int> pointerRest (20, 660);

    struct SettingsPageCase { const char* name; const char* screenshot; };
    const SettingsPageCase settingsPages[] {
        { "General", "settings-general.png" },
        { "Interface", "settings-interface.png" },
        { "Account", "settings-account.png" },
        { "Audio/MIDI", "settings-audio-midi.png" },
    };
}

class StandaloneSettingsTest : public StandaloneOnDisplay
{
protected:
    void Launch()
    {
        // No question about the turned knobs on closing, no tooltips over the knob.
        program.StoreSettings ({ { "bAskToSave", "0" }, { "bShowTooltipsOnMouseDown", "0" },
                                 { "bShowTooltipsWhenAdjustingAControl", "0" } });
        process = &program.Launch();
        window = program.WaitForWindow();
        ASSERT_NE (window, 0u);
        ASSERT_TRUE (program.WaitForInputHandled (window));
    }

    juce::Point<int> Origin() const { return program.Bounds (window).getPosition(); }
    juce::Image Shot (juce::Rectangle<int> area) const { return PartOf (program.Capture (window), area); }

    // Whether the settings window's title bar shows, in its colour, at its place.
    bool SettingsShown() const
    {
        const auto bar = Shot (settingsTitleBar);
        return bar.isValid() && bar.getPixelAt (4, 4) == juce::Colour (0xff896aa8)
               && bar.getPixelAt (bar.getWidth() / 2, bar.getHeight() - 4) == juce::Colour (0xff896aa8);
    }

    // Shows the page through its button and waits until the page area shows another picture.
    bool ShowPage (int index)
    {
        const auto before = Shot (settingsPage);
        return program.Click (window, Origin() + PageButton (index))
               && WaitUntil ([&] { program.Nudge(); return ! SamePicture (before, Shot (settingsPage)); }, 20000);
    }

    // The knob's picture once it has stayed the same for 300 ms, so that a repaint under way
    // or the look the pointer leaves on its way (a value shown beside the knob, its hover
    // look) has passed; invalid when it does not settle.
    juce::Image SettledKnob()
    {
        juce::Image settled;
        const bool held = WaitUntilHeld ([&]
        {
            program.Nudge();
            const auto shot = Shot (resonanceKnob);
            const bool same = shot.isValid() && settled.isValid() && SamePicture (settled, shot);
            settled = shot;
            return same;
        }, 300, 20000);
        return held ? settled : juce::Image();
    }

    // Drags from the knob's middle by the distance and tells whether the knob turned, read
    // from its pictures with the pointer off it.
    bool DragTurnsKnob (juce::Point<int> by)
    {
        program.MovePointer (Origin() + pointerRest);
        EXPECT_TRUE (program.WaitForInputHandled (window));
        // The panel may still be settling from its first showing.
        const auto before = SettledKnob();
        EXPECT_TRUE (before.isValid());
        EXPECT_TRUE (program.Drag (window, Origin() + resonanceKnob.getCentre(), by));
        program.MovePointer (Origin() + pointerRest);
        // The knob is painted some time after it turned, later still on a loaded machine: a
        // turn shows within the wait, and stays.
        return WaitUntil ([&]
        {
            const auto now = SettledKnob();
            return now.isValid() && ! SamePicture (before, now);
        }, 20000);
    }

    void CloseProgram()
    {
        program.Close (window);
        EXPECT_TRUE (WaitUntil ([&] { program.Nudge(); return ! process->isRunning(); }, 60000));
    }

    juce::ChildProcess* process = nullptr;
    Window window = 0;
};

TEST_F (StandaloneSettingsTest, EveryPageShowsThroughItsButton)
{
    Launch();
    ASSERT_TRUE (program.Click (window, Origin() + settingsToolbarButton));
    ASSERT_TRUE (WaitUntil ([&] { program.Nudge(); return SettingsShown(); }, 20000)) << "the settings window did not open";

    // A fresh home opens the first page; every other button shows a page of its own.
    std::vector<juce::Image> pictures;
    for (int index = 0; index < (int) std::size (settingsPages); ++index)
    {
        SCOPED_TRACE (settingsPages[index].name);
        if (index > 0)
        {
            ASSERT_TRUE (ShowPage (index)) << "the page did not change";
        }
        ASSERT_TRUE (program.WaitForInputHandled (window));
        const auto page = Shot (settingsPage);
        for (const auto& earlier : pictures)
            EXPECT_FALSE (SamePicture (earlier, page));
        pictures.push_back (page);
        EXPECT_TRUE (SaveScreenshot (program.Capture (window), settingsPages[index].screenshot));
    }

    // Closing remembers the page shown last.
    ASSERT_TRUE (program.Click (window, Origin() + settingsCloseButton));
    EXPECT_TRUE (WaitUntil ([&] { program.Nudge(); return ! SettingsShown(); }, 20000));
    EXPECT_TRUE (WaitUntil ([&] { return program.Stored ("lastPrefPage") == juce::String ("Audio/MIDI"); }, 20000))
        << program.Stored ("lastPrefPage").value_or ("(none)");
    CloseProgram();
}

TEST_F (StandaloneSettingsTest, TheKnobMovementChosenOnTheInterfacePageDecidesWhichDragTurnsAKnob)
{
    Launch();
    const juce::Point<int> up (0, -60), right (60, 0);

    // Out of the box a knob follows the pointer up and down, not sideways.
    EXPECT_FALSE (DragTurnsKnob (right)) << "a sideways drag turned the knob";
    EXPECT_TRUE (DragTurnsKnob (up)) << "an upward drag did not turn the knob";
    const auto knobTurned = Shot (resonanceKnob);

    // "Horizontal Drag", the list's second item, picked with the mouse.
    ASSERT_TRUE (program.Click (window, Origin() + settingsToolbarButton));
    ASSERT_TRUE (WaitUntil ([&] { program.Nudge(); return SettingsShown(); }, 20000)) << "the settings window did not open";
    ASSERT_TRUE (ShowPage (1));
    const auto listBefore = Shot (knobStyleList);
    ASSERT_TRUE (program.Click (window, Origin() + knobStyleList.getCentre()));
    const auto list = program.WaitForPopup();
    ASSERT_NE (list, 0u) << "the knob movement list did not open";
    ASSERT_TRUE (program.PickMenuItem (list, 1, 3));
    EXPECT_TRUE (WaitUntil ([&] { program.Nudge(); return ! SamePicture (listBefore, Shot (knobStyleList)); }, 20000))
        << "the list shows the same choice";
    EXPECT_TRUE (SaveScreenshot (program.Capture (window), "settings-interface-horizontal-drag.png"));

    // The choice takes effect as the window closes, and is stored.
    ASSERT_TRUE (program.Click (window, Origin() + settingsCloseButton));
    ASSERT_TRUE (WaitUntil ([&] { program.Nudge(); return ! SettingsShown(); }, 20000));
    EXPECT_TRUE (WaitUntil ([&] { return program.Stored ("KnobStyle") == juce::String ("1"); }, 20000))
        << program.Stored ("KnobStyle").value_or ("(none)");
    // The shade over the panel goes with the window; a knob captured under it would differ.
    ASSERT_TRUE (WaitUntil ([&] { program.Nudge(); return SamePicture (knobTurned, Shot (resonanceKnob)); }, 20000));

    EXPECT_FALSE (DragTurnsKnob (up)) << "an upward drag still turned the knob";
    EXPECT_TRUE (DragTurnsKnob (right)) << "a sideways drag did not turn the knob";
    CloseProgram();
}

TEST_F (StandaloneSettingsTest, OnAJackServerTheBufferSizeListShowsTheServersPeriodAndPickingItKeepsThePortsConnected)
{
    if (! ScopedJackServer::IsInstalled())
        GTEST_SKIP() << "jackd (Debian's jackd2) is not installed";
    const ScopedJackServer server (program.home);
    const auto launch = LaunchOnJack (program, server);
    ASSERT_NE (launch.window, 0u) << launch.failure << "\n" << program.Log().getLastCharacters (2000);
    process = launch.process;
    window = launch.window;
    ASSERT_TRUE (program.WaitForInputHandled (window));
    const auto shownPage = [&] (int index) { return ShowPage (index) && program.WaitForInputHandled (window); };

    ASSERT_TRUE (program.Click (window, Origin() + settingsToolbarButton));
    ASSERT_TRUE (WaitUntil ([&] { program.Nudge(); return SettingsShown(); }, 20000)) << "the settings window did not open";
    ASSERT_TRUE (shownPage (3));
    const auto listAt256 = Shot (bufferSizeList);

    // A JACK server's period is its own: the page, made anew, shows the one it runs now.
    const auto bufsize = RunJackToolUntilItSucceeds ({ "jack_bufsize", "1024" });
    ASSERT_TRUE (bufsize.ended && bufsize.exitCode == 0) << bufsize.output;
    ASSERT_TRUE (shownPage (0));
    ASSERT_TRUE (shownPage (3));
    EXPECT_FALSE (SamePicture (listAt256, Shot (bufferSizeList))) << "the list still shows the old period";
    EXPECT_TRUE (SaveScreenshot (program.Capture (window), "settings-audio-midi-jack.png"));

    // The list offers that period alone; picking it leaves the program on the server.
    const auto pageBefore = Shot (settingsPage);
    ASSERT_TRUE (program.Click (window, Origin() + bufferSizeList.getCentre()));
    const auto list = program.WaitForPopup();
    ASSERT_NE (list, 0u) << "the buffer size list did not open";
    EXPECT_LT (program.Bounds (list).getHeight(), 2 * bufferSizeList.getHeight()) << "the list offers more than one size";
    ASSERT_TRUE (program.PickMenuItem (list, 0, 1));
    EXPECT_TRUE (WaitUntil ([&] { program.Nudge(); return SamePicture (pageBefore, Shot (settingsPage)); }, 20000))
        << "the list stayed open or the page changed";
    ASSERT_TRUE (program.Click (window, Origin() + settingsCloseButton));
    ASSERT_TRUE (WaitUntil ([&] { program.Nudge(); return ! SettingsShown(); }, 20000));

    EXPECT_TRUE (WaitUntil ([&] { return program.Stored ("audioDeviceSettings").value_or ("").contains ("deviceType=\"JACK\""); }, 20000))
        << program.Stored ("audioDeviceSettings").value_or ("(none)");
    juce::String listing;
    EXPECT_TRUE (WaitUntil ([&]
    {
        listing = RunJackTool ({ "jack_lsp", "-c" }).output;
        return JackConnectionsOf (listing, "Zentha:out_1") == juce::StringArray ({ "system:playback_1" })
               && JackConnectionsOf (listing, "Zentha:out_2") == juce::StringArray ({ "system:playback_2" });
    }, 20000)) << listing;
    EXPECT_TRUE (process->isRunning());
    CloseProgram();
}

TEST_F (StandaloneSettingsTest, BrowseChoosesThePresetFolderInTheFolderChooser)
{
    // The chooser opens in the product's preset folder, where this folder lists first.
    const auto chosen = program.ProductFolder().getChildFile ("Presets/Chosen Sounds");
    ASSERT_TRUE (chosen.createDirectory());
    Launch();
    ASSERT_TRUE (program.Click (window, Origin() + settingsToolbarButton));
    ASSERT_TRUE (WaitUntil ([&] { program.Nudge(); return SettingsShown(); }, 20000)) << "the settings window did not open";

    // Without a desktop's own chooser JUCE shows its own window: the folder list at the
    // top, the Open button at the bottom right.
    ASSERT_TRUE (program.Click (window, Origin() + browseButton));
    const auto chooser = program.WaitForWindow ("Choose Preset Folder...");
    ASSERT_NE (chooser, 0u) << "the folder chooser did not open";
    ASSERT_TRUE (program.WaitForInputHandled (chooser));
    // A click on the folder's row names it in the file box below the list.
    const juce::Rectangle<int> fileBox (41, 427, 537, 20);
    const auto emptyFileBox = PartOf (program.Capture (chooser), fileBox);
    ASSERT_TRUE (program.Click (chooser, program.Bounds (chooser).getPosition() + juce::Point<int> (90, 94)));
    ASSERT_TRUE (WaitUntil ([&] { program.Nudge(); return ! SamePicture (emptyFileBox, PartOf (program.Capture (chooser), fileBox)); }, 20000))
        << "the folder was not picked in the list";
    EXPECT_TRUE (SaveScreenshot (program.Capture (chooser), "settings-general-browse.png"));
    ASSERT_TRUE (program.Click (chooser, program.Bounds (chooser).getBottomRight() + juce::Point<int> (-55, -24)));
    ASSERT_TRUE (WaitUntil ([&] { program.Nudge(); return program.WindowsTitled ("Choose Preset Folder...").empty(); }, 20000))
        << "the folder chooser stayed open";
    // The settings window shows again where the chooser lay once the program is back.
    ASSERT_TRUE (WaitUntil ([&] { program.Nudge(); return SettingsShown(); }, 20000));
    ASSERT_TRUE (program.WaitForInputHandled (window));

    ASSERT_TRUE (program.Click (window, Origin() + settingsCloseButton));
    ASSERT_TRUE (WaitUntil ([&] { program.Nudge(); return ! SettingsShown(); }, 20000));
    EXPECT_TRUE (WaitUntil ([&] { return program.Stored ("UserPresetFolder") == chosen.getFullPathName() + "/"; }, 20000))
        << program.Stored ("UserPresetFolder").value_or ("(none)");
    CloseProgram();
}
