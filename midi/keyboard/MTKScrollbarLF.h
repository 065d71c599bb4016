// The look of the computer-keyboard panel's scroll bar: a flat thumb in a dark well, with
// no arrow buttons.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MTKScrollbarLF : public juce::LookAndFeel_V2
{
public:
    void drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height, bool isVertical,
                        int thumbStart, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    int getScrollbarButtonSize (juce::ScrollBar&) override { return 2; }
    void drawScrollbarButton (juce::Graphics&, juce::ScrollBar&, int, int, int, bool, bool, bool) override {}
};
