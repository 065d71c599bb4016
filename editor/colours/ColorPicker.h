// The cable colour palette with a "Random" button. Popped up over the editor, the next
// press anywhere closes it: on an opaque pixel of the palette it picks that colour, on
// "Random" it asks for random colours, anywhere else it keeps the colour. It announces
// its closing with a change message in every case.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ColorPicker : public juce::ImageComponent,
                    public juce::ChangeBroadcaster,
                    public juce::Button::Listener
{
public:
    ColorPicker();
    ~ColorPicker() override;

    // Shows the picker over the editor root holding the anchor, with its top left at the
    // anchor's point.
    static void PopUpAt (ColorPicker* picker, juce::Component* anchor, juce::Point<int> point);

    void mouseDown (const juce::MouseEvent& event) override;
    void buttonClicked (juce::Button*) override;

    bool IsPoppedUp() const { return listening; }
    juce::DrawableButton& GetRandomButton() { return randomButton; }

    juce::Colour colour { 0xffffa500 };
    bool isRandom = false;

    static constexpr int Width = 351;
    static constexpr int Height = 125;

private:
    void Close();

    juce::Image palette;
    juce::DrawableButton randomButton { "Random", juce::DrawableButton::ImageStretched };
    bool listening = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColorPicker)
};
