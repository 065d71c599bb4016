/*
 * A colour swatch that owns its picker. Releasing the mouse copies the swatch's state into the
 * picker and pops it up at the lower left corner. The picker's change message copies the result
 * back, repaints and notifies the swatch's own listeners, even when the palette closed without a
 * new choice.
 */
#include "editor/colours/ColorSquare.h"

ColorSquare::ColorSquare (juce::Colour colour_, juce::Colour hoverOutline)
    : colour (colour_), hoverOutlineColour (hoverOutline)
{
    picker.addChangeListener (this);
}

ColorSquare::~ColorSquare()
{
    picker.removeChangeListener (this);
}

void ColorSquare::paint (juce::Graphics& g)
{
    if (isRandom)
    {
        // Random colours show as a 5 x 5 pixel checkerboard.
        for (int y = 0; y < getHeight(); y += 5)
            for (int x = 0; x < getWidth(); x += 5)
            {
                // The parity of the cell picks the colour: at (5, 0) the sum is 1, so black; at
                // (5, 5) it is 2, so white.
                g.setColour (((x / 5 + y / 5) % 2) == 0 ? juce::Colours::white : juce::Colours::black);
                g.fillRect (x, y, 5, 5);
            }
    }
    else
    {
        g.fillAll (colour);
    }
    if (outlineThickness > 0)
    {
        g.setColour (CurrentOutlineColour());
        g.drawRect (getLocalBounds(), outlineThickness);
    }
}

void ColorSquare::mouseEnter (const juce::MouseEvent&)
{
    isMouseOver = true;
    // Hovering changes only the outline's colour, so without an outline there is nothing to
    // repaint.
    if (outlineThickness > 0)
        repaint();
}

void ColorSquare::mouseExit (const juce::MouseEvent&)
{
    isMouseOver = false;
    if (outlineThickness > 0)
        repaint();
}

void ColorSquare::mouseUp (const juce::MouseEvent&)
{
    picker.colour = colour;
    picker.isRandom = isRandom;
    ColorPicker::PopUpAt (&picker, this, { 0, getHeight() });
}

void ColorSquare::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &picker)
    {
        colour = picker.colour;
        isRandom = picker.isRandom;
    }
    repaint();
    sendChangeMessage();
}
