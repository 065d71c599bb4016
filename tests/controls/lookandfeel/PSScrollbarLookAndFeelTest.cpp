// The module scroll bars' look: flat track, rounded thumb inset by a pixel, the thumb
// lightened under the mouse, colours from the bar or the look's table, and the minimum
// thumb length JUCE keeps.
#include <gtest/gtest.h>
#include "controls/lookandfeel/PSScrollbarLookAndFeel.h"

namespace
{
    // Blue matches neither the thumb nor the track, so a pixel that still has this colour was left
    // unpainted by the look.
    const juce::Colour paper (0xff0000ff);
    const juce::Colour defaultThumb (0xff7a7a7a), defaultTrack (0xff141414);

    // The bar takes its colours from the look unless a test sets them on the bar itself. Both are
    // members, so each test gets a new pair, and colours or corner sizes changed in one test don't
    // reach the next.
    class PSScrollbarLookAndFeelTest : public ::testing::Test
    {
    protected:
        PSScrollbarLookAndFeelTest() { bar.setLookAndFeel (&look); }
        // JUCE expects no component to be using a look when that look is destroyed, so the bar
        // lets go of it first.
        ~PSScrollbarLookAndFeelTest() override { bar.setLookAndFeel (nullptr); }

        // The look's drawing of a bar of that size, thumb as given, over blue paper.
        juce::Image Paint (bool vertical, int thumbStart, int thumbSize, bool over = false, bool down = false,
                           int width = 12, int height = 100)
        {
            juce::Image image (juce::Image::ARGB, width, height, true);
            image.clear (image.getBounds(), paper);
            juce::Graphics g (image);
            // The look is called directly, so it draws the thumb exactly where the test puts it.
            // The bar's own range takes no part; the bar is passed for its colours.
            look.drawScrollbar (g, bar, 0, 0, width, height, vertical, thumbStart, thumbSize, over, down);
            return image;
        }

        static bool SameImage (const juce::Image& a, const juce::Image& b)
        {
            // Walks the area of the first image alone, so both must have the same size: extra rows
            // or columns in the second would go unnoticed.
            for (int y = 0; y < a.getHeight(); ++y)
                for (int x = 0; x < a.getWidth(); ++x)
                    if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                        return false;
            return true;
        }

        // Declared before the bar, so it is built first and destroyed last.
        PSScrollbarLookAndFeel look;
        juce::ScrollBar bar { true };
    };
}

TEST_F (PSScrollbarLookAndFeelTest, NewLookHasTheDarkSchemeAndItsOwnThumbAndTrack)
{
    EXPECT_EQ (look.findColour (juce::ScrollBar::thumbColourId), defaultThumb);
    EXPECT_EQ (look.findColour (juce::ScrollBar::backgroundColourId), defaultTrack);
    EXPECT_EQ (look.GetThumbCornerSize(), 4.0f);
    EXPECT_EQ (look.getCurrentColourScheme().getUIColour (juce::LookAndFeel_V4::ColourScheme::windowBackground),
               juce::LookAndFeel_V4::getDarkColourScheme().getUIColour (juce::LookAndFeel_V4::ColourScheme::windowBackground));
    EXPECT_EQ (look.getMinimumScrollbarThumbSize (bar), 8);
}

TEST_F (PSScrollbarLookAndFeelTest, VerticalThumbIsInsetByOnePixelOnTheTrack)
{
    // Thumb 20..59 of a 12-wide bar: drawn over x 1..10 and y 21..58.
    const auto image = Paint (true, 20, 40);
    EXPECT_EQ (image.getPixelAt (6, 5), defaultTrack);
    EXPECT_EQ (image.getPixelAt (6, 40), defaultThumb);
    // The end rows are sampled at x 6, in the straight part between the 4-pixel corners. At x 1
    // the rounding would leave something other than the pure thumb colour.
    EXPECT_EQ (image.getPixelAt (6, 21), defaultThumb);
    EXPECT_EQ (image.getPixelAt (6, 58), defaultThumb);
    EXPECT_EQ (image.getPixelAt (6, 20), defaultTrack);
    EXPECT_EQ (image.getPixelAt (6, 59), defaultTrack);
    EXPECT_EQ (image.getPixelAt (0, 40), defaultTrack);
    EXPECT_EQ (image.getPixelAt (1, 40), defaultThumb);
    EXPECT_EQ (image.getPixelAt (10, 40), defaultThumb);
    EXPECT_EQ (image.getPixelAt (11, 40), defaultTrack);
    EXPECT_EQ (image.getPixelAt (6, 99), defaultTrack);
}

TEST_F (PSScrollbarLookAndFeelTest, HorizontalThumbRunsAlongX)
{
    // Thumb 30..49 of a 12-high bar: drawn over x 31..48 and y 1..10, the vertical case with the
    // axes swapped.
    const auto image = Paint (false, 30, 20, false, false, 100, 12);
    EXPECT_EQ (image.getPixelAt (40, 6), defaultThumb);
    EXPECT_EQ (image.getPixelAt (31, 6), defaultThumb);
    EXPECT_EQ (image.getPixelAt (48, 6), defaultThumb);
    EXPECT_EQ (image.getPixelAt (30, 6), defaultTrack);
    EXPECT_EQ (image.getPixelAt (49, 6), defaultTrack);
    EXPECT_EQ (image.getPixelAt (40, 0), defaultTrack);
    EXPECT_EQ (image.getPixelAt (40, 11), defaultTrack);
    EXPECT_EQ (image.getPixelAt (5, 6), defaultTrack);
}

TEST_F (PSScrollbarLookAndFeelTest, ThumbUnderTheMouseMovesAFifthTowardsWhite)
{
    // Each channel c becomes c + (255 - c) / 5. For 0x7a, 122 + 26.6 = 148.6, truncated to 148 =
    // 0x94, where rounding would give 0x95. White has no distance left to go and stays white.
    const struct { juce::uint32 thumb, hovered; } cases[] = {
        { 0xff7a7a7a, 0xff949494 },
        { 0xff141414, 0xff434343 },
        { 0xff000000, 0xff333333 },
        { 0xffffffff, 0xffffffff },
        { 0xff010203, 0xff333435 },
        // Alpha stays; each channel is truncated.
        { 0x80102030, 0x803f4c59 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (PSScrollbarLookAndFeel::HoverColour (juce::Colour (c.thumb)).getARGB(), c.hovered)
            << juce::String::toHexString ((int) c.thumb);

    // As drawn: over the mouse lightened, a pressed button alone changes nothing.
    for (const auto& c : { cases[0], cases[1] })
    {
        // Both colours drawn here are opaque, so the pixel read back is the thumb's colour itself
        // and not a blend with the track.
        look.setColour (juce::ScrollBar::thumbColourId, juce::Colour (c.thumb));
        EXPECT_EQ (Paint (true, 20, 40, true).getPixelAt (6, 40).getARGB(), c.hovered);
        EXPECT_EQ (Paint (true, 20, 40, true, true).getPixelAt (6, 40).getARGB(), c.hovered);
        EXPECT_EQ (Paint (true, 20, 40, false, true).getPixelAt (6, 40).getARGB(), c.thumb);
    }
}

TEST_F (PSScrollbarLookAndFeelTest, ThumbsOfTwoPixelsOrLessDrawNothing)
{
    for (const bool vertical : { true, false })
    {
        const int width = vertical ? 12 : 100, height = vertical ? 100 : 12;
        // A thumb of size 0 at position 0 gives the reference, while the small thumbs sit at 20,
        // so a stray pixel from either would make the images differ.
        const auto trackOnly = Paint (vertical, 0, 0, false, false, width, height);
        for (const int size : { 1, 2 })
            EXPECT_TRUE (SameImage (Paint (vertical, 20, size, false, false, width, height), trackOnly))
                << (vertical ? "vertical " : "horizontal ") << size;

        // Three pixels leave one to draw (square: too small for the corners to round it away).
        look.SetThumbCornerSize (0.0f);
        // Thumb 20..22 loses a pixel at each end, which leaves 21. Sizes 1 and 2 leave -1 and 0 by
        // the same sum.
        const auto three = Paint (vertical, 20, 3, false, false, width, height);
        EXPECT_EQ (vertical ? three.getPixelAt (6, 21) : three.getPixelAt (21, 6), defaultThumb);
        EXPECT_EQ (vertical ? three.getPixelAt (6, 22) : three.getPixelAt (22, 6), defaultTrack);
        // The look is shared by both passes of the loop, so the horizontal bar must start with the
        // default corners again.
        look.SetThumbCornerSize (PSScrollbarLookAndFeel::DefaultThumbCornerSize);
    }
}

TEST_F (PSScrollbarLookAndFeelTest, TransparentTrackIsNotPaintedButTheThumbIs)
{
    look.setColour (juce::ScrollBar::backgroundColourId, juce::Colours::transparentBlack);
    const auto image = Paint (true, 20, 40);
    EXPECT_EQ (image.getPixelAt (6, 5), paper);
    EXPECT_EQ (image.getPixelAt (0, 40), paper);
    EXPECT_EQ (image.getPixelAt (6, 40), defaultThumb);

    // Any other alpha paints it.
    look.setColour (juce::ScrollBar::backgroundColourId, juce::Colour (0x01ff0000));
    // At alpha 1 of 255 the red barely shifts the blue, so the test asks for a difference and not
    // for an exact blend.
    EXPECT_NE (Paint (true, 20, 40).getPixelAt (6, 5), paper);
}

TEST_F (PSScrollbarLookAndFeelTest, CornerSizeRoundsTheThumb)
{
    // The thumb's top-left pixel, at (1, 21), lies outside a rounded corner.
    const struct { float corner; bool cornerFilled; } cases[] = { { 0.0f, true }, { -3.0f, true }, { 4.0f, false }, { 10.0f, false } };
    // A negative size acts as 0 and gives square corners. A size of 10 is more than half of the
    // 10-pixel drawn width, yet the thumb's middle must still be filled.
    for (const auto& c : cases)
    {
        look.SetThumbCornerSize (c.corner);
        EXPECT_GE (look.GetThumbCornerSize(), 0.0f);
        const auto corner = Paint (true, 20, 40).getPixelAt (1, 21);
        // A corner pixel that is partly covered by the rounded edge is a blend, and counts as not
        // filled.
        EXPECT_EQ (corner == defaultThumb, c.cornerFilled) << c.corner << ": " << corner.toString();
        EXPECT_EQ (Paint (true, 20, 40).getPixelAt (6, 40), defaultThumb);
    }
}

TEST_F (PSScrollbarLookAndFeelTest, ColoursSetOnTheBarWinOverTheLook)
{
    bar.setColour (juce::ScrollBar::thumbColourId, juce::Colours::lime);
    bar.setColour (juce::ScrollBar::backgroundColourId, juce::Colours::red);
    const auto image = Paint (true, 20, 40);
    EXPECT_EQ (image.getPixelAt (6, 40), juce::Colours::lime);
    EXPECT_EQ (image.getPixelAt (6, 5), juce::Colours::red);
    // The lightening starts from the bar's own colour, not from the look's.
    EXPECT_EQ (Paint (true, 20, 40, true).getPixelAt (6, 40), PSScrollbarLookAndFeel::HoverColour (juce::Colours::lime));
}

TEST_F (PSScrollbarLookAndFeelTest, JuceKeepsTheThumbAtLeastEightPixelsLong)
{
    // A visible range of 1 in 1000 would make a thumb of no length at all.
    bar.setBounds (0, 0, 12, 200);
    bar.setAutoHide (false);
    // The limits go first because the bar keeps its current range inside them; 500 to 501 would
    // not fit the limits of a new bar.
    bar.setRangeLimits (0.0, 1000.0);
    bar.setCurrentRange (500.0, 1.0);

    juce::Image image (juce::Image::ARGB, 12, 200, true);
    {
        juce::Graphics g (image);
        // Here the bar paints itself, so it works out the thumb from its range, 200 / 1000 = 0.2
        // pixels, and asks the look for the minimum before having it drawn.
        bar.paintEntireComponent (g, false);
    }
    int thumbRows = 0;
    // Column 6 is clear of the rounded corners, so each row of the thumb matches the colour
    // exactly and is counted.
    for (int y = 0; y < 200; ++y)
        thumbRows += image.getPixelAt (6, y) == defaultThumb ? 1 : 0;
    // Eight pixels, less the one-pixel inset at either end.
    EXPECT_EQ (thumbRows, 6);
    EXPECT_EQ (image.getPixelAt (6, 0), defaultTrack);
}
