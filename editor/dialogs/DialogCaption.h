// The right-aligned caption a dialog puts before a field or a value.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

inline void AddDialogCaption (juce::Component& parent, juce::Label& label, const juce::String& text,
                              juce::Rectangle<int> bounds, juce::Colour colour)
{
    label.setText (text, juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centredRight);
    label.setColour (juce::Label::textColourId, colour);
    label.setBounds (bounds);
    parent.addAndMakeVisible (label);
}
