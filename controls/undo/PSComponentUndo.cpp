/*
 * Puts a control's old or new value back through SetValue, looking up editor, panel and control
 * afresh on each call. If one of them is missing, the value is not set.
 */
#include "controls/undo/PSComponentUndo.h"
#include "controls/PSComponent.h"
#include "core/PSCore.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"

PSComponentUndo::PSComponentUndo (PSCore& owner, const PSComponent& control, double before, double after,
                                  bool skip)
    : core (owner),
      controlName (control.GetName()),
      oldValue (before),
      newValue (after),
      skipFirstPerform (skip)
{
}

bool PSComponentUndo::perform()
{
    if (skipFirstPerform)
    {
        skipFirstPerform = false;
        return true;
    }
    Apply (newValue);
    // Reported as done even if Apply found no control, since a false here would make JUCE's
    // UndoManager drop the other steps too.
    return true;
}

bool PSComponentUndo::undo()
{
    Apply (oldValue);
    return true;
}

void PSComponentUndo::Apply (double value)
{
    auto* gui = core.Gui.get();
    auto* panel = gui != nullptr ? gui->FindContainer() : nullptr;
    if (panel == nullptr)
        return;

    if (auto* control = panel->FindComponentByName (controlName).get())
        control->SetValue (value, true, true, false);
}
