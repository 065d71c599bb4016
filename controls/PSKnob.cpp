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

void PSKnob::SetDragSensitivity (double sensitivity)
{
    // Compared as a double first: a tiny sensitivity must not reach an integer
    // conversion. Zero, negative and non-finite ones give the shortest drag.
    const double pixels = sensitivity > 0.0 ? 250.0 / sensitivity : 0.0;
    int extent = 25;
    if (pixels > 1000.0)
        extent = 1000;
    else if (pixels >= 25.0)
        extent = (int) pixels;
    setMouseDragSensitivity (extent);
}

void PSKnob::SetRotaryRange (float startDegrees, float endDegrees)
{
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
    if (! (minimum < middle && middle < maximum))
        return;
    setSkewFactor (std::log (0.5) / std::log ((middle - minimum) / (maximum - minimum)), false);
    repaint();
}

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
        panLike = (bool) ringSkin.GetSkinProperty ("panlike");
    }
    repaint();
}

void PSKnob::SetRingValue (double value)
{
    // A NaN on either side counts as a change.
    if (value == ringValue)
        return;
    ringValue = value;
    repaint();
}

void PSKnob::SetLayerRotation (bool back, bool top, bool toppermost)
{
    rotateBack = back;
    rotateTop = top;
    rotateToppermost = toppermost;
}

bool PSKnob::HasRing() const
{
    return ringOff.IsLoaded (true) || ringOff.IsLoaded (false) || ringOn.IsLoaded (true) || ringOn.IsLoaded (false);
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

void PSKnob::CollectResources (juce::Array<TezzResource*>& resources)
{
    PSComponent::CollectResources (resources);
    ringSkin.GetResources (resources);
}

void PSKnob::ClearPictures()
{
    knobBack.Clear();
    knobTop.Clear();
    knobToppermost.Clear();
    frames.clear();
    hoverOverlay.Clear();
    hitTestPicture.Clear();
    hoverOverlayLoaded = false;
    hitTestLoaded = false;
    framesMode = false;
}

void PSKnob::ApplySkin (PSSkin& newSkin)
{
    PSComponent::ApplySkin (newSkin);
    hoverOverlayLoaded = false;
    frames.clear();
    framesMode = false;

    if (newSkin.FindSection ("state0") < 0)
    {
        knobBack.LoadFromSkin (newSkin, "knobBack");
        knobTop.LoadFromSkin (newSkin, "knobTop");
        knobToppermost.LoadFromSkin (newSkin, "knobToppermost");
        repaint();
        return;
    }

    for (int index = 0;; ++index)
    {
        const auto section = "state" + juce::String (index);
        if (newSkin.FindSection (section) < 0)
            break;
        frames.add (new SkinImage (this))->LoadFromSkin (newSkin, section);
    }
    hoverOverlayLoaded = hoverOverlay.LoadFromSkin (newSkin, "hoverOverlay");
    hitTestLoaded = hitTestPicture.LoadFromSkin (newSkin, "hitTest");
    framesMode = true;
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
    const double maximum = juce::jmax (minimum, getMaximum());
    value = juce::jlimit (minimum, maximum, value);

    const double interval = getInterval();
    if (interval > 0.0)
        value = juce::jlimit (minimum, maximum, minimum + interval * std::nearbyint ((value - minimum) / interval));
    return value;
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

//==============================================================================
void PSKnob::mouseDown (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;

    mouseIsDown = true;
    doubleClicked = false;
    gestureStartValue = getValue();
    juce::Slider::mouseDown (event);
    mouseDownPosition = lastPosition = event.position;
    valueAtMouseDown = dragValue = getValue();
    ForwardMouseDown (event);
}

void PSKnob::mouseDrag (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;

    dragging = true;
    if (linearSteps && getInterval() > 0.0)
    {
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
    const double turn = maximum - minimum + interval;
    double value = minimum + (maximum - minimum) * proportion;
    if (value >= maximum + interval)
        value -= turn * std::floor ((value - maximum - interval) / turn + 1.0);
    if (value <= minimum - interval)
        value += turn * std::floor ((minimum - interval - value) / turn + 1.0);
    return value;
}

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
        const double s = juce::jmin (0.5, juce::jmax (0.0, speed - 1.0) / 200.0);
        double delta = (1.0 + std::sin (juce::MathConstants<double>::pi * (1.5 + s))) * (double) (extent / 20) * 0.2;
        if (dy >= 0.0f)
            delta = -delta;
        dragValue = SteppedValue ((dragValue - minimum) / (maximum - minimum) + delta);
        event.source.enableUnboundedMouseMovement (true);
    }
    else
    {
        dragValue = SteppedValue ((valueAtMouseDown - minimum) / (maximum - minimum)
                                  + (double) (mouseDownPosition.y - event.position.y) / (double) extent);
    }

    setValue (dragValue, juce::sendNotificationSync);
    lastPosition = event.position;
}

void PSKnob::mouseUp (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;

    dragging = false;
    if (HasPopupMenu() && event.mods.isRightButtonDown() && ! event.mouseWasDraggedSinceMouseDown())
    {
        mouseIsDown = false;
        ShowPopupMenu (localPointToGlobal (event.getPosition()), false);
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
    doubleClicked = true;
    auto* gui = GetGuiManager();
    if (GetCore() != nullptr && gui != nullptr)
    {
        const auto* prefs = PSPrefs::GetInstance();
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

    if (event.mods.isLeftButtonDown())
        ForwardMouseDoubleClick (event);
}

void PSKnob::mouseMove (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;
    juce::Slider::mouseMove (event);
    ForwardMouseMove (event);
}

void PSKnob::mouseExit (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;
    juce::Slider::mouseExit (event);
    ForwardMouseExit (event);
}

void PSKnob::visibilityChanged()
{
    juce::Slider::visibilityChanged();
    if (isVisible())
    {
        if (! IsSkinLoaded() && GetCurrentSkinName().isNotEmpty())
            SetSkinByName (GetCurrentSkinName());
    }
    else if (IsSkinLoaded() && PSPrefs::GetInstance()->bUnloadSkinsWhenControlsAreHidden)
    {
        UnloadSkin();
    }
}

bool PSKnob::hitTest (int x, int y)
{
    if (hitTestLoaded)
        return hitTestPicture.HitTest (x, y, getWidth(), getHeight());
    return juce::Component::hitTest (x, y);
}

//==============================================================================
int PSKnob::PictureState()
{
    if (! isEnabled())
        return SkinImage::StateDisabled;
    auto* gui = GetGuiManager();
    const bool typing = gui != nullptr && gui->GetToolTipManager().IsEditing();
    return isMouseOver (true) && ! typing ? SkinImage::StateHover : SkinImage::StateNormal;
}

void PSKnob::drawRotarySlider (juce::Graphics& g, int, int, int, int, float proportion,
                               float startAngle, float endAngle, juce::Slider&)
{
    constexpr float twoPi = juce::MathConstants<float>::twoPi;
    const float valueAngle = startAngle + proportion * (endAngle - startAngle);
    float ringAngle = valueAngle;
    if (! ringFollowsValue)
    {
        const double ringProportion = valueToProportionOfLength (ringValue);
        ringAngle = startAngle + (float) juce::jlimit (0.0, 1.0, std::isfinite (ringProportion) ? ringProportion : 0.0)
                                   * (endAngle - startAngle);
    }

    const int state = PictureState();
    auto area = getLocalBounds();

    if (HasRing())
    {
        float from = startAngle, to = ringAngle;
        if (panLike)
        {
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

        const float offEnd = to >= from ? from + twoPi : from;
        if (std::abs (to - offEnd) > 0.01f)
            drawInPie (ringOff, to, offEnd);
        if (std::abs (from - to) > 0.01f)
            drawInPie (ringOn, from - 0.05f, to + 0.05f);

        const auto& sized = ringOff.IsLoaded (true) || ringOff.IsLoaded (false) ? ringOff : ringOn;
        const int pictureWidth = sized.IsLoaded (true) ? sized.GetWidth (true) : sized.GetWidth (false);
        if (pictureWidth > 0)
        {
            const int inset = (int) ((float) getWidth() / (float) pictureWidth * ringWidth);
            area = area.reduced (inset);
            area.setSize (juce::jmax (0, area.getWidth()), juce::jmax (0, area.getHeight()));
        }
    }

    if (framesMode && ! frames.isEmpty())
    {
        const int index = juce::jlimit (0, frames.size() - 1, (int) (GetNormalizedValue() * (frames.size() - 1) + 0.5));
        frames[index]->Draw (g, state, false, 0.0f, &area);
        if (state == SkinImage::StateHover && hoverOverlayLoaded)
            hoverOverlay.Draw (g, SkinImage::StateHover, false, 0.0f, &area);
    }
    else if (! framesMode)
    {
        knobBack.Draw (g, state, rotateBack, valueAngle, &area);
        knobTop.Draw (g, state, rotateTop, valueAngle, &area);
        if (knobToppermost.IsLoaded (true) || knobToppermost.IsLoaded (false))
            knobToppermost.Draw (g, state, rotateToppermost, valueAngle, &area);
    }

    if (auto* instance = GetCore(); instance != nullptr && instance->MPE != nullptr)
        instance->MPE->PaintMPEOverlay (g, *this);
}
