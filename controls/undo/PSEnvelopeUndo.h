// The undo step of one envelope node drag: the segment's time and level before and after,
// and whether the following segment, locked to this node's level, follows it. It keeps the
// envelope's name, not the envelope, and looks it up each time; an envelope that is gone
// makes the step fail.
#pragma once

#include <juce_data_structures/juce_data_structures.h>

class PSCore;

class PSEnvelopeUndo : public juce::UndoableAction
{
public:
    PSEnvelopeUndo (PSCore* core, const juce::String& controlName, double oldTime, double newTime,
                    double oldLevel, double newLevel, int segmentIndex, bool alsoNextLevel);

    // Applies the new values, also when the undo manager first takes the step.
    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 56; }

private:
    bool Apply (double time, double level);

    PSCore* core;
    juce::String controlName;
    double oldTime, newTime, oldLevel, newLevel;
    int segmentIndex;
    bool alsoNextLevel;

    JUCE_DECLARE_NON_COPYABLE (PSEnvelopeUndo)
};
