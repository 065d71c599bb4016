// The needle meter a module creates: a "base" picture with a needle drawn from a pivot below
// the bottom edge, as long as the meter is high, swinging between the skin's start and end
// angles (degrees clockwise from straight up). The needle glides to each new level over two
// ticks of its 50 ms timer; only the box around the old and the new needle is repainted.
// It takes no mouse clicks.
#pragma once

#include "controls/MeterGlide.h"
#include "controls/PSComponent.h"
#include "controls/resources/SkinImage.h"

class PSAnalogVUMeter : public juce::Component,
                        public PSComponent,
                        public juce::SettableTooltipClient,
                        private juce::Timer
{
public:
    static constexpr int TimerMs = 50;
    static constexpr int GlideSteps = 2;
    // The skin's degrees become radians by this factor: 3.14 / 180, as skins made for
    // this shell were drawn against it.
    static constexpr float RadiansPerDegree = 0.017444445f;

    explicit PSAnalogVUMeter (PSCore* owner);
    ~PSAnalogVUMeter() override;

    // Advances the glide and moves the needle; without force only while the meter shows
    // and the level changed.
    void UpdateNeedle (bool force);

    float GetDisplayedLevel() const             { return displayedLevel; }
    juce::Point<int> GetNeedleTip() const       { return tip; }
    // Below the bottom edge, in the middle.
    juce::Point<float> GetPivot() const;
    float GetStartAngle() const                 { return startAngle; }
    float GetEndAngle() const                   { return endAngle; }

    void timerCallback() override               { UpdateNeedle (false); }

    //==============================================================================
    // NaN is refused; other levels are limited to 0..1.
    void SetValue (double value, bool updateControl, bool notifyModule, bool sendChangeMessage) override;
    double GetValue() override                  { return glide.GetTarget(); }
    void ApplySkin (PSSkin& skin) override;
    void OnSkinUnloaded() override;
    void Destroy() override;
    juce::String GetTypeName() override;

    void paint (juce::Graphics& g) override;
    void resized() override                     { UpdateNeedle (true); }
    void visibilityChanged() override;
    juce::String getTooltip() override          { return GetValueText(); }
    // Reached only while the module has the meter take mouse events.
    void mouseMove (const juce::MouseEvent& event) override         { ForwardMouseMove (event); }
    void mouseDrag (const juce::MouseEvent& event) override         { ForwardMouseDrag (event); }
    void mouseDown (const juce::MouseEvent& event) override         { ForwardMouseDown (event); }
    void mouseUp (const juce::MouseEvent& event) override           { ForwardMouseUp (event); }
    void mouseDoubleClick (const juce::MouseEvent& event) override  { ForwardMouseDoubleClick (event); }
    void mouseExit (const juce::MouseEvent& event) override         { ForwardMouseExit (event); }

private:
    SkinImage basePictures { this };
    float displayedLevel = 0.0f;
    float previousLevel = -1.0f;
    float startAngle = 0.0f;
    float endAngle = 0.0f;
    juce::uint32 needleColour = 0xff000000;
    int borderSize = 0;
    juce::Point<int> tip;
    MeterGlide glide;
    bool nanLogged = false;

    JUCE_DECLARE_NON_COPYABLE (PSAnalogVUMeter)
};
