/*
 * Opens a slider popup on a click and passes the slider's changes on as its own message. Neither
 * mouse handler calls the base class, so the click itself sends no message and the toolbar hears
 * of slider changes alone.
 */
#include "editor/toolbar/CustomTransparencyButton.h"

CustomTransparencyButton::CustomTransparencyButton (int id, const juce::String& label)
    : CustomToolbarButton (id, label, "transparency")
{
    Popup.addChangeListener (this);
}

CustomTransparencyButton::~CustomTransparencyButton()
{
    Popup.removeChangeListener (this);
}

void CustomTransparencyButton::mouseDown (const juce::MouseEvent&)
{
    popupWasShowing = Popup.IsShowing();
}

void CustomTransparencyButton::mouseUp (const juce::MouseEvent&)
{
    // A press while the popup shows has closed it; that click does not open it again.
    if (! popupWasShowing)
        Popup.Show (this, { 0, getHeight() });
    popupWasShowing = false;
}

void CustomTransparencyButton::changeListenerCallback (juce::ChangeBroadcaster*)
{
    sendChangeMessage();
}

juce::String CustomTransparencyButton::getTooltip()
{
    // The cast drops the fraction: a value of 0.456 reads 45%.
    return getName() + " (" + juce::String ((int) (Popup.GetValue() * 100.0)) + "%)";
}
