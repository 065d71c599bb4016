// The process's one tooltip window. A value control gets no text tooltip: hovering it
// hands the control to its editor's value tooltips instead. Every other component gets
// its ordinary tooltip.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ModifiedTooltipWindow : public juce::TooltipWindow
{
public:
    ModifiedTooltipWindow();

    juce::String getTipFor (juce::Component& component) override;
};
