/*
 * Draws a linear slider from pictures and hands the mouse to JUCE's slider and to the module. The
 * setters store geometry that drawLinearSlider turns into rectangles at each paint, and hitTest
 * then reads the handle rectangle the last paint left behind. Skin loading, the built-in pictures
 * and resized() refresh what depends on picture and slider size: the handle's length ratio and its
 * mask. A press or release first passes the disabled and learn checks, then goes to JUCE for the
 * value, then to the module.
 */
#include "PSSlider.h"
#include <ZenthaArt.h>
#include "ControlTypeNames.h"
#include "../core/PSCore.h"
#include "../core/PSHost.h"
#include "../core/PSPrefs.h"
#include "../editor/GuiManager.h"
#include "midi/mpe/MPEManager.h"
#include <cmath>

PSSlider::PSSlider (PSCore* owner, int style)
    : PSValueSlider (owner, (juce::Slider::SliderStyle) style)
{
    // Until SetRange runs, the copied interval is 0 and ValueForModule passes values on unrounded.
    setRange (0.0, 1.0);
}

PSSlider::~PSSlider()
{
    ClearPictures();
}

void PSSlider::SetRange (double minimum, double maximum, double defaultSetting, int steps)
{
    const double interval = IntervalForSteps (minimum, maximum, steps);
    minimumCopy = minimum;
    // ValueForModule clamps with jlimit, which needs its lower limit not to exceed the upper one.
    maximumCopy = juce::jmax (minimum, maximum);
    intervalCopy = interval;
    setRange (minimum, maximum, interval);
    // The new range has to be in place first, because JUCE clamps a value to the range it has at
    // that moment. The same default then also serves as the double-click and Alt-click reset
    // value.
    setValue (defaultSetting, juce::dontSendNotification);
    setDoubleClickReturnValue (true, defaultSetting, juce::ModifierKeys::altModifier);
    SetDefaultValue (defaultSetting);
}

void PSSlider::SetDragSensitivity (double sensitivity)
{
    const auto style = getSliderStyle();
    const bool horizontal = style == LinearHorizontal || style == LinearBar || style == TwoValueHorizontal
                            || style == ThreeValueHorizontal;
    // The length is read once, here: a slider 200 pixels long with sensitivity 1.5 asks for 300
    // pixels, and a later resize does not work it out again.
    SetDragPixels ((horizontal ? getWidth() : getHeight()) * sensitivity);
}

void PSSlider::SetSkewMidPoint (double middle)
{
    const double minimum = getMinimum(), maximum = getMaximum();
    // Finds the skew that puts middle at half the travel: for 0..10 and 2.5 it is log 0.5 / log
    // 0.25 = 0.5, and 0.25 to the power 0.5 is 0.5. A middle on or outside the ends is ignored, as
    // it would lead to the logarithm of 0 or a division by log 1 = 0.
    if (minimum < middle && middle < maximum)
        setSkewFactor (std::log (0.5) / std::log ((middle - minimum) / (maximum - minimum)), false);
}

void PSSlider::SetThumbSize (int width, int height)
{
    // With the custom size off, drawing sizes the handle from its length ratio and the band again,
    // so it scales with the slider.
    if (handle.IsLoaded (true) && width == handle.GetWidth (true) && height == handle.GetHeight (true))
    {
        customHandleOn = false;
    }
    else
    {
        customHandleOn = true;
        customHandleWidth = width;
        customHandleHeight = height;
    }
    resized();
    if (hitPathOn)
        UpdateTrackPath();
}

void PSSlider::SetTrackThickness (int pixels)
{
    const bool trackLoaded = trackBack.IsLoaded (true) || trackBack.IsLoaded (false);
    const int crossSize = getSliderStyle() == LinearHorizontal ? getHeight() : getWidth();
    // Without a band the track takes the whole slider area. That equals this thickness at the
    // present size, and the track keeps filling the slider after a resize.
    if (trackLoaded && pixels == crossSize)
    {
        bandOn = false;
    }
    else
    {
        bandOn = true;
        bandThickness = pixels;
    }
    resized();
}

void PSSlider::SetTrackInsets (int atMinimum, int atMaximum)
{
    // Negative insets become 0, so they can only shorten the track. They do not change the
    // handle's travel, which drawLinearSlider measures from the band.
    insetAtMinimum = juce::jmax (0, atMinimum);
    insetAtMaximum = juce::jmax (0, atMaximum);
}

void PSSlider::SetHandleMargins (int top, int bottom)
{
    marginTop = top;
    marginBottom = bottom;
    if (hitPathOn)
        UpdateTrackPath();
}

void PSSlider::SetHandleShifts (int atMinimum, int atMaximum)
{
    shiftAtMinimum = atMinimum;
    shiftAtMaximum = atMaximum;
    if (hitPathOn)
        UpdateTrackPath();
}

void PSSlider::SetHitPathEnabled (bool on)
{
    hitPathOn = on;
    UpdateTrackPath();
}

void PSSlider::SetHitPathMargins (int left, int right, int top, int bottom)
{
    hitLeft = left;
    hitRight = right;
    hitTop = top;
    hitBottom = bottom;
    UpdateTrackPath();
}

void PSSlider::SetHandleOverhang (bool on, int first, int second)
{
    overhangOn = on;
    // Stored as 0 while off, so GetHandleOverhang reports no stale sizes.
    overhangFirst = on ? first : 0;
    overhangSecond = on ? second : 0;
    repaint();
}

void PSSlider::UpdateTrackPath()
{
    hitPath.clear();
    if (! hitPathOn)
        return;

    // A half width below 2, even a negative one from large margins, becomes 1, so the outline
    // stays 2 pixels wide.
    int halfWidth = (customHandleWidth - hitLeft - hitRight) / 2;
    if (halfWidth < 2)
        halfWidth = 1;
    int middle = hitLeft + (getWidth() - hitLeft - hitRight) / 2;
    if (middle < 1)
        middle = 0;

    // The top edge takes the shift at the maximum and the bottom edge the one at the minimum,
    // which makes the outline lean with the handle. With middle 20, half width 10 and shifts of -4
    // at the minimum and 6 at the maximum, the top runs from 16 to 36 and the bottom from 6 to 26.
    const float top = (float) hitTop, bottom = (float) (getHeight() - hitBottom);
    hitPath.startNewSubPath ((float) (middle + shiftAtMaximum - halfWidth), top);
    hitPath.lineTo ((float) (middle + shiftAtMaximum + halfWidth), top);
    hitPath.lineTo ((float) (middle + shiftAtMinimum + halfWidth), bottom);
    hitPath.lineTo ((float) (middle + shiftAtMinimum - halfWidth), bottom);
    hitPath.closeSubPath();
}

//==============================================================================
void PSSlider::ClearPictures()
{
    ClearFrames();
    trackBack.Clear();
    trackFilled.Clear();
    handle.Clear();
    handleMask = {};
}

// The full-quality picture decides the natural size; the other one counts only when that is not
// loaded.
static int NaturalWidth (const SkinImage& picture)  { return picture.IsLoaded (true) ? picture.GetWidth (true) : picture.GetWidth (false); }
static int NaturalHeight (const SkinImage& picture) { return picture.IsLoaded (true) ? picture.GetHeight (true) : picture.GetHeight (false); }
static bool HasAnyPicture (const SkinImage& picture) { return picture.IsLoaded (true) || picture.IsLoaded (false); }

void PSSlider::UpdateHandleLengthRatio()
{
    // Without a track picture there is nothing to compare with, so the previous ratio stays, 0.2
    // at first. Otherwise a handle 50 long on a track 200 long gives 0.25, which drawLinearSlider
    // turns into 100 pixels on a slider 400 long.
    if (! HasAnyPicture (trackBack))
        return;
    if (! HasAnyPicture (handle))
    {
        handleLengthRatio = 0.0f;
        return;
    }
    const int trackLength = IsVertical() ? NaturalHeight (trackBack) : NaturalWidth (trackBack);
    const int handleLength = IsVertical() ? NaturalHeight (handle) : NaturalWidth (handle);
    handleLengthRatio = trackLength > 0 ? (float) handleLength / (float) trackLength : 0.0f;
}

void PSSlider::UpdateHandleMask()
{
    // The mask fits one handle picture and one slider size, so it has to be made again whenever
    // either changes.
    handleMask = handle.GetMask (getWidth(), getHeight());
}

void PSSlider::UseBuiltInPictures()
{
    ClearPictures();
    trackBack.SetStateSvg (SkinImage::StateNormal, ZenthaArt::bar_svg, ZenthaArt::bar_svgSize, 1.0f, {});
    handle.SetStateSvg (SkinImage::StateNormal, ZenthaArt::disc_svg, ZenthaArt::disc_svgSize, 1.0f, {});
    const int handleHeight = NaturalHeight (handle);
    handleAspect = handleHeight == 0 ? 1.0 : (double) NaturalWidth (handle) / (double) handleHeight;
    // Resizing works out the handle's share of the track and its mask.
    setSize (NaturalWidth (trackBack), NaturalHeight (trackBack));
    // JUCE calls resized() only when the size really changes. If the slider already had the bar's
    // size, these two calls are what brings the ratio and mask in line with the new pictures.
    UpdateHandleLengthRatio();
    UpdateHandleMask();
    repaint();
}

void PSSlider::ApplySkin (PSSkin& newSkin)
{
    PSComponent::ApplySkin (newSkin);
    const bool frameStrip = LoadFrames (newSkin);
    // A frame strip may still lie on a track.
    trackBack.LoadFromSkin (newSkin, "slider-track-back");
    // The frames show the whole slider, so no separate handle or filled track is loaded for them.
    if (! frameStrip)
    {
        trackFilled.LoadFromSkin (newSkin, "slider-track-filled");
        handle.LoadFromSkin (newSkin, "slider-handle");
        if (HasAnyPicture (handle))
        {
            const int height = NaturalHeight (handle);
            handleAspect = height == 0 ? 1.0 : (double) NaturalWidth (handle) / (double) height;
        }
        UpdateHandleLengthRatio();
    }
    UpdateHandleMask();
    repaint();
}

// The pictures hold their own references: a hidden slider gives them back with its skin.
void PSSlider::OnSkinUnloaded()
{
    ClearPictures();
}

juce::String PSSlider::GetTypeName()
{
    return IsVertical() ? ControlTypeNames::VerticalSlider : ControlTypeNames::HorizontalSlider;
}

double PSSlider::ValueForModule (double value) const
{
    if (intervalCopy == 0.0)
        return value;
    // Rounds to the nearest step counted from the minimum: with 0..10 and an interval of 2.5, the
    // value 4 gives floor (1.6 + 0.5) = 2 steps, so 5. The clamp catches a last step that would
    // land beyond the maximum.
    value = minimumCopy + intervalCopy * std::floor ((value - minimumCopy) / intervalCopy + 0.5);
    return juce::jlimit (minimumCopy, maximumCopy, value);
}

void PSSlider::SetNormalizedValue (double proportion, bool updateControl, bool notifyModule, bool sendChangeMessage)
{
    if (isEnabled())
        PSValueSlider::SetNormalizedValue (proportion, updateControl, notifyModule, sendChangeMessage);
}

int PSSlider::GetOutline (juce::Rectangle<int>* bounds, juce::Path* path)
{
    // The result tells the caller which output counts: 1 for the path, 0 for the bounds. The other
    // output is left untouched, and either pointer may be null.
    if (hitPathOn)
    {
        if (path != nullptr)
            *path = hitPath;
        return 1;
    }
    if (bounds != nullptr)
        *bounds = getLocalBounds();
    return 0;
}

//==============================================================================
void PSSlider::mouseDown (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;

    mouseIsDown = true;
    // A press that picks a learn target ends here, so neither the value nor the module sees it.
    // mouseDrag and mouseUp make their own checks for such a press.
    if (PressPicksLearnTarget (event))
        return;
    // A right press never moves the value.
    if (! event.mods.isRightButtonDown())
        juce::Slider::mouseDown (event);
    ForwardMouseDown (event);
}

void PSSlider::mouseDrag (const juce::MouseEvent& event)
{
    if (! isEnabled() || pressTakenByLearn)
        return;

    if (event.mods.isLeftButtonDown())
    {
        dragging = true;
        juce::Slider::mouseDrag (event);
    }
    ForwardMouseMove (event);
}

void PSSlider::mouseUp (const juce::MouseEvent& event)
{
    if (EndDisabledPress (event) || EndLearnPress())
        return;

    dragging = false;
    if (event.mods.isRightButtonDown() && ! event.mouseWasDraggedSinceMouseDown())
    {
        if (! ShowPopupMenu (localPointToGlobal (event.getPosition()), false))
            return;
        // The pointer may have moved while the menu was up, so hover is read afresh instead of
        // relying on enter and exit events.
        hover = isMouseOver (true);
        repaint();
    }
    juce::Slider::mouseUp (event);
    mouseIsDown = false;
    ForwardMouseUp (event);
}

void PSSlider::mouseDoubleClick (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;

    auto* gui = GetGuiManager();
    // Text entry needs the user's preference and a control tied to a parameter. In all other cases
    // JUCE's handling resets the slider to the default given in SetRange.
    if (GetCore() != nullptr && gui != nullptr && PSPrefs::GetInstance()->DoubleClickToEdit
        && IsParameterControl() && GetParameterIndex() >= 0)
        gui->GetToolTipManager().EditValue (this);
    else
        juce::Slider::mouseDoubleClick (event);

    ForwardMouseDoubleClick (event);
}

void PSSlider::mouseEnter (const juce::MouseEvent& event)
{
    hover = true;
    juce::Slider::mouseEnter (event);
    repaint();
}

void PSSlider::mouseExit (const juce::MouseEvent& event)
{
    hover = false;
    juce::Slider::mouseExit (event);
    repaint();
    ForwardMouseExit (event);
}

void PSSlider::resized()
{
    UpdateHandleLengthRatio();
    juce::Slider::resized();
    if (hitPathOn)
        UpdateTrackPath();
    UpdateHandleMask();
}

bool PSSlider::hitTest (int x, int y)
{
    // The picture is tested in the handle's own coordinates, hence the subtraction. Before the
    // first paint handleBounds is empty and contains no point.
    if (handle.HasHitTestPicture())
        return handleBounds.contains (x, y)
               && handle.HitTest (x - handleBounds.getX(), y - handleBounds.getY(), NaturalWidth (handle), NaturalHeight (handle));
    if (hitPathOn)
        return hitPath.contains ((float) x, (float) y) || handleBounds.contains (x, y);
    return PSValueSlider::hitTest (x, y);
}

//==============================================================================
void PSSlider::drawLinearSlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                 juce::Slider::SliderStyle, juce::Slider&)
{
    const int width = getWidth(), height = getHeight();
    const bool vertical = IsVertical();
    // The skew is included here, so the handle follows the skewed scale. The positions JUCE passes
    // in as arguments are not used.
    const double proportion = valueToProportionOfLength (getValue());
    int state = PictureState (hover);
    // The track picture alone decides whether the pushed state is used; without a pushed track
    // picture the handle stays in its hover state too.
    if (state == SkinImage::StateHover && mouseIsDown && trackBack.HasPicture (SkinImage::StatePushed))
        state = SkinImage::StatePushed;

    auto band = getLocalBounds();
    // The band is centred across the slider: a width of 40 and a thickness of 10 put it at x = 15.
    if (bandOn)
        band = vertical ? juce::Rectangle<int> (width / 2 - bandThickness / 2, 0, bandThickness, height)
                        : juce::Rectangle<int> (0, height / 2 - bandThickness / 2, width, bandThickness);

    // A vertical slider has its maximum at the top and a horizontal one at the right, so the
    // insets change sides.
    auto travel = vertical ? band.withTrimmedTop (insetAtMaximum).withTrimmedBottom (insetAtMinimum)
                           : band.withTrimmedLeft (insetAtMinimum).withTrimmedRight (insetAtMaximum);
    // Insets larger than the band would otherwise leave a negative size.
    travel.setSize (juce::jmax (0, travel.getWidth()), juce::jmax (0, travel.getHeight()));
    trackArea = travel;

    if (IsFramesMode())
    {
        if (HasAnyPicture (trackBack))
            trackBack.Draw (g, SkinImage::StateNormal, false, 0.0f, &travel);

        // Without a custom size the frame takes the slider's full width and the ratio's share of
        // its height, and is then centred.
        const juce::Point<int> box = customHandleOn ? juce::Point<int> (customHandleWidth, customHandleHeight)
                                                    : juce::Point<int> (width, (int) ((float) height * handleLengthRatio));
        const juce::Rectangle<int> frameBox ((width - box.x) / 2, (height - box.y) / 2, box.x, box.y);
        if (auto* frame = FrameForValue())
            frame->Draw (g, state, false, 0.0f, &frameBox);
        DrawHoverOverlay (g, state, nullptr);
    }
    else
    {
        // Without a track picture the length ratio says nothing about the handle, so its length
        // comes from its aspect instead: on a vertical slider 30 wide, an aspect of 1.5 gives a
        // box 20 high. The box sizes are what is drawn; from there on w and h only help to place
        // the split between the filled and the plain track.
        const bool derived = overhangOn || ! HasAnyPicture (trackBack);
        int w, h, boxWidth, boxHeight;
        int x, y;
        if (vertical)
        {
            w = customHandleOn ? customHandleWidth : band.getWidth();
            h = customHandleOn ? customHandleHeight : (int) ((float) height * handleLengthRatio);
            boxWidth = w;
            boxHeight = h;
            if (derived)
            {
                boxWidth = customHandleOn ? customHandleWidth : width;
                if (handleAspect > 0.0)
                {
                    boxHeight = (int) (boxWidth / handleAspect);
                    if (overhangOn)
                        h = boxHeight - overhangFirst - overhangSecond;
                }
            }

            int length = band.getHeight() - marginTop - marginBottom - boxHeight;
            if (overhangOn)
                length += 2 * (overhangFirst + overhangSecond);
            // The position counts down from the top, so a higher value gives a smaller y. With a
            // height of 100, margins of 5 and a box of 20, the length is 70: the minimum gives y =
            // 75 and the maximum y = 5.
            y = band.getY() + marginTop + length - (int) (proportion * length);
            x = band.getX() + (band.getWidth() - boxWidth) / 2;
            if (shiftAtMinimum != shiftAtMaximum)
            {
                // Moves the handle evenly from one shift to the other: from -4 to 6 at half the
                // value d is 5, so x changes by 1. The distance is always positive, so its sign
                // depends on which shift is larger.
                const int d = (int) (std::abs (shiftAtMaximum - shiftAtMinimum) * GetNormalizedValue());
                x += shiftAtMinimum < shiftAtMaximum ? shiftAtMinimum + d : shiftAtMinimum - d;
            }
        }
        else
        {
            w = customHandleOn ? customHandleWidth : (int) ((float) width * handleLengthRatio);
            h = customHandleOn ? customHandleHeight : band.getHeight();
            boxWidth = w;
            boxHeight = h;
            if (derived)
            {
                boxHeight = customHandleOn ? customHandleHeight : height;
                boxWidth = (int) (boxHeight * handleAspect);
                if (overhangOn)
                    w = boxWidth - overhangFirst - overhangSecond;
            }

            int length = band.getWidth() - boxWidth;
            if (overhangOn)
                length += 2 * (overhangFirst + overhangSecond);
            x = band.getX() + (int) (proportion * length) - (overhangOn ? overhangFirst : 0);
            y = band.getY() + (band.getHeight() - boxHeight) / 2;
        }
        // Kept after painting, because hitTest and GetHandleBounds use it.
        handleBounds = { x, y, boxWidth, boxHeight };

        if (! HasAnyPicture (trackFilled))
        {
            trackBack.Draw (g, state, false, 0.0f, &travel);
        }
        else
        {
            // The filled track lies towards the maximum of a vertical slider and towards
            // the minimum of a horizontal one.
            juce::Rectangle<int> backPart, filledPart;
            if (vertical)
            {
                // The split lies at the middle of the handle: y 30 in a band starting at 0 with h
                // 20 gives 40, so the top 40 pixels show the filled track. It is held within the
                // band, so a handle beyond either end leaves one part empty, and that part is not
                // drawn.
                const int split = juce::jmin (y - band.getY() + h / 2, band.getHeight());
                filledPart = band.withHeight (juce::jmax (0, split));
                backPart = band.withTrimmedTop (juce::jmax (0, split));
            }
            else
            {
                const int split = juce::jmin (x - band.getX() + w / 2, band.getWidth());
                filledPart = band.withWidth (juce::jmax (0, split));
                backPart = band.withTrimmedLeft (juce::jmax (0, split));
            }
            if (! backPart.isEmpty())
                trackBack.DrawClipped (backPart, g, state, &travel);
            if (! filledPart.isEmpty())
                trackFilled.DrawClipped (filledPart, g, state, &travel);
        }

        // The mask must clip the handle alone. The saved state is restored at the end of this
        // block, before the overlays are painted.
        const juce::Graphics::ScopedSaveState saved (g);
        if (handleMask.isValid())
            g.reduceClipRegion (handleMask, {});
        handle.Draw (g, state, false, 0.0f, &handleBounds);
    }

    // Painted last, so that the overlays lie above the track and handle or the frame.
    PaintMappingOverlayWhileLearning (g);
    if (auto* instance = GetCore(); instance != nullptr && instance->MPE != nullptr)
        instance->MPE->PaintMPEOverlay (g, *this);
}
