// The rows of the browser's category list: the manager's category names, the current one
// highlighted, with the number of hits while a search runs. A choice is announced with a
// change message, after which the browser rebuilds the preset columns.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PresetManager;
class CategoryListBox;

class CategoryListBoxModel : public juce::ListBoxModel,
                             public juce::ChangeBroadcaster,
                             public juce::MouseListener
{
public:
    CategoryListBoxModel (PresetManager& manager, CategoryListBox& list);

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& event) override;
    // Return chooses the category, as a click does; it never loads a preset.
    void returnKeyPressed (int lastRowSelected) override;
    void deleteKeyPressed (int) override {}

private:
    void Choose (int row);

    PresetManager& presets;
    CategoryListBox& categoryList;
};
