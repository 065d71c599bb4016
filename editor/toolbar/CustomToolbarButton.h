// A toolbar button drawn from its pictures; a left click released on it sends a change
// message, which the toolbar turns into the item's action.
#pragma once

#include "editor/toolbar/MyBorderToolbarItem.h"
#include "controls/resources/SkinImage.h"

class CustomToolbarButton : public MyBorderToolbarItem,
                            public juce::ChangeBroadcaster
{
public:
    // artKey names the pictures art/toolbar/<artKey>-normal|hover|pushed.svg.
    CustomToolbarButton (int id, const juce::String& label, const juce::String& artKey);

    bool getToolbarItemSizes (int toolbarDepth, bool isVertical, int& preferredSize, int& minSize, int& maxSize) override;
    void paintButtonArea (juce::Graphics& g, int width, int height, bool isMouseOver, bool isMouseDown) override;
    void contentAreaChanged (const juce::Rectangle<int>&) override {}
    void mouseUp (const juce::MouseEvent& event) override;
    juce::String getTooltip() override { return tooltipText; }

    void SetTooltipText (const juce::String& newText) { tooltipText = newText; }
    SkinImage& GetPictures() { return pictures; }

    // Set when a menu the item opened closes with the mouse over it: the release that may
    // follow must not open the menu again.
    bool SkipNextClick = false;

protected:
    SkinImage pictures { this };

private:
    juce::String tooltipText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomToolbarButton)
};
