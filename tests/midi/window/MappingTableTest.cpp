// The mapping manager as the model of the MIDI window's mapping table: which editors a row
// shows for its kind, each edit and its single undo step, sorting on every column, and
// live values following controls moved by MIDI.
#include <gtest/gtest.h>
#include "support/MappingFixture.h"
#include "support/DesktopHelpers.h"
#include "support/WaitUntil.h"
#include "controls/MyComboBox.h"
#include "controls/MyCurveControl.h"
#include "midi/window/CellContainer.h"
#include "midi/window/ControlKnobContainer.h"

namespace
{
    using Column = ControlMappingManager::ColumnId;

    // The cast picks the overload that takes a velocity from 0 to 127; the other one takes a float
    // from 0 to 1.
    juce::MidiMessage NoteOn (int note)      { return juce::MidiMessage::noteOn (1, note, (juce::uint8) 100); }
    juce::MidiMessage Pressure (int value)   { return juce::MidiMessage::channelPressureChange (1, value); }

    // Gives null when the cell is null, is no CellContainer or holds another kind of editor, so a
    // test can assert on one pointer. The editor still belongs to the cell, which must stay alive
    // while the pointer is used.
    template <typename Editor>
    Editor* ContentOf (const std::unique_ptr<juce::Component>& cell)
    {
        auto* holder = dynamic_cast<CellContainer*> (cell.get());
        return holder != nullptr ? dynamic_cast<Editor*> (holder->GetContent()) : nullptr;
    }

    // Puts a mapping into one comparable text: the raw message in hex, such as "b0 07 00" for
    // controller 7 at value 0, or "key 65" when there is no message and the key code counts.
    juce::String BytesOf (const MappingData& data)
    {
        return data.message.has_value() ? juce::String::toHexString (data.message->getRawData(), data.message->getRawDataSize())
                                         : juce::String ("key ") + juce::String (data.keycode);
    }
}

class MappingTableTest : public MappingFixture
{
protected:
    // The undo manager belongs to the core's Gui, so its history is emptied before a test starts
    // to count steps.
    MappingTableTest() { Undo().clearUndoHistory(); }

    juce::UndoManager& Undo() { return core.Gui->GetUndoManager(); }

    // The cell editor the table would show, owned by the test.
    std::unique_ptr<juce::Component> Cell (int row, int column)
    {
        // The null last argument means there is no earlier component to reuse, so the manager has
        // to hand out a new one, which the unique_ptr then deletes. The result is null for a
        // column that has no editor in that row.
        return std::unique_ptr<juce::Component> (Manager().refreshComponentForCell (row, column, false, nullptr));
    }

    // Counts by undoing until nothing is left and then redoing just as many steps, so mappings and
    // history end where they began. A test can therefore call this first and still undo the latest
    // step itself. The actions really run both ways during the count.
    int UndoSteps()
    {
        int steps = 0;
        while (Undo().undo())
            ++steps;
        for (int i = 0; i < steps; ++i)
            Undo().redo();
        return steps;
    }
};

TEST_F (MappingTableTest, EachKindShowsTheEditorsOfItsColumns)
{
    auto& control = NamedControl ("cutoff");
    // Built by hand with no message and no key code set, because the other cases all get one or
    // the other from their helper. The name and the handle tie it to the control.
    MappingData unset;
    unset.controlName = "cutoff";
    unset.controlHandle = control.GetHandle();
    // Each digit in the last field is the id of a column that gives an editor. Pressure skips 3,
    // while MMC and unset mappings stop at 4.
    const struct { const char* kind; MappingData data; int kindId; const char* columns; } cases[] = {
        { "note", MidiMapping (control, NoteOn (60)), ControlMappingManager::NoteKind, "23456" },
        { "CC", MidiMapping (control, CC (7, 0)), ControlMappingManager::ControllerKind, "234567" },
        { "MMC", MidiMapping (control, MMC (2)), ControlMappingManager::MMCKind, "234" },
        { "pressure", MidiMapping (control, Pressure (0)), ControlMappingManager::PressureKind, "24567" },
        { "key", KeyMapping (control, 'Q'), ControlMappingManager::KeyKind, "23456" },
        { "unset", unset, ControlMappingManager::UnsetKind, "234" },
    };
    for (const auto& c : cases)
    {
        // Emptying the table first keeps the case under test in row 0.
        Manager().ClearMappings (false);
        Manager().AddMapping (c.data);
        EXPECT_EQ (ControlMappingManager::GetMessageKindId (c.data), c.kindId) << c.kind;
        juce::String shown;
        for (int column = Column::NameColumn; column <= Column::CurveColumn; ++column)
            if (Cell (0, column) != nullptr)
                shown << column;
        EXPECT_EQ (shown, c.columns) << c.kind;
    }
    // One mapping is left from the last case, so row 1 lies past the end and must give no editor.
    EXPECT_EQ (Cell (1, Column::TypeColumn), nullptr);
}

TEST_F (MappingTableTest, TheValueBoxListsTheNumbersOfTheKindWithTheMappedOneSelected)
{
    auto& control = NamedControl ("cutoff");
    // The selected id is the mapped number plus one, since a juce::ComboBox keeps id 0 for
    // "nothing selected": note 60 gives 61 and controller 7 gives 8. Ids follow the number and not
    // the place in the list, as MMC 9 shows with id 10 in a box of eight items.
    const struct { MappingData data; int items; const char* first; const char* last; int selected; int columns; } cases[] = {
        { MidiMapping (control, NoteOn (60)), 128, "C-1", "G9", 61, 11 },
        { MidiMapping (control, CC (7, 0)), 128, "0 (Bank Select)", "127 (Poly Operation)", 8, 7 },
        { MidiMapping (control, MMC (9)), 8, "Stop", "Pause", 10, 1 },
        { KeyMapping (control, '3'), 36, "A", "9", '3' + 1, 7 },
    };
    for (const auto& c : cases)
    {
        Manager().ClearMappings (false);
        Manager().AddMapping (c.data);
        // The cell is kept in a variable because the box found inside it dies with it.
        const auto cell = Cell (0, Column::ValueColumn);
        auto* box = ContentOf<MyComboBox> (cell);
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->getNumItems(), c.items);
        EXPECT_EQ (box->getItemText (0), c.first);
        EXPECT_EQ (box->getItemText (c.items - 1), c.last);
        EXPECT_EQ (box->getSelectedId(), c.selected);
        EXPECT_EQ (box->GetMinimumColumns(), c.columns);
    }
}

TEST_F (MappingTableTest, ChoosingAKindReplacesTheMappingInOneUndoStep)
{
    auto& control = NamedControl ("cutoff");
    // A new kind starts from its own default instead of taking over controller 7: note 0x30 (48)
    // with velocity 0x64 (100), MMC command 2, pressure 100, or key 65, which is 'A'.
    const struct { int kindId; const char* bytes; } cases[] = {
        { ControlMappingManager::NoteKind, "90 30 64" },
        { ControlMappingManager::MMCKind, "f0 7f 00 06 02 f7" },
        { ControlMappingManager::PressureKind, "d0 64" },
        { ControlMappingManager::KeyKind, "key 65" },
    };
    for (const auto& c : cases)
    {
        Manager().ClearMappings (false);
        // Cleared after the rows, so that neither the emptying nor the steps of the previous case
        // enter the count below.
        Undo().clearUndoHistory();
        // A range of 0.2 to 0.9 rather than the full one shows that changing the kind carries the
        // range over.
        const auto before = MidiMapping (control, CC (7, 0), 0.2, 0.9);
        Manager().AddMapping (before);
        const auto cell = Cell (0, Column::TypeColumn);
        // The synchronous notification runs the change before the call returns, so the row can be
        // read on the next line.
        ContentOf<MyComboBox> (cell)->setSelectedId (c.kindId, juce::sendNotificationSync);

        const auto after = Manager().GetMappingData (0);
        EXPECT_EQ (BytesOf (after), c.bytes);
        EXPECT_DOUBLE_EQ (after.controller_min, 0.2);
        EXPECT_EQ (Undo().getUndoDescription(), "Mapped MIDI Control Type Changed");
        // One step also proves that AddMapping() above recorded none of its own.
        EXPECT_EQ (UndoSteps(), 1);
        Undo().undo();
        // Compares the whole mapping, so an undo that brought back the message but lost some other
        // field would fail here.
        EXPECT_EQ (Manager().GetMappingData (0), before) << c.bytes;
    }
}

TEST_F (MappingTableTest, ChoosingANumberRemapsInOneUndoStepAndRedoBringsItBack)
{
    auto& control = NamedControl ("cutoff");
    const auto before = MidiMapping (control, CC (7, 0));
    Manager().AddMapping (before);
    const auto cell = Cell (0, Column::ValueColumn);
    // Id 11 stands for controller 10, the 0a in the expected bytes. The value byte turns from 00
    // into 64 as well, so the message is made anew and not patched.
    ContentOf<MyComboBox> (cell)->setSelectedId (10 + 1, juce::sendNotificationSync);

    EXPECT_EQ (BytesOf (Manager().GetMappingData (0)), "b0 0a 64");
    EXPECT_EQ (Undo().getUndoDescription(), "Mapped MIDI Control Changed");
    EXPECT_EQ (UndoSteps(), 1);
    Undo().undo();
    EXPECT_EQ (Manager().GetMappingData (0), before);
    Undo().redo();
    EXPECT_EQ (BytesOf (Manager().GetMappingData (0)), "b0 0a 64");
}

TEST_F (MappingTableTest, ThePresetToggleMakesAMappingPresetOrGlobal)
{
    auto& control = NamedControl ("cutoff");
    Manager().AddMapping (MidiMapping (control, CC (7, 0)));
    const auto cell = Cell (0, Column::PresetColumn);
    auto* toggle = ContentOf<juce::ToggleButton> (cell);
    ASSERT_NE (toggle, nullptr);
    // The toggle shows the opposite of isGlobal: this mapping starts global and the toggle starts
    // off.
    EXPECT_FALSE (toggle->getToggleState());
    toggle->setToggleState (true, juce::sendNotificationSync);
    EXPECT_FALSE (Manager().GetMappingData (0).isGlobal);
    EXPECT_EQ (UndoSteps(), 1);
    Undo().undo();
    EXPECT_TRUE (Manager().GetMappingData (0).isGlobal);
}

TEST_F (MappingTableTest, AKnobDragChangesTheRangeLiveAndLeavesOneUndoStep)
{
    auto& control = NamedControl ("cutoff");
    Manager().AddMapping (MidiMapping (control, CC (7, 0), 0.0, 1.0));
    for (const int column : { (int) Column::MinColumn, (int) Column::MaxColumn })
    {
        // The second pass must not count the step that the first one left behind.
        Undo().clearUndoHistory();
        auto cell = Cell (0, column);
        // The range columns use their own container, so ContentOf() would not find the knob.
        // Casting to a reference throws on a wrong type, which fails the test at once.
        auto& knob = dynamic_cast<ControlKnobContainer&> (*cell).GetKnob();
        // 0.0 in the pass for the minimum and 1.0 in the pass for the maximum.
        const double start = knob.getValue();
        // The drag is played without a mouse: this call before the first value, sliderDragEnded()
        // after the last one.
        knob.startedDragging();
        knob.setValue (0.3, juce::sendNotificationSync);
        knob.setValue (0.6, juce::sendNotificationSync);
        const auto live = Manager().GetMappingData (0);
        EXPECT_DOUBLE_EQ (column == Column::MinColumn ? live.controller_min : live.controller_max, 0.6);
        // Both values have reached the mapping by now, yet nothing may be undoable until the drag
        // ends. With a step for each value, one undo would stop at 0.3 instead of returning to the
        // start.
        EXPECT_FALSE (Undo().canUndo());

        Manager().sliderDragEnded (&knob);
        EXPECT_EQ (UndoSteps(), 1);
        Undo().undo();
        const auto undone = Manager().GetMappingData (0);
        EXPECT_DOUBLE_EQ (column == Column::MinColumn ? undone.controller_min : undone.controller_max, start);
    }
}

TEST_F (MappingTableTest, AKnobDragThatEndsWhereItBeganRecordsNothing)
{
    auto& control = NamedControl ("cutoff");
    Manager().AddMapping (MidiMapping (control, CC (7, 0), 0.25, 1.0));
    auto cell = Cell (0, Column::MinColumn);
    auto& knob = dynamic_cast<ControlKnobContainer&> (*cell).GetKnob();
    knob.startedDragging();
    knob.setValue (0.5, juce::sendNotificationSync);
    // Back to the starting value after a detour to 0.5. What counts is the difference between
    // start and end, not that the knob moved, or the user would get an undo step that does
    // nothing.
    knob.setValue (0.25, juce::sendNotificationSync);
    Manager().sliderDragEnded (&knob);
    EXPECT_FALSE (Undo().canUndo());
}

TEST_F (MappingTableTest, ACurveDragIsOneUndoStepAndATypedCurveAnother)
{
    auto& control = NamedControl ("cutoff");
    Manager().AddMapping (MidiMapping (control, CC (7, 0), 0.0, 1.0, 0.0));
    auto cell = Cell (0, Column::CurveColumn);
    auto* curve = ContentOf<MyCurveControl> (cell);
    ASSERT_NE (curve, nullptr);
    // With 41 by 29 pixels the middle is the point (20, 14), where the press below lands.
    curve->setBounds (0, 0, 41, 29);

    // Pressed, dragged up in two moves and released: the curve follows live.
    const auto event = [&] (int y) { return DesktopHelpers::MouseEventAt (*curve, { 20, y }, { 20, 14 }, y != 14); };
    curve->mouseDown (event (14));
    curve->mouseDrag (event (10));
    // Posted messages are delivered before the mapping is read, so a change that is sent on
    // asynchronously has arrived.
    DeliverPostedMessages();
    const double during = Manager().GetMappingData (0).curve;
    // How far four pixels bend the curve is left to the control, so this asks only for a change.
    EXPECT_NE (during, 0.0);
    EXPECT_FALSE (Undo().canUndo());
    curve->mouseDrag (event (4));
    curve->mouseUp (event (4));
    DeliverPostedMessages();
    const double dragged = Manager().GetMappingData (0).curve;
    // The control works from 0 to 1 and the mapping from -1 to 1, hence twice the value less one:
    // 0.5 is the straight line, 0.
    EXPECT_DOUBLE_EQ (dragged, 2.0 * curve->GetValue() - 1.0);
    EXPECT_EQ (UndoSteps(), 1);

    curve->SetValueFromText (20.0, "20 exp");
    DeliverPostedMessages();
    // "20 exp" ends as -0.2, which is 0.4 on the control's own scale, since 2 * 0.4 - 1 = -0.2.
    EXPECT_NEAR (Manager().GetMappingData (0).curve, -0.2, 1e-6);
    EXPECT_EQ (UndoSteps(), 2);
    // Takes back the typed curve first and lands on the dragged one, so the two edits were not
    // joined into one step.
    Undo().undo();
    EXPECT_DOUBLE_EQ (Manager().GetMappingData (0).curve, dragged);
    Undo().undo();
    EXPECT_DOUBLE_EQ (Manager().GetMappingData (0).curve, 0.0);
}

TEST_F (MappingTableTest, AnEditorWhoseControlIsGoneChangesNothing)
{
    auto& control = NamedControl ("cutoff");
    Manager().AddMapping (MidiMapping (control, CC (7, 0)));
    const auto cell = Cell (0, Column::ValueColumn);
    auto* box = ContentOf<MyComboBox> (cell);
    // The editor finds its control through this property. Changing the name makes the lookup fail
    // as it would for a removed control, without having to destroy one.
    box->getProperties().set ("name", "nothing here");
    // Id 20 would mean controller 19, but the mapping has to keep its 07.
    box->setSelectedId (20, juce::sendNotificationSync);
    EXPECT_EQ (BytesOf (Manager().GetMappingData (0)), "b0 07 00");
    EXPECT_FALSE (Undo().canUndo());
}

TEST_F (MappingTableTest, EveryColumnSortsBothWays)
{
    auto& a = NamedControl ("a");
    auto& b = NamedControl ("b");
    auto& c = NamedControl ("c");
    a.SetDisplayName ("Attack");
    b.SetDisplayName ("Bend");
    c.SetDisplayName ("Cutoff");
    // a: CC 20, preset, 0.1..0.9, curve 0.5; b: note C4, global, 0.5..0.2, curve -0.5;
    // c: key, global, 0.3..0.6, curve 0.
    Manager().AddMapping (MidiMapping (a, CC (20, 0), 0.1, 0.9, 0.5, false));
    Manager().AddMapping (MidiMapping (b, NoteOn (60), 0.5, 0.2, -0.5, true));
    Manager().AddMapping (KeyMapping (c, 'K', 0.3, 0.6));

    // The letters are the control names from top to bottom. Forwards puts the largest first in the
    // text and range columns, while the curve column begins with the smallest, -0.5. On the preset
    // column b and c are equal and keep their order both ways, so backwards gives "bca" and not
    // the mirrored "cba".
    const struct { int column; const char* forwards; const char* backwards; } cases[] = {
        { Column::NameColumn, "cba", "abc" },
        { Column::TypeColumn, "bac", "cab" },      // "MIDI Note", "MIDI CC", "Keyboard"
        { Column::ValueColumn, "cba", "abc" },     // "K", "C4", "20"
        { Column::PresetColumn, "abc", "bca" },
        { Column::MinColumn, "bca", "acb" },
        { Column::MaxColumn, "acb", "bca" },
        { Column::CurveColumn, "bca", "acb" },
    };
    for (const auto& s : cases)
    {
        for (const bool forwards : { true, false })
        {
            // The rows are added once, so every sort starts from the order the one before it left,
            // which is what equal rows fall back on.
            Manager().sortOrderChanged (s.column, forwards);
            EXPECT_EQ (MappedNames().joinIntoString (""), forwards ? s.forwards : s.backwards)
                << "column " << s.column << (forwards ? " forwards" : " backwards");
        }
    }
}

TEST_F (MappingTableTest, LiveValuesFollowAControlMovedByMidi)
{
    auto& control = NamedControl ("cutoff");
    Manager().AddMapping (MidiMapping (control, CC (7, 0)));
    Manager().RefreshLiveValues();
    EXPECT_EQ (Manager().GetLiveValue (0), 0);

    for (const int value : { 64, 127, 10 })
    {
        // Message, tick, refresh: the live value is taken from the control, so the refresh has to
        // come after the control has moved.
        Manager().ProcessMidiMessage (CC (7, value));
        Tick();
        Manager().RefreshLiveValues();
        EXPECT_EQ (Manager().GetLiveValue (0), (int) (control.GetNormalizedValue() * 35.0)) << value;
        // Live values run from 0 to 35 and are cut, not rounded: 64 gives 17.6 and so 17, 127
        // gives 35, and 10 gives 2.7 and so 2. The full range and straight curve let the value
        // through unchanged.
        EXPECT_EQ (Manager().GetLiveValue (0), (int) (value / 127.0 * 35.0)) << value;
    }
}

TEST_F (MappingTableTest, RowsArePaintedWithTheirScopeColourAndTheLiveBar)
{
    auto& control = NamedControl ("cutoff");
    control.SetDisplayName ("Cutoff");
    Manager().AddMapping (MidiMapping (control, CC (7, 0), 0.0, 1.0, 0.0, false));
    // 127 brings the live value to its top, 35, for the bar checked at the end.
    Manager().ProcessMidiMessage (CC (7, 127));
    Tick();
    Manager().RefreshLiveValues();

    juce::Image row (juce::Image::ARGB, 130, 36, true);
    {
        // The block ends the Graphics object before any pixel is read, so that all its drawing has
        // reached the image.
        juce::Graphics g (row);
        Manager().paintRowBackground (g, 0, 130, 36, false);
        Manager().paintCell (g, 0, Column::NameColumn, 130, 36, false);
    }
    EXPECT_EQ (row.getPixelAt (60, 2).getARGB(), 0xff7e7389u);    // a preset mapping
    EXPECT_EQ (row.getPixelAt (60, 0).getARGB(), 0xff555555u);    // the outline
    EXPECT_EQ (row.getPixelAt (1, 5).getARGB(), 0xffff69b4u);     // the full live bar
}
