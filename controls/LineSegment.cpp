/*
 * Draws the segment as one straight line, styled by a state index limited to 0..4.
 */
#include "LineSegment.h"

void LineSegment::Draw (juce::Graphics& g, int stateIndex)
{
    const auto state = (size_t) juce::jlimit (0, NumStates - 1, stateIndex);
    g.setColour (juce::Colour (colours[state]));
    g.drawLine ({ start, end }, thicknesses[state]);
}
