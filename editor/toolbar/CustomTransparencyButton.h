// The toolbar's cable transparency item: a click opens a slider below it; moving the
// slider sends the item's change message.
#pragma once

#include "editor/toolbar/CustomToolbarButton.h"
#include "editor/toolbar/PopupSlider.h"


class CustomTransparencyButton : public CustomToolbarButton,
                                 public juce::ChangeListener
{
public:
    CustomTransparencyButton (int id, const juce::String& label);
    ~CustomTransparencyButton() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    juce::String getTooltip() override;

    PopupSlider Popup { 0.0, 1.0 };

private:
    bool popupWasShowing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomTransparencyButton)
};
