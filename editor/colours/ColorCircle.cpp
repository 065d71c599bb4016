/*
 * Draws the swatch as a filled ellipse, or as an icon loaded at construction when colours are
 * random, and strokes the outline over either. Clicks, hovering and the palette come from
 * ColorSquare; only the painting differs.
 */
#include "editor/colours/ColorCircle.h"
#include "editor/toolbar/ToolbarArt.h"

ColorCircle::ColorCircle() : ColorSquare (juce::Colour (0xffff0000), juce::Colour (0xffffffff))
{
    ToolbarArt::LoadState (randomIcon, "toolbar-random-color-icon", SkinImage::StateNormal);
}

void ColorCircle::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    if (isRandom)
    {
        const auto size = randomIcon.GetNaturalSize();
        const juce::Rectangle<int> iconArea (0, 0, size.x, size.y);
        randomIcon.Draw (g, SkinImage::StateNormal, false, 0.0f, &iconArea);
    }
    else
    {
        g.setColour (colour);
        g.fillEllipse (area);
    }
    if (outlineThickness > 0)
    {
        g.setColour (CurrentOutlineColour());
        g.drawEllipse (area, (float) outlineThickness);
    }
}
