// The toolbar's cable-colour item: a round swatch inside a ring; a click opens the palette
// below the item, and what the palette gives goes out as the item's change message.
#pragma once

#include "editor/toolbar/MyBorderToolbarItem.h"
#include "editor/colours/ColorCircle.h"
#include "controls/resources/SkinImage.h"

class CustomToolbarColorPicker : public MyBorderToolbarItem,
                                 public juce::ChangeListener,
                                 public juce::ChangeBroadcaster,
                                 public juce::Button::Listener
{
public:
    CustomToolbarColorPicker (int id, const juce::String& label);
    ~CustomToolbarColorPicker() override;

    bool getToolbarItemSizes (int toolbarDepth, bool isVertical, int& preferredSize, int& minSize, int& maxSize) override;
    void paintButtonArea (juce::Graphics& g, int width, int height, bool isMouseOver, bool isMouseDown) override;
    void contentAreaChanged (const juce::Rectangle<int>&) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void buttonClicked (juce::Button*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    juce::String getTooltip() override { return getName(); }

    ColorCircle Swatch;

private:
    SkinImage pictures { this };
    bool pickerWasShowing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomToolbarColorPicker)
};
