// A toolbar item that holds one component of the module's panel as its content, at the
// component's own size.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class CustomGenericToolbarItem : public juce::ToolbarItemComponent
{
public:
    explicit CustomGenericToolbarItem (int id);

    // Takes the component as its child, shown; the component stays its owner's.
    void SetContent (juce::Component* component);
    juce::Component* GetContent() const { return content.getComponent(); }

    bool getToolbarItemSizes (int toolbarDepth, bool isVertical, int& preferredSize, int& minSize, int& maxSize) override;
    void paintButtonArea (juce::Graphics&, int, int, bool, bool) override {}
    void contentAreaChanged (const juce::Rectangle<int>& newArea) override;

private:
    juce::Component::SafePointer<juce::Component> content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomGenericToolbarItem)
};
