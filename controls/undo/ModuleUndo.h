// An undo step the instrument module defines itself: the module names the step, hands over
// what undoing and redoing it need (two byte blocks or two numbers) and is given them back
// when the user undoes or redoes the step.
#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <string>

class PSCore;

class ModuleUndo : public juce::UndoableAction
{
public:
    // Keeps copies of the blocks (a null pointer gives no block); the values are 0.0.
    ModuleUndo (PSCore& core, const char* actionId,
                const void* undoData, int undoSize, const void* redoData, int redoSize);
    // Two values and no blocks.
    ModuleUndo (PSCore& core, const char* actionId, double undoValue, double redoValue);

    // The module already made the change it records: the first perform only arms the step.
    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 672; }

private:
    static juce::HeapBlock<char> CopyOf (const void* data, int size);
    void Apply (double value, const juce::HeapBlock<char>& data);

    PSCore& core;
    double undoValue = 0.0;
    juce::HeapBlock<char> undoData;
    double redoValue = 0.0;
    juce::HeapBlock<char> redoData;
    // The module's bytes as given, so that it is handed back exactly the id it chose.
    std::string actionId;
    bool skipFirstPerform = true;

    JUCE_DECLARE_NON_COPYABLE (ModuleUndo)
};
