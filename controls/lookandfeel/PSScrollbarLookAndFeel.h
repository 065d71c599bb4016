// The look of the scroll bars the instrument module creates: a flat track and a rounded
// thumb whose colours and corner size the module chooses. Each module scroll bar owns one.
// Message thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PSScrollbarLookAndFeel : public juce::LookAndFeel_V4
{
public:
    static constexpr juce::uint32 DefaultThumbColour = 0xff7a7a7a;
    static constexpr juce::uint32 DefaultTrackColour = 0xff141414;
    static constexpr float DefaultThumbCornerSize = 4.0f;
    static constexpr int MinimumThumbSize = 8;

    PSScrollbarLookAndFeel();

    // Negative sizes count as 0 (square corners).
    void SetThumbCornerSize (float size) { thumbCornerSize = juce::jmax (0.0f, size); }
    float GetThumbCornerSize() const { return thumbCornerSize; }

    // Each colour channel 20 % of the way to white, as the thumb is drawn under the mouse.
    static juce::Colour HoverColour (juce::Colour thumb);

    void drawScrollbar (juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                        bool isMouseOver, bool isMouseDown) override;
    int getMinimumScrollbarThumbSize (juce::ScrollBar&) override { return MinimumThumbSize; }

private:
    float thumbCornerSize = DefaultThumbCornerSize;

    JUCE_DECLARE_NON_COPYABLE (PSScrollbarLookAndFeel)
};
