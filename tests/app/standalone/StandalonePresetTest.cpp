// A preset in the built standalone program as a user works with it: opened from the command
// line, a knob turned with the mouse, saved in place with Ctrl+S, changed again, and opened
// once more from a second launch, which brings back what was saved; and changes left
// unsaved when the program closes, back at the next start.
#include <gtest/gtest.h>
#include <X11/keysym.h>
#include <functional>
#include <set>
#include "app/standalone/StandaloneOnDisplay.h"
#include "editor/GuiManager.h"
#include "presets/PresetFile.h"
#include "presets/PresetInfo.h"
#include "support/ScreenshotFolder.h"

namespace
{
    const juce::String title ("Zentha 1.0.8");

    // The demo panel's size and two of its knobs, in panel pixels.
    const juce::Rectangle<int> panel (0, 0, 900, 640);
    const juce::Rectangle<int> resonanceKnob (426, 110, 72, 72);
    const juce::Rectangle<int> envAmountKnob (426, 250, 72, 72);
    // Panel background between the oscillator and filter sections: no control, no hover.
    const juce::Point<int> restingPlace (236, 200);

    // Whether two pictures show the same: a part of the panel drawn on its own and drawn with
    // the whole panel may round the background behind it a step apart.
    bool Alike (const juce::Image& a, const juce::Image& b)
    {
        if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
            return false;
        const auto near = [] (juce::uint8 x, juce::uint8 y) { return std::abs ((int) x - (int) y) <= 2; };
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto pa = a.getPixelAt (x, y), pb = b.getPixelAt (x, y);
                if (! near (pa.getRed(), pb.getRed()) || ! near (pa.getGreen(), pb.getGreen()) || ! near (pa.getBlue(), pb.getBlue()))
                    return false;
            }
        return true;
    }

    int Occurrences (const juce::String& text, const juce::String& part)
    {
        int count = 0;
        for (int at = text.indexOf (part); at >= 0; at = text.indexOf (at + part.length(), part))
            ++count;
        return count;
    }

    // A picture of the panel once drawn: a knob's art has many colours, a blank window one.
    bool Painted (const juce::Image& shot)
    {
        if (! shot.isValid())
            return false;
        std::set<juce::uint32> colours;
        const auto knob = shot.getClippedImage (resonanceKnob);
        for (int y = 0; y < knob.getHeight(); ++y)
            for (int x = 0; x < knob.getWidth(); ++x)
                colours.insert (knob.getPixelAt (x, y).getARGB());
        return colours.size() > 50;
    }

    juce::ValueTree ReadPreset (const juce::File& file)
    {
        juce::FileInputStream in (file);
        return in.openedOk() ? juce::ValueTree::readFromStream (in) : juce::ValueTree();
    }
}

class StandalonePresetTest : public StandaloneOnDisplay
{
protected:
    void SetUp() override
    {
        StandaloneOnDisplay::SetUp();
        if (IsSkipped())
            return;
        // A load then never stops to ask whether to save the changes first.
        program.StoreSettings ({ { "bAskToSave", "0" } });
    }

    // A preset of the demo module in the user preset folder, with both knobs away from
    // their defaults.
    juce::File MakePreset() const
    {
        const auto file = program.ProductFolder().getChildFile ("Presets/My Sounds/Pads/Warm Pad.zenthapreset");
        juce::ValueTree preset (PresetFile::RootType);
        preset.setProperty (PresetFile::VersionKey, PresetFile::CurrentVersion, nullptr);
        preset.setProperty (PresetFile::NameKey, "Warm Pad", nullptr);
        preset.setProperty (PresetFile::TypeKey, PresetInfo::InstrumentPreset, nullptr);
        juce::ValueTree controls (PresetFile::PanelStateType);
        controls.setProperty ("resonance", 0.45, nullptr);
        controls.setProperty ("envAmount", -2.0, nullptr);
        preset.appendChild (controls, nullptr);

        file.getParentDirectory().createDirectory();
        juce::FileOutputStream out (file);
        if (out.openedOk())
            preset.writeToStream (out);
        return file;
    }

    // Where the panel lies in the window: below the toolbar's band, give or take a border.
    juce::Point<int> PanelOrigin (Window window) const
    {
        const auto bounds = program.Bounds (window);
        const int height = panel.getHeight() + GuiManager::ToolbarHeight;
        return { (bounds.getWidth() - panel.getWidth()) / 2,
                 (bounds.getHeight() - height) / 2 + GuiManager::ToolbarHeight };
    }

    juce::Point<int> OnScreen (Window window, juce::Point<int> inPanel) const
    {
        return program.Bounds (window).getPosition() + PanelOrigin (window) + inPanel;
    }

    // What the window shows of the panel area now.
    juce::Image Shot (Window window, juce::Rectangle<int> area) const
    {
        const auto whole = program.Capture (window);
        const auto inWindow = area + PanelOrigin (window);
        if (! whole.isValid() || ! whole.getBounds().contains (inWindow))
            return {};
        return whole.getClippedImage (inWindow).createCopy();
    }

    // Waits until the panel shows something the test accepts and the knobs' part of it stays
    // the same for a few captures in a row: the program may still be drawing what it has
    // handled. The panel as then shown; invalid when that never came.
    juce::Image SettledShot (Window window, const std::function<bool (const juce::Image&)>& accepted) const
    {
        const auto knobs = resonanceKnob.getUnion (envAmountKnob);
        juce::Image last;
        int same = 0;
        WaitUntil ([&]
        {
            if (same >= 3)
                return true;
            const auto shot = Shot (window, panel);
            same = accepted (shot) && last.isValid() && Alike (shot.getClippedImage (knobs), last.getClippedImage (knobs)) ? same + 1 : 0;
            last = shot;
            return same >= 3;
        }, 30000);
        return same >= 3 ? last : juce::Image();
    }

    // Turns the knob up (or down) with the left button, then leaves the pointer on the
    // panel's background. The panel as it then shows, changed in the knob's area; invalid
    // when the knob did not turn.
    juce::Image TurnKnob (Window window, juce::Rectangle<int> knob, int up, const juce::Image& before) const
    {
        if (! program.Drag (window, OnScreen (window, knob.getCentre()), { 0, -up }))
        {
            ADD_FAILURE() << "the program did not answer during the drag";
            return {};
        }
        program.MovePointer (OnScreen (window, restingPlace));
        if (! program.WaitForInputHandled (window))
        {
            ADD_FAILURE() << "the program did not answer after the drag";
            return {};
        }
        return SettledShot (window, [&] (const juce::Image& shot)
        {
            return shot.isValid() && ! Alike (shot.getClippedImage (knob), before.getClippedImage (knob));
        });
    }

    // Clicks the panel's background, as a user does before typing, and presses Ctrl+S;
    // true once the file holds something else than before.
    bool SaveWithCtrlS (Window window, const juce::File& preset, const juce::ValueTree& before) const
    {
        const auto changed = [&] { const auto saved = ReadPreset (preset); return saved.isValid() && ! saved.isEquivalentTo (before); };
        return program.Click (window, OnScreen (window, restingPlace)) && program.PressKey (window, XK_s, { XK_Control_L })
            && WaitUntil ([&] { program.Nudge(); return changed(); }, 30000);
    }

    // Closes the window as its close button does; true once the program has ended well.
    bool CloseAndWait (Window window, juce::ChildProcess& process) const
    {
        program.Close (window);
        return WaitUntil ([&] { program.Nudge(); return ! process.isRunning(); }, 60000) && process.getExitCode() == 0;
    }
};

TEST_F (StandalonePresetTest, ASavedPresetComesBackWhenLoadedAfterFurtherChanges)
{
    const auto preset = MakePreset();
    const auto original = ReadPreset (preset);
    ASSERT_TRUE (original.isValid());
    const auto path = preset.getFullPathName();

    auto& running = program.Launch ({ path });
    const auto window = program.WaitForWindow (title);
    ASSERT_NE (window, 0u);
    ASSERT_TRUE (program.LogShows ("Loading preset file " + path));
    const auto size = program.Bounds (window);
    ASSERT_NEAR (size.getWidth(), panel.getWidth(), 2);
    ASSERT_NEAR (size.getHeight(), panel.getHeight() + GuiManager::ToolbarHeight, 2);
    program.MovePointer (OnScreen (window, restingPlace));

    const auto s0 = SettledShot (window, Painted);
    ASSERT_TRUE (s0.isValid());
    EXPECT_TRUE (SaveScreenshot (s0, "standalone-preset-0-loaded.png"));

    // A turn of the resonance knob shows on the panel.
    const auto s1 = TurnKnob (window, resonanceKnob, 60, s0);
    ASSERT_TRUE (s1.isValid()) << "the drag did not turn the knob";
    EXPECT_TRUE (SaveScreenshot (s1, "standalone-preset-1-turned.png"));
    EXPECT_TRUE (Alike (s1.getClippedImage (envAmountKnob), s0.getClippedImage (envAmountKnob)));

    // Ctrl+S saves the preset in place, holding the turned knob.
    ASSERT_TRUE (SaveWithCtrlS (window, preset, original)) << "Ctrl+S did not save the preset";
    ASSERT_TRUE (program.LogShows ("SavePreset() EXIT"));
    const auto saved = ReadPreset (preset).getChildWithName (PresetFile::PanelStateType);
    EXPECT_GT ((double) saved.getProperty ("resonance"), 0.45);
    // The knob left alone keeps the value the preset opened with, not its default.
    EXPECT_DOUBLE_EQ ((double) saved.getProperty ("envAmount"), -2.0);

    // A change after the save.
    const auto s2 = TurnKnob (window, envAmountKnob, -60, s1);
    ASSERT_TRUE (s2.isValid()) << "the drag did not turn the knob";
    EXPECT_TRUE (SaveScreenshot (s2, "standalone-preset-2-changed-after-save.png"));

    // Opening the preset from a second launch brings the saved state back in the running copy.
    auto& second = program.Launch ({ path });
    ASSERT_TRUE (StandaloneProgram::Ends (second));
    EXPECT_EQ (second.getExitCode(), 0u);
    ASSERT_TRUE (WaitUntil ([&] { return Occurrences (program.Log(), "Loading preset file " + path) == 2; }, 30000));
    const auto s3 = SettledShot (window, [&] (const juce::Image& shot)
    {
        return Alike (shot.getClippedImage (envAmountKnob), s1.getClippedImage (envAmountKnob));
    });
    ASSERT_TRUE (s3.isValid()) << "the saved preset did not come back";
    EXPECT_TRUE (SaveScreenshot (s3, "standalone-preset-3-reloaded.png"));
    EXPECT_TRUE (Alike (s3.getClippedImage (resonanceKnob), s1.getClippedImage (resonanceKnob)));

    // Closed and started again with no preset named, it opens the same preset as saved.
    ASSERT_TRUE (CloseAndWait (window, running));
    EXPECT_EQ (program.Stored ("LastPresetLoadedForStandalone"), path);

    auto& restarted = program.Launch();
    const auto reopened = program.WaitForWindow (title);
    ASSERT_NE (reopened, 0u);
    ASSERT_TRUE (WaitUntil ([&] { return Occurrences (program.Log(), "Loading preset file " + path) == 3; }, 30000));
    program.MovePointer (OnScreen (reopened, restingPlace));
    const auto s4 = SettledShot (reopened, [&] (const juce::Image& shot)
    {
        return shot.isValid() && Alike (shot.getClippedImage (resonanceKnob), s1.getClippedImage (resonanceKnob))
            && Alike (shot.getClippedImage (envAmountKnob), s1.getClippedImage (envAmountKnob));
    });
    ASSERT_TRUE (s4.isValid()) << "the saved preset did not come back at the start";
    EXPECT_TRUE (SaveScreenshot (s4, "standalone-preset-4-restarted.png"));

    ASSERT_TRUE (CloseAndWait (reopened, restarted));
}

TEST_F (StandalonePresetTest, ChangesLeftUnsavedAtCloseComeBackAndSaveIntoTheirPreset)
{
    const auto preset = MakePreset();
    const auto original = ReadPreset (preset);
    ASSERT_TRUE (original.isValid());
    const auto path = preset.getFullPathName();

    auto& first = program.Launch ({ path });
    const auto window = program.WaitForWindow (title);
    ASSERT_NE (window, 0u);
    ASSERT_TRUE (program.LogShows ("Loading preset file " + path));
    program.MovePointer (OnScreen (window, restingPlace));
    const auto opened = SettledShot (window, Painted);
    ASSERT_TRUE (opened.isValid());
    const auto turned = TurnKnob (window, resonanceKnob, 60, opened);
    ASSERT_TRUE (turned.isValid()) << "the drag did not turn the knob";

    // Closing keeps the changes aside; the preset's file stays as it was.
    ASSERT_TRUE (CloseAndWait (window, first));
    EXPECT_TRUE (ReadPreset (preset).isEquivalentTo (original));

    auto& second = program.Launch();
    const auto reopened = program.WaitForWindow (title);
    ASSERT_NE (reopened, 0u);
    program.MovePointer (OnScreen (reopened, restingPlace));
    const auto back = SettledShot (reopened, [&] (const juce::Image& shot)
    {
        return Alike (shot.getClippedImage (resonanceKnob), turned.getClippedImage (resonanceKnob));
    });
    ASSERT_TRUE (back.isValid()) << "the unsaved change did not come back";
    EXPECT_TRUE (SaveScreenshot (back, "standalone-preset-5-unsaved-change-restarted.png"));
    EXPECT_TRUE (ReadPreset (preset).isEquivalentTo (original));

    // Saving now writes the preset the changes were made to.
    ASSERT_TRUE (SaveWithCtrlS (reopened, preset, original)) << "Ctrl+S did not save the preset";
    const auto saved = ReadPreset (preset);
    EXPECT_GT ((double) saved.getChildWithName (PresetFile::PanelStateType).getProperty ("resonance"), 0.45);
    EXPECT_EQ (saved.getProperty (PresetFile::NameKey).toString(), "Warm Pad");

    ASSERT_TRUE (CloseAndWait (reopened, second));
}
