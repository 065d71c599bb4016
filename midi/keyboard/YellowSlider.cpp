/*
 * Draws a slider as a filled bar: GetBarArea works out its extent from the value's place in the
 * range, and paint fills it over the black ground and draws the frame last.
 */
#include "midi/keyboard/YellowSlider.h"

YellowSlider::YellowSlider (const juce::String& sliderName, bool isCentred)
    : juce::Slider (sliderName), centred (isCentred)
{
    setSliderStyle (juce::Slider::LinearBar);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
}

juce::Rectangle<int> YellowSlider::GetBarArea() const
{
    const int innerWidth = juce::jmax (0, getWidth() - 4);
    const int innerHeight = juce::jmax (0, getHeight() - 4);
    const double span = getMaximum() - getMinimum();
    // An empty range counts as position 0 instead of dividing by zero.
    const double p = span > 0.0 ? (getValue() - getMinimum()) / span : 0.0;

    if (! centred)
        return { 2, 2, juce::jmax (1, juce::jmin (innerWidth, (int) (innerWidth * p))), innerHeight };

    const int half = innerWidth / 2;
    // With a width of 104 the inner width is 100: position 0.75 gives x 52 and width 25, and 0.25
    // gives x 26 and width 26, which ends at the middle.
    if (p >= 0.5)
        return { half + 2, 2, juce::jmax (1, (int) ((p - 0.5) * innerWidth)), innerHeight };
    const int width = (int) ((0.5 - p) * innerWidth) + 1;
    return { half + 2 - width, 2, width, innerHeight };
}

void YellowSlider::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::black);
    g.fillRect (2, 2, juce::jmax (0, getWidth() - 4), juce::jmax (0, getHeight() - 4));
    g.setColour (juce::Colour (0xff896aa8));
    g.fillRect (GetBarArea());
    g.setColour (juce::Colour (0xff282828));
    g.drawRect (getLocalBounds(), 2);
}
