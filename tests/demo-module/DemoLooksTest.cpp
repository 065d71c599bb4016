// The demo's pages and looks: the PAGE button switches between the Main and Extras layouts,
// the LOOK button between the dark and the light theme, the Extras page's buttons choose the
// group its container shows, and the theme of the preferences is the one the panel starts
// in. The editor is captured on the desktop in both layouts and both themes, and the
// waiting screen of a panel with no module, into the screenshots folder.
#include "controls/PSButton.h"
#include "controls/PSComponentContainer.h"
#include "controls/PSKnob.h"
#include "editor/EightiesAnimation.h"
#include "support/DemoEditorFixture.h"
#include "support/DesktopHelpers.h"
#include "support/TestControls.h"
#include "ZenthaDefaultModule.h"
#include "ZenthaTestPaths.h"

class DemoLooksTest : public DemoEditorFixture
{
protected:
    PSComponent& Named (const char* name)
    {
        auto* control = Panel().FindComponentByName (name).get();
        EXPECT_NE (control, nullptr) << name;
        return *control;
    }

    void Press (const char* buttonName)
    {
        auto* button = dynamic_cast<PSButton*> (&Named (buttonName));
        ASSERT_NE (button, nullptr) << buttonName;
        const auto event = DesktopHelpers::MouseEventAt (*button, { 5, 5 }, { 5, 5 });
        button->mouseDown (event);
        button->mouseUp (event);
    }

    bool Showing (const char* name) { return Named (name).GetComponent()->isShowing(); }
    juce::String Layout() { return processor->GetCore()->Host->LayoutName; }
};

TEST_F (DemoLooksTest, ThePageButtonSwitchesLayoutsAndTheGroupButtonsTheGroups)
{
    EXPECT_EQ (Layout(), "Main");
    EXPECT_TRUE (Showing ("cutoff"));
    EXPECT_TRUE (Named ("cutoff").IsInComponentContainer());
    EXPECT_FALSE (Showing ("extrasTitle"));
    EXPECT_TRUE (Showing ("page"));

    Press ("page");
    EXPECT_EQ (Layout(), "Extras");
    EXPECT_FALSE (Showing ("cutoff"));
    EXPECT_FALSE (Showing ("panic"));
    EXPECT_TRUE (Showing ("extrasTitle"));
    EXPECT_TRUE (Showing ("page"));
    EXPECT_TRUE (Showing ("look"));
    EXPECT_TRUE (Showing ("groupALabel"));
    EXPECT_FALSE (Showing ("groupBLabel"));

    Press ("groupB");
    EXPECT_FALSE (Showing ("groupALabel"));
    EXPECT_TRUE (Showing ("groupBLabel"));
    Press ("groupA");
    EXPECT_TRUE (Showing ("groupALabel"));
    EXPECT_FALSE (Showing ("groupBLabel"));

    Press ("page");
    EXPECT_EQ (Layout(), "Main");
    EXPECT_TRUE (Showing ("cutoff"));
    EXPECT_FALSE (Showing ("extrasTitle"));
    EXPECT_EQ (Panel().getLocalBounds(), juce::Rectangle<int> (0, 0, 900, 640));
}

TEST_F (DemoLooksTest, TheLookButtonPutsEachThemesSkinsOnTheControls)
{
    EXPECT_EQ (Panel().GetActiveTheme(), "Dark");
    const char* themed[] { "oscMix", "detune", "resonance", "envAmount", "volume" };
    for (const char* look : { "Light", "Dark", "Light" })
    {
        Press ("look");
        EXPECT_EQ (Panel().GetActiveTheme(), look);
        for (const char* knob : themed)
            EXPECT_EQ (Named (knob).GetCurrentSkinName(), juce::String ("Knob") + look) << knob;
        EXPECT_EQ (Named ("attack").GetCurrentSkinName(), juce::String ("Fader") + look);
    }
}

TEST_F (DemoLooksTest, CapturesOfBothLayoutsBothThemesAndTheWaitingScreen)
{
    const auto whole = editor->getLocalBounds();
    const auto header = InEditor ({ 0, 0, 900, 50 });
    const auto groups = InEditor ({ 40, 120, 820, 400 });

    const auto mainDark = CaptureComponent (*editor, "demo-looks-main-dark.png");
    Press ("page");
    const auto extrasDark = CaptureComponent (*editor, "demo-looks-extras-dark.png");
    Press ("groupB");
    const auto extrasDarkGroupB = CaptureComponent (*editor, "demo-looks-extras-dark-group-b.png");
    Press ("groupA");
    Press ("look");
    const auto extrasLight = CaptureComponent (*editor, "demo-looks-extras-light.png");
    Press ("page");
    const auto mainLight = CaptureComponent (*editor, "demo-looks-main-light.png");

    // A panel whose module has not been read yet shows the waiting screen.
    PSCore waitingCore { nullptr };
    auto& waitingPanel = waitingCore.Gui->GetContainer();
    waitingPanel.setSize (900, 640);
    for (int i = 0; i < 20; ++i)
        waitingPanel.GetWaitingAnimation()->timerCallback (EightiesAnimation::TimerId);
    const auto waiting = CaptureComponent (waitingPanel, "demo-looks-waiting-screen.png");

    const int pixels = whole.getWidth() * whole.getHeight();
    // Another layout or another theme changes much of the editor.
    const std::pair<const char*, std::pair<const juce::Image*, const juce::Image*>> differ[] {
        { "main: dark and light", { &mainDark, &mainLight } },
        { "extras: dark and light", { &extrasDark, &extrasLight } },
        { "dark: main and extras", { &mainDark, &extrasDark } },
        { "light: main and extras", { &mainLight, &extrasLight } },
    };
    for (const auto& [what, pair] : differ)
        EXPECT_GT (CountChangedPixels (*pair.first, *pair.second, whole), pixels / 10) << what;

    // Another group changes the group's area only (and perhaps the pressed buttons).
    const auto panelArea = InEditor ({ 0, 0, 900, 640 });
    EXPECT_GT (CountChangedPixels (extrasDark, extrasDarkGroupB, groups), 1000);
    EXPECT_EQ (CountChangedPixels (extrasDark, extrasDarkGroupB, panelArea, { groups, InEditor ({ 40, 80, 120, 24 }) }), 0);
    // The theme reaches the header too, the backdrop with it.
    EXPECT_GT (CountChangedPixels (extrasDark, extrasLight, header), header.getWidth() * header.getHeight() / 2);

    // The waiting screen, like none of the module's pages: a dark sky over a red floor.
    ASSERT_EQ (waiting.getBounds(), juce::Rectangle<int> (0, 0, 900, 640));
    for (const auto* page : { &mainDark, &mainLight, &extrasDark, &extrasLight })
        EXPECT_GT (CountChangedPixels (waiting, page->getClippedImage (panelArea), waiting.getBounds()), 900 * 640 / 2);
    int redBelow = 0, darkAbove = 0;
    for (int y = 0; y < 640; y += 4)
        for (int x = 0; x < 900; x += 4)
        {
            const auto pixel = waiting.getPixelAt (x, y);
            if (y >= 480)
                redBelow += pixel.getRed() > pixel.getGreen() + 60 ? 1 : 0;
            else if (y < 100)
                darkAbove += pixel.getBrightness() < 0.25f ? 1 : 0;
        }
    EXPECT_GT (redBelow, 225 * 40 / 2);
    EXPECT_GT (darkAbove, 225 * 25 * 9 / 10);
}

class DemoStoredThemeTest : public ModuleFixture {};

TEST_F (DemoStoredThemeTest, ThePanelStartsInTheThemeOfThePreferences)
{
    const std::pair<const char*, const char*> cases[] { { "Light", "Light" }, { "", "Dark" }, { "Dusk", "Dark" } };
    for (const auto& [stored, started] : cases)
    {
        SCOPED_TRACE (stored);
        // The last processor stored its settings on its way out; each case starts afresh.
        RemoveStoredSettings();
        PSPrefs::GetInstance()->activeTheme = stored;
        auto processor = MakeProcessor (ZENTHA_DEMO_MODULE_PATH, ZENTHA_DEFAULT_RESOURCE_PATH);
        auto& panel = processor->GetCore()->Gui->GetContainer();
        EXPECT_EQ (panel.GetActiveTheme(), started);
        EXPECT_EQ (panel.FindComponentByName ("volume")->GetCurrentSkinName(), juce::String ("Knob") + started);
    }
    PSPrefs::GetInstance()->activeTheme = {};
}
