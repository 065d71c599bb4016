#include "editor/toolbar/PSToolbarItemFactory.h"
#include "editor/toolbar/CustomGenericToolbarItem.h"

namespace
{
    int IndexOfItem (juce::Toolbar& toolbar, int itemId)
    {
        for (int i = 0; i < toolbar.getNumItems(); ++i)
            if (toolbar.getItemId (i) == itemId)
                return i;
        return -1;
    }
}

int PSToolbarItemFactory::PlaceInToolbar (juce::Toolbar& toolbar, juce::Component& component)
{
    const int itemId = NextGenericItemId();
    toolbar.addItem (*this, itemId, IndexOfItem (toolbar, HelpItemId) + (itemId - (FirstGenericItemId - 1)));

    const int index = IndexOfItem (toolbar, itemId);
    if (auto* item = dynamic_cast<CustomGenericToolbarItem*> (toolbar.getItemComponent (index)))
        item->SetContent (&component);
    toolbar.resized();
    return itemId;
}

void PSToolbarItemFactory::getAllToolbarItemIds (juce::Array<int>& ids)
{
    ids.add (HelpItemId);
    for (int id = FirstGenericItemId; id < nextGenericItemId; ++id)
        ids.add (id);
}

void PSToolbarItemFactory::getDefaultItemSet (juce::Array<int>& ids)
{
    ids.add (HelpItemId);
}

juce::ToolbarItemComponent* PSToolbarItemFactory::createItem (int itemId)
{
    if (itemId == HelpItemId)
        return new juce::ToolbarButton (itemId, "Help", std::make_unique<juce::DrawableText>(), nullptr);
    if (itemId >= FirstGenericItemId && itemId <= LastGenericItemId)
        return new CustomGenericToolbarItem (itemId);
    return nullptr;
}
