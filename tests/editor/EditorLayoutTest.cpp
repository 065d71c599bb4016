// The editor root's layout: the toolbar along the top, the tab window on the left, the
// panel in the rest and the status strip at the bottom, for a cramped, a zoomed and a
// full-screen editor, and the zoom that fits the panel on a full screen.
#include "support/ModuleFixture.h"
#include "support/EditorAccess.h"

class EditorLayoutTest : public ModuleFixture {};

TEST_F (EditorLayoutTest, ACrampedEditorGivesTheToolbarAndTabWindowWhatThereIs)
{
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    auto& panel = gui.GetContainer();
    // The toolbar shown as an editor shows it.
    gui.addAndMakeVisible (gui.GetToolbar());
    juce::Component strip;
    gui.addAndMakeVisible (strip);
    gui.StatusStrip = &strip;

    gui.setSize (800, 30);
    EXPECT_EQ (gui.GetToolbar().getBounds(), juce::Rectangle<int> (0, 0, 800, 30));
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 30, 800, 0));
    EXPECT_EQ (strip.getBounds(), juce::Rectangle<int> (0, 14, 800, 16));

    gui.ShowTabWindow (true, 0, false);
    gui.setSize (300, 537);
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (300, 37, 0, 500));

    gui.ShowTabWindow (false, 0, false);
    gui.setSize (800, 537);
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 37, 800, 500));
    EXPECT_EQ (strip.getBounds(), juce::Rectangle<int> (0, 521, 800, 16));
    gui.StatusStrip = nullptr;
}

TEST_F (EditorLayoutTest, AFullScreenLayoutFitsTheZoomThenCentresThePanel)
{
    auto processor = MakeProcessor();
    auto& gui = GuiOf (*processor);
    auto& panel = gui.GetContainer();
    gui.addAndMakeVisible (gui.GetToolbar());
    gui.GetToolbar().setSize (800, 37);
    ASSERT_EQ (panel.ContentSize, juce::Rectangle<int> (0, 0, 800, 500));
    // The probe's panel may grow far beyond these screens.
    ASSERT_GE (panel.MaximumSize.getWidth(), 1920);
    ASSERT_GE (panel.MaximumSize.getHeight(), 1080);

    struct Row
    {
        int width, height;
        double fit;
    };
    // 800 x 537 with the toolbar, kept in shape.
    const Row rows[] {
        { 1920, 1080, std::nearbyint (1080 * 800.0 / 537.0) / 800.0 },
        { 1000, 1000, 1.25 },
        { 1074, 537, 1.0 },
    };
    for (const auto& row : rows)
    {
        gui.setBounds (0, 0, row.width, row.height);
        gui.LayoutFullScreen();
        EXPECT_DOUBLE_EQ (gui.FitZoom, row.fit) << row.width << " x " << row.height;
    }

    // Given the bounds of the fitted zoom, the panel keeps its size in the middle.
    gui.setBounds (0, 0, 1000, 700);
    gui.OutsideResize = true;
    gui.LayoutFullScreen();
    gui.OutsideResize = false;
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (100, 37 + 81, 800, 500));
}
