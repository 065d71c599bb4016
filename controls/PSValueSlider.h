// What the knob and the fader share: a JUCE slider that is also a control of the module
// panel and its own look, with one value road. The module hears every change, the host
// parameter follows the user's drags inside a gesture, each drag is one undo step (or
// marks the preset modified), the wheel turns it when the settings allow, and a change
// shows the value tooltip.
#pragma once

#include "PSComponent.h"
#include <atomic>

class PSValueSlider : public juce::Slider,
                      public PSComponent,
                      private juce::Slider::Listener,
                      public juce::LookAndFeel_V4
{
public:
    PSValueSlider (PSCore* owner, juce::Slider::SliderStyle style);
    ~PSValueSlider() override;

    bool HasState() override                { return true; }
    bool ShowsValueTooltip() override       { return true; }
    double GetNormalizedValue() override;
    double GetValue() override;
    bool IsValueControl() override          { return true; }
    bool CanEditValue() override            { return true; }
    bool HasPopupMenu() override            { return true; }
    bool InterceptsMouseClicks() override   { return true; }
    bool TellsModuleAtOnce() override       { return true; }
    juce::String getTooltip() override      { return GetValueText(); }

    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void startedDragging() override;
    void stoppedDragging() override;

protected:
    // The value the module hears for a value of the slider.
    virtual double ValueForModule (double value) const { return value; }
    // Whether a value tooltip shown for a change stays until the mouse moves.
    virtual bool TooltipStaysUntilMouseMoves() const { return false; }
    // Sets the slider from code: the module is told (if at all) by the caller, not by the
    // slider's change callback.
    void SetSliderValueFromCode (double value, bool notifyListeners);
    void TellModule (double value, bool firstChangeOfGesture);

    double gestureStartValue = 0.0;
    // Read on the host's threads, which must not move the control under the user's hand.
    std::atomic<bool> mouseIsDown { false };
    bool dragging = false;
    bool changeFromSetter = false;
    bool firstChangeOfGesture = false;

private:
    void sliderValueChanged (juce::Slider* slider) override;

    JUCE_DECLARE_NON_COPYABLE (PSValueSlider)
};
