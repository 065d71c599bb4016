/*
 * Draws one of two picture sets by its on flag and reports left clicks without changing that flag.
 * The state comes in through SetOn, which the toolbar feeds from the cable manager, so the picture
 * follows the program and not the click.
 */
#include "editor/toolbar/CustomToolbarToggle.h"
#include "editor/toolbar/ToolbarArt.h"
#include "editor/toolbar/ToolbarPictureState.h"

CustomToolbarToggle::CustomToolbarToggle (int id, const juce::String& label, const juce::String& artKey)
    : MyBorderToolbarItem (id, label), tooltipText (label)
{
    ToolbarArt::LoadSet (offPictures, artKey + "-off");
    ToolbarArt::LoadSet (onPictures, artKey + "-on");
}

bool CustomToolbarToggle::getToolbarItemSizes (int, bool isVertical, int& preferredSize, int& minSize, int& maxSize)
{
    if (isVertical)
        return false;
    // The width comes from the off pictures alone, so the item keeps its width when it switches.
    preferredSize = minSize = maxSize = offPictures.GetNaturalSize().x;
    return true;
}

void CustomToolbarToggle::paintButtonArea (juce::Graphics& g, int, int, bool isMouseOver, bool isMouseDown)
{
    auto& pictures = on ? onPictures : offPictures;
    const bool disabled = ! isEnabled() || (getParentComponent() != nullptr && ! getParentComponent()->isEnabled());
    ToolbarPictureState::Draw (pictures, g, ToolbarPictureState::Choose (pictures, disabled, isMouseOver, isMouseDown));
}

void CustomToolbarToggle::mouseUp (const juce::MouseEvent& event)
{
    if (! SkipNextClick && event.mods.isLeftButtonDown() && getLocalBounds().contains (event.getPosition()))
        sendChangeMessage();
    SkipNextClick = false;
    MyBorderToolbarItem::mouseUp (event);
}

// Sends no change message, so the toolbar can call it while refreshing without setting off the
// item's action.
void CustomToolbarToggle::SetOn (bool shouldBeOn)
{
    on = shouldBeOn;
    repaint();
}
