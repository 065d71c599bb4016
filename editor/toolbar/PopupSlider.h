// The transparency item's popup: a horizontal slider from minimum to maximum in tenths,
// shown over the editor until a press lands outside it.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "controls/resources/SkinImage.h"

class PopupSlider : public juce::Component,
                    public juce::Slider::Listener,
                    public juce::ChangeBroadcaster
{
public:
    PopupSlider (double minimum, double maximum);
    ~PopupSlider() override;

    void paint (juce::Graphics& g) override;
    void sliderValueChanged (juce::Slider*) override;
    void mouseDown (const juce::MouseEvent& event) override;

    // Opens the popup over the editor root of the owner, at the offset in the owner.
    void Show (juce::Component* owner, juce::Point<int> offset);
    bool IsShowing() const { return getParentComponent() != nullptr; }
    double GetValue() const { return slider.getValue(); }
    void SetValue (double value) { slider.setValue (value, juce::dontSendNotification); }
    juce::Slider& GetSlider() { return slider; }

private:
    void StopListening();

    juce::Slider slider { juce::Slider::LinearHorizontal, juce::Slider::NoTextBox };
    SkinImage bar { this };
    bool listening = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupSlider)
};
