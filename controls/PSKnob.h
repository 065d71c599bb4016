// The rotary knob a module creates for a value: a JUCE slider that is also a control of
// the module panel. The module hears every value change, the host parameter follows the
// user's turns (with a gesture around each drag), and the knob's value is part of the
// saved module state under the knob's name.
#pragma once

#include "PSComponent.h"

class PSKnob : public juce::Slider,
               public PSComponent,
               private juce::Slider::Listener
{
public:
    explicit PSKnob (PSCore* owner);
    ~PSKnob() override;

    // Interval from steps: none for 0 or fewer, the whole range for 1, else the range
    // divided into steps - 1 parts. Also the double-click (and Alt+click) return value,
    // the ring and the value, set to the default without telling anyone. The control's
    // default value is left alone.
    void SetRange (double minimum, double maximum, double defaultSetting, bool panLikeRing, int steps);

    double GetRingValue() const { return ringValue; }
    bool IsPanLike() const      { return panLike; }

    //==============================================================================
    void Destroy() override;
    bool HasState() override                { return true; }
    void LoadState (const juce::ValueTree& state) override;
    void SaveState (juce::ValueTree& state) override;
    juce::String GetTypeName() override;
    bool ShowsValueTooltip() override       { return true; }
    // Ignored while the user holds the knob.
    void SetValue (double value, bool updateControl, bool notifyModule, bool sendChangeMessage) override;
    void SetNormalizedValue (double proportion, bool updateControl, bool notifyModule, bool sendChangeMessage) override;
    // Linear over the range, snapped to the interval when there is one.
    double NormalizedToValue (double proportion) override;
    // Through the slider's mapping (range and skew).
    double ValueToNormalized (double value) override;
    double GetNormalizedValue() override;
    double GetValue() override;
    bool IsValueControl() override          { return true; }
    bool CanEditValue() override            { return true; }
    bool InterceptsMouseClicks() override   { return true; }
    bool TellsModuleAtOnce() override       { return true; }

    //==============================================================================
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void startedDragging() override;
    void stoppedDragging() override;

private:
    void sliderValueChanged (juce::Slider* slider) override;
    // Clamped into the range and, with an interval, moved to the nearest step.
    double LegalValue (double value) const;
    // Sets the slider from code: the module is told (if at all) by the caller, not by the
    // slider's change callback.
    void SetSliderValueFromCode (double value, bool notifyListeners);
    void TellModule (double value, bool firstChangeOfGesture);

    double ringValue = 0.0;
    bool panLike = false;
    // Read on the host's threads, which must not move the knob under the user's hand.
    std::atomic<bool> mouseIsDown { false };
    bool changeFromSetter = false;
    bool firstChangeOfGesture = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PSKnob)
};
