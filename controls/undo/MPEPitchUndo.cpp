/*
 * Switches the MPE pitch value between its states before and after an edit, with undo and redo
 * sharing Apply.
 */
#include "controls/undo/MPEPitchUndo.h"
#include "core/PSCore.h"
#include "midi/mpe/MPEManager.h"

MPEPitchUndo::MPEPitchUndo (PSCore& owner, int before, int after)
    : core (owner), undoValue (before), redoValue (after)
{
}

bool MPEPitchUndo::perform()
{
    // UndoManager calls perform when the step is added, so only later calls are redos.
    if (skipFirstPerform)
    {
        skipFirstPerform = false;
        return true;
    }
    Apply (redoValue);
    return true;
}

bool MPEPitchUndo::undo()
{
    Apply (undoValue);
    return true;
}

void MPEPitchUndo::Apply (int pitchValue)
{
    if (core.MPE != nullptr)
        core.MPE->ApplyPitchValue (pitchValue);
}
