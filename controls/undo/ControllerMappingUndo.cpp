/*
 * Replays or reverses one mapping edit through the core's mapping manager. Undo applies the
 * opposite of an addition or removal, and for a change puts the first data back where perform
 * applied the second.
 */
#include "controls/undo/ControllerMappingUndo.h"
#include "core/PSCore.h"
#include "midi/mapping/ControlMappingManager.h"

ControllerMappingUndo::ControllerMappingUndo (PSCore& owner, const MappingData& oldData, const MappingData& newData)
    : core (owner), first (oldData), second (newData), kind (Change)
{
}

ControllerMappingUndo::ControllerMappingUndo (PSCore& owner, Kind addedOrRemoved, const MappingData& data)
    : core (owner), first (data), kind (addedOrRemoved)
{
    // A change needs both old and new data, so it must use the other constructor.
    jassert (addedOrRemoved != Change);
}

bool ControllerMappingUndo::perform()
{
    if (skipFirstPerform)
    {
        skipFirstPerform = false;
        return true;
    }

    if (auto* manager = core.MappingManager.get())
    {
        switch (kind)
        {
            case Addition: manager->AddMapping (first); break;
            case Removal:  manager->RemoveMapping (first); break;
            case Change:   manager->UpdateMapping (second.value_or (first)); break;
        }
    }
    // True even without a manager, because JUCE's UndoManager clears its history when a step
    // fails.
    return true;
}

bool ControllerMappingUndo::undo()
{
    if (auto* manager = core.MappingManager.get())
    {
        switch (kind)
        {
            case Addition: manager->RemoveMapping (first); break;
            case Removal:  manager->AddMapping (first); break;
            case Change:   manager->UpdateMapping (first); break;
        }
    }
    return true;
}
