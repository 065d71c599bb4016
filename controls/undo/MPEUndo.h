// An undo step for an MPE link: added, removed or changed. It keeps copies of the records,
// not the control, and finds the control again by the name in the record (or, for a record
// without a name, its handle) each time: a control the module has deleted since makes the
// step do nothing.
#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include "midi/mpe/MPEAssignment.h"

class PSCore;
class PSComponent;

class MPEUndo : public juce::UndoableAction
{
public:
    enum Kind
    {
        Add = 0,
        Remove = 1,
        Change = 2
    };

    // A change from one record to the other.
    MPEUndo (PSCore& core, const MPEAssignment& oldAssignment, const MPEAssignment& newAssignment);
    // An addition or a removal of the record.
    MPEUndo (PSCore& core, Kind kind, const MPEAssignment& assignment);

    // The manager already made the change: the first perform only arms the step.
    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 152; }

private:
    PSComponent* FindControl (const MPEAssignment& assignment) const;
    void SetLink (const MPEAssignment& assignment);
    void RemoveLink (const MPEAssignment& assignment);

    PSCore& core;
    Kind kind;
    MPEAssignment oldAssignment;
    MPEAssignment newAssignment;
    bool skipFirstPerform = true;

    JUCE_DECLARE_NON_COPYABLE (MPEUndo)
};
