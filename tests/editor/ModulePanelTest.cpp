// The module panel as a component: its size from the module, the limits that follow from it,
// its backdrop, and the demo instrument's knobs showing on it in an editor on the desktop.
#include "controls/PSJack.h"
#include "support/ModuleFixture.h"
#include "support/EditorAccess.h"
#include "support/MessageRecorder.h"
#include "controls/PSKnob.h"
#include "controls/PSSlider.h"
#include "core/processor/PspluginAudioProcessorEditor.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"
#include "support/WaitUntil.h"
#include "ZenthaDefaultModule.h"
#include "ZenthaTestPaths.h"

namespace
{
    using Rect = juce::Rectangle<int>;

    Rect MainDisplayArea()
    {
        for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
            if (display.isMain)
                return display.userArea;
        return {};
    }

    using ModulePanelTest = ModuleFixture;
}

TEST_F (ModulePanelTest, StartsAt700By450WithTheTileAndTheInitialLimits)
{
    auto processor = MakeProcessor ("/nonexistent/module.so");
    auto& panel = PanelOf (*processor);

    EXPECT_EQ (panel.getBounds(), Rect (0, 0, 700, 450));
    EXPECT_EQ (panel.ContentSize, Rect (0, 0, 800, 500));
    EXPECT_EQ (panel.MinimumSize, Rect (0, 0, 200, 200));
    EXPECT_EQ (panel.MaximumSize, Rect (0, 0, 3000, 3000));
    EXPECT_FALSE (panel.HasBackdrop());
    EXPECT_EQ (panel.GetTypeName(), "module");

    // Without a backdrop the built-in tile covers the whole panel.
    const auto picture = panel.createComponentSnapshot (panel.getLocalBounds());
    for (const auto point : { juce::Point<int> (0, 0), { 350, 225 }, { 699, 449 } })
        EXPECT_GT (picture.getPixelAt (point.x, point.y).getAlpha(), 0) << point.toString();
}

TEST_F (ModulePanelTest, TheModulesSizeSetsTheContentSizeAndTheLimits)
{
    const auto area = MainDisplayArea();
    ASSERT_FALSE (area.isEmpty());

    struct Row
    {
        const char* what;
        int width, height;
        bool reduced;
    };
    const Row rows[] {
        { "well inside the display", area.getWidth() / 2, area.getHeight() / 2, false },
        { "exactly as high as the display allows", area.getWidth() / 2, area.getHeight() + 30, false },
        { "one pixel too high", area.getWidth() / 2, area.getHeight() + 31, true },
        { "twice as wide as the display", area.getWidth() * 2, area.getHeight() / 2, true },
    };

    auto processor = MakeProcessor();
    auto& panel = PanelOf (*processor);
    MessageRecorder recorder;
    panel.addActionListener (&recorder);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        recorder.messages.clear();
        panel.SetInitialSize (row.width, row.height, false);

        // The content size and the limits keep what the module asked for.
        EXPECT_EQ (panel.ContentSize, Rect (0, 0, row.width, row.height));
        EXPECT_EQ (panel.MinimumSize, Rect (0, 0, (int) (0.45 * row.width), (int) (0.45 * row.height)));
        EXPECT_EQ (panel.MaximumSize, Rect (0, 0, (int) (1.7 * row.width), (int) (1.7 * row.height)));
        EXPECT_GE (log.IndexOf ("Setting plugin content size to " + juce::String (row.width) + " x " + juce::String (row.height)), 0);

        if (! row.reduced)
        {
            EXPECT_EQ (panel.getWidth(), row.width);
            EXPECT_EQ (panel.getHeight(), row.height);
        }
        else
        {
            // The panel shrinks to the display, keeping the shape the module asked for.
            EXPECT_LE (panel.getWidth(), area.getWidth() - 15);
            EXPECT_LE (panel.getHeight(), area.getHeight() - 30);
            EXPECT_TRUE (panel.getWidth() == area.getWidth() - 15 || panel.getHeight() == area.getHeight() - 30);
            // Within one pixel of either side, whatever the display's size.
            EXPECT_LE (std::abs ((juce::int64) panel.getWidth() * row.height - (juce::int64) panel.getHeight() * row.width),
                       (juce::int64) std::max (row.width, row.height));
            EXPECT_GE (log.IndexOf ("PSContainer::SetInitialSize() Initial show and fx window was bigger than screen -> resizing to "
                                    + juce::String (panel.getWidth()) + " x " + juce::String (panel.getHeight())), 0);
        }

        ASSERT_TRUE (WaitUntil ([&] { return recorder.messages.contains ("Plugin_Initial_Resize"); }));
    }
    panel.removeActionListener (&recorder);
}

TEST_F (ModulePanelTest, TheInitialResizeSizesAnOpenEditorToThePanel)
{
    auto processor = MakeProcessor();
    auto& panel = PanelOf (*processor);
    auto editor = OpenEditor (*processor);

    panel.SetInitialSize (600, 300, false);
    // The editor is the panel with the toolbar's band above it.
    ASSERT_TRUE (WaitUntil ([&] { return editor->getWidth() == 600 && editor->getHeight() == 300 + 37; }));
    EXPECT_DOUBLE_EQ (editor->getConstrainer()->getFixedAspectRatio(), 600.0 / 337.0);
    EXPECT_EQ (editor->getConstrainer()->getMinimumWidth(), 270);
    EXPECT_EQ (editor->getConstrainer()->getMaximumHeight(), 510 + 37);
}

TEST_F (ModulePanelTest, ALayoutsSizeResizesTheEditorAtOnceAndAnnouncesNothing)
{
    auto processor = MakeProcessor();
    auto& panel = PanelOf (*processor);
    auto editor = OpenEditor (*processor);
    MessageRecorder recorder;
    panel.addActionListener (&recorder);

    panel.SetInitialSize (1000, 400, true);
    EXPECT_EQ (editor->getWidth(), 1000);
    EXPECT_EQ (editor->getHeight(), 400 + 37);
    EXPECT_EQ (panel.ContentSize, Rect (0, 0, 1000, 400));
    EXPECT_EQ (panel.MinimumSize, Rect (0, 0, 450, 180));

    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_FALSE (recorder.messages.contains ("Plugin_Initial_Resize"));
    panel.removeActionListener (&recorder);
}

TEST_F (ModulePanelTest, TheDemoPanelTakesItsSizeAndTheBackdropOfItsTheme)
{
    auto processor = MakeProcessor (ZENTHA_DEMO_MODULE_PATH, ZENTHA_DEFAULT_RESOURCE_PATH);
    ASSERT_NE (processor->GetCore()->Module, nullptr);
    auto& panel = PanelOf (*processor);

    EXPECT_EQ (panel.ContentSize, Rect (0, 0, 900, 640));
    EXPECT_EQ (panel.MinimumSize, Rect (0, 0, 405, 288));
    EXPECT_EQ (panel.MaximumSize, Rect (0, 0, 1530, 1088));
    EXPECT_TRUE (panel.HasBackdrop());
    // "back hi-res" is the full-quality set, "back" the low-quality one that the panel's
    // own size draws.
    const auto& backdrop = panel.GetBackdrop();
    EXPECT_EQ (juce::Point<int> (backdrop.GetWidth (true), backdrop.GetHeight (true)), juce::Point<int> (1800, 1280));
    EXPECT_EQ (juce::Point<int> (backdrop.GetWidth (false), backdrop.GetHeight (false)), juce::Point<int> (900, 640));
}

TEST_F (ModulePanelTest, TheDemoControlsShowOnThePanelOfAnEditorOnTheDesktop)
{
    auto processor = MakeProcessor (ZENTHA_DEMO_MODULE_PATH, ZENTHA_DEFAULT_RESOURCE_PATH);
    ASSERT_NE (processor->GetCore()->Module, nullptr);
    auto& panel = PanelOf (*processor);
    auto editor = OpenEditor (*processor);
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);
    ASSERT_TRUE (WaitUntil ([&] { return editor->isShowing(); }));

    EXPECT_TRUE (panel.isShowing());
    EXPECT_EQ (panel.getBounds(), Rect (0, 37, 900, 640));
    const auto panelOnScreen = panel.getScreenBounds();
    EXPECT_TRUE (editor->getScreenBounds().expanded (1).contains (panelOnScreen));

    // Every control of the panel shows inside it: six knobs, five faders, and the switch,
    // toggles and buttons.
    const auto controls = panel.GetRegisteredComponents();
    // The demo's controls sit on its two pages; the Extras page waits behind the Main one.
    auto* extrasPage = panel.FindComponentByName ("extrasPage")->GetComponent();
    int knobsAndFaders = 0;
    for (auto* control : controls)
    {
        knobsAndFaders += dynamic_cast<PSKnob*> (control) != nullptr || dynamic_cast<PSSlider*> (control) != nullptr ? 1 : 0;
        auto* component = control->GetComponent();
        SCOPED_TRACE (control->GetName());
        // A sound has no place on the panel.
        if (component == nullptr)
            continue;
        EXPECT_TRUE (panel.isParentOf (component));
        // Plain jacks show only where the product offers cables, which this one does not; a
        // multi-jack stays on the panel, and its sub-jacks wait on its closed platter.
        if (dynamic_cast<PSJack*> (control) != nullptr)
        {
            EXPECT_FALSE (component->isShowing());
            continue;
        }
        if (component == extrasPage || extrasPage->isParentOf (component))
            continue;
        EXPECT_TRUE (component->isShowing());
        EXPECT_TRUE (panel.getLocalBounds().contains (component->getBounds()));
        EXPECT_TRUE (panelOnScreen.expanded (1).contains (component->getScreenBounds()));
    }
    EXPECT_EQ (knobsAndFaders, 11);
    EXPECT_GT (controls.size(), 11);
    editor->removeFromDesktop();
}
