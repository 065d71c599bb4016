// A two-state toolbar item; a click sends a change message and the toolbar's action sets
// the new state.
#pragma once

#include "editor/toolbar/MyBorderToolbarItem.h"
#include "controls/resources/SkinImage.h"

class CustomToolbarToggle : public MyBorderToolbarItem,
                            public juce::ChangeBroadcaster
{
public:
    // artKey names the pictures <artKey>-off-<state> and <artKey>-on-<state>.
    CustomToolbarToggle (int id, const juce::String& label, const juce::String& artKey);

    bool getToolbarItemSizes (int toolbarDepth, bool isVertical, int& preferredSize, int& minSize, int& maxSize) override;
    void paintButtonArea (juce::Graphics& g, int width, int height, bool isMouseOver, bool isMouseDown) override;
    void contentAreaChanged (const juce::Rectangle<int>&) override {}
    void mouseUp (const juce::MouseEvent& event) override;
    juce::String getTooltip() override { return tooltipText; }

    void SetTooltipText (const juce::String& newText) { tooltipText = newText; }
    void SetOn (bool shouldBeOn);
    bool IsOn() const { return on; }

    bool SkipNextClick = false;

private:
    juce::String tooltipText;
    SkinImage offPictures { this };
    SkinImage onPictures { this };
    bool on = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomToolbarToggle)
};
