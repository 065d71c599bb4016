// The items of the editor's toolbar. Beside the editor's own items it makes the generic
// items that carry controls the module moved into the toolbar: ids count from 10000, one
// per control, and the items follow the "Help" item in the order the module added them.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <map>

class PSToolbarItemFactory : public juce::ToolbarItemFactory
{
public:
    static constexpr int HelpItemId = 23;
    static constexpr int FirstGenericItemId = 10000;
    static constexpr int LastGenericItemId = 10500;

    int NextGenericItemId() { return nextGenericItemId++; }

    // Gives the component an item of its own in the toolbar, right after the "Help" item
    // and the generic items placed before it. Returns the item's id.
    int PlaceInToolbar (juce::Toolbar& toolbar, juce::Component& component);

    void getAllToolbarItemIds (juce::Array<int>& ids) override;
    void getDefaultItemSet (juce::Array<int>& ids) override;
    juce::ToolbarItemComponent* createItem (int itemId) override;

private:
    int nextGenericItemId = FirstGenericItemId;
};
