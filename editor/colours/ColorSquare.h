// A colour swatch: a click opens the palette below it; the swatch takes what the palette
// gives and passes its own change message on.
#pragma once

#include "editor/colours/ColorPicker.h"

class ColorSquare : public juce::Component,
                    public juce::ChangeListener,
                    public juce::ChangeBroadcaster
{
public:
    ColorSquare (juce::Colour colour, juce::Colour hoverOutlineColour);
    ~ColorSquare() override;

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    juce::Colour colour;
    bool isRandom = false;
    juce::Colour hoverOutlineColour;
    bool isMouseOver = false;
    juce::Colour outlineColour { 0xff000000 };
    int outlineThickness = 2;
    ColorPicker picker;

protected:
    juce::Colour CurrentOutlineColour() const { return isMouseOver ? hoverOutlineColour : outlineColour; }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColorSquare)
};
