/*
 * Paints the band above a keyboard component that it holds by reference and shows as its child.
 * The band is as high as the keyboard's top edge, and its horizontal positions come from the
 * keyboard's own key geometry, so the names and the tinted range follow the layout of the keys.
 */
#include "midi/keyboard/SpecialMTKFrame.h"
#include "controls/PSKeyboard.h"

SpecialMTKFrame::SpecialMTKFrame (PSKeyboard& keys, const juce::Font& panelFont)
    : keyboard (keys), font (panelFont)
{
    addAndMakeVisible (keyboard);
}

void SpecialMTKFrame::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    // The keyboard may have been given another parent since; its position would then say nothing
    // about this component.
    if (keyboard.getParentComponent() != this)
        return;

    const juce::Rectangle<int> strip (0, 0, getWidth(), keyboard.getY());
    g.setColour (juce::Colour (0xffa7a4a4));
    g.fillRect (strip);

    auto& keys = keyboard.GetKeys();
    g.setOpacity (0.3f);
    g.setColour (juce::Colours::black.withAlpha (0.3f));
    g.drawRect (strip, 1);
    const int base = keys.GetKeyPressOctave() * 12;
    // With octave 5 the base is 60, so an offset of 16 marks key 76; results outside the MIDI
    // range are pinned to 0 or 127.
    const int lowest = juce::jlimit (0, 127, keys.GetLowestBoundOffset() + base);
    const int highest = juce::jlimit (0, 127, keys.GetHighestBoundOffset() + base);
    const auto low = keys.GetRectangleForKey (lowest);
    const auto high = keys.GetRectangleForKey (highest);
    if (low.getX() < high.getRight())
    {
        g.setColour (juce::Colour (0xff896aa8).withAlpha (0.3f));
        g.fillRect (juce::Rectangle<float> (low.getX(), 0.0f, high.getRight() - low.getX(), (float) strip.getHeight()));
    }

    g.setColour (juce::Colours::black);
    g.setFont (font);
    const int keyWidth = (int) keys.GetKeyWidth();
    for (int note = 0; note <= 120; note += 12)
    {
        const int start = (int) keys.GetKeyStartPosition (note);
        if (start < 0 || start >= getWidth())
            continue;
        // Note 60 becomes C4 and note 0 becomes C-1.
        g.drawText ("C" + juce::String (note / 12 - 1), start + 2, 0, juce::jmax (0, keyWidth - 4), strip.getHeight(),
                    juce::Justification::centred, false);
    }
}
