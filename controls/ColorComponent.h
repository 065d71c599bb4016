// A plain coloured box with an optional outline, as the computer-keyboard panel uses.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ColorComponent : public juce::Component
{
public:
    void paint (juce::Graphics& g) override;

    juce::Colour FillColour { 0x00000000 };
    juce::Colour OutlineColour { 0x00000000 };
    bool OutlineOn = false;
    int OutlineThickness = 1;
};
