#include "editor/toolbar/CustomGenericToolbarItem.h"

CustomGenericToolbarItem::CustomGenericToolbarItem (int id)
    : juce::ToolbarItemComponent (id, {}, false)
{
}

void CustomGenericToolbarItem::SetContent (juce::Component* component)
{
    content = component;
    if (component == nullptr)
        return;
    component->setVisible (true);
    addAndMakeVisible (component);
    component->setTopLeftPosition (getContentArea().getPosition());
    if (auto* toolbar = findParentComponentOfClass<juce::Toolbar>())
        toolbar->resized();
}

bool CustomGenericToolbarItem::getToolbarItemSizes (int toolbarDepth, bool isVertical, int& preferredSize,
                                                    int& minSize, int& maxSize)
{
    const int length = content != nullptr ? (isVertical ? content->getHeight() : content->getWidth()) : toolbarDepth;
    preferredSize = minSize = maxSize = juce::jmax (1, length);
    return true;
}

void CustomGenericToolbarItem::contentAreaChanged (const juce::Rectangle<int>& newArea)
{
    if (content != nullptr)
        content->setTopLeftPosition (newArea.getPosition());
}
