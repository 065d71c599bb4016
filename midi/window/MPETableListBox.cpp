/*
 * Sets up the table's columns and look; the content comes from a model. The column ids are those
 * of MPETableModel, whose refreshComponentForCell switches on them, so header and cells stay
 * matched even when the columns are shown in another order.
 */
#include "midi/window/MPETableListBox.h"
#include "midi/window/MPETableModel.h"

MPETableListBox::MPETableListBox (PSCore& owner)
    : core (owner)
{
    auto& columnHeader = getHeader();
    const struct { int id; const char* title; int width; } columns[] = {
        { MPETableModel::NameColumn, "Name", 105 },     { MPETableModel::ParamColumn, "Param", 75 },
        { MPETableModel::AbsoluteColumn, "Abs.", 35 },  { MPETableModel::BipolarColumn, "Bipolar", 50 },
        { MPETableModel::RangeColumn, "Amt/Range", 71 }, { MPETableModel::CurveColumn, "Curve", 40 }
    };
    // Each column can shrink to 30 pixels; -1 sets no upper limit.
    for (const auto& column : columns)
        columnHeader.addColumn (column.title, column.id, column.width, 30, -1, juce::TableHeaderComponent::defaultFlags);
    columnHeader.setPopupMenuActive (true);
    setRowHeight (36);
    getViewport()->setScrollBarsShown (true, true, false, false);
    setColour (juce::ListBox::backgroundColourId, juce::Colour (0xff24192f));
    setMouseClickGrabsKeyboardFocus (false);
}
