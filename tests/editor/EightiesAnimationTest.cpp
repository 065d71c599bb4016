// The waiting screen: it runs from the panel's start until the module's resource file is
// read, pulses its stars and draws its floor of lines in perspective.
#include "editor/EightiesAnimation.h"
#include "support/TestControls.h"
#include "ZenthaDefaultModule.h"

namespace
{
    // Calls the timer callback directly, so the phase moves by an exact number of ticks without a
    // message loop or real waiting.
    void TickAnimation (EightiesAnimation& animation, int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            animation.timerCallback (EightiesAnimation::TimerId);
    }
}

TEST (EightiesAnimationTest, StartsWithItsArtAndPulsesTheStarsWithTheSine)
{
    EightiesAnimation animation;
    EXPECT_FALSE (animation.IsArtLoaded());
    EXPECT_FALSE (animation.IsRunning());
    animation.Start();
    EXPECT_TRUE (animation.IsArtLoaded());
    EXPECT_TRUE (animation.IsRunning());
    EXPECT_TRUE (animation.isTimerRunning (EightiesAnimation::TimerId));
    EXPECT_EQ (animation.getTimerInterval (EightiesAnimation::TimerId), 60);
    animation.setSize (784, 468);

    // Other timers do nothing.
    animation.timerCallback (EightiesAnimation::TimerId + 1);
    // Exact equality holds because no message loop has run since Start, so the real timer cannot
    // have ticked in between.
    EXPECT_EQ (animation.GetPhase(), 0.0f);

    // The ticks are totals since the start. The expected opacity is the size of the sine of the
    // phase, never below 0.2: 26 ticks give phase 0.78 and 0.7033, 105 give 3.15 whose sine of
    // about -0.008 is lifted to 0.2, and 157 give 4.71 whose sine of -1 counts as 1.0.
    struct Sample { int ticks; float opacity; };
    const Sample points[] { { 26, 0.7033f }, { 52, 0.9999f }, { 105, 0.2f }, { 157, 1.0f }, { 210, 0.2f }, { 300, 0.4121f } };
    int done = 0;
    for (const auto& point : points)
    {
        // Only the ticks missing since the last sample are run, since the phase carries on from
        // there.
        TickAnimation (animation, point.ticks - done);
        done = point.ticks;
        EXPECT_NEAR (animation.GetPhase(), 0.03f * (float) point.ticks, 1.0e-3f) << point.ticks;
        EXPECT_NEAR (animation.GetStarOpacity(), point.opacity, 2.0e-3f) << point.ticks;
    }
}

TEST (EightiesAnimationTest, TheStarsAreStretchedAcrossTheWidthOnly)
{
    EightiesAnimation animation;
    animation.Start();
    // The art counts as 784 wide, so these widths scale it by 1, 2 and 0.5, while the vertical
    // scale stays 1 at a height of 300.
    for (const int width : { 784, 1568, 392 })
    {
        animation.setSize (width, 300);
        TickAnimation (animation, 1);
        const auto& t = animation.GetStarTransform();
        EXPECT_NEAR (t.mat00, (float) width / 784.0f, 1.0e-5f) << width;
        EXPECT_EQ (t.mat11, 1.0f);
        EXPECT_EQ (t.mat02, 0.0f);
        EXPECT_EQ (t.mat12, 0.0f);
    }
}

TEST (EightiesAnimationTest, TheFloorLinesRedden)
{
    EightiesAnimation animation;
    animation.Start();
    animation.setSize (784, 468);
    // At scale 1.0 a pixel of the picture is a unit of the component, so the rows worked out below
    // can be read directly.
    const auto picture = animation.createComponentSnapshot (animation.getLocalBounds(), false, 1.0f);

    // The gaps grow by 1.5 px a line; each line is redder the nearer it is.
    const int horizon = 468 / 2;
    float v = (float) horizon;
    int lines = 0;
    for (int i = 0; v < 468.0f; ++i)
    {
        if (i > 0)
            v += 1.5f * (float) i;
        if (v >= 468.0f)
            break;
        const auto expected = juce::Colour (0xff8b0000).interpolatedWith (juce::Colour (0xffff0000), (v - (float) horizon) / (float) (468 - horizon));
        // A line between two rows is read at the upper one, 235.5 at row 235.
        const auto seen = picture.getPixelAt (3, (int) v);
        EXPECT_NEAR (seen.getRed(), expected.getRed(), 2) << "line " << i;
        EXPECT_EQ (seen.getGreen(), 0) << "line " << i;
        ++lines;
    }
    EXPECT_EQ (lines, 18);

    // A panel with no height draws nothing, and fails in nothing.
    animation.setSize (784, 0);
    // Starts fully transparent, so an alpha of 0 after painting means that nothing was drawn
    // there.
    juce::Image empty (juce::Image::ARGB, 10, 10, true);
    juce::Graphics g (empty);
    animation.paint (g);
    EXPECT_EQ (empty.getPixelAt (5, 5).getAlpha(), 0);
}

TEST (PanelWaitingScreenTest, ThePanelShowsItUntilTheResourceFileIsRead)
{
    PSCore core { nullptr };
    auto& panel = core.Gui->GetContainer();
    auto* animation = panel.GetWaitingAnimation();
    ASSERT_NE (animation, nullptr);
    EXPECT_TRUE (animation->IsRunning());
    EXPECT_TRUE (animation->isTimerRunning (EightiesAnimation::TimerId));
    EXPECT_EQ (animation->getParentComponent(), &panel);
    panel.setSize (900, 640);
    EXPECT_EQ (animation->getBounds(), juce::Rectangle<int> (0, 0, 900, 640));

    // A file that cannot be read leaves it running; one that is read ends it.
    EXPECT_FALSE (panel.LoadResourceFile ("/nonexistent/Module.resource"));
    EXPECT_NE (panel.GetWaitingAnimation(), nullptr);
    // The failing load has to come first, because this one takes the animation away. From here the
    // panel is asked again and the pointer taken above is no longer used.
    EXPECT_TRUE (panel.LoadResourceFile (ZENTHA_DEFAULT_RESOURCE_PATH));
    EXPECT_EQ (panel.GetWaitingAnimation(), nullptr);
    EXPECT_EQ (panel.getNumChildComponents(), 0);
    panel.UnloadModule();
}
