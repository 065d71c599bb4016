#include "PSKnob.h"
#include "ControlTypeNames.h"
#include "../core/PSHost.h"
#include "../core/PSPrefs.h"
#include <cmath>

PSKnob::PSKnob (PSCore* owner)
    : juce::Slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox),
      PSComponent (owner, this)
{
    setSliderStyle (PSPrefs::GetInstance()->KnobStyle);
    // Ctrl alone switches to fine (velocity) dragging.
    setVelocityModeParameters (1.0, 1, 0.0, true, juce::ModifierKeys::ctrlModifier);
    addListener (this);
    SetParameterControl (true);
}

PSKnob::~PSKnob()
{
    removeListener (this);
}

void PSKnob::SetRange (double minimum, double maximum, double defaultSetting, bool panLikeRing, int steps)
{
    double interval = 0.0;
    if (steps == 1)
        interval = maximum - minimum;
    else if (steps > 1)
        interval = (maximum - minimum) / (steps - 1);

    setRange (minimum, maximum, interval);
    ringValue = ringValue < minimum ? minimum : juce::jmin (ringValue, maximum);
    setDoubleClickReturnValue (true, defaultSetting, juce::ModifierKeys::altModifier);
    panLike = panLikeRing;
    setValue (defaultSetting, juce::dontSendNotification);
}

//==============================================================================
void PSKnob::Destroy()
{
    UnloadSkin();
    delete this;
}

void PSKnob::LoadState (const juce::ValueTree& state)
{
    if (GetName().isEmpty())
        return;

    // Only a number: a damaged preset must not send the knob to 0.
    const auto& stored = state.getProperty (GetName());
    if ((stored.isDouble() || stored.isInt() || stored.isInt64()) && std::isfinite ((double) stored))
        SetValueThreadSafe ((double) stored, true, true, false);
}

void PSKnob::SaveState (juce::ValueTree& state)
{
    if (GetName().isNotEmpty())
        state.setProperty (GetName(), getValue(), nullptr);
}

juce::String PSKnob::GetTypeName()
{
    return ControlTypeNames::Knob;
}

double PSKnob::LegalValue (double value) const
{
    const double minimum = getMinimum();
    const double maximum = juce::jmax (minimum, getMaximum());
    value = juce::jlimit (minimum, maximum, value);

    const double interval = getInterval();
    if (interval > 0.0)
        value = juce::jlimit (minimum, maximum, minimum + interval * std::nearbyint ((value - minimum) / interval));
    return value;
}

void PSKnob::SetSliderValueFromCode (double value, bool notifyListeners)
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

void PSKnob::TellModule (double value, bool firstChange)
{
    if (auto* control = GetModuleControl())
        control->ValueChanged (value, 0, true, firstChange);
}

void PSKnob::SetValue (double value, bool updateControl, bool notifyModule, bool)
{
    if (mouseIsDown)
        return;

    value = LegalValue (value);
    if (updateControl && value != getValue())
        SetSliderValueFromCode (value, true);
    if (notifyModule)
        TellModule (value, false);
}

void PSKnob::SetNormalizedValue (double proportion, bool updateControl, bool notifyModule, bool sendChangeMessage)
{
    if (mouseIsDown)
        return;

    const double value = LegalValue (proportionOfLengthToValue (juce::jlimit (0.0, 1.0, proportion)));
    if (updateControl && value != getValue())
        SetSliderValueFromCode (value, sendChangeMessage);
    if (notifyModule)
        TellModule (value, false);
}

double PSKnob::NormalizedToValue (double proportion)
{
    const double minimum = getMinimum();
    const double maximum = juce::jmax (minimum, getMaximum());
    const double value = minimum + proportion * (maximum - minimum);
    return getInterval() > 0.0 ? LegalValue (value) : value;
}

double PSKnob::ValueToNormalized (double value)
{
    return valueToProportionOfLength (value);
}

double PSKnob::GetNormalizedValue()
{
    return valueToProportionOfLength (getValue());
}

double PSKnob::GetValue()
{
    return getValue();
}

//==============================================================================
void PSKnob::mouseDown (const juce::MouseEvent& event)
{
    mouseIsDown = true;
    juce::Slider::mouseDown (event);
    ForwardMouseDown (event);
}

void PSKnob::mouseDrag (const juce::MouseEvent& event)
{
    juce::Slider::mouseDrag (event);
    ForwardMouseMove (event);
}

void PSKnob::mouseUp (const juce::MouseEvent& event)
{
    juce::Slider::mouseUp (event);
    mouseIsDown = false;
    ForwardMouseUp (event);
}

void PSKnob::startedDragging()
{
    if (IsParameterControl())
        BeginHostGesture();
    firstChangeOfGesture = true;
}

void PSKnob::stoppedDragging()
{
    if (IsParameterControl())
        EndHostGesture();
    firstChangeOfGesture = false;
}

void PSKnob::sliderValueChanged (juce::Slider*)
{
    if (changeFromSetter)
        changeFromSetter = false;
    else
        TellModule (getValue(), firstChangeOfGesture);
    firstChangeOfGesture = false;

    if (IsParameterControl())
        NotifyHostWithGesture (false);
}
