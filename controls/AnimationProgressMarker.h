// The marker the module moves along an envelope to show where the sounding note is. It
// ignores the mouse and shows the normal picture of its skin.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "controls/resources/SkinImage.h"

class AnimationProgressMarker : public juce::Component
{
public:
    AnimationProgressMarker();

    // Takes the pictures and the size of their normal picture (1 x 1 without one).
    void SetPictures (const SkinImage& source);

    void paint (juce::Graphics& g) override;

private:
    SkinImage pictures { this };

    JUCE_DECLARE_NON_COPYABLE (AnimationProgressMarker)
};
