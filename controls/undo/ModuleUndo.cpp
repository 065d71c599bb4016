/*
 * Hands the instrument module its own undo data back. Apply passes the number and the block
 * together, whichever form the step was made with; the form not used arrives as 0.0 or as a null
 * pointer.
 */
#include "controls/undo/ModuleUndo.h"
#include "core/PSCore.h"

// A null id becomes an empty one, because a std::string must not be built from a null pointer.
ModuleUndo::ModuleUndo (PSCore& owner, const char* id,
                        const void* undoBytes, int undoSize, const void* redoBytes, int redoSize)
    : core (owner),
      undoData (CopyOf (undoBytes, undoSize)),
      redoData (CopyOf (redoBytes, redoSize)),
      actionId (id != nullptr ? id : "")
{
}

ModuleUndo::ModuleUndo (PSCore& owner, const char* id, double undoNumber, double redoNumber)
    : core (owner),
      undoValue (undoNumber),
      redoValue (redoNumber),
      actionId (id != nullptr ? id : "")
{
}

juce::HeapBlock<char> ModuleUndo::CopyOf (const void* data, int size)
{
    if (data == nullptr)
        return {};

    // At least one byte, so that a given empty block still reaches the module as a pointer.
    const auto numBytes = (size_t) juce::jmax (0, size);
    // A size of 0 or -3 gives numBytes 0: one byte is allocated and none copied. The size is not
    // kept, so the module gets no length with its block.
    juce::HeapBlock<char> copy (juce::jmax ((size_t) 1, numBytes));
    std::memcpy (copy.get(), data, numBytes);
    return copy;
}

bool ModuleUndo::perform()
{
    if (skipFirstPerform)
    {
        skipFirstPerform = false;
        return true;
    }

    Apply (redoValue, redoData);
    return true;
}

bool ModuleUndo::undo()
{
    Apply (undoValue, undoData);
    return true;
}

void ModuleUndo::Apply (double value, const juce::HeapBlock<char>& data)
{
    if (core.Module != nullptr)
        core.Module->ApplyUndoState (actionId.c_str(), value, data.get());
}
