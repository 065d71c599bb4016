// The JUCE component of a control whose mouse handlers do nothing but pass each event on
// to the module (through the control base, which decides whether the module wants it).
// Control is the control class itself, which also derives from PSComponent.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

template <typename Control>
class ForwardsMouseToModule : public juce::Component
{
public:
    void mouseMove (const juce::MouseEvent& event) override         { Self().ForwardMouseMove (event); }
    void mouseDrag (const juce::MouseEvent& event) override         { Self().ForwardMouseDrag (event); }
    void mouseDown (const juce::MouseEvent& event) override         { Self().ForwardMouseDown (event); }
    void mouseUp (const juce::MouseEvent& event) override           { Self().ForwardMouseUp (event); }
    void mouseDoubleClick (const juce::MouseEvent& event) override  { Self().ForwardMouseDoubleClick (event); }
    void mouseExit (const juce::MouseEvent& event) override         { Self().ForwardMouseExit (event); }

private:
    Control& Self() { return static_cast<Control&> (*this); }
};
