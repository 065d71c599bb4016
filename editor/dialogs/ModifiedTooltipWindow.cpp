/*
 * Steps into JUCE's tip lookup to tell value controls from other components. A control that
 * belongs to an editor, shows its value and has no plain tooltip gets an empty tip; anything else,
 * including the panel container itself, goes to the base class.
 */
#include "ModifiedTooltipWindow.h"
#include "PSToolTipManager.h"
#include "../GuiManager.h"
#include "../PSContainer.h"
#include "../../controls/PSComponent.h"
#include "../../core/PSPrefs.h"

// No parent component, so tips open as desktop windows, after 700 ms of hovering.
ModifiedTooltipWindow::ModifiedTooltipWindow() : juce::TooltipWindow (nullptr, 700) {}

juce::String ModifiedTooltipWindow::getTipFor (juce::Component& component)
{
    auto* control = dynamic_cast<PSComponent*> (&component);
    auto* gui = control != nullptr ? control->GetGuiManager() : nullptr;
    if (gui != nullptr && ! control->HasPlainTooltip() && control->ShowsValueTooltip()
        && &component != static_cast<juce::Component*> (gui->FindContainer()))
    {
        const auto* prefs = PSPrefs::GetInstance();
        // With both preferences off, the control isn't handed over, yet the empty tip below still
        // keeps a text tooltip away.
        if (prefs->bShowTooltipsOnMouseDown || prefs->bShowTooltipsWhenAdjustingAControl)
            gui->GetToolTipManager().HoverControl (control);
        return {};
    }

    return juce::TooltipWindow::getTipFor (component);
}
