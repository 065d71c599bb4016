// The preset browser in the built standalone program as a user works with it: the preset
// display clicked, the browser dropping down below the toolbar, a search typed, a preset
// clicked that loads and closes the browser; then a new preset kept with Ctrl+S in the save
// window, its category and name typed and Return pressed. Captures go with the screenshots.
#include <gtest/gtest.h>
#include <X11/keysym.h>
#include "app/standalone/StandaloneOnDisplay.h"
#include "presets/PresetFile.h"
#include "presets/PresetInfo.h"
#include "support/ScreenshotFolder.h"
#include <functional>

namespace
{
    const juce::String title ("Zentha 1.0.8");

    // In the editor's pixels: the toolbar's preset display (after the new and save items),
    // where the browser drops down, its search field and its first preset row.
    const juce::Point<int> presetDisplay (200, 18);
    const juce::Point<int> browserOrigin (134, 37);
    const juce::Point<int> searchField = browserOrigin + juce::Point<int> (60, 32);
    const juce::Point<int> firstPresetRow = browserOrigin + juce::Point<int> (160 + 100, 13);
    const juce::Rectangle<int> browserArea (134, 37, 600, 400);
    // The resonance knob of the demo panel, below the toolbar.
    const juce::Point<int> resonanceKnob (462, 37 + 146);
    // The save window: its frame at (115, 40), the form below the title bar.
    const juce::Point<int> saveCategoryBox (115 + 1 + 48 + 100, 40 + 30 + 88 + 12);
    const juce::Point<int> saveNameField (115 + 1 + 48 + 168, 40 + 30 + 136 + 12);
}

class StandaloneBrowserTest : public StandaloneOnDisplay
{
protected:
    void SetUp() override
    {
        StandaloneOnDisplay::SetUp();
        if (IsSkipped())
            return;
        program.StoreSettings ({ { "bAskToSave", "0" } });
    }

    juce::Point<int> OnScreen (Window window, juce::Point<int> inEditor) const
    {
        return program.Bounds (window).getPosition() + inEditor;
    }

    juce::Image Shot (Window window, juce::Rectangle<int> area) const { return PartOf (program.Capture (window), area); }

    // The area once it shows what the test waits for; invalid when it never did.
    juce::Image WaitForShot (Window window, juce::Rectangle<int> area, const std::function<bool (const juce::Image&)>& accepted) const
    {
        juce::Image shot;
        WaitUntil ([&] { program.Nudge(); shot = Shot (window, area); return shot.isValid() && accepted (shot); }, 30000);
        return shot.isValid() && accepted (shot) ? shot : juce::Image();
    }

    // Types the letters one after the other and waits until they are handled: a field that
    // selects all its text when it gains the focus must keep it while the letters come.
    bool Type (Window window, const char* text) const
    {
        for (const char* c = text; *c != 0; ++c)
        {
            program.SendKey ((KeySym) (unsigned char) *c, true);
            program.SendKey ((KeySym) (unsigned char) *c, false);
        }
        return program.WaitForInputHandled (window);
    }

    // Clicks a text field and types into it, once more if the field showed nothing new: on a
    // loaded machine the letters may come before the field is ready for them.
    bool TypeInto (Window window, juce::Point<int> field, const char* text) const
    {
        const auto area = juce::Rectangle<int> (300, 20).withCentre (field);
        for (int attempt = 0; attempt < 3; ++attempt)
        {
            const auto before = Shot (window, area);
            if (! program.Click (window, OnScreen (window, field)) || ! Type (window, text))
                return false;
            if (WaitForShot (window, area, [&] (const juce::Image& shot) { return ! SamePicture (shot, before); }).isValid())
                return true;
        }
        return false;
    }
};

TEST_F (StandaloneBrowserTest, TheBrowserFindsAndLoadsAPresetAndTheSaveWindowKeepsANewOne)
{
    WriteDemoPreset ("Warm Pad", 0.1);
    const auto glass = WriteDemoPreset ("Glass Bell", 0.9);
    auto& running = program.Launch();
    const auto window = program.WaitForWindow (title);
    ASSERT_NE (window, 0u);
    program.MovePointer (OnScreen (window, { 450, 600 }));
    ASSERT_TRUE (program.WaitForInputHandled (window));
    const auto closed = WaitForShot (window, browserArea, [] (const juce::Image&) { return true; });
    ASSERT_TRUE (closed.isValid());

    // The preset display opens the browser below the toolbar.
    ASSERT_TRUE (program.Click (window, OnScreen (window, presetDisplay)));
    const auto opened = WaitForShot (window, browserArea, [&] (const juce::Image& shot) { return ! SamePicture (shot, closed); });
    ASSERT_TRUE (opened.isValid()) << "the browser did not drop down";
    EXPECT_TRUE (SaveScreenshot (program.Capture (window), "standalone-browser-0-open.png"));

    // A search narrows the list to the one preset.
    ASSERT_TRUE (program.Click (window, OnScreen (window, searchField)));
    ASSERT_TRUE (Type (window, "glass"));
    const auto searched = WaitForShot (window, browserArea, [&] (const juce::Image& shot) { return ! SamePicture (shot, opened); });
    ASSERT_TRUE (searched.isValid()) << "the search changed nothing";
    EXPECT_TRUE (SaveScreenshot (program.Capture (window), "standalone-browser-1-searched.png"));

    // A click on the preset loads it, and the browser goes.
    ASSERT_TRUE (program.Click (window, OnScreen (window, firstPresetRow)));
    ASSERT_TRUE (program.LogShows ("Loading preset file " + glass.getFullPathName()));
    const auto loaded = WaitForShot (window, browserArea, [&] (const juce::Image& shot) { return ! SamePicture (shot, searched); });
    ASSERT_TRUE (loaded.isValid());
    EXPECT_TRUE (SaveScreenshot (program.Capture (window), "standalone-browser-2-loaded.png"));

    // A new preset, changed and kept with Ctrl+S: the empty category takes the typing first.
    // Each step waits for what the program shows: on a loaded machine a drag sent before
    // the new preset's values arrive would be undone by them.
    const auto knobArea = juce::Rectangle<int> (72, 72).withCentre (resonanceKnob);
    const auto glassKnob = Shot (window, knobArea);
    ASSERT_TRUE (program.PressKey (window, XK_n, { XK_Control_L }));
    const auto newKnob = WaitForShot (window, knobArea, [&] (const juce::Image& shot) { return ! SamePicture (shot, glassKnob); });
    ASSERT_TRUE (newKnob.isValid()) << "the new preset did not reset the knob";
    ASSERT_TRUE (program.Drag (window, OnScreen (window, resonanceKnob), { 0, -40 }));
    ASSERT_TRUE (WaitForShot (window, knobArea, [&] (const juce::Image& shot) { return ! SamePicture (shot, newKnob); }).isValid())
        << "the drag did not turn the knob";
    const auto panelBeforeSave = Shot (window, browserArea);
    ASSERT_TRUE (program.PressKey (window, XK_s, { XK_Control_L }));
    ASSERT_TRUE (WaitForShot (window, browserArea, [&] (const juce::Image& shot) { return ! SamePicture (shot, panelBeforeSave); }).isValid())
        << "the save window did not open";
    ASSERT_TRUE (program.WaitForInputHandled (window));
    ASSERT_TRUE (TypeInto (window, saveCategoryBox, "pads")) << "the category took no letters";
    ASSERT_TRUE (TypeInto (window, saveNameField, "fresh")) << "the name took no letters";
    EXPECT_TRUE (SaveScreenshot (program.Capture (window), "standalone-browser-3-save-window.png"));
    ASSERT_TRUE (program.PressKey (window, XK_Return));
    const auto saved = program.ProductFolder().getChildFile ("Presets/User Presets/pads/fresh.zenthapreset");
    EXPECT_TRUE (WaitUntil ([&] { program.Nudge(); return saved.existsAsFile(); }, 30000)) << saved.getFullPathName();

    program.Close (window);
    EXPECT_TRUE (WaitUntil ([&] { program.Nudge(); return ! running.isRunning(); }, 60000));
}
