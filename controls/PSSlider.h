// The linear control (a vertical or horizontal fader) a module creates for a value: a JUCE
// slider that is also a control of the module panel and its own look. It draws a track, an
// optional filled track and a handle from its skin, or a strip of whole-slider frames. Its
// value road is the knob's: the module hears every change, the host parameter follows the
// user's drags inside a gesture, each drag is one undo step.
//
// The geometry of the drawn handle (band, end insets, margins, shifts, overhang) is the
// module's to set; where a press lands on the value is JUCE's own linear slider rule and
// does not depend on it.
#pragma once

#include "PSValueSlider.h"
#include "controls/resources/SkinImage.h"

class PSSlider : public PSValueSlider
{
public:
    // style: a JUCE slider style; LinearVertical draws vertical, every other horizontal.
    PSSlider (PSCore* owner, int style);
    ~PSSlider() override;

    // Interval from steps as for knobs; range, value (without notification), double-click
    // value and the control's default value.
    void SetRange (double minimum, double maximum, double defaultSetting, int steps);
    // Pixels for a full drag = the slider's length now x sensitivity, within 25..1000.
    void SetDragSensitivity (double sensitivity);
    void SetSkewMidPoint (double middle);
    // The handle's size; the full-quality handle picture's own size switches it off.
    void SetThumbSize (int width, int height);
    // The thickness of the band that holds track and handle; the slider's full cross size
    // switches it off while the track picture is loaded.
    void SetTrackThickness (int pixels);
    void SetTrackInsets (int atMinimum, int atMaximum);
    void SetHandleMargins (int top, int bottom);
    // Horizontal handle offsets at the bottom and at the top of a vertical travel.
    void SetHandleShifts (int atMinimum, int atMaximum);
    void SetHitPathEnabled (bool on);
    void SetHitPathMargins (int left, int right, int top, int bottom);
    void SetHandleOverhang (bool on, int first, int second);
    // Rebuilds the click outline: cleared, and built only while it is on.
    void UpdateTrackPath();
    // The program's own pictures instead of a skin: a dark bar with light ends as the track
    // and a yellow disc as the handle; the slider takes the bar's size where it stands.
    void UseBuiltInPictures();

    bool IsVertical() const                        { return getSliderStyle() == juce::Slider::LinearVertical; }
    juce::Rectangle<int> GetHandleBounds() const   { return handleBounds; }
    // The area the track pictures were last drawn in.
    juce::Rectangle<int> GetTrackArea() const      { return trackArea; }
    const juce::Path& GetHitPath() const           { return hitPath; }
    bool IsHitPathEnabled() const                  { return hitPathOn; }
    bool HasCustomHandleSize() const               { return customHandleOn; }
    juce::Point<int> GetCustomHandleSize() const   { return { customHandleWidth, customHandleHeight }; }
    bool HasBand() const                           { return bandOn; }
    int GetBandThickness() const                   { return bandThickness; }
    int GetInsetAtMinimum() const                  { return insetAtMinimum; }
    int GetInsetAtMaximum() const                  { return insetAtMaximum; }
    juce::Point<int> GetHandleOverhang() const     { return { overhangFirst, overhangSecond }; }
    bool HasHandleOverhang() const                 { return overhangOn; }
    float GetHandleLengthRatio() const             { return handleLengthRatio; }

    //==============================================================================
    void ApplySkin (PSSkin& skin) override;
    void OnSkinUnloaded() override;
    juce::String GetTypeName() override;
    // Also ignored while the slider is disabled.
    void SetNormalizedValue (double proportion, bool updateControl, bool notifyModule, bool sendChangeMessage) override;
    int GetOutline (juce::Rectangle<int>* bounds, juce::Path* path) override;

    //==============================================================================
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void resized() override;
    bool hitTest (int x, int y) override;

    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                           juce::Slider& slider) override;

private:
    // The value the module hears: on the copied steps when there are any.
    double ValueForModule (double value) const override;
    void UpdateHandleLengthRatio();
    void UpdateHandleMask();
    void ClearPictures();

    SkinImage trackBack { this }, trackFilled { this }, handle { this };
    float handleLengthRatio = 0.2f;
    int customHandleWidth = 0, customHandleHeight = 0;
    bool customHandleOn = false;
    int bandThickness = 0;
    bool bandOn = false;
    bool hover = false;
    double minimumCopy = 0.0, maximumCopy = 0.0, intervalCopy = 0.0;
    juce::Rectangle<int> handleBounds;
    juce::Rectangle<int> trackArea;
    int shiftAtMinimum = 0, shiftAtMaximum = 0;
    int marginTop = 0, marginBottom = 0;
    bool hitPathOn = false;
    int hitLeft = 0, hitRight = 0, hitTop = 0, hitBottom = 0;
    juce::Path hitPath;
    int insetAtMinimum = 0, insetAtMaximum = 0;
    double handleAspect = 1.0;
    bool overhangOn = false;
    int overhangFirst = 0, overhangSecond = 0;
    juce::Image handleMask;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PSSlider)
};
