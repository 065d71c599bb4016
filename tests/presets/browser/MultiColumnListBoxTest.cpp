// The preset columns as a general list: how a size and a row count become columns, how the
// arrow keys move between rows and columns, and that only one row is selected across them.
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include "presets/browser/MultiColumnListBox.h"
#include "support/DesktopHelpers.h"

namespace
{
    // Rows that remember what the list asked of them.
    struct CountingListModel : public juce::ListBoxModel
    {
        int getNumRows() override { return rows; }
        void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
        void returnKeyPressed (int row) override { returned.push_back (row); }
        void listBoxItemClicked (int row, const juce::MouseEvent&) override { clicked.push_back (row); }

        int rows = 0;
        std::vector<int> returned;
        std::vector<int> clicked;
    };

    // The program's scroll bar width, whatever the default look.
    struct ElevenPixelBars : public juce::LookAndFeel_V4
    {
        int getDefaultScrollbarWidth() override { return 11; }
    };

    struct ColumnsCase
    {
        int width, height, border, rows;
        int rowsPerColumn;
        std::vector<std::pair<int, int>> ranges;
        int contentHeight;
    };
}

class MultiColumnListBoxTest : public ::testing::Test
{
protected:
    void SetUp() override { list.setLookAndFeel (&looks); }
    void TearDown() override { list.setLookAndFeel (nullptr); }

    std::vector<std::pair<int, int>> Ranges()
    {
        std::vector<std::pair<int, int>> ranges;
        for (int i = 0; i < list.GetNumColumns(); ++i)
            ranges.emplace_back (list.GetColumnModel (i).firstRow, list.GetColumnModel (i).lastRow);
        return ranges;
    }

    ElevenPixelBars looks;
    CountingListModel model;
    MultiColumnListBox list { &model };
};

TEST_F (MultiColumnListBoxTest, ColumnsFollowTheHeightTheRowCountAndTheScrollBar)
{
    const ColumnsCase cases[] {
        // Room for all three columns: 238 / 24 = 9 rows each.
        { 900, 240, 1, 20, 9, { { 0, 8 }, { 9, 17 }, { 18, 19 } }, 238 },
        // Too narrow: the scroll bar takes 11 pixels, (238 - 11) / 24 is still 9.
        { 600, 240, 1, 20, 9, { { 0, 8 }, { 9, 17 }, { 18, 19 } }, 238 - 11 },
        // Here the scroll bar costs a row, and so a column more.
        { 400, 240, 0, 30, 9, { { 0, 8 }, { 9, 17 }, { 18, 26 }, { 27, 29 } }, 240 - 11 },
        // Exactly full columns need no extra one.
        { 900, 48, 0, 4, 2, { { 0, 1 }, { 2, 3 } }, 48 },
        // An empty model still has one column, which shows no rows.
        { 900, 240, 1, 0, 9, { { 0, -1 } }, 238 },
        // No height at all: one row per column.
        { 900, 0, 1, 2, 1, { { 0, 0 }, { 1, 1 } }, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + "x" + juce::String (c.height) + " border " + juce::String (c.border)
                      + ", " + juce::String (c.rows) + " rows");
        model.rows = c.rows;
        list.borderThickness = c.border;
        list.setSize (c.width, c.height);
        list.UpdateColumns();

        EXPECT_EQ (list.rowsPerColumn, c.rowsPerColumn);
        EXPECT_EQ (Ranges(), c.ranges);
        EXPECT_EQ (list.GetColumnModel (0).getNumRows(), juce::jmax (0, c.ranges[0].second - c.ranges[0].first + 1));
        for (int i = 0; i < list.GetNumColumns(); ++i)
        {
            // Neighbours share one pixel of outline.
            EXPECT_EQ (list.GetColumn (i).getBounds(), juce::Rectangle<int> (i * 225, 0, 226, juce::jmax (1, c.height - 2 * c.border)));
            EXPECT_EQ (list.GetColumn (i).getName(), "list box " + juce::String (i));
        }
        EXPECT_EQ (list.GetContent().getWidth(), list.GetNumColumns() * 225);
        EXPECT_EQ (list.GetContent().getHeight(), c.contentHeight);
        EXPECT_EQ (list.GetViewport().getBounds(),
                   juce::Rectangle<int> (c.border, c.border, juce::jmax (0, c.width - 2 * c.border), juce::jmax (0, c.height - 2 * c.border)));
    }
}

TEST_F (MultiColumnListBoxTest, ArrowKeysMoveByRowAndColumnWrapUpAndDownAndLoadEachRowPassed)
{
    list.keyNavigation = true;
    model.rows = 8;

    // Before any layout there are no rows per column: keys are left alone.
    list.keyboardIndex = 3;
    EXPECT_FALSE (list.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_TRUE (model.returned.empty());

    // Three rows per column: 0-2, 3-5, 6-7.
    list.setSize (900, 72);
    ASSERT_EQ (list.rowsPerColumn, 3);
    struct Case
    {
        const char* what;
        int from, key, to;
        bool used;
    };
    const Case cases[] {
        { "down", 0, juce::KeyPress::downKey, 1, true },
        { "down from the last wraps", 7, juce::KeyPress::downKey, 0, true },
        { "up from the first wraps", 0, juce::KeyPress::upKey, 7, true },
        { "up", 4, juce::KeyPress::upKey, 3, true },
        { "left", 4, juce::KeyPress::leftKey, 1, true },
        { "left in the first column", 2, juce::KeyPress::leftKey, 2, false },
        { "right", 1, juce::KeyPress::rightKey, 4, true },
        { "right into a shorter column takes the last row", 5, juce::KeyPress::rightKey, 7, true },
        { "right in the last column", 6, juce::KeyPress::rightKey, 6, false },
        { "another key", 4, juce::KeyPress::homeKey, 4, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        list.SelectIndex (c.from, false);
        model.returned.clear();
        EXPECT_EQ (list.keyPressed (juce::KeyPress (c.key)), c.used);
        EXPECT_EQ (list.keyboardIndex, c.to);
        EXPECT_EQ (model.returned, c.used ? std::vector<int> { c.to } : std::vector<int>());
        // The row is selected in its own column, and only there.
        const int column = c.to / 3;
        for (int i = 0; i < list.GetNumColumns(); ++i)
            EXPECT_EQ (list.GetColumn (i).getSelectedRow(), i == column ? c.to - column * 3 : -1) << "column " << i;
    }

    // Keys with navigation off, and Down in an empty list, which asks for row 0.
    list.keyNavigation = false;
    EXPECT_FALSE (list.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    list.keyNavigation = true;
    model.rows = 0;
    list.UpdateColumns();
    list.SelectIndex (-1, false);
    model.returned.clear();
    EXPECT_TRUE (list.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (model.returned, std::vector<int> { 0 });
}

TEST_F (MultiColumnListBoxTest, AClickInOneColumnClearsTheSelectionOfTheOthers)
{
    model.rows = 8;
    list.setSize (900, 72);
    list.SelectIndex (1, false);
    ASSERT_EQ (list.keyboardIndex, 1);

    list.GetColumnModel (1).listBoxItemClicked (2, DesktopHelpers::MouseEventAt (list.GetColumn (1), {}, {}));

    EXPECT_EQ (model.clicked, std::vector<int> { 5 });
    EXPECT_EQ (list.GetColumn (0).getSelectedRow(), -1);
    // The keys no longer start from the row that was cleared.
    EXPECT_EQ (list.keyboardIndex, -1);
}

TEST_F (MultiColumnListBoxTest, SelectingARowOutOfSightScrollsToItsColumnUnlessTheScrollIsKept)
{
    model.rows = 60;
    list.setSize (460, 74);
    ASSERT_EQ (list.rowsPerColumn, 2);
    list.SelectIndex (40, true);
    EXPECT_EQ (list.GetViewport().getViewPositionX(), 0);
    list.SelectIndex (40, false);
    EXPECT_EQ (list.GetViewport().getViewPositionX(), 20 * 225);
    // A row in sight does not move the view.
    list.SelectIndex (41, false);
    EXPECT_EQ (list.GetViewport().getViewPositionX(), 20 * 225);
}
