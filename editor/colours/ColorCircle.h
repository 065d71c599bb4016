// The round swatch of the toolbar's cable-colour item; random colours show as a
// multicoloured disc.
#pragma once

#include "editor/colours/ColorSquare.h"
#include "controls/resources/SkinImage.h"

class ColorCircle : public ColorSquare
{
public:
    ColorCircle();

    void paint (juce::Graphics& g) override;

private:
    SkinImage randomIcon { this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColorCircle)
};
