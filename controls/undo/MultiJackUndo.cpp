/*
 * Makes or removes a sub-jack again, finding the multi-jack by its name at each step. Both
 * directions come down to one flag: redoing JackAdded and undoing JackRemoved add a jack, the
 * other two remove one.
 */
#include "controls/undo/MultiJackUndo.h"
#include "controls/PSJack.h"
#include "controls/PSMultiJack.h"
#include "editor/cables/JackNames.h"

MultiJackUndo::MultiJackUndo (PSCore& owner, int stepKind, const PSMultiJack& multiJack, const PSJack& jack)
    : core (owner), kind (stepKind), multiJackName (multiJack.GetName()),
      jackIndex (multiJack.IndexOfJack (&jack)), jackHandle (jack.GetHandle())
{
}

bool MultiJackUndo::Add (PSMultiJack& multiJack)
{
    auto* jack = multiJack.RequestNewJack (false);
    if (jack == nullptr)
        return false;
    // The registry moves the jack to the place of its old handle, so that lookups by
    // handle still find every control.
    jack->SetHandle (jackHandle, true);
    multiJack.MoveJack (jack, jackIndex);
    return true;
}

bool MultiJackUndo::Remove (PSMultiJack& multiJack)
{
    return multiJack.RemoveJack (jackHandle, false);
}

bool MultiJackUndo::Apply (bool adding)
{
    auto* multiJack = JackNames::FindMultiJack (core, multiJackName);
    if (multiJack == nullptr)
        return false;
    // Succeeds without touching a jack, but only while the multi-jack exists. The kind is a plain
    // int, so a number outside the enum fails below.
    if (kind == Nothing)
        return true;
    if (kind != JackAdded && kind != JackRemoved)
        return false;
    return adding ? Add (*multiJack) : Remove (*multiJack);
}

bool MultiJackUndo::perform()
{
    if (skipFirstPerform)
    {
        skipFirstPerform = false;
        return true;
    }
    return Apply (kind == JackAdded);
}

bool MultiJackUndo::undo()
{
    // This is true for Nothing as well, which does no harm: Apply returns before it reads the
    // flag.
    return Apply (kind != JackAdded);
}
