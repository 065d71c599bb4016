// The undo step of a cable edit: a connection, a disconnection, or a new colour for one
// cable. It names its two jacks by name and index, never by pointer or handle, and finds
// them again each time it runs.
#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>
#include "editor/cables/JackNames.h"

class Cable;
class PSCore;
class PSJack;

class CableUndo : public juce::UndoableAction
{
public:
    enum Kind { Connect = 0, Disconnect = 1, ColourChange = 2 };

    // A connection or disconnection already made: adding the step only arms it.
    CableUndo (PSCore& core, int kind, int jack1Handle, int jack2Handle, juce::Colour colour);
    // A new colour for the cable, applied when the step is added.
    CableUndo (PSCore& core, Cable& cable, juce::Colour newColour);

    bool perform() override;
    // False, changing nothing, when either jack is gone.
    bool undo() override;
    int getSizeInUnits() override { return 48; }

private:
    Cable* CableOfPair (PSJack* jack1, PSJack* jack2) const;

    PSCore& core;
    JackNames::JackName end1, end2;
    int kind;
    juce::Colour colour1, colour2;
    bool skipFirstPerform;

    JUCE_DECLARE_NON_COPYABLE (CableUndo)
};
