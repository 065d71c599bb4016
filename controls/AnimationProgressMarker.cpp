/*
 * Copies a skin's pictures into the marker, fits its size to them and paints the normal one,
 * letting mouse clicks through.
 */
#include "AnimationProgressMarker.h"

AnimationProgressMarker::AnimationProgressMarker()
{
    setInterceptsMouseClicks (false, false);
    setSize (1, 1);
}

void AnimationProgressMarker::SetPictures (const SkinImage& source)
{
    pictures.CopyFrom (source);
    pictures.FitOwnerToPicture();
    repaint();
}

void AnimationProgressMarker::paint (juce::Graphics& g)
{
    pictures.Draw (g, SkinImage::StateNormal);
}
