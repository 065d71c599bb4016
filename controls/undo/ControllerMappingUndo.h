// An undo step for the MIDI mapping list: a mapping added (by learning), removed (by
// unlearning) or changed (in the mapping table). It keeps copies of the mapping's data,
// never the mapping, and finds the mapping again through its control and input.
#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <optional>
#include "midi/mapping/MappingData.h"

class PSCore;

class ControllerMappingUndo : public juce::UndoableAction
{
public:
    enum Kind
    {
        Addition = 0,
        Removal = 1,
        Change = 2
    };

    // A change from the old data to the new.
    ControllerMappingUndo (PSCore& core, const MappingData& oldData, const MappingData& newData);
    // An addition or a removal of the mapping with that data.
    ControllerMappingUndo (PSCore& core, Kind kind, const MappingData& data);

    // The edit has already happened when the step is added: the first perform only arms it.
    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 104; }

private:
    PSCore& core;
    MappingData first;
    std::optional<MappingData> second;
    Kind kind;
    bool skipFirstPerform = true;

    JUCE_DECLARE_NON_COPYABLE (ControllerMappingUndo)
};
