// The holder of one cell editor in the MIDI window's tables: it owns the editor, centres it
// and, when stretching, widens it to the cell less a 2-pixel margin on each side.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class CellContainer : public juce::Component
{
public:
    CellContainer (juce::Component* content, bool stretch, int minimumWidth);
    ~CellContainer() override;

    juce::Component* GetContent() const { return content.get(); }
    void resized() override;

private:
    std::unique_ptr<juce::Component> content;
    bool stretch;
    int minimumWidth;

    JUCE_DECLARE_NON_COPYABLE (CellContainer)
};
