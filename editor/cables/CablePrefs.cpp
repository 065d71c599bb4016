/*
 * Copies the stored cable choices between this struct and the settings store, field by field in
 * both directions. ReadFrom and WriteTo cover the same twelve fields, so a choice added to one
 * must be added to the other or it is lost on the round trip. signalAnimationOn, dotSpeed and
 * dotEmitInterval are in neither, so loading leaves them at their present values.
 */
#include "editor/cables/CablePrefs.h"
#include "core/PSPrefs.h"

void CablePrefs::ReadFrom (const PSPrefs& prefs)
{
    TransButCurJack = prefs.TransButCurJack;
    Antensity = prefs.Antensity;
    CablesMoveAway = prefs.CablesMoveAway;
    b3DCables = prefs.b3DCables;
    CableShadows = prefs.CableShadows;
    CableThickness = prefs.CableThickness;
    TransparencyLevel = prefs.TransparencyLevel;
    AnimateCables = prefs.AnimateCables;
    CableColor = prefs.CableColor;
    RandomCableColor = prefs.RandomCableColor;
    ShowingCables = prefs.ShowingCables;
    bDoJackPlatterAnimations = prefs.bDoJackPlatterAnimations;
}

void CablePrefs::WriteTo (PSPrefs& prefs) const
{
    prefs.TransButCurJack = TransButCurJack;
    prefs.Antensity = Antensity;
    prefs.CablesMoveAway = CablesMoveAway;
    prefs.b3DCables = b3DCables;
    prefs.CableShadows = CableShadows;
    prefs.CableThickness = CableThickness;
    prefs.TransparencyLevel = TransparencyLevel;
    prefs.AnimateCables = AnimateCables;
    prefs.CableColor = CableColor;
    prefs.RandomCableColor = RandomCableColor;
    prefs.ShowingCables = ShowingCables;
    prefs.bDoJackPlatterAnimations = bDoJackPlatterAnimations;
}
