/*
 * Fills the whole box with one colour, then draws the optional outline over it.
 */
#include "ColorComponent.h"

void ColorComponent::paint (juce::Graphics& g)
{
    g.setColour (FillColour);
    g.fillRect (getLocalBounds());

    if (OutlineOn)
    {
        g.setColour (OutlineColour);
        g.drawRect (getLocalBounds(), OutlineThickness);
    }
}
