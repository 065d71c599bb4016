/*
 * Paints a scroll bar in flat colours: a two-pixel border, a darker well inside it, then a thumb
 * cut to that well.
 */
#include "midi/keyboard/MTKScrollbarLF.h"

void MTKScrollbarLF::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int x, int y, int width, int height,
                                    bool isVertical, int thumbStart, int thumbSize, bool, bool)
{
    const juce::Rectangle<int> whole (x, y, width, height);
    g.setColour (juce::Colour (0xff282828));
    g.fillRect (whole);
    const auto inner = whole.reduced (2);
    g.setColour (juce::Colour (0xff060606));
    g.fillRect (inner);

    const auto thumb = isVertical ? juce::Rectangle<int> (x, thumbStart, width, thumbSize)
                                  : juce::Rectangle<int> (thumbStart, y, thumbSize, height);
    g.setColour (juce::Colour (0xff896aa8));
    // The thumb spans the bar's full thickness, so clipping keeps the border visible: 18 pixels
    // shrink to 14.
    g.fillRect (thumb.getIntersection (inner));
}
