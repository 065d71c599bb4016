/*
 * Replays and reverts one cable edit through the cable manager. The constructors turn the two jack
 * handles into names at once; perform and undo resolve those names on each run and act on the
 * cable found then, so a step still works after jacks or cables were rebuilt. The undo manager
 * calls perform when the step is added and again on each redo.
 */
#include "editor/cables/CableUndo.h"
#include "controls/PSJack.h"
#include "core/PSCore.h"
#include "editor/cables/Cable.h"
#include "editor/cables/CableMgr.h"

namespace
{
    // Without a manager, or for a handle it can't find, the name stays empty, and Resolve later
    // gives null for it.
    JackNames::JackName NameOfHandle (PSCore& core, int handle)
    {
        auto* mgr = core.GetCableMgr();
        auto* jack = mgr != nullptr ? mgr->FindJack (handle) : nullptr;
        return jack != nullptr ? JackNames::NameOf (*jack) : JackNames::JackName {};
    }
}

// Both colours get the same value: redoing a connection and undoing a disconnection each make a
// cable that must be given its colour again.
CableUndo::CableUndo (PSCore& owner, int stepKind, int jack1Handle, int jack2Handle, juce::Colour colour)
    : core (owner), end1 (NameOfHandle (owner, jack1Handle)), end2 (NameOfHandle (owner, jack2Handle)),
      kind (stepKind), colour1 (colour), colour2 (colour), skipFirstPerform (true)
{
}

// Each end uses the live jack's handle if there is one, else the handle the cable has stored.
// colour1 takes the cable's colour at this moment, so build the step before recolouring the cable.
CableUndo::CableUndo (PSCore& owner, Cable& cable, juce::Colour newColour)
    : core (owner),
      end1 (NameOfHandle (owner, cable.GetStartJack() != nullptr ? cable.GetStartJack()->GetHandle() : cable.GetStartJackHandle())),
      end2 (NameOfHandle (owner, cable.GetEndJack() != nullptr ? cable.GetEndJack()->GetHandle() : cable.GetEndJackHandle())),
      kind (ColourChange), colour1 (cable.GetColor()), colour2 (newColour), skipFirstPerform (false)
{
}

// One end is enough to find the cable: the second jack is asked only when the first is gone or has
// no cable.
Cable* CableUndo::CableOfPair (PSJack* jack1, PSJack* jack2) const
{
    if (jack1 != nullptr)
        if (auto* cable = jack1->GetCable())
            return cable;
    return jack2 != nullptr ? jack2->GetCable() : nullptr;
}

bool CableUndo::perform()
{
    // For an edit already made, the call on adding the step only clears the flag; from then on
    // perform does real work.
    if (skipFirstPerform)
    {
        skipFirstPerform = false;
        return true;
    }

    auto* mgr = core.GetCableMgr();
    if (mgr == nullptr)
        return false;
    auto* jack1 = JackNames::Resolve (core, end1);
    auto* jack2 = JackNames::Resolve (core, end2);

    // A connection needs both jacks; with one missing, control falls through to the false at the
    // end.
    if (kind == Connect && jack1 != nullptr && jack2 != nullptr)
    {
        auto* cable = mgr->ConnectCable (jack1->GetHandle(), jack2->GetHandle(), false, nullptr);
        if (cable == nullptr)
            return false;
        cable->SetColor (colour1);
        return true;
    }
    if (kind == Disconnect || kind == ColourChange)
    {
        auto* cable = CableOfPair (jack1, jack2);
        if (cable == nullptr)
            return false;
        if (kind == Disconnect)
            mgr->RemoveCable (cable->GetHandle(), false);
        else
            cable->SetColor (colour2);
        return true;
    }
    return false;
}

bool CableUndo::undo()
{
    auto* mgr = core.GetCableMgr();
    auto* jack1 = JackNames::Resolve (core, end1);
    auto* jack2 = JackNames::Resolve (core, end2);
    // Nothing left to revert; a failure would make the undo manager drop the whole history.
    if (mgr == nullptr || jack1 == nullptr || jack2 == nullptr)
        return true;

    if (kind == Connect)
    {
        if (auto* cable = CableOfPair (jack1, jack2))
            mgr->RemoveCable (cable->GetHandle(), false);
    }
    else if (kind == Disconnect)
    {
        if (auto* cable = mgr->ConnectCable (jack1->GetHandle(), jack2->GetHandle(), false, nullptr))
            cable->SetColor (colour1);
    }
    else if (kind == ColourChange)
    {
        if (auto* cable = CableOfPair (jack1, jack2))
            cable->SetColor (colour1);
    }
    return true;
}
