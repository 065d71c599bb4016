// One drawn segment of an envelope editor: the interface a segment kind fills in.
#pragma once

#include <juce_graphics/juce_graphics.h>

class SegmentBase
{
public:
    virtual ~SegmentBase() = default;
    // Draws the segment in the colour and thickness of a state.
    virtual void Draw (juce::Graphics& g, int stateIndex) = 0;
};
