#include "PSValueSlider.h"
#include "ControlTooltip.h"
#include "../core/PSHost.h"
#include "../core/PSPrefs.h"

PSValueSlider::PSValueSlider (PSCore* owner, juce::Slider::SliderStyle style)
    : juce::Slider (style, juce::Slider::NoTextBox),
      PSComponent (owner, this)
{
    // Ctrl alone switches to fine (velocity) dragging.
    setVelocityModeParameters (1.0, 1, 0.0, true, juce::ModifierKeys::ctrlModifier);
    setBufferedToImage (true);
    setLookAndFeel (this);
    addListener (this);
    SetParameterControl (true);
    SetValueTooltip (true);
}

PSValueSlider::~PSValueSlider()
{
    setLookAndFeel (nullptr);
    removeListener (this);
}

double PSValueSlider::GetNormalizedValue()
{
    return valueToProportionOfLength (getValue());
}

double PSValueSlider::GetValue()
{
    return getValue();
}

void PSValueSlider::SetSliderValueFromCode (double value, bool notifyListeners)
{
    if (! notifyListeners)
    {
        setValue (value, juce::dontSendNotification);
        return;
    }

    // The flag is cleared afterwards too: a value the slider does not take reaches no
    // callback, and the user's next turn must still reach the module.
    changeFromSetter = true;
    setValue (value, juce::sendNotificationSync);
    changeFromSetter = false;
}

void PSValueSlider::TellModule (double value, bool firstChange)
{
    if (auto* control = GetModuleControl())
        control->ValueChanged (ValueForModule (value), 0, true, firstChange);
}

void PSValueSlider::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (! isEnabled())
        return;
    // Consumed: the panel behind does not scroll either.
    if (! PSPrefs::GetInstance()->bMouseWheelingOverControlsAdjustsValue)
        return;

    auto details = wheel;
    if (event.mods.isCtrlDown())
        details.deltaY /= (float) getMouseDragSensitivity();
    juce::Slider::mouseWheelMove (event, details);
}

void PSValueSlider::startedDragging()
{
    gestureStartValue = getValue();
    BeginValueGesture();
    firstChangeOfGesture = true;
}

void PSValueSlider::stoppedDragging()
{
    EndValueGesture (gestureStartValue, getValue());
    firstChangeOfGesture = false;
}

void PSValueSlider::sliderValueChanged (juce::Slider*)
{
    if (GetModuleControl() != nullptr)
    {
        if (changeFromSetter)
            changeFromSetter = false;
        else
            TellModule (getValue(), firstChangeOfGesture);
    }
    firstChangeOfGesture = false;

    if (IsParameterControl())
        NotifyHostWithGesture (false);

    if (GetCore() != nullptr && IsOnScreen() && (dragging || ! mouseIsDown))
        ShowControlTooltip (*this, mouseIsDown, TooltipStaysUntilMouseMoves());
}
