// An undo step for a control's value. It keeps the control's name, not the control, and
// looks the control up each time: a control the module has deleted since makes the step
// do nothing.
#pragma once

#include <juce_data_structures/juce_data_structures.h>

class PSCore;
class PSComponent;

class PSComponentUndo : public juce::UndoableAction
{
public:
    // skipFirstPerform: the edit has already happened, so the undo manager's perform on
    // adding the step only arms it. Without it, adding the step applies the new value.
    PSComponentUndo (PSCore& core, const PSComponent& control, double oldValue, double newValue,
                     bool skipFirstPerform);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 40; }

private:
    void Apply (double value);

    PSCore& core;
    juce::String controlName;
    double oldValue;
    double newValue;
    bool skipFirstPerform;

    JUCE_DECLARE_NON_COPYABLE (PSComponentUndo)
};
