// The value tooltip a knob or slider asks for while it is pressed or adjusted. Held by the
// mouse it shows only while "bShowTooltipsOnMouseDown" is on; any other change shows it
// only while "bShowTooltipsWhenAdjustingAControl" is on.
#pragma once

#include "PSComponent.h"
#include "../core/PSPrefs.h"
#include "../editor/GuiManager.h"

inline void ShowControlTooltip (PSComponent& control, bool heldByMouse, bool untilMouseMoves)
{
    auto* gui = control.GetGuiManager();
    if (gui == nullptr)
        return;

    if (PSPrefs::GetUserCount() > 0)
    {
        const auto* prefs = PSPrefs::GetInstance();
        if (heldByMouse ? ! prefs->bShowTooltipsOnMouseDown : ! prefs->bShowTooltipsWhenAdjustingAControl)
            return;
    }
    gui->GetToolTipManager().ShowValue (&control, heldByMouse, untilMouseMoves);
}
