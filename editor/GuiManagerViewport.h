// The scrolling view around the module panel while the module shows one of its controls
// enlarged. The wheel scrolls it, unless it turns a control under the pointer.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class GuiManagerViewport : public juce::Viewport
{
public:
    GuiManagerViewport();

    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GuiManagerViewport)
};
