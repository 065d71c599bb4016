/*
 * A mouse-transparent overlay that, on each repaint, has every cable of its manager draw its
 * signal dots, unless signal animation is switched off.
 */
#include "editor/cables/CableMgrSignalDrawer.h"
#include "editor/cables/Cable.h"
#include "editor/cables/CableMgr.h"

CableMgrSignalDrawer::CableMgrSignalDrawer (CableMgr& owner) : mgr (owner)
{
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);
}

void CableMgrSignalDrawer::paint (juce::Graphics& g)
{
    if (! mgr.GetCablePrefs().signalAnimationOn)
        return;
    for (auto* cable : mgr.GetCables())
        cable->DrawSignalDots (g);
}
