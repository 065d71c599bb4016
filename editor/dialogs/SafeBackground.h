// The grey veil the dialog registry lays over an editor while a modal dialog is open; it
// takes the clicks that would otherwise reach the editor under it.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class SafeBackground : public juce::Component
{
public:
    void paint (juce::Graphics& g) override
    {
        g.setColour (juce::Colour (0xff555555));
        g.setOpacity (alpha);
        g.fillAll();
    }

    float alpha = 0.6f;
};
