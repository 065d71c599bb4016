/*
 * Replays one MPE link edit in either direction through core.MPE. The kind picks the operation:
 * undoing an Add removes the link and redoing it sets the link, a Remove does the reverse, and a
 * Change sets the old or the new record. SetLink and RemoveLink both do nothing without a panel, a
 * control or an MPE manager.
 */
#include "controls/undo/MPEUndo.h"
#include "controls/PSComponent.h"
#include "core/PSCore.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"
#include "midi/mpe/MPEManager.h"

MPEUndo::MPEUndo (PSCore& owner, const MPEAssignment& before, const MPEAssignment& after)
    : core (owner), kind (Change), oldAssignment (before), newAssignment (after)
{
}

// Both records hold the same assignment here, so an Add or a Remove may read either one.
MPEUndo::MPEUndo (PSCore& owner, Kind stepKind, const MPEAssignment& assignment)
    : core (owner), kind (stepKind), oldAssignment (assignment), newAssignment (assignment)
{
}

bool MPEUndo::perform()
{
    if (skipFirstPerform)
    {
        skipFirstPerform = false;
        return true;
    }

    if (kind == Remove)
        RemoveLink (oldAssignment);
    else
        SetLink (newAssignment);
    // True also when no link could be applied: on false from a redo, JUCE's UndoManager clears its
    // whole history.
    return true;
}

bool MPEUndo::undo()
{
    if (kind == Add)
        RemoveLink (oldAssignment);
    else
        SetLink (oldAssignment);
    return true;
}

PSComponent* MPEUndo::FindControl (const MPEAssignment& assignment) const
{
    auto* gui = core.Gui.get();
    auto* panel = gui != nullptr ? gui->FindContainer() : nullptr;
    if (panel == nullptr)
        return nullptr;
    return assignment.controlName.isNotEmpty() ? panel->FindComponentByName (assignment.controlName).get()
                                               : panel->FindComponentByHandle (assignment.handle).get();
}

void MPEUndo::SetLink (const MPEAssignment& assignment)
{
    if (auto* control = FindControl (assignment); control != nullptr && core.MPE != nullptr)
        core.MPE->SetAssignment (*control, assignment, false);
}

void MPEUndo::RemoveLink (const MPEAssignment& assignment)
{
    if (auto* control = FindControl (assignment); control != nullptr && core.MPE != nullptr)
        core.MPE->RemoveAssignment (*control, false);
}
