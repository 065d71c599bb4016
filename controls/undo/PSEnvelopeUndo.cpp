/*
 * Gives an envelope segment its old or new time and level. Both directions share Apply and differ
 * only in the pair of values they pass; the segment index and the flag for the next level stay the
 * same.
 */
#include "controls/undo/PSEnvelopeUndo.h"
#include "controls/PSGuiEnvelope.h"
#include "core/PSCore.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"

PSEnvelopeUndo::PSEnvelopeUndo (PSCore* owner, const juce::String& name, double timeBefore, double timeAfter,
                                double levelBefore, double levelAfter, int segment, bool next)
    : core (owner),
      controlName (name),
      oldTime (timeBefore),
      newTime (timeAfter),
      oldLevel (levelBefore),
      newLevel (levelAfter),
      segmentIndex (segment),
      alsoNextLevel (next)
{
}

bool PSEnvelopeUndo::perform() { return Apply (newTime, newLevel); }
bool PSEnvelopeUndo::undo()    { return Apply (oldTime, oldLevel); }

// The result reaches the undo manager: on false JUCE does not add a new step, and clears the
// history after a failed undo or redo.
bool PSEnvelopeUndo::Apply (double time, double level)
{
    auto* gui = core != nullptr ? core->Gui.get() : nullptr;
    auto* panel = gui != nullptr ? gui->FindContainer() : nullptr;
    if (panel == nullptr)
        return false;

    const auto found = panel->FindComponentByName (controlName);
    // Null for a missing control and for one of another type that has the name, so both fail the
    // step.
    auto* envelope = dynamic_cast<PSGuiEnvelope*> (found.get());
    return envelope != nullptr && envelope->ApplyNodeEdit (segmentIndex, time, level, alsoNextLevel);
}
