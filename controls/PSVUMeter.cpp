/*
 * Feeds levels into a glide whose target SetValue sets and whose steps timerCallback takes. The
 * level of the last tick, previousLevel, links the two: SetValue compares against it to choose a
 * jump or a fall, and the timer measures the strip to repaint from it. paint then draws from
 * displayedLevel alone.
 */
#include "controls/PSVUMeter.h"
#include "controls/ControlTypeNames.h"
#include "controls/MeterLevel.h"

PSVUMeter::PSVUMeter (PSCore* owner) : PSComponent (owner, this)
{
    basePictures.SetCacheRendering (true);
    signalPictures.SetCacheRendering (true);
    startTimer (TimerMs);
}

PSVUMeter::~PSVUMeter()
{
    stopTimer();
}

void PSVUMeter::Destroy()
{
    UnloadSkin();
    delete this;
}

juce::String PSVUMeter::GetTypeName() { return ControlTypeNames::VerticalVUMeter; }

void PSVUMeter::SetLevel (double level)
{
    if (const auto shown = MeterLevel::FromValue (level, GetName(), nanLogged))
        displayedLevel = *shown;
    SetValue (level, true, true, true);
}

void PSVUMeter::SetValue (double value, bool updateControl, bool, bool)
{
    if (! updateControl)
        return;
    const auto level = MeterLevel::FromValue (value, GetName(), nanLogged);
    // A repeated level is dropped; passing it on would start a running fall again with its full
    // number of steps.
    if (! level || *level == glide.GetTarget())
        return;

    // Compared with the last tick, not the old target: with the bar at 0.7 on its way to 0.3, a
    // new 0.5 still glides down.
    if (*level > previousLevel)
        glide.JumpTo (*level);
    else
        glide.GlideTo (*level, FallSteps);
}

void PSVUMeter::timerCallback()
{
    displayedLevel = glide.Advance();

    const int height = getHeight();
    const int lo = (int) ((float) height * juce::jmin (displayedLevel, previousLevel));
    const int hi = (int) ((float) height * juce::jmax (displayedLevel, previousLevel));
    // At height 100, going from 0.5 to 0.75 gives lo 50 and hi 75, so rows 24 to 49 are repainted,
    // or 50 to 75 when reversed.
    if (lo != hi && isShowing())
        repaint (0, signalReversed ? lo : height - hi - 1, getWidth(), hi - lo + 1);
    previousLevel = displayedLevel;
}

void PSVUMeter::ApplySkin (PSSkin& newSkin)
{
    PSComponent::ApplySkin (newSkin);
    signalReversed = (bool) newSkin.GetProperty ("properties", "properties", "signalReversed");
    basePictures.LoadFromSkin (newSkin, "base");
    signalPictures.LoadFromSkin (newSkin, "signal");
    repaint();
}

void PSVUMeter::OnSkinUnloaded()
{
    basePictures.Clear();
    signalPictures.Clear();
}

void PSVUMeter::paint (juce::Graphics& g)
{
    basePictures.Draw (g, SkinImage::StateNormal);

    const int width = getWidth(), height = getHeight();
    const int lit = juce::jmin (height, (int) ((float) height * displayedLevel));
    if (lit > 0)
    {
        const auto clip = signalReversed ? juce::Rectangle<int> (0, 0, width, lit)
                                         : juce::Rectangle<int> (0, height - lit, width, lit);
        signalPictures.DrawClipped (clip, g, SkinImage::StateNormal);
    }
}

void PSVUMeter::visibilityChanged()
{
    FollowVisibilityForSkin (isVisible());
}
