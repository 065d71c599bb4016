#include "midi/window/ControlKnobContainer.h"

ControlKnobContainer::ControlKnobContainer (PSCore* core)
    : knob (core, false, 0.0)
{
    addAndMakeVisible (knob);
}

void ControlKnobContainer::resized()
{
    const int side = getHeight() - 9;
    knob.setBounds (getWidth() / 2 - side / 2, 5, side, side);
}
