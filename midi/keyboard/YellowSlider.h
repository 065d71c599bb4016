// The computer-keyboard panel's flat slider: a bar over black, from the left or, centred,
// from the middle.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class YellowSlider : public juce::Slider
{
public:
    YellowSlider (const juce::String& componentName, bool isCentred);

    // The bar's extent inside the slider for the current value.
    juce::Rectangle<int> GetBarArea() const;
    void paint (juce::Graphics& g) override;

private:
    const bool centred;
};
