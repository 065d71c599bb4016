/*
 * Moves a needle towards the level it is given. SetValue only sets the glide's target; the timer
 * advances the glide through UpdateNeedle, which turns the level into an angle and a tip in whole
 * pixels and repaints where the needle was and will be. A new size or skin forces the same step,
 * and paint just draws the line from the pivot to the stored tip.
 */
#include "controls/PSAnalogVUMeter.h"
#include "controls/ControlTypeNames.h"
#include "controls/MeterLevel.h"

PSAnalogVUMeter::PSAnalogVUMeter (PSCore* owner) : PSComponent (owner, this)
{
    setInterceptsMouseClicks (false, false);
    startTimer (TimerMs);
}

PSAnalogVUMeter::~PSAnalogVUMeter()
{
    stopTimer();
}

void PSAnalogVUMeter::Destroy()
{
    // Unloading before the delete still reaches this class's OnSkinUnloaded; during base
    // destruction the virtual call would not.
    UnloadSkin();
    delete this;
}

juce::String PSAnalogVUMeter::GetTypeName() { return ControlTypeNames::AnalogVUMeter; }

void PSAnalogVUMeter::SetValue (double value, bool updateControl, bool, bool)
{
    if (! updateControl)
        return;
    const auto level = MeterLevel::FromValue (value, GetName(), nanLogged);
    if (! level || *level == glide.GetTarget())
        return;
    glide.GlideTo (*level, GlideSteps);
}

juce::Point<float> PSAnalogVUMeter::GetPivot() const
{
    return { (float) (getWidth() / 2), (float) getHeight() * 1.2f };
}

void PSAnalogVUMeter::UpdateNeedle (bool force)
{
    // Forced calls advance the glide too, so a resize in the middle of one uses up a step.
    displayedLevel = glide.Advance();

    if (! force && ! (isShowing() && displayedLevel != previousLevel))
        return;

    const auto height = (float) getHeight();
    // With -45 and 45 as the skin's start and end degrees the angles are -135 and -45 degrees, so
    // level 0.5 points straight up: in a meter 100 high the pivot lies at y 120 and the tip at 20.
    const float angle = startAngle + (endAngle - startAngle) * displayedLevel;
    const auto pivot = GetPivot();
    const juce::Point<int> newTip ((int) (std::cos (angle) * height + pivot.x), (int) (std::sin (angle) * height + pivot.y));

    const auto oldBox = juce::Rectangle<float> (pivot, tip.toFloat()).toNearestIntEdges();
    const auto newBox = juce::Rectangle<float> (pivot, newTip.toFloat()).toNearestIntEdges();
    if (oldBox != newBox)
    {
        tip = newTip;
        repaint (oldBox.getUnion (newBox).expanded (2));
    }
    previousLevel = displayedLevel;
}

void PSAnalogVUMeter::ApplySkin (PSSkin& newSkin)
{
    PSComponent::ApplySkin (newSkin);
    basePictures.LoadFromSkin (newSkin, "base");
    basePictures.SetCacheRendering (false);

    const auto property = [&] (const char* key) { return newSkin.GetProperty ("needle", "needle", key); };
    startAngle = (float) ((int) property ("startDegrees") - 90) * RadiansPerDegree;
    endAngle = (float) ((int) property ("endDegrees") - 90) * RadiansPerDegree;
    needleColour = (juce::uint32) property ("color").toString().getHexValue64();
    borderSize = (int) property ("borderSize");
    UpdateNeedle (true);
}

void PSAnalogVUMeter::OnSkinUnloaded()
{
    basePictures.Clear();
}

void PSAnalogVUMeter::paint (juce::Graphics& g)
{
    basePictures.Draw (g, SkinImage::StateNormal);

    g.reduceClipRegion (getLocalBounds().reduced (borderSize));
    g.setColour (juce::Colour (needleColour));
    const auto pivot = GetPivot();
    g.drawLine (pivot.x, pivot.y, (float) tip.x, (float) tip.y, (float) borderSize);
}

void PSAnalogVUMeter::visibilityChanged()
{
    FollowVisibilityForSkin (isVisible());
}
