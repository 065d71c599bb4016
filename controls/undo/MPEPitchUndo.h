// An undo step for the MPE pitch-bend settings. Each side is one pitch value: 0 when pitch
// bend is not used, else the range in semitones it is used with.
#pragma once

#include <juce_data_structures/juce_data_structures.h>

class PSCore;

class MPEPitchUndo : public juce::UndoableAction
{
public:
    MPEPitchUndo (PSCore& core, int undoValue, int redoValue);

    // The manager already made the change: the first perform only arms the step.
    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 16; }

private:
    void Apply (int pitchValue);

    PSCore& core;
    int undoValue;
    int redoValue;
    bool skipFirstPerform = true;

    JUCE_DECLARE_NON_COPYABLE (MPEPitchUndo)
};
