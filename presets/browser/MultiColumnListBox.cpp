/*
 * Splits the model's rows over as many list boxes as the height demands and scrolls them sideways
 * in a viewport. UpdateColumns does the arithmetic and hands each column its range; selection,
 * arrow keys and hover then convert between model rows and columns by rowsPerColumn and the
 * columns' firstRow, so a changed row count needs a new layout first. The selection lives in the
 * columns' list boxes, while keyboardIndex and hoverIndex count rows of the full model.
 */
#include "presets/browser/MultiColumnListBox.h"

MultiColumnListBox::MultiColumnListBox (juce::ListBoxModel* fullModel) : model (fullModel)
{
    viewport.setScrollBarsShown (true, true);
    viewport.setSingleStepSizes (225, 1);
    viewport.setViewedComponent (&content, false);
    addAndMakeVisible (viewport);
    setWantsKeyboardFocus (true);
}

MultiColumnListBox::~MultiColumnListBox()
{
    // The desktop and the columns hold plain pointers to this listener, so both are told before it
    // goes.
    SetDesktopListening (false);
    for (auto* column : columns)
        column->removeMouseListener (this);
}

int MultiColumnListBox::ColumnsFor (int rows, int count) const
{
    // Rounds up and gives at least one column: at 24 rows a column, 50 rows need 2 + 1 = 3, 48
    // need 2, and an empty list still gets 1. The caller keeps rows at 1 or more, since it is the
    // divisor.
    const int quotient = count / rows;
    return quotient + ((count % rows != 0 || quotient == 0) ? 1 : 0);
}

void MultiColumnListBox::UpdateColumns()
{
    // After a layout the remembered column may hold other rows or be hidden, so the next mouse
    // move must not repaint the old row through it.
    hoverList = nullptr;
    const int width = getWidth();
    const int height = getHeight();
    const int count = model != nullptr ? model->getNumRows() : 0;

    int avail = height - 2 * borderThickness;
    if (avail < 0)
        avail = 1;
    int rows = juce::jmax (1, avail / juce::jmax (1, rowHeight));
    int cols = ColumnsFor (rows, count);

    bool scrollBarShows = false;
    if (cols * columnWidth > width)
    {
        // The horizontal scroll bar takes its height from the rows.
        const int bar = getLookAndFeel().getDefaultScrollbarWidth();
        // With 240 pixels, rows of 24 and a bar of 10, ten rows become nine, and 40 items then
        // take five columns instead of four.
        rows = juce::jmax (1, (avail - bar) / juce::jmax (1, rowHeight));
        cols = ColumnsFor (rows, count);
        scrollBarShows = true;
    }

    rowsPerColumn = rows;
    // Columns are kept and handed new rows rather than made anew: a long list has hundreds,
    // and making them again at every keystroke of a search would be felt.
    for (int i = 0; i < cols; ++i)
    {
        // Lists and their models are added in pairs, so one index serves both arrays.
        if (i == columns.size())
        {
            auto* columnModel = columnModels.add (new LimitedListModel (model, this, 0, -1));
            auto* column = columns.add (new juce::ListBox ("list box " + juce::String (i), columnModel));
            // Passing true includes the events of the row components nested inside the column,
            // where the mouse really is.
            column->addMouseListener (this, true);
            column->getViewport()->setScrollBarsShown (false, false);
            // Keys have to reach this component, since a single column could not move the
            // selection into its neighbour.
            column->setWantsKeyboardFocus (false);
            content.addChildComponent (column);
        }
        auto& columnModel = *columnModels[i];
        columnModel.firstRow = i * rows;
        // The last column may be short: with 24 rows a column and 50 items, the third holds
        // 48..49.
        columnModel.lastRow = juce::jmin (i * rows + rows - 1, count - 1);
        auto& column = *columns[i];
        // The same row number can now mean another model row, so the selection is dropped; a
        // caller that wants one calls SelectIndex afterwards.
        column.deselectAllRows();
        column.setRowHeight (juce::jmax (1, rowHeight));
        // Neighbouring columns share their outline pixel.
        column.setBounds (i * columnWidth, 0, columnWidth + 1, avail);
        column.setRowSelectedOnMouseDown (selectOnMouseDown);
        column.updateContent();
        // A column keeps its row components when its rows change, which repaint only when
        // their row number or selection changes.
        column.repaint();
        column.setVisible (true);
    }
    for (int i = cols; i < columns.size(); ++i)
    {
        columns[i]->deselectAllRows();
        columns[i]->setVisible (false);
    }
    numColumns = cols;

    // The content's x is the viewport's scroll offset, kept so that a new layout does not jump
    // back to the first column.
    content.setBounds (content.getX(), content.getY(), cols * columnWidth,
                       avail - (scrollBarShows ? viewport.getScrollBarThickness() : 0));
    viewport.setBounds (borderThickness, borderThickness, juce::jmax (0, width - 2 * borderThickness),
                        juce::jmax (0, height - 2 * borderThickness));
}

void MultiColumnListBox::RefreshColumns()
{
    for (int i = 0; i < numColumns; ++i)
    {
        columns[i]->updateContent();
        columns[i]->repaint();
    }
}

int MultiColumnListBox::ColumnIndexOf (const juce::ListBox* list) const
{
    // Hidden spare columns are left out of the search, so they give -1 just as a null or foreign
    // list does.
    for (int i = 0; i < numColumns; ++i)
        if (columns[i] == list)
            return i;
    return -1;
}

void MultiColumnListBox::SelectIndex (int m, bool keepScrollPosition)
{
    for (int i = 0; i < numColumns; ++i)
        columns[i]->deselectAllRows();
    // Cleared before the early returns, so a row that is negative or beyond the columns leaves
    // neither a selection nor a start for the arrow keys.
    keyboardIndex = -1;
    if (m < 0)
        return;

    const int col = rowsPerColumn > 0 ? juce::jmax (0, m / rowsPerColumn) : 0;
    if (col >= numColumns)
        return;
    // With 24 rows a column, model row 50 falls in column 2 and becomes its row 50 - 48 = 2.
    columns[col]->selectRow (m - columnModels[col]->firstRow, false, true);

    if (! keepScrollPosition)
    {
        const int half = columnWidth / 2;
        // Half a column is added to round the offset to the nearest column: at a width of 225, an
        // offset of 100 counts as column 0 and 120 as column 1.
        const int first = juce::jmax (0, (viewport.getViewPositionX() + half) / columnWidth);
        const int visible = (viewport.getWidth() - half) / columnWidth;
        if (m < rowsPerColumn * first || m > rowsPerColumn * (first + visible + 1))
            viewport.setViewPosition (columnWidth * col, 0);
    }
    keyboardIndex = m;
}

void MultiColumnListBox::paint (juce::Graphics& g)
{
    g.fillAll (findColour (juce::ListBox::backgroundColourId));
    if (borderThickness >= 1)
    {
        g.setColour (findColour (juce::ListBox::outlineColourId));
        g.drawRect (getLocalBounds(), borderThickness);
    }
}

void MultiColumnListBox::resized()
{
    UpdateColumns();
}

bool MultiColumnListBox::keyPressed (const juce::KeyPress& key)
{
    // Before the first layout there are no columns to move between.
    if (! keyNavigation || rowsPerColumn <= 0 || model == nullptr)
        return false;

    const int r = rowsPerColumn;
    const int count = model->getNumRows();
    int k = keyboardIndex;
    const int code = key.getKeyCode();
    if (code == juce::KeyPress::leftKey)
    {
        if (k / r - 1 >= 0)
            k = r * (k / r - 1) + k % r;
    }
    else if (code == juce::KeyPress::rightKey)
    {
        // The next column may be shorter: with 24 rows a column and 50 items, right from row 30
        // aims at 54 and stops at 49.
        if (k / r + 1 < numColumns)
            k = juce::jmin (r * (k / r + 1) + k % r, count - 1);
    }
    else if (code == juce::KeyPress::upKey)
    {
        // Up from the first row, or with no row selected, wraps to the last; down wraps the other
        // way.
        k = k <= 0 ? count - 1 : k - 1;
    }
    else if (code == juce::KeyPress::downKey)
    {
        k = k < count - 1 ? k + 1 : 0;
    }

    // Other keys, and arrows that lead nowhere, are reported as unused, so a parent can still take
    // them.
    if (k == keyboardIndex)
        return false;
    // Moving with the arrows counts as Return on the new row. The selection follows the call, so
    // it also holds if the model's reaction laid the columns out again.
    model->returnKeyPressed (k);
    SelectIndex (k, false);
    RefreshColumns();
    return true;
}

void MultiColumnListBox::mouseMove (const juce::MouseEvent& event)
{
    // A row lit by a right click keeps its highlight while a modal menu is open.
    if (juce::Component::getCurrentlyModalComponent() != nullptr)
        return;

    // Through the desktop listener the event can come from a component outside this one, so the
    // column is sought among the parents, and whatever is not a column in use counts as none.
    auto* list = dynamic_cast<juce::ListBox*> (event.eventComponent);
    if (list == nullptr && event.eventComponent != nullptr)
        list = event.eventComponent->findParentComponentOfClass<juce::ListBox>();
    const int columnIndex = ColumnIndexOf (list);
    if (columnIndex < 0)
        list = nullptr;

    const int old = hoverIndex;
    hoverIndex = -1;
    if (list != nullptr)
    {
        const auto position = list->getLocalPoint (event.eventComponent, event.position.toInt());
        const int row = position.x >= 0 && position.x < list->getWidth() ? list->getRowContainingPosition (position.x, position.y) : -1;
        if (row >= 0 && row < list->getModel()->getNumRows())
        {
            hoverIndex = row + columnModels[columnIndex]->firstRow;
            if (hoverIndex != old || list != hoverList)
                list->repaintRow (row);
        }
    }

    // hoverIndex has already changed, so this repaint removes the old highlight. The row is found
    // by the old column's own offset.
    if (hoverList != nullptr && old >= 0 && ColumnIndexOf (hoverList) >= 0)
        hoverList->repaintRow (old - columnModels[ColumnIndexOf (hoverList)]->firstRow);
    hoverList = list;
}

void MultiColumnListBox::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // The desktop listener also delivers wheel moves made over other components.
    if (event.eventComponent != this && ! isParentOf (event.eventComponent))
        return;
    if (wheel.deltaY == 0.0f)
        return;
    // One column per notch, snapped to whole columns.
    const double x = viewport.getViewPositionX();
    const double w = columnWidth;
    const int target = (int) (((wheel.deltaY > 0 ? x - w : x + w) / w + 0.5) * w);
    viewport.setViewPosition (target, 0);
}

void MultiColumnListBox::parentHierarchyChanged()
{
    SetDesktopListening (isShowing());
}

void MultiColumnListBox::SetDesktopListening (bool listen)
{
    // Hierarchy changes can repeat with the same outcome; the flag keeps adding and removing the
    // listener in pairs.
    if (listen == listeningToDesktop)
        return;
    listeningToDesktop = listen;
    if (listen)
        juce::Desktop::getInstance().addGlobalMouseListener (this);
    else
        juce::Desktop::getInstance().removeGlobalMouseListener (this);
}
