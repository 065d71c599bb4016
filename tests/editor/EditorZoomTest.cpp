// Fitting a requested editor size on the screen, and the editor's shape and limits that
// follow from the panel, the tab window and the toolbar.
#include "support/ModuleFixture.h"
#include "support/EditorAccess.h"
#include "core/PSPrefs.h"
#include "core/processor/PspluginAudioProcessorEditor.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"
#include "support/WaitUntil.h"

namespace
{
    using EditorZoomTest = ModuleFixture;
}

TEST_F (EditorZoomTest, ASizeIsFittedOnTheScreenOfItsWindowWithThePlugInMargins)
{
    auto processor = MakeProcessor();
    auto& gui = *processor->GetCore()->Gui;
    gui.GetContainer().ContentSize = { 0, 0, 800, 400 };

    juce::Component window;
    window.setBounds (0, 0, 100, 100);
    window.addToDesktop (0);
    window.setVisible (true);
    ASSERT_TRUE (WaitUntil ([&] { return window.isShowing(); }));
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (window.getScreenBounds());
    ASSERT_NE (display, nullptr);
    const auto area = display->userArea;

    struct Row
    {
        const char* what;
        int width, height;
        bool reduced;
    };
    const Row rows[] {
        { "exactly the area less the margins", area.getWidth() - 10, area.getHeight() - 120, false },
        { "one pixel too wide", area.getWidth() - 9, area.getHeight() - 120, true },
        { "one pixel too high", area.getWidth() - 10, area.getHeight() - 119, true },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        int width = row.width, height = row.height;
        gui.AdjustDimensionsToFitOnscreen (width, height, &window);
        EXPECT_GE (log.IndexOf ("GuiManager::AdjustDimensionsToFitOnscreen,  w + lts + padding" + juce::String (row.width + 10)
                                + ", h + padding " + juce::String (row.height + 120)), 0);
        if (! row.reduced)
        {
            EXPECT_EQ (width, row.width);
            EXPECT_EQ (height, row.height);
            continue;
        }
        // The largest size of the editor's shape (the 800 x 400 panel under the toolbar's
        // band) that leaves the margins free.
        EXPECT_LE (width, area.getWidth() - 10);
        EXPECT_LE (height, area.getHeight() - 120);
        EXPECT_TRUE (width == area.getWidth() - 10 || height == area.getHeight() - 120);
        EXPECT_NEAR (width / (double) height, 800.0 / 437.0, 0.02);
    }
    window.removeFromDesktop();
}

TEST_F (EditorZoomTest, TheTabWindowAndTheToolbarShapeTheEditor)
{
    auto processor = MakeProcessor();
    auto& gui = *processor->GetCore()->Gui;
    auto& panel = gui.GetContainer();
    panel.SetInitialSize (600, 300, true);

    EXPECT_EQ (gui.GetMinimumSize(), juce::Rectangle<int> (0, 0, 270, 135));
    // The maximum always has room for the tab window and the toolbar.
    EXPECT_EQ (gui.GetMaximumSize(), juce::Rectangle<int> (0, 0, 1020 + 390, 510 + 37));

    gui.addChildComponent (gui.GetToolbar());
    EXPECT_TRUE (gui.IsToolbarAdded());
    EXPECT_DOUBLE_EQ (gui.GetAspectRatio(), 600.0 / 337.0);
    gui.ShowTabWindow (true, 0, false);
    EXPECT_DOUBLE_EQ (gui.GetAspectRatio(), 990.0 / 337.0);
    EXPECT_EQ (gui.GetDefaultWidth(), 990);

    // The panel takes what the tab window and the toolbar leave of the root.
    gui.setSize (990, 337);
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (390, 37, 600, 300));
}

TEST_F (EditorZoomTest, APlugInEditorOpensAgainAtTheZoomOfItsCommandOrOfTheHostsResize)
{
    struct Case { const char* name; std::function<void (GuiManager&, PspluginAudioProcessorEditor&)> zoom; };
    const Case cases[] {
        { "zoom command", [] (GuiManager& gui, PspluginAudioProcessorEditor&)
          {
              // From 100 % in steps of ten points, held at 150 %.
              for (int step = 0; step < 6; ++step)
                  ASSERT_TRUE (gui.GetCommandManager().invokeDirectly (GuiManager::ZoomInCommand, false));
          } },
        { "host resize", [] (GuiManager&, PspluginAudioProcessorEditor& editor) { editor.setSize (1200, 806); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto processor = MakeProcessor();
        auto& gui = GuiOf (*processor);
        // The case before left its zoom in the settings.
        gui.PendingZoom = 1.0;
        {
            auto editor = OpenEditor (*processor);
            // The probe's panel of 800 x 500 under the toolbar's band.
            ASSERT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 800, 537));
            c.zoom (gui, *editor);
            ASSERT_NEAR (gui.GetZoom(), 1.5, 1e-6);
            EXPECT_NEAR (PSPrefs::GetInstance()->lastPluginZoom, 1.5, 1e-6);
        }

        auto reopened = OpenEditor (*processor);
        EXPECT_NEAR (gui.GetZoom(), 1.5, 1e-6);
        EXPECT_EQ (reopened->getWidth(), 1200);
        EXPECT_NEAR (reopened->getHeight(), 537 * 1.5, 1.0);
    }
}
