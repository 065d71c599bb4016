// The cell of an MPE row's "Amt/Range" column: one "Amount" knob for a relative link, or
// "Min" and "Max" knobs side by side for an absolute one.
#pragma once

#include "midi/window/ControllerMinMaxKnob.h"

class MPEKnobContainer : public juce::Component,
                         public juce::ReferenceCountedObject
{
public:
    // The knobs show their names in their value texts; the listener hears each of them.
    MPEKnobContainer (PSCore* core, juce::Slider::Listener* listener, int count);

    int GetNumKnobs() const { return knobs.size(); }
    ControllerMinMaxKnob* GetKnob (int index) const { return knobs[index]; }
    // Square knobs as high as the cell less 9 pixels, 2 pixels apart, centred as a group.
    void resized() override;

private:
    juce::OwnedArray<ControllerMinMaxKnob> knobs;

    JUCE_DECLARE_NON_COPYABLE (MPEKnobContainer)
};
