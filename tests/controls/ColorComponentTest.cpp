// The coloured box: its fill, and its outline only when switched on.
#include <gtest/gtest.h>
#include "controls/ColorComponent.h"

// Paints the box straight into an image, without a window, and checks single pixels with the
// outline off and then on. Colour and thickness are set before the first picture, which shows that
// they alone draw no outline.
TEST (ColorComponent, FillsItsBoundsAndDrawsTheOutlineWhenOn)
{
    ColorComponent box;
    box.setBounds (0, 0, 10, 10);
    box.FillColour = juce::Colours::red;
    box.OutlineColour = juce::Colours::blue;
    box.OutlineThickness = 2;

    const auto render = [&] {
        // The last argument clears the image to transparent, so red pixels can only come from
        // paint.
        juce::Image image (juce::Image::ARGB, 10, 10, true);
        juce::Graphics g (image);
        box.paint (g);
        return image;
    };

    auto image = render();
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (5, 5), juce::Colours::red);

    box.OutlineOn = true;
    image = render();
    // An outline 2 thick covers rows and columns 0, 1, 8 and 9 of the 10 by 10 box; (2, 2) is the
    // first pixel of fill inside it.
    for (const auto& edge : { juce::Point<int> (0, 0), juce::Point<int> (1, 5), juce::Point<int> (9, 9), juce::Point<int> (5, 8) })
        EXPECT_EQ (image.getPixelAt (edge.x, edge.y), juce::Colours::blue) << edge.toString();
    EXPECT_EQ (image.getPixelAt (2, 2), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (5, 5), juce::Colours::red);
}
