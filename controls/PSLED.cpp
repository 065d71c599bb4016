/*
 * Keeps one brightness between 0 and 1 and paints it, as a lamp drawn in code or from pictures.
 * One timer serves both flashing and blinking, so starting either replaces the other; its callback
 * compares the clock with the next switch time and changes the brightness through SetValue, as
 * outside callers do. SetValue also remembers the last brightness above zero, the level at which
 * the LED lights again. SetColor chooses the drawn lamp, ApplySkin and SetImagesFromData choose
 * the pictures, and the latest of these calls decides what paint does.
 */
#include "controls/PSLED.h"
#include "controls/ControlTypeNames.h"
#include "core/logging/Log.h"

PSLED::PSLED (PSCore* owner) : PSComponent (owner, this)
{
    onPictures.SetCacheRendering (true);
    offPictures.SetCacheRendering (true);
    SetColor (0xffff0000);
}

PSLED::~PSLED()
{
    stopTimer (BlinkTimer);
}

void PSLED::Destroy()
{
    // The skin goes while the object is whole, since virtual calls from a base destructor would no
    // longer reach this class. The LED must have been made with new.
    UnloadSkin();
    delete this;
}

juce::String PSLED::GetTypeName() { return ControlTypeNames::LED; }

//==============================================================================
void PSLED::SetValue (double value, bool, bool, bool)
{
    if (std::isnan (value))
    {
        if (! nanLogged)
            LogText ("LED " + GetName() + ": a brightness that is not a number is ignored");
        nanLogged = true;
        return;
    }

    const double before = brightness;
    brightness = juce::jlimit (0.0, 1.0, value);
    // Zero is not remembered: 0.6 followed by 0 leaves the on level at 0.6, and the next flash or
    // blink lights at 0.6.
    if (brightness != 0.0)
        onLevel = brightness;
    if (brightness != before)
        RepaintThreadSafe ({}, false);
}

void PSLED::SetColor (juce::uint32 argb)
{
    drawnLamp = true;
    colour = argb;
    repaint();
}

void PSLED::SetImagesFromData (const void* offData, int offSize, const void* onData, int onSize)
{
    drawnLamp = false;
    offPictures.Clear();
    onPictures.Clear();
    offPictures.SetStateData (offData, offSize, SkinImage::StateNormal);
    onPictures.SetStateData (onData, onSize, SkinImage::StateNormal);
    setSize (offPictures.GetWidth (true), offPictures.GetHeight (true));
    repaint();
}

//==============================================================================
void PSLED::Flash (int ms)
{
    flash = true;
    // Flash (50) at 1000 is due at 1050: a tick at 1049 is passed over, and the repeating timer
    // ends the flash on the next one.
    nextSwitch = clock() + (juce::uint32) juce::jmax (0, ms);
    stopTimer (BlinkTimer);
    onTime = period = ms;
    SetValue (onLevel, true, true, true);
    startTimer (BlinkTimer, juce::jmax (1, ms));
}

void PSLED::Blink (int periodMs, int onMs)
{
    flash = false;
    if (periodMs <= 0 || onMs <= 0)
        return;
    if (onMs > periodMs)
        onMs = periodMs - 1;
    period = periodMs;
    onTime = onMs;
    stopTimer (BlinkTimer);

    const juce::uint32 now = clock();
    // With Blink (1000, 300) at 12345 the cycle began at 12000, so the switch at 12300 is already
    // past and the first tick turns the LED off; it lights again at 13000 and goes dark at 13300.
    const juce::uint32 cycleStart = now - now % (juce::uint32) periodMs;
    nextSwitch = cycleStart + (juce::uint32) onMs;
    periodStart = cycleStart + (juce::uint32) periodMs;
    SetValue (onLevel, true, true, true);
    startTimer (BlinkTimer, BlinkPollMs);
}

void PSLED::StopBlink()
{
    stopTimer (BlinkTimer);
    SetValue (0.0, true, true, true);
}

void PSLED::timerCallback (int timerID)
{
    if (timerID != BlinkTimer)
        return;

    // A timer may tick a little early; a flash ends only once it has switched off, or it
    // would stay lit for good.
    // By difference, so that the wrap of the 32-bit counter (after 49.7 days) changes nothing.
    if ((juce::int32) (clock() - nextSwitch) < 0)
        return;

    if (brightness != 0.0)
    {
        SetValue (0.0, true, false, false);
        nextSwitch = periodStart;
    }
    else
    {
        SetValue (onLevel, true, false, false);
        nextSwitch = periodStart + (juce::uint32) juce::jmax (onTime, MinimumRelitMs);
        // Moved on by a whole period, not from the clock, so a late tick does not shift the cycle.
        periodStart += (juce::uint32) period;
    }

    if (isShowing())
        repaint();
    if (flash)
        stopTimer (BlinkTimer);
}

//==============================================================================
void PSLED::ApplySkin (PSSkin& newSkin)
{
    PSComponent::ApplySkin (newSkin);
    stepPictures.clear();
    drawnLamp = false;
    onPictures.LoadFromSkin (newSkin, "led");
    offPictures.LoadFromSkin (newSkin, "ledOff");
    for (int i = 2; i < newSkin.GetSectionCount(); ++i)
    {
        auto picture = std::make_unique<SkinImage> (this);
        // A name without a picture adds nothing, so the array has no gaps. A skin of four sections
        // is asked for led_1 and led_2.
        if (picture->LoadFromSkin (newSkin, "led_" + juce::String (i - 1)))
            stepPictures.add (picture.release());
    }
    repaint();
}

void PSLED::OnSkinUnloaded()
{
    onPictures.Clear();
    offPictures.Clear();
    stepPictures.clear();
}

void PSLED::paint (juce::Graphics& g)
{
    if (drawnLamp)
        DrawLamp (g);
    else
        DrawPictures (g);
}

void PSLED::DrawLamp (juce::Graphics& g) const
{
    // The lamp's geometry follows the LED's size, which is set after the colour.
    const float width = (float) getWidth(), height = (float) getHeight();
    // Half the outline falls outside the ellipse, so the inset of one rim keeps it within the LED:
    // at width 20 the rim is 3 and the outline begins at 1.5.
    const float rim = juce::jmax (0.1f, width * 0.15f);
    const juce::Rectangle<float> lamp (rim, rim, juce::jmax (0.0f, width - 2.0f * rim), juce::jmax (0.0f, height - 2.0f * rim));

    const auto lit = juce::Colour (colour);
    const auto shade = [&] (float saturation, float value, bool on)
    {
        return on ? juce::Colour (lit.getHue(), saturation, value, lit.getFloatAlpha())
                  : juce::Colour (0.0f, 0.0f, value, 1.0f);
    };
    const bool on = brightness >= 0.4;
    juce::ColourGradient fill (shade (0.36f, on ? 0.95f : 0.45f, on), lamp.getCentre(),
                               shade (1.0f, on ? 0.44f : 0.0f, on), { 0.0f, 0.0f }, true);
    fill.addColour (0.45, shade (0.62f, on ? 1.0f : 0.5f, on));
    fill.addColour (0.75, shade (1.0f, on ? 0.88f : 0.38f, on));

    g.setGradientFill (fill);
    g.fillEllipse (lamp);
    g.setColour (juce::Colours::black);
    g.drawEllipse (lamp, rim);
}

void PSLED::DrawPictures (juce::Graphics& g)
{
    const int steps = stepPictures.size();
    if (steps > 0)
    {
        // Off, the steps and on share 0..1 in equal bands. Three steps make five bands: 0.19 gives
        // 0 (off), 0.5 gives 2 (the second step), and 1.0 gives 5, which the limit brings back to
        // 4 (on).
        const int index = juce::jmin (steps + 1, (int) ((double) (steps + 2) * brightness));
        if (index <= 0)
            offPictures.Draw (g, SkinImage::StateNormal);
        else if (index == steps + 1)
            onPictures.Draw (g, SkinImage::StateNormal);
        else
            stepPictures[index - 1]->Draw (g, SkinImage::StateNormal);
        return;
    }

    if (brightness == 0.0)
    {
        offPictures.Draw (g, SkinImage::StateNormal);
    }
    else if (brightness == 1.0)
    {
        onPictures.Draw (g, SkinImage::StateNormal);
    }
    else
    {
        g.beginTransparencyLayer ((float) (1.0 - brightness));
        offPictures.Draw (g, SkinImage::StateNormal);
        g.endTransparencyLayer();
        g.beginTransparencyLayer ((float) brightness);
        onPictures.Draw (g, SkinImage::StateNormal);
        g.endTransparencyLayer();
    }
}

void PSLED::visibilityChanged()
{
    FollowVisibilityForSkin (isVisible());
}
