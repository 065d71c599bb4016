/*
 * Paints the fill first and the outline over its edge, each skipped when its colour is fully
 * transparent, and repaints after every change of colour or thickness.
 */
#include "controls/PSEllipse.h"
#include "controls/ShapeLimits.h"

PSEllipse::PSEllipse (PSCore* owner) : PSComponent (owner, this)
{
    setInterceptsMouseClicks (false, false);
}

void PSEllipse::Destroy()
{
    UnloadSkin();
    delete this;
}

void PSEllipse::SetFillColor (juce::uint32 argb)        { fillColour = argb; repaint(); }
void PSEllipse::SetOutlineColor (juce::uint32 argb)     { outlineColour = argb; repaint(); }

void PSEllipse::SetOutlineThickness (int pixels)
{
    outlineThickness = ShapeLimits::LimitOutline (pixels, *this);
    repaint();
}

void PSEllipse::paint (juce::Graphics& g)
{
    if (juce::Colour (fillColour).getAlpha() != 0)
    {
        g.setColour (juce::Colour (fillColour));
        g.fillEllipse (getLocalBounds().toFloat());
    }

    // The outline is drawn inside the bounds: its centre line runs half a thickness in.
    const int t = outlineThickness;
    if (juce::Colour (outlineColour).getAlpha() != 0 && t > 0)
    {
        g.setColour (juce::Colour (outlineColour));
        // The stroke reaches half its thickness to either side of this ellipse. In a 100 by 60
        // control with t = 4 it is 96 by 56 at (2, 2), so the outer edge just touches the bounds.
        g.drawEllipse ((float) t / 2.0f, (float) t / 2.0f, (float) (getWidth() - t), (float) (getHeight() - t), (float) t);
    }
}
