// A toolbar item that hosts one control of the module's panel, centred at the control's
// own size; without a control it is 250 pixels wide. The control stays the panel's.
#pragma once

#include "editor/toolbar/MyBorderToolbarItem.h"

class CustomGenericToolbarItem : public MyBorderToolbarItem
{
public:
    explicit CustomGenericToolbarItem (int id);

    // Shows the component as the item's child and gives the item its size.
    void SetComponent (juce::Component* component);
    juce::Component* GetComponent() const { return hosted.getComponent(); }

    bool getToolbarItemSizes (int toolbarDepth, bool isVertical, int& preferredSize, int& minSize, int& maxSize) override;
    void paintButtonArea (juce::Graphics&, int, int, bool, bool) override {}
    void contentAreaChanged (const juce::Rectangle<int>& newArea) override;

    static constexpr int EmptyWidth = 250;
    static constexpr int MinimumWidth = 5;

private:
    juce::Component::SafePointer<juce::Component> hosted;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomGenericToolbarItem)
};
