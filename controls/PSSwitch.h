// The multi-position switch a module creates for a choice among a few settings: a lever, a
// rotary selector, anything with one picture per position. A click steps to the next
// position and back again (0, 1, 2, 1, 0, ...); a drag moves it like a short fader. The
// module, the host parameter and the undo history hear of it as of a knob.
#pragma once

#include "PSComponent.h"
#include "controls/resources/SkinImage.h"

class PSSwitch : public juce::Slider,
                 public PSComponent,
                 private juce::Slider::Listener,
                 private juce::LookAndFeel_V4
{
public:
    static constexpr int DefaultDragPixels = 40;
    // The range of a switch that has no positions yet.
    static constexpr double UnskinnedMaximum = 1000000.0;

    explicit PSSwitch (PSCore* owner);
    ~PSSwitch() override;

    int GetPositionCount() const    { return positions.size(); }
    // Pixels for a full drag: trunc (sensitivity x 40), held to 5..1000.
    void SetDragSensitivity (double sensitivity);
    // The control's default value and the Alt+click return value.
    void SetDefault (double value);
    // The last position a value may take: count - 1 once the skin gave positions.
    double GetHighestValue() const;
    // The position a value sets: whole (halves to even), inside the range and not above
    // the last position.
    double LegalValue (double value) const;

    //==============================================================================
    void Destroy() override;
    bool HasState() override                { return true; }
    void LoadState (const juce::ValueTree& state) override;
    void SaveState (juce::ValueTree& state) override;
    void ApplySkin (PSSkin& skin) override;
    juce::String GetTypeName() override;
    bool ShowsValueTooltip() override       { return true; }
    // Ignored while the user holds the switch; rounded to a whole position.
    void SetValue (double value, bool updateControl, bool notifyModule, bool sendChangeMessage) override;
    void SetNormalizedValue (double proportion, bool updateControl, bool notifyModule, bool sendChangeMessage) override;
    double NormalizedToValue (double proportion) override;
    // The nearest position, halves to the even one.
    double ValueForProportion (double proportion) override;
    double ValueToNormalized (double value) override;
    double GetNormalizedValue() override;
    double GetValue() override;
    bool IsValueControl() override          { return true; }
    bool CanEditValue() override            { return false; }
    bool IsDiscrete() override              { return true; }
    int GetNumSteps() override              { return positions.size(); }
    bool InterceptsMouseClicks() override   { return true; }

    //==============================================================================
    juce::String getTooltip() override;
    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void visibilityChanged() override;
    void startedDragging() override;
    void stoppedDragging() override;
    double snapValue (double attemptedValue, juce::Slider::DragMode dragMode) override;

private:
    void sliderValueChanged (juce::Slider* slider) override;
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                           float minimumPosition, float maximumPosition, juce::Slider::SliderStyle style,
                           juce::Slider& slider) override;

    void SetSliderValueFromCode (double value);
    void TellModule (double value, bool firstChange);
    // One click: the next position in the step direction, turning at either end.
    void StepOnce();

    juce::OwnedArray<SkinImage> positions;
    bool hover = false;
    double gestureStartValue = 0.0;
    // Read on the host's threads, which must not move the switch under the user's hand.
    std::atomic<bool> mouseIsDown { false };
    bool dragging = false;
    bool changeFromSetter = false;
    int stepDirection = 1;
    bool firstChangeOfGesture = false;
    // The press picked the switch as MIDI learn's target: it neither drags nor steps.
    bool pressTakenByLearn = false;
    // The change being made is the module's own: no value tooltip for it.
    bool moduleChange = false;

    JUCE_DECLARE_NON_COPYABLE (PSSwitch)
};
