// One column of a MultiColumnListBox: the rows firstRow..lastRow of the full model, shown
// as rows 0.. of the column's own list box.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MultiColumnListBox;

class LimitedListModel : public juce::ListBoxModel
{
public:
    LimitedListModel (juce::ListBoxModel* fullModel, MultiColumnListBox* ownerList, int first, int last)
        : model (fullModel), owner (ownerList), firstRow (first), lastRow (last)
    {
    }

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    // Keeps one selected row across all columns, then passes the click on.
    void listBoxItemClicked (int row, const juce::MouseEvent& event) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent& event) override;
    void deleteKeyPressed (int lastRowSelected) override;
    void returnKeyPressed (int lastRowSelected) override;
    juce::String getTooltipForRow (int row) override;

    juce::ListBoxModel* model;
    MultiColumnListBox* owner;
    int firstRow;
    int lastRow;
};
