// The tooltip window of the editor, shared by every instance of the process.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ModifiedTooltipWindow : public juce::TooltipWindow
{
};
