/*
 * Sizes a toolbar item around a control it does not own and keeps that control centred whenever
 * the item's area changes.
 */
#include "editor/toolbar/CustomGenericToolbarItem.h"

CustomGenericToolbarItem::CustomGenericToolbarItem (int id)
    : MyBorderToolbarItem (id, {})
{
}

void CustomGenericToolbarItem::SetComponent (juce::Component* component)
{
    if (component == nullptr)
        return;
    // Stored before setBounds, because a change of size runs resized and with it
    // contentAreaChanged, which centres whatever hosted points to.
    hosted = component;
    addAndMakeVisible (component);
    setBounds (getX(), getY(), component->getWidth(), component->getHeight());
}

bool CustomGenericToolbarItem::getToolbarItemSizes (int, bool isVertical, int& preferredSize, int& minSize, int& maxSize)
{
    if (isVertical)
        return false;
    preferredSize = hosted != nullptr ? hosted->getWidth() : EmptyWidth;
    minSize = MinimumWidth;
    maxSize = preferredSize;
    return true;
}

void CustomGenericToolbarItem::contentAreaChanged (const juce::Rectangle<int>&)
{
    if (hosted != nullptr)
        hosted->centreWithSize (hosted->getWidth(), hosted->getHeight());
}
