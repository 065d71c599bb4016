// An undo step that changes nothing, to give an editor's undo history an entry.
#pragma once

#include <juce_data_structures/juce_data_structures.h>

struct EmptyUndoStep : juce::UndoableAction
{
    bool perform() override { return true; }
    bool undo() override { return true; }
};
