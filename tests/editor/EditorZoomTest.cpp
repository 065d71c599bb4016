// Fitting a requested editor size on the screen, and the editor's shape and limits that
// follow from the panel, the tab window and the toolbar.
#include "support/ModuleFixture.h"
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
