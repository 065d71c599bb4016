// A rectangle the module draws on its panel: filled, outlined or both, with optional round
// corners. Decoration only: it takes no skin and lets clicks through.
#pragma once

#include "controls/ForwardsMouseToModule.h"
#include "controls/PSComponent.h"

class PSRectangle : public ForwardsMouseToModule<PSRectangle>,
                    public PSComponent
{
public:
    explicit PSRectangle (PSCore* owner);

    virtual juce::uint32 GetFillColor() const       { return fillColour; }
    virtual juce::uint32 GetOutlineColor() const    { return outlineColour; }
    virtual int GetOutlineThickness() const         { return outlineThickness; }
    virtual int GetCornerSize() const               { return cornerSize; }

    // A colour with alpha 0 draws no fill or no outline; a thickness or corner size of 0 or
    // less draws no outline or square corners.
    void SetFillColor (juce::uint32 argb);
    void SetOutlineColor (juce::uint32 argb);
    void SetOutlineThickness (int pixels);
    void SetCornerSize (int pixels);

    //==============================================================================
    void Destroy() override;
    void CollectResources (juce::Array<TezzResource*>&) override {}
    void ApplySkin (PSSkin&) override {}

    void paint (juce::Graphics& g) override;

private:
    juce::uint32 fillColour = 0xff000000;
    juce::uint32 outlineColour = 0xff000000;
    int outlineThickness = 0;
    int cornerSize = 0;

    JUCE_DECLARE_NON_COPYABLE (PSRectangle)
};
