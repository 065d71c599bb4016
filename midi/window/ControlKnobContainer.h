// The cell of a mapping row's "Min" or "Max" column: one range knob, centred.
#pragma once

#include "midi/window/ControllerMinMaxKnob.h"

class ControlKnobContainer : public juce::Component
{
public:
    explicit ControlKnobContainer (PSCore* core);

    ControllerMinMaxKnob& GetKnob() { return knob; }
    // The knob is as high as the cell less 9 pixels, square, 5 pixels from the top.
    void resized() override;

private:
    ControllerMinMaxKnob knob;

    JUCE_DECLARE_NON_COPYABLE (ControlKnobContainer)
};
