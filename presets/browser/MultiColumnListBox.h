// One list model shown as side-by-side columns of equal height that scroll sideways, so
// that a long list fills the width instead of one tall column. It knows nothing of what
// the rows are: rows are the model's, columns are rebuilt from scratch at every layout.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "presets/browser/LimitedListModel.h"
#include "presets/browser/NoKeyViewPort.h"

class MultiColumnListBox : public juce::Component
{
public:
    explicit MultiColumnListBox (juce::ListBoxModel* fullModel);
    ~MultiColumnListBox() override;

    // Lays the columns out afresh for the component's size and the model's row count, their
    // rows read again from the model and repainted.
    void UpdateColumns();
    // Selects a model row in its column (no row for m < 0); unless keepScrollPosition, the
    // view jumps to the row's column when the row is out of sight.
    void SelectIndex (int m, bool keepScrollPosition);
    // Reads and repaints the rows of the columns as they are laid out.
    void RefreshColumns();

    int GetNumColumns() const { return numColumns; }
    juce::ListBox& GetColumn (int i) const { return *columns[i]; }
    LimitedListModel& GetColumnModel (int i) const { return *columnModels[i]; }
    NoKeyViewPort& GetViewport() { return viewport; }
    juce::Component& GetContent() { return content; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void parentHierarchyChanged() override;

    juce::ListBoxModel* model;
    int columnWidth = 225;
    int rowHeight = 24;
    int rowsPerColumn = 0;
    // Model row under the mouse, and the column that last showed it.
    int hoverIndex = -1;
    juce::ListBox* hoverList = nullptr;
    // Model row the arrow keys start from.
    int keyboardIndex = -1;
    int borderThickness = 0;
    bool selectOnMouseDown = true;
    bool keyNavigation = false;

private:
    int ColumnsFor (int rows, int count) const;
    int ColumnIndexOf (const juce::ListBox* list) const;
    void SetDesktopListening (bool listen);

    NoKeyViewPort viewport;
    juce::Component content;
    juce::OwnedArray<juce::ListBox> columns;
    juce::OwnedArray<LimitedListModel> columnModels;
    // The columns in use; those after them wait hidden for a longer list.
    int numColumns = 0;
    bool listeningToDesktop = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiColumnListBox)
};
