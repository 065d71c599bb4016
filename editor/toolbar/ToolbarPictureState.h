// Which picture a toolbar item draws: pushed while pressed, hover while the mouse is over
// it, else normal; a disabled button or toggle takes its disabled picture when it has one.
#pragma once

#include "controls/resources/SkinImage.h"

namespace ToolbarPictureState
{
    inline int Choose (const SkinImage& pictures, bool disabled, bool over, bool down)
    {
        if (disabled && pictures.HasPicture (SkinImage::StateDisabled))
            return SkinImage::StateDisabled;
        const int state = down ? SkinImage::StatePushed : (over ? SkinImage::StateHover : SkinImage::StateNormal);
        return pictures.HasPicture (state) ? state : SkinImage::StateNormal;
    }

    // At the picture's own size at the item's top left.
    inline void Draw (SkinImage& pictures, juce::Graphics& g, int state)
    {
        const auto size = pictures.GetNaturalSize();
        const juce::Rectangle<int> area (0, 0, size.x, size.y);
        pictures.Draw (g, state, false, 0.0f, &area);
    }
}
