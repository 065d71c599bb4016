// The rotary knob a module creates for a value: a JUCE slider that is also a control of
// the module panel and its own look. It draws itself from its skin, either as a strip of
// whole-knob frames or as up to three layers turned with the value, optionally inside a
// ring lit up to the value. The module hears every value change, the host parameter
// follows the user's turns (with a gesture around each drag), each turn is one undo step,
// and the knob's value is part of the saved module state under the knob's name.
#pragma once

#include "PSValueSlider.h"
#include "controls/resources/SkinImage.h"

class PSKnob : public PSValueSlider
{
public:
    explicit PSKnob (PSCore* owner);
    ~PSKnob() override;

    // Interval from steps: none for 0 or fewer, the whole range for 1, else the range
    // divided into steps - 1 parts. Also the double-click (and Alt+click) return value,
    // the ring and the value, set to the default without telling anyone. The control's
    // default value is left alone.
    void SetRange (double minimum, double maximum, double defaultSetting, bool panLikeRing, int steps);
    // Pixels for a full drag: 250 / sensitivity, kept within 25..1000.
    void SetDragSensitivity (double sensitivity);
    // In degrees clockwise from twelve o'clock; an end not past the start goes one turn on.
    void SetRotaryRange (float startDegrees, float endDegrees);
    void SetSkew (double skew, bool symmetric);
    // The value that sits at the middle of the travel; ignored unless inside the range.
    void SetSkewMidPoint (double middle);
    // Drops the current ring; loads the ring skin resource of that id when it is a skin.
    void SetRingSkin (const ResourceId& id);
    // Stored as given: the drawing limits its proportion.
    void SetRingValue (double value);
    void SetRingFollowsValue (bool follows)   { ringFollowsValue = follows; }
    void SetLayerRotation (bool back, bool top, bool toppermost);
    void SetLinearSteps (bool linear)         { linearSteps = linear; }

    double GetRingValue() const               { return ringValue; }
    bool IsPanLike() const                    { return panLike; }
    bool GetRingFollowsValue() const          { return ringFollowsValue; }
    float GetRingWidth() const                { return ringWidth; }
    bool HasRing() const;
    bool GetLinearSteps() const               { return linearSteps; }
    // Back, top, toppermost.
    bool RotatesLayer (int layer) const       { return layer == 0 ? rotateBack : layer == 1 ? rotateTop : rotateToppermost; }

    //==============================================================================
    void CollectResources (juce::Array<TezzResource*>& resources) override;
    void ApplySkin (PSSkin& skin) override;
    void OnSkinUnloaded() override;
    juce::String GetTypeName() override;
    // Linear over the range, snapped to the interval when there is one.
    double NormalizedToValue (double proportion) override;

    //==============================================================================
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float proportion,
                           float startAngle, float endAngle, juce::Slider& slider) override;

protected:
    // One SVG document of the program's own artwork.
    struct SvgPicture
    {
        const char* data;
        int size;
    };
    // The program's own pictures for a knob that belongs to no module: the back, the top,
    // the ring's two layers and the ring's width in the ring pictures' pixels.
    void SetOwnPictures (SvgPicture back, SvgPicture top, SvgPicture dialOff, SvgPicture dialOn, float dialSize);

private:
    // Clamped into the range and, with an interval, moved to the nearest step.
    double LegalValue (double value) const override;
    // The linear-steps drag: the value at a proportion of the range, wrapping around by one
    // step past either end.
    double SteppedValue (double proportion) const;
    // A double click's value stays shown until the mouse moves.
    bool TooltipStaysUntilMouseMoves() const override { return doubleClicked; }
    void DragLinearSteps (const juce::MouseEvent& event);
    void ClearPictures();

    SkinImage knobBack { this }, knobTop { this }, knobToppermost { this };
    SkinImage ringOff { this }, ringOn { this };
    float ringWidth = 0.0f;
    bool panLike = false;
    PSSkin ringSkin;
    bool ringFollowsValue = true;
    double ringValue = 0.0;
    bool doubleClicked = false;
    bool rotateBack = false, rotateTop = true, rotateToppermost = true;
    bool linearSteps = false;
    double dragValue = 0.0;
    double valueAtMouseDown = 0.0;
    juce::Point<float> mouseDownPosition, lastPosition;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PSKnob)
};
