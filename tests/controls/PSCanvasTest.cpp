// The canvas: it asks the module for a picture of the area it paints and draws it one to
// one; it hands the mouse to the module from the start; a module's bad size is cut.
#include "controls/PSCanvas.h"
#include "support/DisplaySkins.h"

namespace
{
    // A module's canvas object: answers with its picture and notes what it was asked.
    class CanvasPictureSource final : public ModuleCanvasControl
    {
    public:
        const juce::Image* RenderCanvas (int x, int y, int right, int bottom) override
        {
            asked.push_back ({ x, y, right, bottom });
            return answerNull ? nullptr : &picture;
        }
        void LeftMouseDown (int x, int y, int) override { presses.push_back ({ x, y }); }

        juce::Image picture;
        bool answerNull = false;
        std::vector<juce::Rectangle<int>> asked;   // x, y, right, bottom as given
        std::vector<juce::Point<int>> presses;
    };
}

class PSCanvasTest : public DisplayControlFixture
{
protected:
    PSCanvas& MakeCanvas (int width, int height)
    {
        auto& canvas = At<PSCanvas> (Host().CreateCanvas (&source, width, height));
        canvas.SetPosition (0, 0);
        return canvas;
    }

    CanvasPictureSource source;
};

TEST_F (PSCanvasTest, ThePicturePaintedIsTheModulesOneToOne)
{
    auto& canvas = MakeCanvas (40, 30);
    source.picture = juce::Image (juce::Image::ARGB, 40, 30, true);
    source.picture.setPixelAt (0, 0, juce::Colours::red);
    source.picture.setPixelAt (39, 29, juce::Colours::blue);
    source.picture.setPixelAt (17, 5, juce::Colours::lime);

    const auto image = Render (canvas);
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (39, 29), juce::Colours::blue);
    EXPECT_EQ (image.getPixelAt (17, 5), juce::Colours::lime);
    ASSERT_EQ (source.asked.size(), 1u);
    EXPECT_EQ (source.asked[0], juce::Rectangle<int> (0, 0, 40, 30));

    // Painting part of it asks for everything from the origin to the part's far corner.
    juce::Image part (juce::Image::ARGB, 40, 30, true);
    juce::Graphics g (part);
    g.reduceClipRegion (10, 5, 8, 6);
    canvas.paintEntireComponent (g, false);
    EXPECT_EQ (source.asked.back(), juce::Rectangle<int> (0, 0, 18, 11));
    EXPECT_EQ (part.getPixelAt (17, 5), juce::Colours::lime);
    EXPECT_EQ (part.getPixelAt (0, 0).getAlpha(), 0);
}

TEST_F (PSCanvasTest, NoPictureDrawsNothing)
{
    auto& canvas = MakeCanvas (20, 20);
    source.answerNull = true;
    const auto nullAnswer = Render (canvas);
    source.answerNull = false;
    const auto invalidPicture = Render (canvas);
    EXPECT_EQ (source.asked.size(), 2u);
    for (const auto& image : { nullAnswer, invalidPicture })
        EXPECT_EQ (image.getPixelAt (10, 10).getAlpha(), 0);

    // Without the module's object it asks nobody.
    canvas.SetModuleControl (nullptr);
    Render (canvas);
    EXPECT_EQ (source.asked.size(), 2u);
}

TEST_F (PSCanvasTest, HighResolutionAsksForTwiceThePixelsForTheSamePlace)
{
    auto& canvas = MakeCanvas (50, 40);
    canvas.SetHighResolution (true);
    canvas.SetSize (100, 50);
    canvas.SetPosition (5, 6);
    EXPECT_EQ (canvas.getBoundsInParent(), juce::Rectangle<int> (5, 6, 100, 50));

    source.picture = juce::Image (juce::Image::ARGB, 200, 100, true);
    Render (canvas);
    EXPECT_EQ (source.asked.back(), juce::Rectangle<int> (0, 0, 200, 100));
}

TEST_F (PSCanvasTest, MousePressesReachTheModuleFromTheStart)
{
    auto& canvas = MakeCanvas (50, 40);
    EXPECT_TRUE (canvas.IsMouseEnabled());
    bool clicks = false, childClicks = false;
    canvas.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_TRUE (clicks);
    canvas.mouseDown (Mouse (canvas, { 12, 7 }));
    ASSERT_EQ (source.presses.size(), 1u);
    EXPECT_EQ (source.presses[0], juce::Point<int> (12, 7));
}

TEST_F (PSCanvasTest, SizesOutsideWhatAPanelCanHoldAreCutWithALogLine)
{
    auto& negative = MakeCanvas (-10, 20);
    EXPECT_EQ (negative.getBounds().getWidth(), 0);
    auto& huge = MakeCanvas (100, 2147483647);
    EXPECT_EQ (huge.getHeight(), PSCanvas::MaxSide);
    huge.SetHighResolution (true);
    huge.SetSize (2147483647, 10);
    EXPECT_EQ (huge.getWidth(), 2 * PSCanvas::MaxSide);
    huge.SetPosition (2147483647, -2147483647 - 1);
    EXPECT_EQ (huge.getX(), 2147483647);
    EXPECT_EQ (LogLinesStartingWith ("Canvas "), 3);
}
