// What the knob and the fader share: a JUCE slider that is also a control of the module
// panel and its own look, with one value road. The module hears every change, the host
// parameter follows the user's drags inside a gesture, each drag is one undo step (or
// marks the preset modified), the wheel turns it when the settings allow, and a change
// shows the value tooltip. Its value is saved under its name; it gives its skin up while
// hidden; a skin may draw it as a strip of whole-control frames instead of its own parts.
#pragma once

#include "PSComponent.h"
#include "controls/resources/SkinImage.h"
#include <atomic>

class PSValueSlider : public juce::Slider,
                      public PSComponent,
                      private juce::Slider::Listener,
                      public juce::LookAndFeel_V4
{
public:
    PSValueSlider (PSCore* owner, juce::Slider::SliderStyle style);
    ~PSValueSlider() override;

    bool IsFramesMode() const               { return framesMode; }
    int GetNumFrames() const                { return frames.size(); }

    // Unloads the skin and deletes the control.
    void Destroy() override;
    bool HasState() override                { return true; }
    // Only a number under the control's name: a damaged preset must not move it.
    void LoadState (const juce::ValueTree& state) override;
    void SaveState (juce::ValueTree& state) override;
    bool ShowsValueTooltip() override       { return true; }
    // Both ignored while the user holds the control; the value is made legal first.
    void SetValue (double value, bool updateControl, bool notifyModule, bool sendChangeMessage) override;
    void SetNormalizedValue (double proportion, bool updateControl, bool notifyModule, bool sendChangeMessage) override;
    double ValueForProportion (double proportion) override;
    // Linear over the range, ignoring the skew.
    double NormalizedToValue (double proportion) override;
    // Through the slider's mapping (range and skew).
    double ValueToNormalized (double value) override;
    double GetNormalizedValue() override;
    double GetValue() override;
    bool IsValueControl() override          { return true; }
    bool CanEditValue() override            { return true; }
    bool HasPopupMenu() override            { return true; }
    bool InterceptsMouseClicks() override   { return true; }
    bool TellsModuleAtOnce() override       { return true; }
    juce::String getTooltip() override      { return GetValueText(); }

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void visibilityChanged() override;
    // The frame strip's hit-test picture decides when there is one.
    bool hitTest (int x, int y) override;
    void startedDragging() override;
    void stoppedDragging() override;

protected:
    // None for 0 steps or fewer, the whole range for 1, else the range divided into
    // steps - 1 parts.
    static double IntervalForSteps (double minimum, double maximum, int steps);
    // Pixels for a full drag, truncated and held to 25..1000. Compared as a double first:
    // a huge or non-finite number must not reach an integer conversion.
    void SetDragPixels (double pixels);
    // Clamped into the range.
    virtual double LegalValue (double value) const;
    // The value the module hears for a value of the slider.
    virtual double ValueForModule (double value) const { return value; }
    // Whether a value tooltip shown for a change stays until the mouse moves.
    virtual bool TooltipStaysUntilMouseMoves() const { return false; }
    // Sets the slider from code: the module is told (if at all) by the caller, not by the
    // slider's change callback.
    void SetSliderValueFromCode (double value, bool notifyListeners);
    void TellModule (double value, bool firstChangeOfGesture);
    // With the left button while MIDI learn runs, the press picks the control as the learn
    // target; true then, and the press goes no further.
    bool PressPicksLearnTarget (const juce::MouseEvent& event);
    // The end of a press that picked the learn target; true when it was one.
    bool EndLearnPress();
    // A release while the control is disabled: true, after ending once the gesture that a
    // press made while it was enabled began.
    bool EndDisabledPress (const juce::MouseEvent& event);
    // Disabled, or hover while the pointer is over the control and no value is being typed
    // into its value tooltip, else normal.
    int PictureState (bool pointerOver) const;

    // Leaves frames mode and drops the frames; then, when the skin has "state0", loads the
    // frames "state0", "state1", ... up to the first missing one, the "hoverOverlay" and
    // the "hitTest" picture, and answers true. Without "state0" the hit-test picture stays
    // as it was.
    bool LoadFrames (PSSkin& newSkin);
    void ClearFrames();
    // The frame nearest the value; null without frames.
    SkinImage* FrameForValue();
    // The hover overlay over the area (the whole control when none), in the hover state only.
    void DrawHoverOverlay (juce::Graphics& g, int state, const juce::Rectangle<int>* area);

    double gestureStartValue = 0.0;
    // Read on the host's threads, which must not move the control under the user's hand.
    std::atomic<bool> mouseIsDown { false };
    bool dragging = false;
    bool changeFromSetter = false;
    bool firstChangeOfGesture = false;
    // The press picked the control as MIDI learn's target: it neither moves nor drags.
    bool pressTakenByLearn = false;
    // The change being made is the module's own: no value tooltip for it.
    bool moduleChange = false;

private:
    void sliderValueChanged (juce::Slider* slider) override;

    bool framesMode = false;
    juce::OwnedArray<SkinImage> frames;
    SkinImage hoverOverlay { this };
    bool hoverOverlayLoaded = false;
    SkinImage hitTestPicture { this };
    bool hitTestLoaded = false;

    JUCE_DECLARE_NON_COPYABLE (PSValueSlider)
};
