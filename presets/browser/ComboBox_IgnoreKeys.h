// A combo box that lets every key pass, so that Return in the save window reaches the
// Save button instead of opening the box's list.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ComboBox_IgnoreKeys : public juce::ComboBox
{
public:
    using juce::ComboBox::ComboBox;

    bool keyPressed (const juce::KeyPress&) override { return false; }
};
