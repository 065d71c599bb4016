// What a module's label adds to the drawing of a plain JUCE label: extra space between its
// lines and the shear of its control. The label control provides it; the look-and-feel
// draws every label that does not as a plain one.
#pragma once

#include <juce_graphics/juce_graphics.h>

class LabelDrawingSettings
{
public:
    virtual ~LabelDrawingSettings() = default;

    // Extra space between the lines of multi-line text, in pixels; 0 for none.
    virtual float GetLineSpacing() const = 0;
    // The shear along x and along y; (0, 0) for none.
    virtual juce::Point<float> GetShear() const = 0;
};
