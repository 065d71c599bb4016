// The lamp a module creates (and the editor's own MIDI light): a brightness 0..1 drawn as a
// red lamp in code until a skin or picture data gives it "led"/"ledOff" pictures, optional
// in-between "led_1", "led_2", ... steps, or a cross-fade between on and off. It flashes
// once or blinks on the millisecond counter, each cycle starting at a whole multiple of the
// period so that every LED blinking with the same period switches together.
#pragma once

#include <functional>
#include "controls/PSComponent.h"
#include "controls/resources/SkinImage.h"

class PSLED : public juce::Component,
              public PSComponent,
              public juce::SettableTooltipClient,
              private juce::MultiTimer
{
public:
    static constexpr int BlinkTimer = 1;
    static constexpr int BlinkPollMs = 40;
    // A lamp that lights again stays lit at least this long, however short its on time.
    static constexpr int MinimumRelitMs = 100;

    explicit PSLED (PSCore* owner);
    ~PSLED() override;

    // The drawn lamp in this colour.
    void SetColor (juce::uint32 argb);
    // Off and on pictures from SVG text or bitmap bytes; the LED takes the off picture's size.
    void SetImagesFromData (const void* offData, int offSize, const void* onData, int onSize);
    // Lit at its on level now, dark at the first timer tick at or after ms from now.
    void Flash (int ms);
    // Lit for onMs of every periodMs; either at 0 or less changes nothing but ends a flash.
    void Blink (int periodMs, int onMs);
    void StopBlink();

    // The millisecond counter the blinking follows; tests hand in their own.
    void SetClock (std::function<juce::uint32()> newClock) { clock = std::move (newClock); }

    double GetBrightness() const                { return brightness; }
    double GetOnLevel() const                   { return onLevel; }
    int GetOnTime() const                       { return onTime; }
    int GetPeriod() const                       { return period; }
    bool IsFlashing() const                     { return flash; }
    bool IsDrawnLamp() const                    { return drawnLamp; }
    bool IsBlinkTimerRunning() const            { return isTimerRunning (BlinkTimer); }
    int GetNumStepPictures() const              { return stepPictures.size(); }

    void timerCallback (int timerID) override;

    //==============================================================================
    // Limited to 0..1; NaN is refused.
    void SetValue (double value, bool updateControl, bool notifyModule, bool sendChangeMessage) override;
    double GetValue() override                  { return brightness; }
    void ApplySkin (PSSkin& skin) override;
    void OnSkinUnloaded() override;
    void Destroy() override;
    juce::String GetTypeName() override;

    void paint (juce::Graphics& g) override;
    void visibilityChanged() override;
    juce::String getTooltip() override          { return GetValueText(); }
    void mouseMove (const juce::MouseEvent& event) override         { ForwardMouseMove (event); }
    void mouseDrag (const juce::MouseEvent& event) override         { ForwardMouseDrag (event); }
    void mouseDown (const juce::MouseEvent& event) override         { ForwardMouseDown (event); }
    void mouseUp (const juce::MouseEvent& event) override           { ForwardMouseUp (event); }
    void mouseDoubleClick (const juce::MouseEvent& event) override  { ForwardMouseDoubleClick (event); }
    void mouseExit (const juce::MouseEvent& event) override         { ForwardMouseExit (event); }

private:
    void DrawLamp (juce::Graphics& g) const;
    void DrawPictures (juce::Graphics& g);

    double brightness = 0.0;
    double onLevel = 1.0;
    juce::uint32 colour = 0xffff0000;
    bool drawnLamp = true;
    SkinImage onPictures { this };
    SkinImage offPictures { this };
    juce::OwnedArray<SkinImage> stepPictures;
    int onTime = 10;
    int period = 20;
    juce::uint32 nextSwitch = 0;
    juce::uint32 periodStart = 0;
    bool flash = false;
    bool nanLogged = false;
    std::function<juce::uint32()> clock { [] { return juce::Time::getMillisecondCounter(); } };

    JUCE_DECLARE_NON_COPYABLE (PSLED)
};
