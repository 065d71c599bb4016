/*
 * Turns the manager's category names into list rows, fetching the names afresh whenever it draws,
 * counts or chooses, so a row number holds only while the names keep their order. Drawing compares
 * the row's name with the current category and ignores the selected flag the list box passes in. A
 * left click and Return both end in Choose, while a right click moves the hover highlight to the
 * row and opens the menu.
 */
#include "presets/browser/CategoryListBoxModel.h"
#include "presets/browser/CategoryListBox.h"
#include "presets/PresetManager.h"

CategoryListBoxModel::CategoryListBoxModel (PresetManager& manager, CategoryListBox& list)
    : presets (manager), categoryList (list)
{
}

int CategoryListBoxModel::getNumRows()
{
    return presets.GetCategoryNames().size();
}

void CategoryListBoxModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool)
{
    const auto names = presets.GetCategoryNames();
    const auto name = names[row];
    const auto current = presets.GetCurrentCategoryName (false);
    const auto colour = categoryList.findColour (juce::ListBox::textColourId);

    if (name == current)
    {
        g.fillAll (colour);
        g.setColour (juce::Colour (0xFF000000));
    }
    else if (row == categoryList.hoverRow)
    {
        g.fillAll (juce::Colour (0xFFE4D3FF));
        g.setColour (juce::Colour (0xFF000000));
    }
    else
    {
        g.setColour (colour);
    }

    // While a search runs, a category "Bass" with 12 hits reads "Bass (12)".
    const auto text = presets.GetSearchText().isNotEmpty()
                          ? name + " (" + juce::String (presets.GetSearchCount (name)) + ")"
                          : name;
    g.drawText (text, 4, 0, juce::jmax (width - 8, 0), juce::jmax (height, 0), juce::Justification::centredLeft, true);
}

void CategoryListBoxModel::listBoxItemClicked (int row, const juce::MouseEvent& event)
{
    const auto name = presets.GetCategoryNames()[row];
    if (event.mods.isRightButtonDown() || event.mods.isPopupMenu())
    {
        // Both the old and the new row are marked for repainting; the drawing comes later and
        // reads the hoverRow set below.
        if (categoryList.hoverRow >= 0)
            categoryList.repaintRow (categoryList.hoverRow);
        if (row != categoryList.hoverRow && row >= 0)
            categoryList.repaintRow (row);
        categoryList.hoverRow = row;
        presets.ShowCategoryMenu (event.getScreenPosition(), name);
        return;
    }
    Choose (row);
}

void CategoryListBoxModel::returnKeyPressed (int lastRowSelected)
{
    Choose (lastRowSelected);
}

void CategoryListBoxModel::Choose (int row)
{
    // Listeners hear of a choice only when SelectCategory returns true, so a refused one rebuilds
    // nothing.
    if (presets.SelectCategory (presets.GetCategoryNames()[row]))
        sendChangeMessage();
}
