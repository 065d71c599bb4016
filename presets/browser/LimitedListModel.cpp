/*
 * Translates a column's own row numbers into the full model's by adding firstRow, so the shared
 * model needs no knowledge of columns. With firstRow 24, row 3 of the column is model row 27. A
 * click also has to visit the owner's other columns, because a list box knows only its own
 * selection.
 */
#include "presets/browser/LimitedListModel.h"
#include "presets/browser/MultiColumnListBox.h"

int LimitedListModel::getNumRows()
{
    // An empty model gives its one column the range 0..-1, which counts as no rows.
    if (lastRow < firstRow)
        return 0;
    return lastRow - firstRow + 1;
}

void LimitedListModel::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected)
{
    model->paintListBoxItem (row + firstRow, g, width, height, selected);
}

void LimitedListModel::listBoxItemClicked (int row, const juce::MouseEvent& event)
{
    const int modelRow = row + firstRow;
    for (int i = 0; i < owner->GetNumColumns(); ++i)
    {
        auto& column = owner->GetColumn (i);
        const int selected = column.getSelectedRow();
        if (selected < 0)
            continue;
        const int columnFirst = owner->GetColumnModel (i).firstRow;
        if (selected + columnFirst != modelRow)
        {
            column.deselectAllRows();
            // The arrow keys must not start from a row that has just lost its selection.
            if (selected + columnFirst == owner->keyboardIndex)
                owner->keyboardIndex = -1;
        }
    }
    model->listBoxItemClicked (modelRow, event);
}

void LimitedListModel::listBoxItemDoubleClicked (int row, const juce::MouseEvent& event)
{
    model->listBoxItemDoubleClicked (row + firstRow, event);
}

void LimitedListModel::deleteKeyPressed (int lastRowSelected)
{
    model->deleteKeyPressed (lastRowSelected + firstRow);
}

void LimitedListModel::returnKeyPressed (int lastRowSelected)
{
    model->returnKeyPressed (lastRowSelected + firstRow);
}

juce::String LimitedListModel::getTooltipForRow (int row)
{
    return model->getTooltipForRow (row + firstRow);
}
