// The toolbar's preset name: the current preset's display name in a frame that changes
// while the preset has unsaved changes. A click sends a change message (the toolbar opens
// the preset list), unless the list was open at the press: then the click only closes it.
#pragma once

#include "editor/toolbar/MyBorderToolbarItem.h"
#include "controls/resources/SkinImage.h"

class ToolbarPresetDisplay : public MyBorderToolbarItem,
                             public juce::Button::Listener,
                             public juce::ChangeBroadcaster
{
public:
    ToolbarPresetDisplay (int id, const juce::String& label);
    ~ToolbarPresetDisplay() override;

    bool getToolbarItemSizes (int toolbarDepth, bool isVertical, int& preferredSize, int& minSize, int& maxSize) override;
    void paintButtonArea (juce::Graphics& g, int width, int height, bool isMouseOver, bool isMouseDown) override;
    void contentAreaChanged (const juce::Rectangle<int>&) override {}
    void mouseDown (const juce::MouseEvent& event) override;
    void buttonClicked (juce::Button*) override;
    juce::String getTooltip() override { return Text; }

    // The shown name: the stored text, or "<Select Preset>" without one.
    juce::String GetShownText() const;
    juce::String Text;
    bool Modified = false;

    // Whether the preset list is showing; until the list exists it never is.
    std::function<bool()> IsListShowing;

private:
    SkinImage plainPictures { this };
    SkinImage modifiedPictures { this };
    bool listWasShowing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToolbarPresetDisplay)
};
