/*
 * Turns the MPE manager's assignments into table rows, and edits in the cells back into
 * assignments. A row number is an index into the manager's list, while an editor finds its link
 * through the control name in its properties, so edits do not depend on row order. Each edit takes
 * a fresh copy of the link, changes a field and hands it back through SetAssignment. A timer fills
 * liveValues, which paintCell draws as a bar beside the name. Refreshes and live repaints reach
 * the screen only once SetTable has been given the table.
 */
#include "midi/window/MPETableModel.h"
#include "midi/window/CellContainer.h"
#include "midi/window/MPEKnobContainer.h"
#include "midi/mpe/MPEManager.h"
#include "controls/MyComboBox.h"
#include "controls/MyCurveControl.h"
#include "controls/PSComponent.h"
#include "core/PSCore.h"
#include "core/PSHost.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"

namespace
{
    // Stamped on the editors at each refresh; FindLink reads it to get from a callback's component
    // to its control.
    const juce::Identifier mpeEditorName { "name" };
    // Holds "mode" or "polarity", because both toggle columns report to the same buttonClicked.
    const juce::Identifier mpeToggleType { "type" };

    // Gives null for an empty cell, a component that is no CellContainer, or content of another
    // type; the caller then builds a new editor.
    template <typename Editor>
    Editor* MPECellEditorOf (juce::Component* existing)
    {
        if (auto* holder = dynamic_cast<CellContainer*> (existing))
            return dynamic_cast<Editor*> (holder->GetContent());
        return nullptr;
    }

    // Compares without a tolerance, so sliderDragEnded skips only a drag that ends on exactly the
    // starting values.
    bool SameMPELink (const MPEAssignment& a, const MPEAssignment& b)
    {
        return a.handle == b.handle && a.controlName == b.controlName && a.control == b.control
               && a.dimension == b.dimension && a.polarity == b.polarity && a.absolute == b.absolute
               && a.min == b.min && a.max == b.max && a.amount == b.amount && a.curve == b.curve;
    }

    // Maps the curve control's 0..1 to the link's -1..1: 0.25 gives -0.5 and 0.5 gives 0. Results
    // outside the range are clamped.
    float MPECurveOf (double amount)
    {
        return (float) juce::jlimit (-1.0, 1.0, 2.0 * amount - 1.0);
    }
}

MPETableModel::MPETableModel (PSCore& owner)
    : core (owner)
{
    startTimer (20);
}

MPETableModel::~MPETableModel()
{
    // Stopped here because the Timer base is destroyed only after the members that timerCallback
    // uses.
    stopTimer();
}

int MPETableModel::getNumRows()
{
    return core.MPE != nullptr ? core.MPE->GetNumAssignments() : 0;
}

void MPETableModel::paintRowBackground (juce::Graphics& g, int, int width, int height, bool selected)
{
    g.fillAll (juce::Colour (0xff5a5a5a));
    g.setColour (juce::Colour (selected ? 0xffa188b9 : 0xff555555));
    g.drawRect (0, 0, width, height, 1);
}

// Paints the name column alone; the other columns show the components made by
// refreshComponentForCell.
void MPETableModel::paintCell (juce::Graphics& g, int row, int column, int width, int height, bool)
{
    MPEAssignment link;
    if (column != NameColumn || core.MPE == nullptr || ! core.MPE->GetAssignmentAt (row, link))
        return;

    // timerCallback sizes liveValues, so a row added since the last tick has no value yet and gets
    // its name without a bar.
    if (row < liveValues.size())
    {
        const int p = liveValues[row];
        g.setColour (juce::Colour (0xff7fffd4));
        // A one-sided bar rises from the bottom, its excess height clipped: at height 36 a value
        // of 0.5 gives p = 17 and a top edge at 18. With polarity 1 the bar grows from the middle,
        // here 17: 0.5 gives p = 8 and fills rows 9 to 16, while -0.5 gives p = -8 and fills rows
        // 17 to 24.
        if (link.polarity != 1)
            g.fillRect (0, height - 1 - p, 2, height);
        else if (const int middle = (height - 1) / 2; p >= 0)
            g.fillRect (0, middle - p, 2, p);
        else
            g.fillRect (0, middle, 2, -p);
        // Drawn after the bar, so the bottom two pixel rows are grey at any value.
        g.setColour (juce::Colour (0xff808080));
        g.fillRect (0, height - 2, 2, height - 1);
    }

    const juce::String text = link.control != nullptr ? link.control->GetDisplayName() : juce::String();
    if (text.isEmpty())
        return;
    g.setColour (juce::Colours::white);
    g.setFont (13.0f);
    g.drawText (text, 4, 0, width - 4, height, juce::Justification::centredLeft, true);
}

juce::Component* MPETableModel::refreshComponentForCell (int row, int column, bool, juce::Component* existing)
{
    // The table gives up existing with this call: it has to be returned or deleted. Held here, it
    // is deleted on every path that does not release it, including the early return for a row past
    // the end.
    std::unique_ptr<juce::Component> unused (existing);
    MPEAssignment link;
    if (core.MPE == nullptr || row >= getNumRows() || ! core.MPE->GetAssignmentAt (row, link))
        return nullptr;

    juce::Component* holder = nullptr;
    switch (column)
    {
        case ParamColumn:
        {
            auto* box = MPECellEditorOf<MyComboBox> (unused.get());
            holder = unused.get();
            if (box == nullptr)
            {
                box = new MyComboBox ("param", core.Gui.get(), 1, 0);
                box->setSize (40, 16);
                box->addListener (this);
                // Item ids are the dimension plus one, because JUCE keeps id 0 for "nothing
                // selected".
                for (int i = 0; i < 3; ++i)
                    box->addItem (MPEManager::GetDimensionName (i, true), i + 1);
                holder = new CellContainer (box, true, 20);
            }
            // Rewritten on each refresh, because the table reuses a cell's component for other
            // rows.
            box->getProperties().set (mpeEditorName, link.controlName);
            box->setSelectedId (link.dimension + 1, juce::dontSendNotification);
            break;
        }
        case AbsoluteColumn:
        case BipolarColumn:
        {
            // An absolute link gets no polarity toggle: holder stays null, so a toggle left from
            // before is deleted and the cell is blank.
            if (column == BipolarColumn && link.absolute == 1)
                break;
            const auto type = column == AbsoluteColumn ? "mode" : "polarity";
            auto* toggle = MPECellEditorOf<juce::ToggleButton> (unused.get());
            holder = unused.get();
            if (toggle == nullptr)
            {
                toggle = new juce::ToggleButton();
                toggle->setSize (20, 16);
                toggle->addListener (this);
                toggle->getProperties().set (mpeToggleType, type);
                holder = new CellContainer (toggle, false, 40);
                holder->setSize (40, 36);
            }
            toggle->getProperties().set (mpeEditorName, link.controlName);
            toggle->setToggleState ((column == AbsoluteColumn ? link.absolute : link.polarity) == 1, juce::dontSendNotification);
            break;
        }
        case RangeColumn:
        {
            // An absolute link has a Min and a Max knob, a relative one a single Amount. After a
            // mode change the count no longer matches, so a new container is built and the old one
            // is deleted with unused.
            const int count = link.absolute == 1 ? 2 : 1;
            auto* knobs = dynamic_cast<MPEKnobContainer*> (unused.get());
            if (knobs == nullptr || knobs->GetNumKnobs() != count)
            {
                knobs = new MPEKnobContainer (&core, this, count);
                for (int i = 0; i < count; ++i)
                {
                    auto* knob = knobs->GetKnob (i);
                    if (count == 2)
                    {
                        // ApplyKnob chooses the field by these names, so they must stay equal to
                        // the strings it tests.
                        knob->setName (i == 0 ? "Min" : "Max");
                        knob->SetRange (0.0, 1.0, 0.5, false, 0);
                        knob->SetDefaultValue (0.5);
                    }
                    else
                    {
                        knob->setName ("Amount");
                        knob->SetRange (-1.0, 1.0, 0.0, true, 0);
                        knob->SetDefaultValue (0.0);
                    }
                }
            }
            holder = knobs;
            // Set without a notification: a set value must not come back as an edit.
            for (int i = 0; i < knobs->GetNumKnobs(); ++i)
            {
                auto* knob = knobs->GetKnob (i);
                knob->getProperties().set (mpeEditorName, link.controlName);
                knob->setValue (count == 2 ? (i == 0 ? link.min : link.max) : link.amount, juce::dontSendNotification);
            }
            break;
        }
        case CurveColumn:
        {
            auto* curve = MPECellEditorOf<MyCurveControl> (unused.get());
            holder = unused.get();
            if (curve == nullptr)
            {
                curve = new MyCurveControl (&core);
                curve->SetLevels (0.0f, 0.5f, 1.0f);
                curve->setSize (41, 29);
                curve->SetBackgroundColor (0xff24232f, PSCurveControl::AllStates);
                curve->SetOutlineColor (0xff373743, PSCurveControl::AllStates);
                curve->SetLineThickness (1.0f);
                curve->SetLineColor (0xffffffff, PSCurveControl::AllStates);
                curve->SetLineColor (0xffff0000, 0);
                curve->SetGuideColor (0xffc747b2, PSCurveControl::AllStates);
                curve->addChangeListener (this);
                holder = new CellContainer (curve, false, 40);
                holder->setSize (40, 36);
            }
            curve->getProperties().set (mpeEditorName, link.controlName);
            // The inverse of MPECurveOf: a stored curve of -0.5 is shown as 0.25.
            curve->SetCurveAmount ((link.curve + 1.0f) * 0.5f);
            break;
        }
        default:
            break;
    }
    // A reused component goes back to the table, so it must not be deleted here. If holder is a
    // new component or null, the old one is deleted on return.
    if (holder == unused.get())
        unused.release();
    return holder;
}

void MPETableModel::cellClicked (int row, int, const juce::MouseEvent& event)
{
    MPEAssignment link;
    if (core.MPE == nullptr || ! core.MPE->GetAssignmentAt (row, link))
        return;
    if (event.mods.isPopupMenu())
    {
        ShowRowMenu (link);
        return;
    }
    // A short fade shows where the linked control sits on the panel.
    if (link.control != nullptr)
        if (auto* component = link.control->GetComponent())
        {
            // fadeIn does nothing to a visible, fully opaque component, so the alpha has to drop
            // to 0 first.
            component->setAlpha (0.0f);
            juce::Desktop::getInstance().getAnimator().fadeIn (component, 250);
        }
}

void MPETableModel::sortOrderChanged (int column, bool forwards)
{
    // The manager's own list is reordered, which keeps row numbers equal to its indices.
    if (core.MPE != nullptr)
        core.MPE->SortAssignments (column, forwards);
    RefreshTable();
}

void MPETableModel::timerCallback()
{
    if (core.MPE == nullptr)
        return;
    const int count = core.MPE->GetNumAssignments();
    // Added elements start at 0, and values past the new count are dropped.
    liveValues.resize (count);
    for (int row = 0; row < count; ++row)
    {
        MPEAssignment link;
        if (! core.MPE->GetAssignmentAt (row, link))
            continue;
        auto* moduleControl = link.control != nullptr ? link.control->GetModuleControl() : nullptr;
        const double value = moduleControl != nullptr ? moduleControl->GetMPEValue() : 0.0;
        // Whole pixels for 36-pixel rows: 35 spans the full height less one, 17 the half on either
        // side of the middle. Truncation also saves repaints: one-sided values of 0.50 and 0.51
        // both give 17, so the row is left alone.
        const int p = (int) ((link.polarity == 1 ? 17.0 : 35.0) * value);
        if (p != liveValues[row])
        {
            liveValues.set (row, p);
            if (auto* shown = table.getComponent())
                shown->repaintRow (row);
        }
    }
}

//==============================================================================
PSComponent* MPETableModel::FindControl (const juce::String& controlName) const
{
    auto* panel = core.Gui != nullptr ? core.Gui->FindContainer() : nullptr;
    return panel != nullptr ? panel->FindComponentByName (controlName).get() : nullptr;
}

// The control is looked up by name on each call instead of being kept as a pointer, so an editor
// whose control is not on the panel has no effect. A true result also means that core.MPE is not
// null, which the callers rely on.
bool MPETableModel::FindLink (const juce::Component& editor, PSComponent*& control, MPEAssignment& link) const
{
    control = FindControl (editor.getProperties()[mpeEditorName].toString());
    return control != nullptr && core.MPE != nullptr && core.MPE->FindAssignment (control, link);
}

// updateContent makes the table ask for its rows and cell components again, and repaint covers the
// painted names and bars.
void MPETableModel::RefreshTable()
{
    if (auto* shown = table.getComponent())
    {
        shown->updateContent();
        shown->repaint();
    }
}

void MPETableModel::buttonClicked (juce::Button* button)
{
    PSComponent* control = nullptr;
    MPEAssignment link;
    if (! FindLink (*button, control, link))
        return;
    // JUCE flips the toggle before this callback, so this is the new state.
    const int state = button->getToggleState() ? 1 : 0;
    (button->getProperties()[mpeToggleType].toString() == "mode" ? link.absolute : link.polarity) = state;
    core.MPE->SetAssignment (*control, link, true);
    // The mode decides which knobs the row has and whether it has a polarity toggle, so the cells
    // must be rebuilt.
    RefreshTable();
}

void MPETableModel::comboBoxChanged (juce::ComboBox* box)
{
    PSComponent* control = nullptr;
    MPEAssignment link;
    // A selection equal to the stored dimension is no edit and must not leave an undo step.
    if (! FindLink (*box, control, link) || box->getSelectedId() == link.dimension + 1)
        return;
    link.dimension = box->getSelectedId() - 1;
    core.MPE->SetAssignment (*control, link, true);
    RefreshTable();
}

void MPETableModel::ApplyKnob (const juce::Slider& knob, MPEAssignment& link)
{
    const auto name = knob.getName();
    (name == "Min" ? link.min : name == "Max" ? link.max : link.amount) = knob.getValue();
}

// Keeps the link as it was before the drag, for sliderDragEnded to compare with and restore.
void MPETableModel::sliderDragStarted (juce::Slider* slider)
{
    PSComponent* control = nullptr;
    FindLink (*slider, control, dragStart);
}

// Stores the values passed on the way with the undo flag off. The table is not refreshed, as the
// knob already shows its value.
void MPETableModel::sliderValueChanged (juce::Slider* slider)
{
    PSComponent* control = nullptr;
    MPEAssignment link;
    if (! FindLink (*slider, control, link))
        return;
    ApplyKnob (*slider, link);
    core.MPE->SetAssignment (*control, link, false);
}

// By now sliderValueChanged has stored the end value. Dragging Amount from 0.2 to 0.5 therefore
// puts 0.2 back without an undo step and then sets 0.5 with one, so that undo leads to 0.2 and not
// to a value passed on the way.
void MPETableModel::sliderDragEnded (juce::Slider* slider)
{
    PSComponent* control = nullptr;
    MPEAssignment link;
    if (! FindLink (*slider, control, link))
        return;
    ApplyKnob (*slider, link);
    if (SameMPELink (link, dragStart))
        return;
    // The whole drag is one step from the state before it.
    core.MPE->SetAssignment (*control, dragStart, false);
    core.MPE->SetAssignment (*control, link, true);
}

void MPETableModel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto* curve = dynamic_cast<MyCurveControl*> (source);
    PSComponent* control = nullptr;
    MPEAssignment link;
    if (curve == nullptr || ! FindLink (*curve, control, link))
        return;

    // The curve control reports through the same message during and after a drag. While it lasts,
    // values are stored without an undo step.
    if (curve->IsDragging())
    {
        link.curve = MPECurveOf (curve->GetValue());
        core.MPE->SetAssignment (*control, link, false);
        return;
    }
    // After the gesture the starting curve is restored silently, then the final one is set with an
    // undo step. Moving the control from 0.5 to 0.75 restores a curve of 0 and records 0.5; if
    // both ends are equal, nothing is recorded.
    link.curve = MPECurveOf (curve->GetValueAtGestureStart());
    core.MPE->SetAssignment (*control, link, false);
    const float before = link.curve;
    link.curve = MPECurveOf (curve->GetValue());
    if (link.curve != before)
        core.MPE->SetAssignment (*control, link, true);
}

//==============================================================================
void MPETableModel::ShowRowMenu (const MPEAssignment& link)
{
    juce::PopupMenu menu;
    menu.addItem (RemoveItem, "Remove");
    menu.addSeparator();
    menu.addItem (RemoveAllItem, "Remove All");

    auto options = juce::PopupMenu::Options().withMousePosition();
    if (core.Gui != nullptr)
        options = options.withParentComponent (core.Gui.get());
    // Copied because the menu answers after this method has returned, when link may no longer
    // exist.
    const auto controlName = link.controlName;
    auto* self = this;
    // The table's life stands for the model's: MPETab declares the table after the model, so it is
    // destroyed first, and a null pointer here means that self must not be used.
    juce::Component::SafePointer<juce::TableListBox> alive (table.getComponent());
    menu.showMenuAsync (options, [self, alive, controlName] (int item)
    {
        if (alive != nullptr)
            self->PerformRowMenuItem (item, controlName);
    });
}

// A dismissed menu gives 0, which matches neither item and leads only to a refresh.
void MPETableModel::PerformRowMenuItem (int itemId, const juce::String& controlName)
{
    if (core.MPE == nullptr)
        return;
    if (itemId == RemoveItem)
    {
        // Looked up now, since the control may have gone while the menu was open.
        if (auto* control = FindControl (controlName))
            core.MPE->RemoveAssignment (*control, true);
    }
    else if (itemId == RemoveAllItem)
    {
        core.MPE->ClearAll (true);
    }
    RefreshTable();
}
