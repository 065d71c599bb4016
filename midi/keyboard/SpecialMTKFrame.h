// What the computer-keyboard panel's key view scrolls: the panel's keyboard below a strip
// that names every C and marks the keys the computer keys reach.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PSKeyboard;

class SpecialMTKFrame : public juce::Component
{
public:
    static constexpr int LabelStripHeight = 18;

    SpecialMTKFrame (PSKeyboard& keyboard, const juce::Font& font);
    void paint (juce::Graphics& g) override;

private:
    PSKeyboard& keyboard;
    juce::Font font;
};
