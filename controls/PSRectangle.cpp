/*
 * Paints a flat shape from four stored values: each setter keeps its value and asks for a repaint,
 * and paint() reads them all afresh.
 */
#include "controls/PSRectangle.h"
#include "controls/ShapeLimits.h"

PSRectangle::PSRectangle (PSCore* owner) : PSComponent (owner, this)
{
    setInterceptsMouseClicks (false, false);
}

void PSRectangle::Destroy()
{
    // The skin is let go while the object is still whole. The control then frees itself, so no
    // pointer to it may be used afterwards.
    UnloadSkin();
    delete this;
}

void PSRectangle::SetFillColor (juce::uint32 argb)      { fillColour = argb; repaint(); }
void PSRectangle::SetOutlineColor (juce::uint32 argb)   { outlineColour = argb; repaint(); }
void PSRectangle::SetCornerSize (int pixels)            { cornerSize = pixels; repaint(); }

void PSRectangle::SetOutlineThickness (int pixels)
{
    outlineThickness = ShapeLimits::LimitOutline (pixels, *this);
    repaint();
}

void PSRectangle::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    const auto corner = (float) cornerSize;

    if (juce::Colour (fillColour).getAlpha() != 0)
    {
        g.setColour (juce::Colour (fillColour));
        if (cornerSize <= 0)
            g.fillRect (area);
        else
            g.fillRoundedRectangle (area, corner);
    }

    // The outline comes after the fill and so lies over its edge. Both colours start as opaque
    // black, but the thickness of 0 keeps the outline off at first.
    if (juce::Colour (outlineColour).getAlpha() != 0 && outlineThickness > 0)
    {
        g.setColour (juce::Colour (outlineColour));
        if (cornerSize <= 0)
            g.drawRect (area, (float) outlineThickness);
        else
            g.drawRoundedRectangle (area, corner, (float) outlineThickness);
    }
}
