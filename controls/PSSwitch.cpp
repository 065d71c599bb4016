/*
 * Keeps a juce::Slider on whole values, each the index of a picture in positions. ApplySkin fills
 * that list and sets the range from it, and LegalValue then holds values to it. User drags go
 * through juce::Slider, clicks through StepOnce, and calls from code through
 * SetSliderValueFromCode. A change sent with notification arrives in sliderValueChanged, which
 * tells the host and, unless a setter made the change, the module. While mouseIsDown is set the
 * setters refuse values, so code cannot pull the switch from the user's hand.
 */
#include "PSSwitch.h"
#include "ControlTypeNames.h"
#include "controls/undo/PSComponentUndo.h"
#include "controls/updates/AtomicValueSource.h"
#include "../core/PSCore.h"
#include "../core/PSHost.h"
#include "../core/PSPrefs.h"
#include "../editor/GuiManager.h"
#include <cmath>

PSSwitch::PSSwitch (PSCore* owner)
    : juce::Slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox),
      PSComponent (owner, this)
{
    // A host saves its state on a thread of its own while the message thread moves the value.
    getValueObject().referTo (juce::Value (new AtomicValueSource()));
    // Painting is cached, so a change that is not a value change, such as hover, shows only after
    // repaint().
    setBufferedToImage (true);
    // The switch is its own look-and-feel, which is how juce::Slider's painting reaches
    // drawLinearSlider below.
    setLookAndFeel (this);
    addListener (this);
    SetParameterControl (true);
    SetValueTooltip (true);
    // With snapping on, a press would jump to the pointer's position before mouseUp could treat it
    // as a click and step once.
    setSliderSnapsToMousePosition (false);
    setMouseDragSensitivity (DefaultDragPixels);
}

PSSwitch::~PSSwitch()
{
    // The listener and look-and-feel bases are destroyed before the juce::Slider base, so both
    // links are cut here, while they are still whole.
    removeListener (this);
    setLookAndFeel (nullptr);
    positions.clear();
}

void PSSwitch::SetDragSensitivity (double sensitivity)
{
    if (std::isnan (sensitivity))
        return;
    // The limit is applied before the cast, so the int conversion cannot overflow. 1.0 gives 40
    // pixels, 0.01 gives 0 and is raised to 5, and 100 gives 4000 and is cut to 1000. NaN would
    // pass through the limit, hence the test above.
    setMouseDragSensitivity ((int) juce::jlimit (5.0, 1000.0, std::trunc (sensitivity * DefaultDragPixels)));
}

void PSSwitch::SetDefault (double value)
{
    SetDefaultValue (value);
    setDoubleClickReturnValue (true, positions.isEmpty() ? value : LegalValue (value), juce::ModifierKeys::altModifier);
}

double PSSwitch::GetHighestValue() const
{
    // A skin with a single position leaves one legal value; the slider itself needs a range
    // that is not empty, so the limit is kept here.
    if (positions.isEmpty())
        return getMaximum();
    return (double) (positions.size() - 1);
}

//==============================================================================
void PSSwitch::Destroy()
{
    // The object deletes itself, so the caller must not touch it afterwards.
    UnloadSkin();
    delete this;
}

void PSSwitch::LoadState (const juce::ValueTree& state)
{
    if (GetName().isEmpty())
        return;

    // Only a number: a damaged preset must not move the switch.
    const auto& stored = state.getProperty (GetName());
    // A missing property is a void var and fails each type test, as text does, so the switch keeps
    // its value in both cases.
    if ((stored.isDouble() || stored.isInt() || stored.isInt64() || stored.isBool()) && std::isfinite ((double) stored))
        SetValueThreadSafe ((double) stored, true, true, false);
}

void PSSwitch::SaveState (juce::ValueTree& state)
{
    if (GetName().isNotEmpty())
        state.setProperty (GetName(), ValueToSave (getValue()), nullptr);
}

void PSSwitch::ApplySkin (PSSkin& newSkin)
{
    PSComponent::ApplySkin (newSkin);

    positions.clear();
    // Sections are read from state0 upwards until the first gap. A section whose picture fails to
    // load adds nothing, so the later ones move down: if state1 fails, the picture of state2
    // becomes position 1.
    for (int i = 0; newSkin.FindSection ("state" + juce::String (i)) >= 0; ++i)
    {
        auto picture = std::make_unique<SkinImage> (this);
        if (picture->LoadFromSkin (newSkin, "state" + juce::String (i)))
            positions.add (picture.release());
    }

    setSliderStyle (newSkin.GetSkinProperty ("direction").toString() == "vertical" ? juce::Slider::LinearVertical
                                                                                 : juce::Slider::LinearHorizontal);

    const int count = positions.size();
    if (count > 0)
    {
        // Read before setRange, which pulls the value into the new range. With 3 pictures an old
        // value of 5 would come back as 2 and the test below would miss it; this way it is reset
        // to 0, together with both defaults.
        const double before = getValue();
        setRange (0.0, (double) juce::jmax (1, count - 1), 1.0);
        if (before >= count)
        {
            setValue (0.0, juce::dontSendNotification);
            setDoubleClickReturnValue (true, 0.0, juce::ModifierKeys::altModifier);
            SetDefaultValue (0.0);
        }
    }
    repaint();
}

juce::String PSSwitch::GetTypeName()
{
    return ControlTypeNames::Switch;
}

double PSSwitch::LegalValue (double value) const
{
    // Halves go to the even position: 0.5 gives 0 and 1.5 gives 2. With three positions 7 gives 2.
    // The inner jmax keeps the upper limit from falling below the lower one, which jlimit does not
    // allow.
    return juce::jlimit (getMinimum(), juce::jmax (getMinimum(), GetHighestValue()), std::nearbyint (value));
}

void PSSwitch::SetSliderValueFromCode (double value)
{
    // The mark tells sliderValueChanged not to call the module, because the setters do that
    // themselves when asked. It is cleared again afterwards, since it would survive if no callback
    // came or the file chooser was open, and would then silence the user's next change.
    changeFromSetter = true;
    setValue (value, juce::sendNotificationSync);
    changeFromSetter = false;
}

void PSSwitch::TellModule (double value, bool firstChange)
{
    if (auto* control = GetModuleControl())
        control->ValueChanged (value, 0, true, firstChange);
}

void PSSwitch::SetValue (double value, bool updateControl, bool notifyModule, bool)
{
    const bool fromModule = TakeNoValueTooltipMark();
    if (mouseIsDown || ! std::isfinite (value))
        return;

    value = LegalValue (value);
    if (updateControl && value != getValue())
    {
        // Raised for this one change, so sliderValueChanged shows no value tooltip when the module
        // itself set the value.
        const juce::ScopedValueSetter<bool> quiet (moduleChange, fromModule);
        SetSliderValueFromCode (value);
    }
    // Independent of the slider update: the module is told even when the value is unchanged or
    // updateControl is false.
    if (notifyModule)
        TellModule (value, false);
}

void PSSwitch::SetNormalizedValue (double proportion, bool updateControl, bool notifyModule, bool)
{
    if (IsDisabled() || mouseIsDown || ! std::isfinite (proportion))
        return;

    const double value = ValueForProportion (proportion);
    if (updateControl && value != getValue())
        SetSliderValueFromCode (value);
    if (notifyModule)
        TellModule (value, false);
}

double PSSwitch::NormalizedToValue (double proportion)
{
    // Cuts off where ValueForProportion rounds, and does not limit the proportion. With three
    // positions 0.75 stands for 1.5, which becomes 1 here and 2 there.
    return std::trunc (getMinimum() + proportion * (GetHighestValue() - getMinimum()));
}

double PSSwitch::ValueForProportion (double proportion)
{
    return LegalValue (getMinimum() + juce::jlimit (0.0, 1.0, proportion) * (GetHighestValue() - getMinimum()));
}

double PSSwitch::ValueToNormalized (double value)
{
    const double span = GetHighestValue() - getMinimum();
    // A single position leaves a span of 0, which would divide by zero. With three positions,
    // position 1 gives 0.5.
    return span > 0.0 ? juce::jlimit (0.0, 1.0, (value - getMinimum()) / span) : 0.0;
}

double PSSwitch::GetNormalizedValue()
{
    return ValueToNormalized (getValue());
}

double PSSwitch::GetValue()
{
    return getValue();
}

double PSSwitch::snapValue (double attemptedValue, juce::Slider::DragMode)
{
    return LegalValue (attemptedValue);
}

//==============================================================================
juce::String PSSwitch::getTooltip()
{
    return GetValueText();
}

bool PSSwitch::hitTest (int x, int y)
{
    const int index = (int) getValue();
    // Indexing an OwnedArray outside its range gives null, so a switch without pictures falls back
    // to the plain component test.
    if (auto* picture = positions[index])
        if (picture->HasHitTestPicture())
            return picture->HitTest (x, y, getWidth(), getHeight());
    return juce::Component::hitTest (x, y);
}

void PSSwitch::mouseDown (const juce::MouseEvent& event)
{
    if (IsDisabled())
        return;

    mouseIsDown = true;
    gestureStartValue = getValue();
    // Only a left press is offered. Once taken, mouseDrag and mouseUp ignore the rest of this
    // press, and juce::Slider never sees it start.
    pressTakenByLearn = event.mods.isLeftButtonDown() && OfferAsLearnTarget();
    if (pressTakenByLearn)
        return;

    if (! event.mods.isRightButtonDown())
        juce::Slider::mouseDown (event);
    ForwardMouseDown (event);
}

void PSSwitch::mouseDrag (const juce::MouseEvent& event)
{
    if (IsDisabled() || pressTakenByLearn)
        return;

    dragging = true;
    if (! event.mods.isRightButtonDown())
        juce::Slider::mouseDrag (event);
    ForwardMouseMove (event);
}

void PSSwitch::StepOnce()
{
    // Needs at least one position, which mouseUp checks. With three positions at 2 and moving up,
    // the target 3 is past the end, so the direction turns and the switch goes to 1. With one
    // position both turns land on 0.
    const int count = positions.size();
    const int from = (int) getValue();
    int to = from + stepDirection;
    if (to >= count)
    {
        stepDirection = -1;
        to = juce::jmin (juce::jmax (count - 2, 0), count - 1);
    }
    else if (to < 0)
    {
        stepDirection = 1;
        to = juce::jmin (1, count - 1);
    }

    // Sent synchronously, so the module and the host have the new value before the undo step is
    // recorded.
    setValue ((double) to, juce::sendNotificationSync);

    // A click is always undoable, whatever "AddUndoForControls" says.
    if (auto* undo = GetUndoManager())
    {
        undo->beginNewTransaction ("Set " + GetDisplayName());
        undo->perform (new PSComponentUndo (*GetCore(), *this, (double) from, (double) to, true));
    }
}

void PSSwitch::mouseUp (const juce::MouseEvent& event)
{
    if (IsDisabled() || pressTakenByLearn || (IsMidiLearnRunning() && IsParameterControl()))
    {
        // The press is over all the same: setters must not stay locked out.
        mouseIsDown = false;
        pressTakenByLearn = false;
        return;
    }

    dragging = false;
    const bool moved = event.mouseWasDraggedSinceMouseDown();
    if (event.mods.isRightButtonDown())
    {
        if (! moved)
        {
            // SetValue refuses values while this is set, so it must be cleared before the menu can
            // lead to one. A false result leaves the handler without touching the switch again.
            mouseIsDown = false;
            if (! ShowPopupMenu (localPointToGlobal (event.getPosition()), false))
                return;
            hover = isMouseOver();
            repaint();
        }
    }
    else if (! moved && ! positions.isEmpty())
    {
        // Steps before juce::Slider::mouseUp, which ends the drag and with it the host gesture, so
        // the click's change falls inside that gesture.
        StepOnce();
    }

    juce::Slider::mouseUp (event);
    mouseIsDown = false;
    ForwardMouseUp (event);
}

void PSSwitch::mouseDoubleClick (const juce::MouseEvent& event)
{
    // Not passed to juce::Slider, whose handler would set the return value. Two quick clicks are
    // simply two steps, one at each release.
    ForwardMouseDoubleClick (event);
}

void PSSwitch::mouseEnter (const juce::MouseEvent& event)
{
    hover = true;
    juce::Slider::mouseEnter (event);
    repaint();
}

void PSSwitch::mouseExit (const juce::MouseEvent& event)
{
    hover = false;
    juce::Slider::mouseExit (event);
    repaint();
    ForwardMouseExit (event);
}

void PSSwitch::mouseMove (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;
    juce::Slider::mouseMove (event);
    PassMouseMoveToCables (event);
    ForwardMouseMove (event);
}

void PSSwitch::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (! PSPrefs::GetInstance()->bMouseWheelingOverControlsAdjustsValue)
        return;

    if (event.mods.isCtrlDown())
    {
        auto fine = wheel;
        // Ctrl divides the wheel movement by the drag length, 40 at the default sensitivity.
        fine.deltaY /= (float) getMouseDragSensitivity();
        juce::Slider::mouseWheelMove (event, fine);
        return;
    }
    juce::Slider::mouseWheelMove (event, wheel);
}

void PSSwitch::visibilityChanged()
{
    juce::Slider::visibilityChanged();
    FollowVisibilityForSkin (isVisible());
}

void PSSwitch::startedDragging()
{
    // The wheel also starts a drag in juce::Slider, without a mouseDown, so the start value has to
    // be taken here too.
    gestureStartValue = getValue();
    if (GetCore() != nullptr && PSPrefs::GetInstance()->AddUndoForControls)
        if (auto* undo = GetUndoManager())
            undo->beginNewTransaction ("Set " + GetDisplayName());
    BeginHostGesture();
    firstChangeOfGesture = true;
}

void PSSwitch::stoppedDragging()
{
    // Compares the ends of the gesture: a drag from 1 to 2 and back to 1 records no undo step and
    // does not mark the preset.
    if (getValue() != gestureStartValue && GetCore() != nullptr)
    {
        if (PSPrefs::GetInstance()->AddUndoForControls)
        {
            if (auto* undo = GetUndoManager())
                undo->perform (new PSComponentUndo (*GetCore(), *this, gestureStartValue, getValue(), true));
        }
        else
        {
            MarkPresetModified();
        }
    }
    EndHostGesture();
    firstChangeOfGesture = false;
}

void PSSwitch::sliderValueChanged (juce::Slider*)
{
    // While the module's file chooser is open the module is not called; a setter's mark
    // stays for the change it belongs to.
    if (! IsFileChooserOpen())
    {
        if (changeFromSetter)
            changeFromSetter = false;
        else
            TellModule (getValue(), firstChangeOfGesture);
    }
    firstChangeOfGesture = false;

    NotifyHostWithGesture (false);

    // A click step shows no tooltip, because mouseUp clears dragging while mouseIsDown is still
    // set. Drags, wheel moves and setters can show it.
    if (auto* gui = GetGuiManager(); gui != nullptr && ! moduleChange && IsOnScreen() && (dragging || ! mouseIsDown))
        gui->ShowControlTooltip (this, mouseIsDown, false);
}

void PSSwitch::drawLinearSlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                 juce::Slider::SliderStyle, juce::Slider&)
{
    const int state = IsDisabled() ? SkinImage::StateDisabled : hover ? SkinImage::StateHover : SkinImage::StateNormal;
    const double value = getValue();
    if (value >= 0.0 && value < positions.size())
    {
        auto* picture = positions.getUnchecked ((int) value);
        const auto area = getLocalBounds();
        // When the hover picture is an overlay, the normal one is drawn first to lie beneath it.
        if (GetHoverIsOverlay() && state == SkinImage::StateHover)
            picture->Draw (g, SkinImage::StateNormal, false, 0.0f, &area);
        picture->Draw (g, state, false, 0.0f, &area);
    }
    PaintMappingOverlayWhileLearning (g);
}
