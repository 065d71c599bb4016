// A straight line or arrow the module draws on its panel between two points given in the
// panel's coordinates. The control's bounds follow the points, grown on every side by a
// margin that leaves room for the thickness and the arrowhead; each time they change the
// bounds are written into the module's object for the line. Decoration only: it takes no
// skin and lets clicks through. Message thread only.
#pragma once

#include "controls/ForwardsMouseToModule.h"
#include "controls/PSComponent.h"

class PSLine : public ForwardsMouseToModule<PSLine>,
               public PSComponent
{
public:
    explicit PSLine (PSCore* owner);

    virtual juce::uint32 GetColor() const           { return colour; }
    virtual float GetThickness() const              { return thickness; }
    virtual int GetX1() const                       { return x1; }
    virtual int GetY1() const                       { return y1; }
    virtual int GetX2() const                       { return x2; }
    virtual int GetY2() const                       { return y2; }
    virtual bool IsArrow() const                    { return arrow; }
    virtual float GetArrowheadWidth() const         { return arrowheadWidth; }
    virtual float GetArrowheadLength() const        { return arrowheadLength; }
    virtual float GetMinimumMargin() const          { return 1.0f; }
    virtual void UpdateMargin();
    virtual void UpdateSize();
    virtual void UpdatePosition();
    // Margin, position and size in that order; then the bounds go to the module's object
    // and the line repaints.
    virtual void UpdateBounds();

    float GetMargin() const                         { return margin; }

    void SetColor (juce::uint32 argb);
    // Nothing is drawn while the thickness is 0 or less.
    void SetThickness (float pixels);
    // A moved end point repaints the whole editor, which also clears where the line was.
    void SetStart (int x, int y);
    void SetEnd (int x, int y);
    // Clears only the area the line covered before it moves.
    void SetPoints (int newX1, int newY1, int newX2, int newY2);
    // The head sits at the end point; it is drawn only while its width and length are
    // both above 0.
    void SetArrow (bool isArrow);
    void SetArrowheadWidth (float pixels);
    void SetArrowheadLength (float pixels);

    //==============================================================================
    void Destroy() override;
    void CollectResources (juce::Array<TezzResource*>&) override {}
    void ApplySkin (PSSkin&) override {}

    void paint (juce::Graphics& g) override;

private:
    void RepaintEditor (juce::Rectangle<int> areaInParent);

    juce::uint32 colour = 0xffa5a5a5;
    float thickness = 0.0f;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool arrow = false;
    float arrowheadWidth = 0.0f;
    float arrowheadLength = 0.0f;
    float margin = 1.0f;

    JUCE_DECLARE_NON_COPYABLE (PSLine)
};
