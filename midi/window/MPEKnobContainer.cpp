/*
 * Creates the requested number of range knobs, all reporting to one listener, and lays them out in
 * a row.
 */
#include "midi/window/MPEKnobContainer.h"

MPEKnobContainer::MPEKnobContainer (PSCore* core, juce::Slider::Listener* listener, int count)
{
    for (int i = 0; i < count; ++i)
    {
        auto* knob = knobs.add (new ControllerMinMaxKnob (core, true, 0.0));
        knob->addListener (listener);
        addAndMakeVisible (knob);
    }
}

void MPEKnobContainer::resized()
{
    const int side = getHeight() - 9;
    // With a height of 36 and a width of 100, two knobs have sides of 27 and start at x = 23 and x
    // = 52.
    int x = getWidth() / 2 - (knobs.size() * side) / 2;
    for (auto* knob : knobs)
    {
        knob->setBounds (x, 5, side, side);
        x += knob->getWidth() + 2;
    }
}
