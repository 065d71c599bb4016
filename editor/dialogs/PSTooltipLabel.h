// The edit field of a value bubble. Return while a mouse button is held inside the field
// only places the caret there; otherwise it commits the typed text as a label does.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PSTooltipLabel : public juce::Label
{
public:
    using juce::Label::Label;

    void textEditorReturnKeyPressed (juce::TextEditor& field) override;
};
