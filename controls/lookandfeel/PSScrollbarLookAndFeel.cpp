/*
 * Draws a scroll bar as a flat track with a rounded thumb on top, looking both colours up through
 * the bar, so that a colour set there wins over the constructor's defaults.
 */
#include "controls/lookandfeel/PSScrollbarLookAndFeel.h"

PSScrollbarLookAndFeel::PSScrollbarLookAndFeel()
{
    setColour (juce::ScrollBar::thumbColourId, juce::Colour (DefaultThumbColour));
    setColour (juce::ScrollBar::backgroundColourId, juce::Colour (DefaultTrackColour));
}

juce::Colour PSScrollbarLookAndFeel::HoverColour (juce::Colour thumb)
{
    // 255 - (255 - c) * 0.8 truncated, in whole numbers.
    const auto towardsWhite = [] (juce::uint8 c) { return (juce::uint8) ((255 + 4 * (int) c) / 5); };
    // The default thumb's 0x7a is 122: (255 + 488) / 5 = 148. White stays 255, black becomes 51,
    // and alpha is kept.
    return juce::Colour (towardsWhite (thumb.getRed()), towardsWhite (thumb.getGreen()),
                         towardsWhite (thumb.getBlue()), thumb.getAlpha());
}

void PSScrollbarLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width, int height,
                                            bool isScrollbarVertical, int thumbStartPosition, int thumbSize,
                                            bool isMouseOver, bool /*isMouseDown*/)
{
    const auto thumb = isScrollbarVertical ? juce::Rectangle<int> (x, thumbStartPosition, width, thumbSize)
                                           : juce::Rectangle<int> (thumbStartPosition, y, thumbSize, height);

    const auto track = scrollbar.findColour (juce::ScrollBar::backgroundColourId);
    if (track.getAlpha() != 0)
    {
        g.setColour (track);
        g.fillRect (x, y, width, height);
    }

    auto thumbColour = scrollbar.findColour (juce::ScrollBar::thumbColourId);
    if (isMouseOver)
        thumbColour = HoverColour (thumbColour);

    g.setColour (thumbColour);
    // The thumb is inset by one pixel on each side, so an 8-pixel thumb shows 6; a size below 2
    // gives an empty shape, not a negative one.
    g.fillRoundedRectangle ((float) (thumb.getX() + 1), (float) (thumb.getY() + 1),
                            (float) juce::jmax (thumb.getWidth() - 2, 0), (float) juce::jmax (thumb.getHeight() - 2, 0),
                            thumbCornerSize);
}
