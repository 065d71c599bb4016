// The image control: frames from GIFs and film strips, the four animation modes tick by
// tick (the test drives the timer), the frame clamps, themes, and pictures surviving a
// hide and show exactly once.
#include "support/ImageFixture.h"
#include <vector>

// Runs the image control against tables of expected frames, counts and painted colours. A test
// makes an image, gives it pictures through the host object by resource name or as raw bytes, then
// chooses a frame, an animation, a strip layout or a theme. The result is read back in two ways:
// as the number the control reports and as the colour it paints, so a right frame number with a
// wrong picture still fails. Animations are stepped by calling timerCallback directly, and a test
// that starts one stops it before it ends.
class PSImageTest : public ImageFixture
{
};

TEST_F (PSImageTest, EachAnimationModeStepsThroughItsFrameSequence)
{
    struct Case
    {
        const char* label;
        const char* picture;
        // 0 runs forward and 1 backward. 2 runs up and back, holding each end for two ticks. 3
        // goes up by twos and returns over the frames it skipped: with six frames 0, 2, 4, 5, 3,
        // 1, 0.
        int mode;
        bool loop;
        // May lie outside the frames. With four frames a start of 9 begins on frame 3, so the
        // first looping tick already wraps to 0.
        int start;
        float fractionalStep;   // 0: whole frames
        // The frame after each tick; the starting frame is not listed. The length also sets how
        // many ticks are run.
        std::vector<int> frames;
        int cycles;
        bool runningAtEnd;
    };
    // "red" repeated gives as many frames as needed; gif12 gives 12.
    const Case cases[] {
        { "forward, stops on the last",    "4", 0, false, 0,  0.0f, { 1, 2, 3, 3 }, 1, false },
        { "forward, loops",                "4", 0, true,  0,  0.0f, { 1, 2, 3, 0, 1 }, 1, true },
        { "forward from past the end",     "4", 0, true,  9,  0.0f, { 0, 1 }, 1, true },
        { "backward from -1",              "4", 1, false, -1, 0.0f, { 2, 1, 0, 0 }, 1, false },
        { "backward, loops",               "4", 1, true,  -1, 0.0f, { 2, 1, 0, 3, 2 }, 1, true },
        { "ping-pong, loops",              "4", 2, true,  0,  0.0f, { 1, 2, 3, 3, 2, 1, 0, 0, 1 }, 1, true },
        { "ping-pong, stops back at 0",    "4", 2, false, 0,  0.0f, { 1, 2, 3, 3, 2, 1, 0, 0 }, 1, false },
        { "ping-pong at the far end",      "6", 3, true,  0,  0.0f, { 2, 4, 5, 3, 1, 0, 2 }, 1, true },
        { "far end, stops there",          "6", 3, false, 0,  0.0f, { 2, 4, 5 }, 1, false },
        { "half frames forward, loops",    "3", 0, true,  0,  0.5f, { 0, 1, 2, 2, 2, 0, 0 }, 1, true },
        // Halves round to even; the position keeps its fraction between ticks.
        { "half frames backward",          "4", 1, false, 3,  0.5f, { 2, 2, 2, 1, 0, 0, 0, 0 }, 1, false },
        { "two and a half a tick",         "gif12", 0, true, 1, 2.5f, { 4, 6, 8, 11, 2 }, 1, true },
        { "nothing to show, loops",        "0", 0, true,  0,  0.0f, { 0, 0 }, 2, true },
    };

    const auto red = ResourceFixtures::PngBytes (juce::Colours::red);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto& image = MakeImage (true);
        // The gif needs its own branch: getIntValue reads leading digits only, so "gif12" would
        // count as 0 pictures.
        if (juce::String (c.picture) == "gif12")
            Host().AddImage (image.GetHandle(), "gif12");
        else
            for (int i = 0; i < juce::String (c.picture).getIntValue(); ++i)
                image.LoadImageData (red.getData(), (int) red.getSize());

        image.PlayAnimation (c.mode, c.loop, 1000, c.start);
        // Comes after PlayAnimation, which sets the mode, loop and start that the fractional step
        // then works from. From 1 by 2.5 in twelve frames the positions are 3.5, 6, 8.5, 11 and
        // 13.5; the last wraps to 1.5, and rounding gives 4, 6, 8, 11, 2.
        if (c.fractionalStep > 0.0f)
            image.SetAnimationSpeed (1000, c.fractionalStep, true);
        std::vector<int> seen;
        for (size_t i = 0; i < c.frames.size(); ++i)
        {
            image.timerCallback();
            seen.push_back (image.GetFrame());
        }
        EXPECT_EQ (seen, c.frames);
        // A looping animation without pictures completes a cycle on each tick, hence 2 for two
        // ticks. The other rows reach their end or wrap once.
        EXPECT_EQ (image.GetCycles(), c.cycles);
        EXPECT_EQ (image.isTimerRunning(), c.runningAtEnd);
        // The looping rows are still running here, and the next row makes another image.
        image.StopAnimation();
    }
}

TEST_F (PSImageTest, PlayStartsOnTheLastFrameFromAStartAtOrPastTheEnd)
{
    auto& image = MakeImage (true);
    Host().AddImage (image.GetHandle(), "gif12");
    ASSERT_EQ (image.GetNumFrames(), 12);
    struct Case { int mode, start, frame, direction; };
    // A negative start means the last frame for modes 1 and 2 but frame 0 for modes 0 and 3. A
    // start of 12 or 13 is held at 11, the last of twelve frames.
    for (const auto& c : { Case { 0, 12, 11, 1 }, Case { 0, 13, 11, 1 }, Case { 0, 11, 11, 1 }, Case { 0, -4, 0, 1 },
                           Case { 1, -1, 11, -1 }, Case { 2, -7, 11, -1 }, Case { 3, -1, 0, 1 }, Case { 1, 5, 5, -1 } })
    {
        image.PlayAnimation (c.mode, false, 500, c.start);
        EXPECT_EQ (image.GetFrame(), c.frame) << c.mode << " from " << c.start;
        EXPECT_EQ (image.GetDirection(), c.direction) << c.mode << " from " << c.start;
        // The timer runs even when a forward animation without loop begins on its last frame; it
        // is left to a tick to end it.
        EXPECT_TRUE (image.isTimerRunning());
        EXPECT_EQ (image.getTimerInterval(), 500);
        // The frame is one the image draws at once.
        EXPECT_EQ (PaintedCentre (image), GifFrameColour (c.frame));
    }
    image.StopAnimation();
}

TEST_F (PSImageTest, IntervalChangesApplyAtOnceOrAtTheNextTick)
{
    auto& image = MakeImage (true);
    Host().AddImage (image.GetHandle(), "gif12");

    // With false the interval is only stored: a stopped timer stays stopped, and a running one
    // keeps its old interval until its next tick.
    image.SetAnimationInterval (40, false);
    EXPECT_FALSE (image.isTimerRunning());
    image.SetAnimationInterval (40, true);
    EXPECT_EQ (image.getTimerInterval(), 40);
    image.SetAnimationInterval (70, false);
    EXPECT_EQ (image.getTimerInterval(), 40);
    image.timerCallback();
    EXPECT_EQ (image.getTimerInterval(), 70);
    EXPECT_FALSE (image.IsFractional());

    image.StopAnimation();
    image.SetFrame (4);
    // Unlike SetAnimationInterval, this starts a stopped timer even with false. The position goes
    // on from the frame just set: 4, 4.5, 5.
    image.SetAnimationSpeed (90, 0.5f, false);
    EXPECT_TRUE (image.isTimerRunning());
    EXPECT_TRUE (image.IsFractional());
    image.timerCallback();
    EXPECT_EQ (image.GetFrame(), 4);   // 4.5 rounds to even
    image.timerCallback();
    EXPECT_EQ (image.GetFrame(), 5);
    image.StopAnimation();
}

TEST_F (PSImageTest, AFilmStripIsCutIntoTheRightCellsAtBothQualities)
{
    struct Case { bool on; int frameWidth; int gridCount; int frames; };
    auto& counted = MakeImage (true);
    Host().SetImage (counted.GetHandle(), "strip");
    // Widths of 40 and 100 cut the strip into 10 and 4 cells. A width of 0, below 0 or beyond the
    // picture gives no frames, unless a grid count is set, which then decides the number alone.
    for (const auto& c : { Case { false, 40, 0, 1 }, Case { true, 40, 0, 10 }, Case { true, 100, 0, 4 },
                           Case { true, 0, 0, 0 }, Case { true, -5, 0, 0 }, Case { true, 1000, 0, 0 }, Case { true, 0, 9, 9 } })
    {
        counted.SetFilmstrip (c.on, c.frameWidth, 40);
        // The same image serves all rows, so the count is written each time; 0 clears what an
        // earlier row left.
        counted.SetFrameGrid (0, 0, c.gridCount);
        EXPECT_EQ (counted.GetNumFrames(), c.frames) << c.on << " " << c.frameWidth << " " << c.gridCount;
        // A cell width of 0 must survive a tick and a paint too.
        counted.PlayAnimation (0, true, 1000, 0);
        counted.timerCallback();
        PaintedCentre (counted);
    }
    counted.StopAnimation();

    auto& strip = MakeImage (true);
    Host().SetImageWithFullQuality (strip.GetHandle(), "strip", "strip hi");
    strip.SetFilmstrip (true, 40, 40);
    ASSERT_EQ (strip.GetNumFrames(), 10);
    for (const bool zoomed : { false, true })
    {
        // At twice the size on screen the full-quality strip is drawn, cut at the same cells.
        strip.setTransform (zoomed ? juce::AffineTransform::scale (2.0f) : juce::AffineTransform());
        for (const int frame : { 0, 2, 7, 9 })
        {
            strip.SetFrame (frame);
            EXPECT_EQ (PaintedCentre (strip), CellColour (frame, zoomed)) << frame << (zoomed ? " zoomed" : "");
            // Points close to two opposite corners catch a cut that is a few pixels off, which the
            // centre would miss.
            EXPECT_EQ (PaintedAt (strip, { 1, 1 }), CellColour (frame, zoomed)) << frame;
            EXPECT_EQ (PaintedAt (strip, { 38, 38 }), CellColour (frame, zoomed)) << frame;
        }
    }

    // A 2 × 5 grid of nine used cells: frame 7 is the third cell of the second row.
    auto& grid = MakeImage (true, { 0, 0, 20, 20 });
    Host().SetImage (grid.GetHandle(), "grid");
    grid.SetFilmstrip (true, 40, 40);
    // Two rows of five make ten cells; the count of 9 leaves the last one out, so frames run from
    // 0 to 8.
    grid.SetFrameGrid (2, 5, 9);
    EXPECT_EQ (grid.GetRowHeight(), 40);
    EXPECT_EQ (grid.GetNumFrames(), 9);
    // Frames 4 and 5 lie on either side of the row break: the last cell of the first row and the
    // first of the second.
    for (const int frame : { 0, 4, 5, 7, 8 })
    {
        grid.SetFrame (frame);
        EXPECT_EQ (PaintedCentre (grid), CellColour (frame, false)) << frame;
    }
}

TEST_F (PSImageTest, APictureSetWithNoSizeDrawsNothing)
{
    auto* skinResource = ResourceManager::GetInstance()->FindResource (ResourceFixtures::Id (89), false);
    ASSERT_NE (skinResource, nullptr);
    PSSkin skin;
    ASSERT_TRUE (skinResource->LoadSkin (skin));
    for (const bool multiFrame : { false, true })
    {
        auto& image = MakeImage (multiFrame);
        image.ApplySkin (skin);
        ASSERT_EQ (image.GetNumPictures(), 1);
        image.SetFilmstrip (multiFrame, 10, 10);
        // The picture is still counted, but no cell can be cut from something without size, so the
        // film strip has no frames. The single image keeps its one frame and paints nothing.
        EXPECT_EQ (image.GetNumFrames(), multiFrame ? 0 : 1);
        EXPECT_EQ (PaintedCentre (image), juce::Colours::black);
    }
}

TEST_F (PSImageTest, FramesClampAndAFrameOutsideDrawsNothing)
{
    auto& image = MakeImage (true);
    Host().AddImage (image.GetHandle(), "gif12");
    struct Case { int asked, frame; };
    for (const auto& c : { Case { -3, 0 }, Case { 99, 11 }, Case { 12, 11 }, Case { 5, 5 } })
    {
        image.SetFrame (c.asked);
        EXPECT_EQ (image.GetFrame(), c.frame) << c.asked;
    }

    // A callback chooses the frame at each paint; one outside the frames draws nothing.
    int chosen = 7;
    // The callback gets &chosen back at each paint, so changing the variable is enough to change
    // the next picture. The pointer has to stay valid until the callback is removed.
    image.SetFrameCallback ([] (void* data) { return *static_cast<int*> (data); }, &chosen);
    EXPECT_EQ (PaintedCentre (image), GifFrameColour (7));
    EXPECT_EQ (image.GetFrame(), 7);
    chosen = 12;
    // A callback's frame is not clamped: SetFrame (12) would show frame 11, but here nothing is
    // painted.
    EXPECT_EQ (PaintedCentre (image), juce::Colours::black);
    // Without a callback the frame set by SetFrame counts again.
    image.SetFrameCallback (nullptr, &chosen);
    image.SetFrame (3);
    EXPECT_EQ (PaintedCentre (image), GifFrameColour (3));

    // A single image draws its first picture whatever the frame.
    auto& single = MakeImage (false);
    EXPECT_EQ (PaintedCentre (single), juce::Colours::black);
    Host().AddImage (single.GetHandle(), "blue");
    Host().AddImage (single.GetHandle(), "red");
    EXPECT_EQ (PaintedCentre (single), juce::Colours::blue);
}

TEST_F (PSImageTest, HidingAndShowingLeavesEachPictureOnce)
{
    for (const bool unload : { false, true })
    {
        SCOPED_TRACE (unload ? "unloading" : "keeping");
        PSPrefs::GetInstance()->bUnloadSkinsWhenControlsAreHidden = unload;
        auto& image = MakeImage (true);
        Host().AddImage (image.GetHandle(), "red");
        Host().AddImage (image.GetHandle(), "gif12");
        Host().AddImageAnimation (image.GetHandle(), "blue", "Night");
        // One for red, twelve for the gif and one in the "Night" animation, less none: the total
        // covers main pictures and animations, but the strip is not yet among them.
        ASSERT_EQ (image.GetNumPictures(), 13);

        image.setVisible (false);
        EXPECT_EQ (image.GetNumPictures(), unload ? 0 : 13);
        // Named while hidden: loaded when shown.
        Host().AddImage (image.GetHandle(), "strip");
        // The new name is only noted while hidden, even when the loaded pictures are kept.
        EXPECT_EQ (image.GetNumPictures(), unload ? 0 : 13);
        image.setVisible (true);
        EXPECT_EQ (image.GetNumPictures(), 14);
        // Ids are counted per resource, not per frame: red, gif12, blue and strip. The gif's
        // twelve frames share one.
        EXPECT_EQ (image.GetPictureIds().size(), 4);
        EXPECT_EQ (image.GetAnimationLength ("Night"), 1);

        // Bytes handed over have no id to come back from.
        auto& fromBytes = MakeImage (false);
        const auto png = ResourceFixtures::PngBytes (juce::Colours::green, 4, 4);
        Host().AddImageFromMemory (fromBytes.GetHandle(), png.getData(), (int) png.getSize());
        ASSERT_EQ (fromBytes.GetNumPictures(), 1);
        fromBytes.setVisible (false);
        fromBytes.setVisible (true);
        // With unloading on, the picture is lost for good, since there is nothing to load it from
        // again.
        EXPECT_EQ (fromBytes.GetNumPictures(), unload ? 0 : 1);
    }
}

TEST_F (PSImageTest, ThemesPickNamedPicturesAndAnimations)
{
    auto& single = MakeImage (false);
    Host().SetImage (single.GetHandle(), "red");
    Host().SetImageThemeImages (single.GetHandle(), "Night", "blue", "");
    Host().SetImageThemeImages (single.GetHandle(), "Night", "gif12", nullptr);   // replaces the entry
    single.SetTheme ("Day");
    EXPECT_EQ (PaintedCentre (single), juce::Colours::red);
    single.SetTheme ("Night");
    // Twelve shows that the second entry for "Night" took the place of the first and that the red
    // picture was replaced, not added to.
    EXPECT_EQ (single.GetNumPictures(), 12);
    EXPECT_EQ (PaintedCentre (single), GifFrameColour (0));

    auto& multi = MakeImage (true);
    Host().SetImage (multi.GetHandle(), "red");
    Host().AddImageAnimation (multi.GetHandle(), "gif12", "Night");
    Host().AddImageAnimation (multi.GetHandle(), "blue", "Night");
    EXPECT_EQ (multi.GetAnimationLength ("Night"), 13);
    multi.SetTheme ("Night");
    // The gif fills frames 0 to 11 of the animation, so 12 is the blue picture added after it.
    multi.SetFrame (12);
    EXPECT_EQ (multi.GetFrame(), 12);
    EXPECT_EQ (PaintedCentre (multi), juce::Colours::blue);
    multi.SetTheme ("Day");   // no such animation: the selection stays
    EXPECT_EQ (multi.GetCurrentAnimation(), 0);
    multi.RemoveAnimation ("Night");
    // -1 means that no animation is selected, so frame 0 comes from the main pictures again.
    EXPECT_EQ (multi.GetCurrentAnimation(), -1);
    multi.SetFrame (0);
    EXPECT_EQ (PaintedCentre (multi), juce::Colours::red);
}
