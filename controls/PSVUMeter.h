// The bar meter a module creates: a "base" picture with the "signal" picture drawn over the
// lit part, growing up from the bottom edge (or down from the top when the skin says
// "signalReversed"). A rise shows at the next tick of its 50 ms timer; a fall is spread
// over three ticks. Only the strip between the old and the new bar end is repainted.
#pragma once

#include "controls/MeterGlide.h"
#include "controls/PSComponent.h"
#include "controls/resources/SkinImage.h"

class PSVUMeter : public juce::Component,
                  public PSComponent,
                  public juce::SettableTooltipClient,
                  private juce::Timer
{
public:
    static constexpr int TimerMs = 50;
    static constexpr int FallSteps = 3;

    explicit PSVUMeter (PSCore* owner);
    ~PSVUMeter() override;

    // Shows the level at once, then sets it as the value.
    virtual void SetLevel (double level);

    float GetDisplayedLevel() const             { return displayedLevel; }
    bool IsSignalReversed() const               { return signalReversed; }

    // One tick of the meter's timer.
    void timerCallback() override;

    //==============================================================================
    // NaN is refused; other levels are limited to 0..1.
    void SetValue (double value, bool updateControl, bool notifyModule, bool sendChangeMessage) override;
    double GetValue() override                  { return glide.GetTarget(); }
    void ApplySkin (PSSkin& skin) override;
    void OnSkinUnloaded() override;
    void Destroy() override;
    juce::String GetTypeName() override;

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void visibilityChanged() override;
    juce::String getTooltip() override          { return GetValueText(); }
    void mouseMove (const juce::MouseEvent& event) override         { ForwardMouseMove (event); }
    void mouseDrag (const juce::MouseEvent& event) override         { ForwardMouseDrag (event); }
    void mouseDown (const juce::MouseEvent& event) override         { ForwardMouseDown (event); }
    void mouseUp (const juce::MouseEvent& event) override           { ForwardMouseUp (event); }
    void mouseDoubleClick (const juce::MouseEvent& event) override  { ForwardMouseDoubleClick (event); }
    void mouseExit (const juce::MouseEvent& event) override         { ForwardMouseExit (event); }

private:
    SkinImage basePictures { this };
    SkinImage signalPictures { this };
    bool signalReversed = false;
    float displayedLevel = 0.0f;
    float previousLevel = 0.0f;
    MeterGlide glide;
    bool nanLogged = false;

    JUCE_DECLARE_NON_COPYABLE (PSVUMeter)
};
