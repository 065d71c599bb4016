// The zoom viewport around the module panel: shown once, hidden once, its scrolling, and the
// wheel that a control under the pointer passes on.
#include "support/ModuleFixture.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"
#include "controls/PSSlider.h"
#include "core/PSHost.h"
#include "core/PSPrefs.h"
#include "support/WaitUntil.h"

namespace
{
    using ZoomViewportTest = ModuleFixture;

    // A panel twice the root's size, so that the view can move.
    GuiManager& ZoomedRoot (PspluginAudioProcessor& processor)
    {
        auto& gui = *processor.GetCore()->Gui;
        // With a root of 400 x 300 the viewport is 398 x 261, so an 800 x 600 panel leaves at
        // least 402 pixels of travel across and 339 down. The targets used below, at most (300,
        // 200), lie inside that range and are not clamped.
        gui.setSize (400, 300);
        gui.ShowZoomViewport (true);
        gui.GetContainer().setSize (800, 600);
        return gui;
    }
}

TEST_F (ZoomViewportTest, ShowingTwiceMakesOneViewportAndHidingGivesThePanelBack)
{
    auto processor = MakeProcessor();
    auto& gui = *processor->GetCore()->Gui;
    auto& panel = gui.GetContainer();
    gui.setSize (400, 300);

    // Hiding without a viewport changes nothing.
    gui.ShowZoomViewport (false);
    EXPECT_EQ (gui.GetZoomViewport(), nullptr);
    EXPECT_EQ (panel.getParentComponent(), &gui);

    gui.ShowZoomViewport (true);
    auto* viewport = gui.GetZoomViewport();
    ASSERT_NE (viewport, nullptr);
    gui.ShowZoomViewport (true);
    // The same pointer shows that the second call kept the viewport and did not build a
    // replacement.
    EXPECT_EQ (gui.GetZoomViewport(), viewport);

    EXPECT_EQ (viewport->getName(), "ccview");
    EXPECT_EQ (viewport->getParentComponent(), &gui);
    EXPECT_EQ (viewport->getViewedComponent(), &panel);
    // The panel has one parent at a time: while zoomed it sits inside the viewport and is no
    // longer a direct child of the root.
    EXPECT_EQ (gui.getIndexOfChildComponent (&panel), -1);
    // Below the toolbar's band, one pixel in from every side.
    EXPECT_EQ (viewport->getBounds(), juce::Rectangle<int> (1, 37 + 1, 398, 300 - 37 - 2));
    EXPECT_TRUE (viewport->isVerticalScrollBarShown());
    EXPECT_TRUE (viewport->isHorizontalScrollBarShown());

    gui.ShowZoomViewport (false);
    EXPECT_EQ (gui.GetZoomViewport(), nullptr);
    EXPECT_EQ (panel.getParentComponent(), &gui);
    EXPECT_TRUE (panel.isVisible());
    // The panel must be laid out again when it comes back, since its bounds inside the viewport
    // were relative to another parent.
    EXPECT_EQ (panel.getBounds(), gui.getLocalBounds().withTrimmedTop (GuiManager::ToolbarHeight));
}

TEST_F (ZoomViewportTest, AnAnimatedScrollEndsOnTheTargetOnItsTenthStep)
{
    auto processor = MakeProcessor();
    auto& gui = ZoomedRoot (*processor);
    auto& viewport = *gui.GetZoomViewport();

    gui.ScrollViewportTo (300, 200, true);
    EXPECT_TRUE (gui.isTimerRunning (GuiManager::ScrollAnimationTimerId));
    // Ten steps of 15 ms make an animation of about 150 ms.
    EXPECT_EQ (gui.getTimerInterval (GuiManager::ScrollAnimationTimerId), 15);

    // Linear: a tenth of the way each step.
    for (int step = 1; step <= 9; ++step)
    {
        // The callback is called by hand, so no real timer tick comes between the steps and each
        // position can be checked. After step 3, for example, the view is near (90, 60); the
        // tolerance of one pixel allows for rounding.
        gui.timerCallback (GuiManager::ScrollAnimationTimerId);
        const auto position = viewport.getViewPosition();
        EXPECT_NEAR (position.x, 30 * step, 1) << step;
        EXPECT_NEAR (position.y, 20 * step, 1) << step;
        EXPECT_TRUE (gui.isTimerRunning (GuiManager::ScrollAnimationTimerId));
    }
    gui.timerCallback (GuiManager::ScrollAnimationTimerId);
    // The last step must land exactly, with no rounding left over, and stop its own timer.
    EXPECT_EQ (viewport.getViewPosition(), juce::Point<int> (300, 200));
    EXPECT_FALSE (gui.isTimerRunning (GuiManager::ScrollAnimationTimerId));
}

TEST_F (ZoomViewportTest, TheViewReachesItsTargetOnTheMessageThreadAndJumpsWhenNotAnimated)
{
    auto processor = MakeProcessor();
    auto& gui = ZoomedRoot (*processor);
    auto& viewport = *gui.GetZoomViewport();

    gui.ScrollViewportTo (250, 120, true);
    // Here the real timer drives the steps while the wait lets messages through.
    ASSERT_TRUE (WaitUntil ([&] { return ! gui.isTimerRunning (GuiManager::ScrollAnimationTimerId); }));
    EXPECT_EQ (viewport.getViewPosition(), juce::Point<int> (250, 120));

    // A jump stops an animation still running.
    gui.ScrollViewportTo (0, 0, true);
    // If the first animation's timer stayed alive, its next tick would pull the view away from
    // (100, 50) again.
    gui.ScrollViewportTo (100, 50, false);
    EXPECT_FALSE (gui.isTimerRunning (GuiManager::ScrollAnimationTimerId));
    EXPECT_EQ (viewport.getViewPosition(), juce::Point<int> (100, 50));
}

TEST_F (ZoomViewportTest, WithoutAViewportScrollingAndEdgeScrollingDoNothing)
{
    auto processor = MakeProcessor();
    auto& gui = *processor->GetCore()->Gui;

    // Even an animated request must not start the timer, because its ticks would have no viewport
    // to move.
    gui.ScrollViewportTo (100, 100, true);
    gui.SetDragAutoScroll (true);
    EXPECT_FALSE (gui.isTimerRunning (GuiManager::ScrollAnimationTimerId));
    EXPECT_FALSE (gui.isTimerRunning (GuiManager::EdgeScrollTimerId));

    // This works on the same root as gui, which now has a viewport, so the edge-scroll timer can
    // start.
    ZoomedRoot (*processor);
    gui.SetDragAutoScroll (true);
    EXPECT_EQ (gui.getTimerInterval (GuiManager::EdgeScrollTimerId), 50);
    gui.SetDragAutoScroll (false);
    EXPECT_FALSE (gui.isTimerRunning (GuiManager::EdgeScrollTimerId));
}

TEST_F (ZoomViewportTest, TheWheelPassedOnByAControlUnderThePointerLeavesThePanelWhereItIs)
{
    auto& prefs = *PSPrefs::GetInstance();
    // The preferences are one shared object, so the old value is kept here and put back at the end
    // for the tests that follow.
    const bool wheelTurnsControls = prefs.bMouseWheelingOverControlsAdjustsValue;
    prefs.bMouseWheelingOverControlsAdjustsValue = true;
    auto processor = MakeProcessor();
    auto& gui = ZoomedRoot (*processor);
    auto& viewport = *gui.GetZoomViewport();
    auto& panel = gui.GetContainer();

    // A two-value slider takes no wheel itself: the wheel travels on through its parents.
    const int handle = processor->GetCore()->Host->CreateSlider (nullptr, juce::Slider::TwoValueHorizontal, 0.0, 1.0, 0.5, 0);
    auto* slider = dynamic_cast<PSSlider*> (panel.FindComponentByHandle (handle).get());
    ASSERT_NE (slider, nullptr);
    slider->setBounds (100, 100, 200, 30);

    const auto wheelOver = [] (juce::Component& component)
    {
        // The event names the component as both its target and its origin, with the pointer at
        // (10, 10) inside it, as if the wheel had turned right there.
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 10.0f, 10.0f }, {}, 0.0f, 0.0f, 0.0f,
                                 0.0f, 0.0f, &component, &component, now, { 10.0f, 10.0f }, now, 0, false);
    };
    // A negative deltaY turns the wheel towards the user, which moves the view down.
    const juce::MouseWheelDetails down { 0.0f, -1.0f, false, false, false };

    slider->mouseWheelMove (wheelOver (*slider), down);
    // The view still stands at (0, 0): the event went up from the slider through the panel, and
    // neither the panel nor the viewport scrolled for it.
    EXPECT_EQ (viewport.getViewPosition(), juce::Point<int>());

    // Over the bare panel the same wheel scrolls.
    panel.mouseWheelMove (wheelOver (panel), down);
    // This also proves that the view had room to move, so the zero position above came from the
    // slider and not from a panel that could not scroll.
    EXPECT_GT (viewport.getViewPosition().y, 0);
    prefs.bMouseWheelingOverControlsAdjustsValue = wheelTurnsControls;
}
