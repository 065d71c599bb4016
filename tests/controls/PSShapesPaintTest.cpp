// What the drawn shapes paint: rectangles and ellipses with and without fill, outline and
// corners, lines as strips, diagonals and arrows; and the sizes a module gets wrong.
#include "controls/PSEllipse.h"
#include "controls/PSLine.h"
#include "controls/PSRectangle.h"
#include "support/ComponentCapture.h"
#include "support/DisplaySkins.h"

namespace
{
    // Both colours are opaque, so a painted pixel can be compared exactly and an unpainted one is
    // told apart by its alpha of 0.
    const juce::Colour shapeFill { 0xff2060c0 }, shapeOutline { 0xffe0e020 };

    // Only alpha counts, so a transparent pixel is clear whatever its colour. The scan stops at
    // the first painted pixel.
    bool IsClear (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    return false;
        return true;
    }
}

class PSShapesPaintTest : public DisplayControlFixture
{
protected:
    // The values go to the setters as given, including negative or huge ones. The fixed 40 x 30
    // bounds are what the sampled pixels below rely on.
    PSRectangle& MakeRectangle (juce::uint32 fill, juce::uint32 outline, int thickness, int corner)
    {
        auto& rectangle = At<PSRectangle> (Host().CreateRectangle (nullptr));
        rectangle.setBounds (0, 0, 40, 30);
        rectangle.SetFillColor (fill);
        rectangle.SetOutlineColor (outline);
        rectangle.SetOutlineThickness (thickness);
        rectangle.SetCornerSize (corner);
        return rectangle;
    }

    // No bounds are set here: SetPoints works them out from the two ends and the thickness, so the
    // component lies half a thickness beyond each end.
    PSLine& MakeLine (juce::Point<int> start, juce::Point<int> end, float thickness)
    {
        auto& line = At<PSLine> (Host().CreateLine (nullptr));
        line.SetColor (shapeFill.getARGB());
        line.SetThickness (thickness);
        line.SetPoints (start.x, start.y, end.x, end.y);
        return line;
    }
};

TEST_F (PSShapesPaintTest, RectangleDrawsFillOutlineAndCornersAsSet)
{
    // Only the alpha is taken away; the colour channels stay, so the cases check that alpha
    // decides whether the fill is painted.
    const auto none = shapeFill.withAlpha ((juce::uint8) 0).getARGB();
    // The three colours are what is expected at the middle of the top edge, at the centre and in
    // the top left corner. An empty colour stands for transparent.
    struct Case { const char* what; juce::uint32 fill; int thickness; int corner; juce::Colour edge, centre, corner00; };
    const Case cases[] {
        { "fill only", shapeFill.getARGB(), 0, 0, shapeFill, shapeFill, shapeFill },
        { "fill and outline", shapeFill.getARGB(), 2, 0, shapeOutline, shapeFill, shapeOutline },
        { "outline only", none, 2, 0, shapeOutline, {}, shapeOutline },
        { "round corners", shapeFill.getARGB(), 2, 6, shapeOutline, shapeFill, {} },
        { "negative thickness and corner", shapeFill.getARGB(), -3, -6, shapeFill, shapeFill, shapeFill },
        { "nothing", none, 0, 0, {}, {}, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& rectangle = MakeRectangle (c.fill, shapeOutline.getARGB(), c.thickness, c.corner);
        const auto image = Render (rectangle);
        EXPECT_EQ (image.getPixelAt (20, 0), c.edge);
        EXPECT_EQ (image.getPixelAt (20, 15), c.centre);
        EXPECT_EQ (image.getPixelAt (0, 0), c.corner00);
        // Of these cases only "nothing" expects a transparent edge, so this also checks that the
        // others paint something.
        EXPECT_EQ (IsClear (image), c.edge.getAlpha() == 0);
    }
}

TEST_F (PSShapesPaintTest, EllipseOutlineIsDrawnInsideItsBounds)
{
    auto& ellipse = At<PSEllipse> (Host().CreateEllipse (nullptr));
    ellipse.setBounds (0, 0, 40, 40);
    ellipse.SetFillColor (shapeFill.getARGB());
    auto image = Render (ellipse);
    EXPECT_EQ (image.getPixelAt (20, 20), shapeFill);
    EXPECT_EQ (image.getPixelAt (20, 1), shapeFill);
    // The corner of the bounds lies outside the ellipse and stays unpainted.
    EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0);

    // A four-pixel outline covers the edge to four pixels in; transparent fill shows nothing inside.
    ellipse.SetFillColor (0);
    ellipse.SetOutlineColor (shapeOutline.getARGB());
    ellipse.SetOutlineThickness (4);
    image = Render (ellipse);
    EXPECT_EQ (image.getPixelAt (20, 1), shapeOutline);
    EXPECT_EQ (image.getPixelAt (38, 20), shapeOutline);
    EXPECT_EQ (image.getPixelAt (20, 20).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0);

    // The fill is already transparent and the thickness is still 4, so only the outline's alpha
    // keeps it from being painted.
    ellipse.SetOutlineColor (shapeOutline.withAlpha ((juce::uint8) 0).getARGB());
    EXPECT_TRUE (IsClear (Render (ellipse)));
}

TEST_F (PSShapesPaintTest, StraightLinesAreFilledStripsAcrossTheMargin)
{
    // (10, 10) to (10, 60), 4 thick: bounds (8, 8, 4, 54), a 4 x 50 strip from the top.
    auto& vertical = MakeLine ({ 10, 10 }, { 10, 60 }, 4.0f);
    // The margin is half the thickness. The strip leaves it free at both ends: rows 2 to 51 are
    // filled, while rows 1 and 52 are clear.
    EXPECT_EQ (vertical.GetMargin(), 2.0f);
    auto image = Render (vertical);
    EXPECT_EQ (image.getPixelAt (0, 2), shapeFill);
    EXPECT_EQ (image.getPixelAt (3, 51), shapeFill);
    EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (1, 52).getAlpha(), 0);

    // The same strip lying flat: 100 pixels long, filled from column 2 to column 101.
    auto& horizontal = MakeLine ({ 10, 10 }, { 110, 10 }, 4.0f);
    image = Render (horizontal);
    EXPECT_EQ (image.getPixelAt (2, 0), shapeFill);
    EXPECT_EQ (image.getPixelAt (101, 3), shapeFill);
    EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (102, 1).getAlpha(), 0);

    // A line is invisible until it has a thickness, and while its colour is transparent.
    horizontal.SetThickness (0.0f);
    EXPECT_TRUE (IsClear (Render (horizontal)));
    // The thickness is restored first, so the next check depends on the transparent colour alone.
    horizontal.SetThickness (4.0f);
    horizontal.SetColor (shapeFill.withAlpha ((juce::uint8) 0).getARGB());
    EXPECT_TRUE (IsClear (Render (horizontal)));
}

TEST_F (PSShapesPaintTest, ArrowNeedsAHeadWidthAndLength)
{
    auto& plain = MakeLine ({ 10, 10 }, { 90, 70 }, 3.0f);
    auto& arrow = MakeLine ({ 10, 10 }, { 90, 70 }, 3.0f);
    arrow.SetArrow (true);
    arrow.SetArrowheadWidth (16.0f);
    // Width alone widens the bounds but draws no head.
    EXPECT_EQ (arrow.GetMargin(), 8.0f);
    // The second line gets the same two settings in the opposite order, and the images must match
    // pixel for pixel.
    plain.SetArrowheadWidth (16.0f);
    plain.SetArrow (true);
    const auto plainImage = Render (plain);
    const auto headless = Render (arrow);
    EXPECT_EQ (CountChangedPixels (plainImage, headless, plainImage.getBounds()), 0);
    EXPECT_FALSE (IsClear (headless));

    arrow.SetArrowheadLength (16.0f);
    const auto headed = Render (arrow);
    // Ten pixels back from the tip and three beside the line: inside the head, clear of the
    // three-pixel line.
    const auto besideHead = juce::Point<int> (80, 66) - arrow.getPosition();
    EXPECT_EQ (headless.getPixelAt (besideHead.x, besideHead.y).getAlpha(), 0);
    // The edges of a slanted shape are blended, so the check asks for some paint and not for the
    // exact colour.
    EXPECT_GT (headed.getPixelAt (besideHead.x, besideHead.y).getAlpha(), 0);
}

TEST_F (PSShapesPaintTest, ModuleMistakesInSizesAreCutWithALogLine)
{
    auto& line = MakeLine ({ 0, 0 }, { 10, 0 }, 2.0f);
    // NaN is refused and the old thickness kept, whereas values that are merely too large are cut
    // to a limit.
    line.SetThickness (std::nanf (""));
    EXPECT_EQ (line.GetThickness(), 2.0f);
    line.SetArrowheadWidth (1.0e30f);
    EXPECT_EQ (line.GetArrowheadWidth(), 4096.0f);
    // The smallest int is written as a subtraction because 2147483648 does not fit an int. Both x
    // values are cut to 2 to the power of 20 either side of zero.
    line.SetPoints (-2147483647 - 1, 0, 2147483647, 5);
    EXPECT_EQ (line.GetX1(), -(1 << 20));
    EXPECT_EQ (line.GetX2(), 1 << 20);
    // The distance between the cut ends is 2 to the power of 21, plus a margin of 1 on each side.
    // The head width of 4096 adds nothing, since the arrow is not switched on.
    EXPECT_EQ (line.getWidth(), (1 << 21) + 2);

    auto& rectangle = MakeRectangle (shapeFill.getARGB(), shapeOutline.getARGB(), 2147483647, 6);
    EXPECT_EQ (rectangle.GetOutlineThickness(), 4096);
    // One line each for the NaN thickness, the head width, the two x coordinates and the outline
    // thickness.
    EXPECT_EQ (LogLinesStartingWith ("Shape "), 5);
    // Drawn with the cut sizes, nothing breaks.
    EXPECT_FALSE (IsClear (Render (rectangle)));
}
