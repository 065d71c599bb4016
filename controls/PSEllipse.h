// An ellipse the module draws on its panel, filling the control's bounds: filled, outlined
// or both. Decoration only: it takes no skin and lets clicks through.
#pragma once

#include "controls/ForwardsMouseToModule.h"
#include "controls/PSComponent.h"

class PSEllipse : public ForwardsMouseToModule<PSEllipse>,
                  public PSComponent
{
public:
    explicit PSEllipse (PSCore* owner);

    virtual juce::uint32 GetFillColor() const       { return fillColour; }
    virtual juce::uint32 GetOutlineColor() const    { return outlineColour; }
    virtual int GetOutlineThickness() const         { return outlineThickness; }

    // A colour with alpha 0 draws no fill or no outline; a thickness of 0 or less no outline.
    void SetFillColor (juce::uint32 argb);
    void SetOutlineColor (juce::uint32 argb);
    void SetOutlineThickness (int pixels);

    //==============================================================================
    void Destroy() override;
    void CollectResources (juce::Array<TezzResource*>&) override {}
    void ApplySkin (PSSkin&) override {}

    void paint (juce::Graphics& g) override;

private:
    juce::uint32 fillColour = 0xffa5a5a5;
    juce::uint32 outlineColour = 0xff232323;
    int outlineThickness = 0;

    JUCE_DECLARE_NON_COPYABLE (PSEllipse)
};
