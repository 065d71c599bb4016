// The control that shows and edits a response curve: a line from a start value at one edge
// to an end value at the opposite edge, bent by one control point (quadratic) or two
// (cubic). It draws itself with colours rather than skin pictures, lets the user drag the
// curve, its control points and (when allowed) its end points, keeps the control points in
// the module state and tells change listeners when the shape changes.
#pragma once

#include "PSComponent.h"

class PSCurveControl : public juce::Component,
                       public PSComponent,
                       public juce::ChangeBroadcaster
{
public:
    // Hit codes of the parts of the control, also the drag modes.
    enum HitCode { HitCurve = 0, HitControlPoint1, HitControlPoint2, HitStartPoint, HitEndPoint, HitNothing };
    enum CurveType { Cubic = 0, Quadratic = 1 };
    static constexpr int NumColourStates = 4;
    // A colour setter's state that sets every entry.
    static constexpr int AllStates = 5;
    static constexpr juce::uint32 DefaultHandleColour = 0xffff3737;
    // The suffixes of the four state properties after the control's name.
    static const char* const StateSuffixes[4];

    explicit PSCurveControl (PSCore* owner);
    ~PSCurveControl() override = default;

    // Called when a drag has changed the curve.
    virtual void CurveEdited (int dragMode);

    void SetRange (float a, float b);
    void SetStartValue (float value);
    void SetEndValue (float value);
    void SetControlPoint1 (float x, float y);
    void SetControlPoint2 (float x, float y);
    void SetLineThickness (float thickness);
    void SetOutlineThickness (float thickness);
    void SetRoundedCorners (bool rounded);
    void SetEditable (bool editable);
    void SetHorizontal (bool horizontal);
    void SetCurveType (int type)            { curveType = type; }
    void SetSymmetry (int mode)             { symmetry = mode; }
    void SetCurveAmount (float value);
    void SetLevels (float start, float defaultLevel, float end);
    void SetStartPointDraggable (bool on)   { startDraggable = on; }
    void SetEndPointDraggable (bool on)     { endDraggable = on; }

    // States 0-3 set one entry, AllStates all four; any other state changes nothing.
    void SetBackgroundColor (juce::uint32 argb, int state) { SetColourEntry (backgroundColours, argb, state); }
    void SetOutlineColor (juce::uint32 argb, int state)    { SetColourEntry (outlineColours, argb, state); }
    void SetLineColor (juce::uint32 argb, int state)       { SetColourEntry (lineColours, argb, state); }
    void SetGuideColor (juce::uint32 argb, int state)      { SetColourEntry (guideColours, argb, state); }

    float GetRangeMinimum() const           { return rangeMinimum; }
    float GetRangeMaximum() const           { return rangeMaximum; }
    float GetStartValue() const             { return startValue; }
    float GetEndValue() const               { return endValue; }
    juce::Point<float> GetControlPoint1() const { return point1; }
    juce::Point<float> GetControlPoint2() const { return point2; }
    float GetLineThickness() const          { return lineThickness; }
    float GetOutlineThickness() const       { return outlineThickness; }
    bool HasRoundedCorners() const          { return roundedCorners; }
    bool IsEditable() const                 { return editable; }
    bool IsHorizontal() const               { return horizontal; }
    int GetSymmetry() const                 { return symmetry; }
    int GetCurveType() const                { return curveType; }
    int GetMouseState() const               { return mouseState; }
    // True from a press until its release.
    bool IsDragging() const                 { return mouseState == 2; }
    juce::uint32 GetBackgroundColor (int state) const { return backgroundColours[(size_t) juce::jlimit (0, 3, state)]; }
    juce::uint32 GetLineColor (int state) const       { return lineColours[(size_t) juce::jlimit (0, 3, state)]; }

    // The point of the curve at t (clamped to 0..1), in value units.
    juce::Point<float> EvaluateCurve (float t) const;
    // The control points as proportions of the range, swapped for a vertical curve:
    // x1, y1, x2, y2.
    std::array<float, 4> GetNormalizedControlPoints() const;
    // Pixel positions: start and end point; control point 1 and (cubic curves only, else
    // the second stays as given) control point 2.
    std::pair<juce::Point<float>, juce::Point<float>> GetEndPointPositions() const;
    void GetControlPointPositions (juce::Point<float>& first, juce::Point<float>& second) const;
    // The hit code of a point in the control.
    int HitTestCurve (juce::Point<int> p) const;

    //==============================================================================
    void Destroy() override;
    bool HasState() override                { return true; }
    void LoadState (const juce::ValueTree& state) override;
    void SaveState (juce::ValueTree& state) override;
    // The state lives under the control's name with a suffix per coordinate.
    bool IsStateStoredIn (const juce::ValueTree& state) override;
    void CollectResources (juce::Array<TezzResource*>&) override {}
    void ApplySkin (PSSkin&) override       {}
    juce::String GetTypeName() override;
    bool ShowsValueTooltip() override       { return true; }
    void SetValue (double value, bool updateControl, bool notifyModule, bool sendChangeMessage) override;
    void SetNormalizedValue (double value, bool updateControl, bool notifyModule, bool sendChangeMessage) override;
    void SetDoublePropertyValue (double value, const juce::String& propertyName,
                                 bool updateControl, bool notifyModule) override;
    double NormalizedToValue (double normalized) override { return normalized; }
    double ValueToNormalized (double) override            { return 0.0; }
    double GetNormalizedValue() override;
    double GetValue() override;
    bool IsValueControl() override          { return true; }
    bool CanEditValue() override            { return true; }
    bool HasPopupMenu() override            { return true; }
    bool IsDiscrete() override              { return false; }
    int GetNumSteps() override              { return 0; }
    bool InterceptsMouseClicks() override   { return editable; }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;

private:
    using ColourTable = std::array<juce::uint32, NumColourStates>;
    static void SetColourEntry (ColourTable& table, juce::uint32 argb, int state);

    float Clamp (float v) const;
    float Normalise (float v) const;
    // Control point 1 as symmetry makes it.
    juce::Point<float> EffectivePoint1() const;
    bool IsStraight() const;
    juce::Rectangle<int> HandleSquare (int code) const;
    bool HoverShowsHandles() const;
    juce::MouseCursor CursorFor (int code) const;
    // The property a state name stands for: 0..3, or -1.
    int PropertyIndex (const juce::String& propertyName) const;
    float* Coordinate (int index);

    int mouseState = 0;
    ColourTable backgroundColours {}, outlineColours {}, lineColours {}, guideColours {};
    float lineThickness = 1.0f;
    float outlineThickness = 0.0f;
    bool roundedCorners = true;
    float startValue = 0.5f, endValue = 0.5f;
    juce::Point<float> point1 { 0.5f, 0.5f }, point2 { 0.5f, 0.5f };
    juce::Point<float> dragStart { 0.5f, 0.5f };
    float defaultValue = 0.5f;
    float rangeMinimum = 0.0f, rangeMaximum = 1.0f;
    float cornerSize = 4.0f;
    bool editable = true;
    bool startDraggable = false, endDraggable = false;
    bool horizontal = true;
    int symmetry = 0;
    int curveType = Quadratic;
    std::array<juce::uint32, 4> handleColours { DefaultHandleColour, DefaultHandleColour,
                                                DefaultHandleColour, DefaultHandleColour };
    int dragMode = 0;
    int hoverCode = 0;
    int handleSize = 8;
    double straightTolerance = 0.01;

    JUCE_DECLARE_NON_COPYABLE (PSCurveControl)
};
