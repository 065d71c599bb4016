// The rows of the browser's preset columns: the presets of the manager's current category,
// with a star on favourites, hover and selection colours, a click that loads and a right
// click that opens the preset's menu.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "controls/resources/SkinImage.h"

class PresetManager;
class MultiColumnListBox;

class PresetListBoxModel : public juce::ListBoxModel
{
public:
    PresetListBoxModel (PresetManager& manager, MultiColumnListBox* ownerList);

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& event) override;
    void returnKeyPressed (int lastRowSelected) override;
    void deleteKeyPressed (int) override {}

    MultiColumnListBox* owner;
    int selectedRow = -1;
    SkinImage starImage { nullptr };
    SkinImage starImageSelected { nullptr };

private:
    PresetManager& presets;
};
