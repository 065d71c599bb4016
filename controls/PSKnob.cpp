/*
 * Draws and drives a rotary knob on top of a JUCE slider. The body is either one frame picked by
 * value or up to three layers that may turn with it, and around it can lie a ring made of an unlit
 * and a lit picture, each clipped to a pie. The body's pictures come and go with the control's
 * skin, while the ring has a skin of its own and outlives them. Mouse handlers first let disabled
 * and learn presses drop out, then pass to the slider or to the knob's own stepped drag, which
 * wraps around at the ends. Press state recorded in mouseDown is what the later drag and release
 * handlers work from.
 */
#include "PSKnob.h"
#include "ControlTypeNames.h"
#include "controls/resources/ResourceManager.h"
#include "controls/resources/ResourceType.h"
#include "controls/resources/TezzResource.h"
#include "../core/PSCore.h"
#include "../core/PSHost.h"
#include "../core/PSPrefs.h"
#include "../editor/GuiManager.h"
#include "midi/mpe/MPEManager.h"
#include <cmath>

PSKnob::PSKnob (PSCore* owner)
    : PSValueSlider (owner, juce::Slider::RotaryVerticalDrag)
{
    setSliderStyle (PSPrefs::GetInstance()->KnobStyle);
    // Shapes the dimming to a round knob, not to its bounding box.
    for (auto* layer : { &knobBack, &knobTop, &knobToppermost })
        layer->SetEllipticalDimming (true);
}

PSKnob::~PSKnob()
{
    ClearPictures();
    ringOff.Clear();
    ringOn.Clear();
    ringSkin.Unload();
}

// The range is set before the value because the slider constrains a value to its current range.
// The default is applied without notification, so setting up a knob does not look like a user
// change. It is also what a double click or an Alt-click returns to.
void PSKnob::SetRange (double minimum, double maximum, double defaultSetting, bool panLikeRing, int steps)
{
    setRange (minimum, maximum, IntervalForSteps (minimum, maximum, steps));
    ringValue = ringValue < minimum ? minimum : juce::jmin (ringValue, maximum);
    setDoubleClickReturnValue (true, defaultSetting, juce::ModifierKeys::altModifier);
    panLike = panLikeRing;
    setValue (defaultSetting, juce::dontSendNotification);
}

void PSKnob::SetDragSensitivity (double sensitivity)
{
    // Zero, negative and non-finite sensitivities give the shortest drag.
    SetDragPixels (sensitivity > 0.0 ? 250.0 / sensitivity : 0.0);
}

void PSKnob::SetRotaryRange (float startDegrees, float endDegrees)
{
    // JUCE needs the end angle after the start, so a sweep across the top is carried past a full
    // turn: 225 to 135 becomes 225 to 495, a sweep of 270 degrees.
    if (endDegrees <= startDegrees)
        endDegrees += 360.0f;
    const float toRadians = juce::MathConstants<float>::twoPi / 360.0f;
    setRotaryParameters (startDegrees * toRadians, endDegrees * toRadians, true);
}

void PSKnob::SetSkew (double skew, bool symmetric)
{
    setSkewFactor (skew, symmetric);
    repaint();
}

void PSKnob::SetSkewMidPoint (double middle)
{
    const double minimum = getMinimum(), maximum = getMaximum();
    // A middle at or beyond either end is ignored, as is NaN: the formula below would take the
    // logarithm of zero or a negative number, or divide by log 1, which is zero.
    if (! (minimum < middle && middle < maximum))
        return;
    // Solves proportion ^ skew = 0.5 for the middle value. For 0 to 100 with middle 25 it is log
    // 0.5 / log 0.25 = 0.5, and 0.25 ^ 0.5 is indeed 0.5.
    setSkewFactor (std::log (0.5) / std::log ((middle - minimum) / (maximum - minimum)), false);
    repaint();
}

// Replaces the ring. If the id finds nothing, or a resource that is not a skin, the knob is left
// without ring pictures.
void PSKnob::SetRingSkin (const ResourceId& id)
{
    ringSkin.Unload();
    ringOff.Clear();
    ringOn.Clear();

    auto* manager = ResourceManager::GetInstance();
    auto* resource = manager != nullptr ? manager->FindResource (id, false) : nullptr;
    if (resource != nullptr && resource->GetType() == ResourceType::Skin)
        resource->LoadSkin (ringSkin);

    if (ringSkin.IsLoaded())
    {
        ringOff.LoadFromSkin (ringSkin, "dialOff");
        ringOn.LoadFromSkin (ringSkin, "dialOn");
        ringWidth = (float) ringSkin.GetSkinProperty ("dialSize");
        // Overrides the setting given to SetRange, and a later SetRange overrides this one: the
        // last call wins.
        panLike = (bool) ringSkin.GetSkinProperty ("panlike");
    }
    repaint();
}

void PSKnob::SetRingValue (double value)
{
    // A NaN on either side counts as a change.
    if (value == ringValue)
        return;
    // Stored without limiting to the range; drawRotarySlider limits the angle when it draws.
    ringValue = value;
    repaint();
}

void PSKnob::SetLayerRotation (bool back, bool top, bool toppermost)
{
    rotateBack = back;
    rotateTop = top;
    rotateToppermost = toppermost;
}

// Fills only the normal state of each picture and leaves the toppermost layer as it is.
void PSKnob::SetOwnPictures (SvgPicture back, SvgPicture top, SvgPicture dialOff, SvgPicture dialOn, float dialSize)
{
    knobBack.SetStateSvg (SkinImage::StateNormal, back.data, back.size, 1.0f, {});
    knobTop.SetStateSvg (SkinImage::StateNormal, top.data, top.size, 1.0f, {});
    ringOff.SetStateSvg (SkinImage::StateNormal, dialOff.data, dialOff.size, 1.0f, {});
    ringOn.SetStateSvg (SkinImage::StateNormal, dialOn.data, dialOn.size, 1.0f, {});
    ringWidth = dialSize;
    repaint();
}

bool PSKnob::HasRing() const
{
    return ringOff.IsLoaded (true) || ringOff.IsLoaded (false) || ringOn.IsLoaded (true) || ringOn.IsLoaded (false);
}

//==============================================================================
void PSKnob::CollectResources (juce::Array<TezzResource*>& resources)
{
    PSComponent::CollectResources (resources);
    // The ring's skin is loaded apart from the control's own, so the base class does not report
    // it.
    ringSkin.GetResources (resources);
}

// Leaves the ring alone: it belongs to ringSkin, so unloading the control's skin must not remove
// it.
void PSKnob::ClearPictures()
{
    knobBack.Clear();
    knobTop.Clear();
    knobToppermost.Clear();
    ClearFrames();
}

void PSKnob::ApplySkin (PSSkin& newSkin)
{
    PSComponent::ApplySkin (newSkin);
    // Frames take precedence, and the layers are read only from a skin that has none.
    if (! LoadFrames (newSkin))
    {
        knobBack.LoadFromSkin (newSkin, "knobBack");
        knobTop.LoadFromSkin (newSkin, "knobTop");
        knobToppermost.LoadFromSkin (newSkin, "knobToppermost");
    }
    repaint();
}

// The pictures hold their own references: a hidden knob gives them back with its skin.
void PSKnob::OnSkinUnloaded()
{
    ClearPictures();
}

juce::String PSKnob::GetTypeName()
{
    return ControlTypeNames::Knob;
}

double PSKnob::LegalValue (double value) const
{
    const double minimum = getMinimum();
    // Keeps the limits in order for jlimit even if the maximum lies below the minimum.
    const double maximum = juce::jmax (minimum, getMaximum());
    value = juce::jlimit (minimum, maximum, value);

    const double interval = getInterval();
    // Steps count from the minimum, and the rounded value is limited again because the last step
    // may overshoot: with 0 to 11 in steps of 4, 11 rounds to 12 and comes back to 11.
    if (interval > 0.0)
        value = juce::jlimit (minimum, maximum, minimum + interval * std::nearbyint ((value - minimum) / interval));
    return value;
}

double PSKnob::NormalizedToValue (double proportion)
{
    const double value = PSValueSlider::NormalizedToValue (proportion);
    return getInterval() > 0.0 ? LegalValue (value) : value;
}

//==============================================================================
void PSKnob::mouseDown (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;

    mouseIsDown = true;
    doubleClicked = false;
    // Taken before the slider sees the press, which can itself change the value, as an Alt-click
    // does. valueAtMouseDown below is taken afterwards, so a stepped drag starts from the value
    // the press left.
    gestureStartValue = getValue();
    if (PressPicksLearnTarget (event))
        return;
    juce::Slider::mouseDown (event);
    mouseDownPosition = lastPosition = event.position;
    valueAtMouseDown = dragValue = getValue();
    ForwardMouseDown (event);
}

void PSKnob::mouseDrag (const juce::MouseEvent& event)
{
    if (! isEnabled() || pressTakenByLearn)
        return;

    dragging = true;
    if (linearSteps && getInterval() > 0.0)
    {
        // The slider's own drag is bypassed here; it would stop at the ends instead of wrapping.
        DragLinearSteps (event);
        return;
    }
    juce::Slider::mouseDrag (event);
    ForwardMouseMove (event);
}

double PSKnob::SteppedValue (double proportion) const
{
    const double skew = getSkewFactor();
    if (skew != 1.0)
    {
        // Sign-preserving powers: past the ends the proportion is negative, where a plain
        // power of a fraction would give no number at all.
        const auto power = [skew] (double x) { return x < 0.0 ? -std::pow (-x, skew) : std::pow (x, skew); };
        proportion = isSymmetricSkew() ? (power (2.0 * proportion - 1.0) + 1.0) * 0.5 : power (proportion);
    }

    const double minimum = getMinimum(), maximum = getMaximum(), interval = getInterval();
    // One full turn is the range plus one interval, so the step past the last is the first again.
    // With 0 to 3 in steps of 1 the turn is 4: 4 wraps to 0, 9 to 1 and -1 to 3. Values less than
    // one interval past an end, such as 3.5, are returned as they are.
    const double turn = maximum - minimum + interval;
    double value = minimum + (maximum - minimum) * proportion;
    if (value >= maximum + interval)
        value -= turn * std::floor ((value - maximum - interval) / turn + 1.0);
    if (value <= minimum - interval)
        value += turn * std::floor ((minimum - interval - value) / turn + 1.0);
    return value;
}

// Has two modes. With Ctrl held, each event adds an amount that depends on how fast the mouse
// moves; otherwise the value follows the total distance from the press, with the drag sensitivity
// in pixels covering the whole range. Upward movement raises the value in both.
void PSKnob::DragLinearSteps (const juce::MouseEvent& event)
{
    const double minimum = getMinimum(), maximum = getMaximum(), interval = getInterval();
    if (minimum >= maximum)
        return;

    const int extent = getMouseDragSensitivity();
    if (event.mods.isCtrlDown() && interval <= maximum - minimum)
    {
        const float dy = event.position.y - lastPosition.y;
        const double speed = juce::jlimit (0.0, 200.0, (double) std::abs (dy));
        if (speed == 0.0)
            return;
        // A sine curve makes slow movement fine and fast movement coarse. A move of 1 pixel gives
        // s = 0 and no change; 101 pixels or more give s = 0.5 and the full step. With an extent
        // of 250 that step is 12 * 0.2 = 2.4 ranges, as the division by 20 is an integer one.
        const double s = juce::jmin (0.5, juce::jmax (0.0, speed - 1.0) / 200.0);
        double delta = (1.0 + std::sin (juce::MathConstants<double>::pi * (1.5 + s))) * (double) (extent / 20) * 0.2;
        if (dy >= 0.0f)
            delta = -delta;
        // dragValue keeps the fraction that setValue rounds away to a step. Starting from
        // getValue() instead would lose small movements between events.
        dragValue = SteppedValue ((dragValue - minimum) / (maximum - minimum) + delta);
        event.source.enableUnboundedMouseMovement (true);
    }
    else
    {
        // Screen y grows downwards, hence press minus current: with 0 to 3 and an extent of 250,
        // moving up 125 pixels adds half the range, 1.5.
        dragValue = SteppedValue ((valueAtMouseDown - minimum) / (maximum - minimum)
                                  + (double) (mouseDownPosition.y - event.position.y) / (double) extent);
    }

    setValue (dragValue, juce::sendNotificationSync);
    lastPosition = event.position;
}

void PSKnob::mouseUp (const juce::MouseEvent& event)
{
    if (EndDisabledPress (event) || EndLearnPress())
        return;

    dragging = false;
    // A right click opens the menu only if the mouse did not move in between. When ShowPopupMenu
    // returns false the release ends here, and neither the slider nor ForwardMouseUp gets it.
    if (HasPopupMenu() && event.mods.isRightButtonDown() && ! event.mouseWasDraggedSinceMouseDown())
    {
        mouseIsDown = false;
        if (! ShowPopupMenu (localPointToGlobal (event.getPosition()), false))
            return;
    }
    juce::Slider::mouseUp (event);
    mouseIsDown = false;
    doubleClicked = false;
    ForwardMouseUp (event);
}

void PSKnob::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;

    mouseIsDown = false;
    // JUCE delivers the double click after the release, so this stays set until the next press or
    // release clears it.
    doubleClicked = true;
    auto* gui = GetGuiManager();
    if (GetCore() != nullptr && gui != nullptr)
    {
        const auto* prefs = PSPrefs::GetInstance();
        // Opening the value editor replaces the slider's return to the default value; without a
        // core or GUI manager that return is the fallback.
        if (prefs->DoubleClickToEdit)
        {
            gui->GetToolTipManager().EditValue (this);
        }
        else
        {
            if (prefs->bShowTooltipsWhenAdjustingAControl)
                gui->GetToolTipManager().ShowValue (this, false, true);
            juce::Slider::mouseDoubleClick (event);
        }
    }
    else
    {
        juce::Slider::mouseDoubleClick (event);
    }

    ForwardMouseDoubleClick (event);
}

void PSKnob::mouseExit (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;
    juce::Slider::mouseExit (event);
    ForwardMouseExit (event);
}

//==============================================================================
void PSKnob::drawRotarySlider (juce::Graphics& g, int, int, int, int, float proportion,
                               float startAngle, float endAngle, juce::Slider&)
{
    // The body turns by valueAngle, while the ring ends at ringAngle, which differs when the ring
    // shows a value of its own. A ring value with no finite proportion is drawn at the start.
    constexpr float twoPi = juce::MathConstants<float>::twoPi;
    const float valueAngle = startAngle + proportion * (endAngle - startAngle);
    float ringAngle = valueAngle;
    if (! ringFollowsValue)
    {
        const double ringProportion = valueToProportionOfLength (ringValue);
        ringAngle = startAngle + (float) juce::jlimit (0.0, 1.0, std::isfinite (ringProportion) ? ringProportion : 0.0)
                                   * (endAngle - startAngle);
    }

    const int state = PictureState (isMouseOver (true));
    auto area = getLocalBounds();

    if (HasRing())
    {
        float from = startAngle, to = ringAngle;
        if (panLike)
        {
            // A pan-like ring is lit from the centre outwards: for a sweep of 225 to 495 degrees
            // the middle is 360, and a ring angle of 300 lights 300 to 360.
            const float middle = startAngle + (endAngle - startAngle) * 0.5f;
            from = juce::jmin (ringAngle, middle);
            to = juce::jmax (ringAngle, middle);
        }
        const auto whole = getLocalBounds().toFloat();
        const auto drawInPie = [&] (SkinImage& picture, float pieFrom, float pieTo)
        {
            juce::Path pie;
            pie.addPieSegment (whole, pieFrom, pieTo, 0.0f);
            const juce::Graphics::ScopedSaveState saved (g);
            g.reduceClipRegion (pie);
            picture.Draw (g, SkinImage::StateNormal);
        };

        // The unlit part runs from the end of the lit one round the rest of the circle, including
        // the gap outside the sweep: lit 225 to 360 leaves 360 to 585.
        const float offEnd = to >= from ? from + twoPi : from;
        if (std::abs (to - offEnd) > 0.01f)
            drawInPie (ringOff, to, offEnd);
        // The lit pie is drawn second and 0.05 radians wider on each side, so it overlaps the
        // unlit one and no seam shows. The test keeps that margin from appearing as a sliver when
        // nothing is lit.
        if (std::abs (from - to) > 0.01f)
            drawInPie (ringOn, from - 0.05f, to + 0.05f);

        const auto& sized = ringOff.IsLoaded (true) || ringOff.IsLoaded (false) ? ringOff : ringOn;
        const int pictureWidth = sized.IsLoaded (true) ? sized.GetWidth (true) : sized.GetWidth (false);
        if (pictureWidth > 0)
        {
            // ringWidth is in picture pixels and is scaled to the knob: 20 in a picture 120 wide
            // gives an inset of 10 on a knob 60 wide, so the body is drawn inside the ring.
            const int inset = (int) ((float) getWidth() / (float) pictureWidth * ringWidth);
            area = area.reduced (inset);
            area.setSize (juce::jmax (0, area.getWidth()), juce::jmax (0, area.getHeight()));
        }
    }

    if (IsFramesMode())
    {
        if (auto* frame = FrameForValue())
        {
            // The frame already shows the value, so it is drawn without rotation.
            frame->Draw (g, state, false, 0.0f, &area);
            DrawHoverOverlay (g, state, &area);
        }
    }
    else
    {
        knobBack.Draw (g, state, rotateBack, valueAngle, &area);
        knobTop.Draw (g, state, rotateTop, valueAngle, &area);
        if (knobToppermost.IsLoaded (true) || knobToppermost.IsLoaded (false))
            knobToppermost.Draw (g, state, rotateToppermost, valueAngle, &area);
    }

    // The overlays come last so that they lie on top of the ring and the body.
    PaintMappingOverlayWhileLearning (g);
    if (auto* instance = GetCore(); instance != nullptr && instance->MPE != nullptr)
        instance->MPE->PaintMPEOverlay (g, *this);
}
