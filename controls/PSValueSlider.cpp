/*
 * Carries a slider's value between the user, the module, the host and the preset without telling
 * the module twice. Changes made by code or by the user both end in sliderValueChanged, where
 * changeFromSetter separates them: a setter tells the module itself, while a user's change is
 * passed on from the callback. JUCE's drag callbacks bracket the user's changes as one gesture
 * with its start value. The rest chooses pictures and frames for the current value and pointer
 * state.
 */
#include "PSValueSlider.h"
#include "../core/PSHost.h"
#include "../core/PSPrefs.h"
#include "../editor/GuiManager.h"
#include "controls/updates/AtomicValueSource.h"
#include <cmath>

PSValueSlider::PSValueSlider (PSCore* owner, juce::Slider::SliderStyle style)
    : juce::Slider (style, juce::Slider::NoTextBox),
      PSComponent (owner, this)
{
    // Ctrl alone switches to fine (velocity) dragging.
    setVelocityModeParameters (1.0, 1, 0.0, true, juce::ModifierKeys::ctrlModifier);
    // A host saves its state on a thread of its own while the message thread moves the value.
    getValueObject().referTo (juce::Value (new AtomicValueSource()));
    setBufferedToImage (true);
    setLookAndFeel (this);
    addListener (this);
    SetParameterControl (true);
    SetValueTooltip (true);
}

PSValueSlider::~PSValueSlider()
{
    // The slider base outlives the look-and-feel base, because bases are destroyed in reverse
    // order of declaration. The slider must therefore let go of this look first, or it would keep
    // a pointer to a destroyed one.
    setLookAndFeel (nullptr);
    removeListener (this);
}

void PSValueSlider::Destroy()
{
    UnloadSkin();
    delete this;
}

void PSValueSlider::LoadState (const juce::ValueTree& state)
{
    if (GetName().isEmpty())
        return;

    const auto& stored = state.getProperty (GetName());
    // A missing entry reads as a void value and fails the type test, as do text and a bool.
    // Infinity and NaN are doubles, so they need the separate finite test.
    if ((stored.isDouble() || stored.isInt() || stored.isInt64()) && std::isfinite ((double) stored))
        SetValueThreadSafe ((double) stored, true, true, false);
}

void PSValueSlider::SaveState (juce::ValueTree& state)
{
    if (GetName().isNotEmpty())
        state.setProperty (GetName(), ValueToSave (getValue()), nullptr);
}

// For a range of 0 to 10, 11 steps give 1.0 and 5 steps give 2.5. One step gives 10, which leaves
// the two ends. An interval of 0 makes a JUCE slider continuous.
double PSValueSlider::IntervalForSteps (double minimum, double maximum, int steps)
{
    if (steps == 1)
        return maximum - minimum;
    if (steps > 1)
        return (maximum - minimum) / (steps - 1);
    return 0.0;
}

void PSValueSlider::SetDragPixels (double pixels)
{
    // NaN fails both comparisons and keeps 25, as do negative numbers; infinity becomes 1000, and
    // 99.9 is cut to 99.
    int extent = 25;
    if (pixels > 1000.0)
        extent = 1000;
    else if (pixels >= 25.0)
        extent = (int) pixels;
    setMouseDragSensitivity (extent);
}

double PSValueSlider::LegalValue (double value) const
{
    // The upper limit is raised to the minimum if the range is reversed, since jlimit needs its
    // limits in order. Such a range yields its minimum.
    return juce::jlimit (getMinimum(), juce::jmax (getMinimum(), getMaximum()), value);
}

void PSValueSlider::SetValue (double value, bool updateControl, bool notifyModule, bool)
{
    const bool fromModule = TakeNoValueTooltipMark();
    if (mouseIsDown)
        return;

    value = LegalValue (value);
    if (updateControl && value != getValue())
    {
        // The listener runs synchronously inside the next call, so the flag covers exactly that
        // change and keeps its value tooltip away. Its former value returns at the end of the
        // block.
        const juce::ScopedValueSetter<bool> quiet (moduleChange, fromModule);
        SetSliderValueFromCode (value, true);
    }
    // Outside the test above, so the module hears the value even when the slider already had it.
    if (notifyModule)
        TellModule (value, false);
}

void PSValueSlider::SetNormalizedValue (double proportion, bool updateControl, bool notifyModule, bool sendChangeMessage)
{
    if (mouseIsDown)
        return;

    const double value = ValueForProportion (proportion);
    // With sendChangeMessage false the slider's listener does not run, so neither the host nor the
    // value tooltip follows the change. The module is still told below if notifyModule asks for
    // it.
    if (updateControl && value != getValue())
        SetSliderValueFromCode (value, sendChangeMessage);
    if (notifyModule)
        TellModule (value, false);
}

double PSValueSlider::ValueForProportion (double proportion)
{
    return LegalValue (proportionOfLengthToValue (juce::jlimit (0.0, 1.0, proportion)));
}

double PSValueSlider::NormalizedToValue (double proportion)
{
    const double minimum = getMinimum();
    // A range of 20 to 220 turns 0.5 into 120 whatever the skew, unlike ValueForProportion, which
    // goes through the slider's own mapping.
    return minimum + proportion * (juce::jmax (minimum, getMaximum()) - minimum);
}

double PSValueSlider::ValueToNormalized (double value)
{
    return valueToProportionOfLength (value);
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
    // The notification must be synchronous: a later callback would find the flag cleared and tell
    // the module as if the user had turned the control.
    setValue (value, juce::sendNotificationSync);
    changeFromSetter = false;
}

void PSValueSlider::TellModule (double value, bool firstChange)
{
    if (auto* control = GetModuleControl())
        control->ValueChanged (ValueForModule (value), 0, true, firstChange);
}

bool PSValueSlider::PressPicksLearnTarget (const juce::MouseEvent& event)
{
    // The result is kept for EndLearnPress, which has to recognise the release that belongs to
    // this press. Other buttons do not offer the control at all.
    pressTakenByLearn = event.mods.isLeftButtonDown() && OfferAsLearnTarget();
    return pressTakenByLearn;
}

bool PSValueSlider::EndLearnPress()
{
    if (! pressTakenByLearn)
        return false;
    pressTakenByLearn = false;
    mouseIsDown = false;
    dragging = false;
    return true;
}

bool PSValueSlider::EndDisabledPress (const juce::MouseEvent& event)
{
    if (isEnabled())
        return false;
    // Still set if the press began before the control was disabled. Both flags are cleared before
    // the slider ends its drag, so a second release finds nothing left to end.
    if (mouseIsDown)
    {
        mouseIsDown = false;
        dragging = false;
        juce::Slider::mouseUp (event);
    }
    return true;
}

int PSValueSlider::PictureState (bool pointerOver) const
{
    if (! isEnabled())
        return SkinImage::StateDisabled;
    auto* gui = GetGuiManager();
    const bool typing = gui != nullptr && gui->GetToolTipManager().IsEditing();
    return pointerOver && ! typing ? SkinImage::StateHover : SkinImage::StateNormal;
}

//==============================================================================
bool PSValueSlider::LoadFrames (PSSkin& newSkin)
{
    hoverOverlayLoaded = false;
    frames.clear();
    framesMode = false;
    if (newSkin.FindSection ("state0") < 0)
        return false;

    for (int index = 0;; ++index)
    {
        const auto section = "state" + juce::String (index);
        if (newSkin.FindSection (section) < 0)
            break;
        // The array owns the frame, and clearing it deletes the frames.
        frames.add (new SkinImage (this))->LoadFromSkin (newSkin, section);
    }
    hoverOverlayLoaded = hoverOverlay.LoadFromSkin (newSkin, "hoverOverlay");
    hitTestLoaded = hitTestPicture.LoadFromSkin (newSkin, "hitTest");
    framesMode = true;
    return true;
}

void PSValueSlider::ClearFrames()
{
    frames.clear();
    hoverOverlay.Clear();
    hitTestPicture.Clear();
    hoverOverlayLoaded = false;
    hitTestLoaded = false;
    framesMode = false;
}

SkinImage* PSValueSlider::FrameForValue()
{
    if (frames.isEmpty())
        return nullptr;
    // Adding 0.5 before the cut rounds to the nearest frame. With 5 frames, 0.6 gives 2.4 + 0.5 =
    // 2.9 and so frame 2; 0.7 gives 3.3 and frame 3.
    return frames[juce::jlimit (0, frames.size() - 1, (int) (GetNormalizedValue() * (frames.size() - 1) + 0.5))];
}

void PSValueSlider::DrawHoverOverlay (juce::Graphics& g, int state, const juce::Rectangle<int>* area)
{
    if (state == SkinImage::StateHover && hoverOverlayLoaded)
        hoverOverlay.Draw (g, SkinImage::StateHover, false, 0.0f, area);
}

//==============================================================================
void PSValueSlider::mouseMove (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;
    juce::Slider::mouseMove (event);
    PassMouseMoveToCables (event);
    ForwardMouseMove (event);
}

void PSValueSlider::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (! isEnabled())
        return;
    // Consumed: the panel behind does not scroll either.
    if (! PSPrefs::GetInstance()->bMouseWheelingOverControlsAdjustsValue)
        return;

    auto details = wheel;
    // Ctrl makes the wheel fine: at a drag sensitivity of 250, a delta of 0.5 shrinks to 0.002.
    if (event.mods.isCtrlDown())
        details.deltaY /= (float) getMouseDragSensitivity();
    juce::Slider::mouseWheelMove (event, details);
}

void PSValueSlider::visibilityChanged()
{
    juce::Slider::visibilityChanged();
    FollowVisibilityForSkin (isVisible());
}

bool PSValueSlider::hitTest (int x, int y)
{
    if (hitTestLoaded && hitTestPicture.HasHitTestPicture())
        return hitTestPicture.HitTest (x, y, getWidth(), getHeight());
    return juce::Component::hitTest (x, y);
}

void PSValueSlider::startedDragging()
{
    // Taken before the drag changes the value, because stoppedDragging hands the start and end
    // values over together.
    gestureStartValue = getValue();
    BeginValueGesture();
    firstChangeOfGesture = true;
}

void PSValueSlider::stoppedDragging()
{
    EndValueGesture (gestureStartValue, getValue());
    // A press that changed nothing leaves the flag set; uncleared, it would mark a later change
    // outside the gesture as its first.
    firstChangeOfGesture = false;
}

void PSValueSlider::sliderValueChanged (juce::Slider*)
{
    if (GetModuleControl() != nullptr)
    {
        // The setter's caller tells the module itself, so this callback just uses up the flag. A
        // user's change goes on from here, marked if it is the first of its gesture.
        if (changeFromSetter)
            changeFromSetter = false;
        else
            TellModule (getValue(), firstChangeOfGesture);
    }
    firstChangeOfGesture = false;

    if (IsParameterControl())
        NotifyHostWithGesture (false);

    // While the button is held, the tooltip waits until a drag is under way; with the button up,
    // as for a wheel turn, it shows at once.
    if (auto* gui = GetGuiManager(); gui != nullptr && ! moduleChange && IsOnScreen() && (dragging || ! mouseIsDown))
        gui->ShowControlTooltip (this, mouseIsDown, TooltipStaysUntilMouseMoves());
}
