/*
 * Draws a fixed-width picture button and reports a left click through a change message. The
 * constructor loads the pictures first, since the toolbar later takes the item's width from them.
 */
#include "editor/toolbar/CustomToolbarButton.h"
#include "editor/toolbar/ToolbarArt.h"
#include "editor/toolbar/ToolbarPictureState.h"

CustomToolbarButton::CustomToolbarButton (int id, const juce::String& label, const juce::String& artKey)
    : MyBorderToolbarItem (id, label), tooltipText (label)
{
    ToolbarArt::LoadSet (pictures, artKey);
}

bool CustomToolbarButton::getToolbarItemSizes (int, bool isVertical, int& preferredSize, int& minSize, int& maxSize)
{
    if (isVertical)
        return false;
    preferredSize = minSize = maxSize = pictures.GetNaturalSize().x;
    return true;
}

void CustomToolbarButton::paintButtonArea (juce::Graphics& g, int, int, bool isMouseOver, bool isMouseDown)
{
    const bool disabled = ! isEnabled() || (getParentComponent() != nullptr && ! getParentComponent()->isEnabled());
    ToolbarPictureState::Draw (pictures, g, ToolbarPictureState::Choose (pictures, disabled, isMouseOver, isMouseDown));
}

void CustomToolbarButton::mouseUp (const juce::MouseEvent& event)
{
    const auto position = event.getPosition();
    // The message is delivered asynchronously, so the toolbar acts after this handler has
    // returned.
    if (! SkipNextClick && event.mods.isLeftButtonDown() && getLocalBounds().contains (position))
        sendChangeMessage();
    // Cleared on each release, even one that sent nothing, so the flag swallows one click at most.
    SkipNextClick = false;
    MyBorderToolbarItem::mouseUp (event);
}
