#include "AnimationProgressMarker.h"

AnimationProgressMarker::AnimationProgressMarker()
{
    setInterceptsMouseClicks (false, false);
    setSize (1, 1);
}

void AnimationProgressMarker::SetPictures (const SkinImage& source)
{
    pictures.CopyFrom (source);
    const auto size = pictures.GetNaturalSize();
    setSize (size.x, size.y);
    repaint();
}

void AnimationProgressMarker::paint (juce::Graphics& g)
{
    pictures.Draw (g, SkinImage::StateNormal);
}
