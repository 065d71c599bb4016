// The editor root's modes: MPE, the computer-keyboard panel and the value tooltips that
// controls show while they are used.
#include "GuiManager.h"
#include "core/logging/Log.h"
#include "../core/PSCore.h"
#include "../core/PSHost.h"
#include "../core/PSPrefs.h"
#include "PSContainer.h"
#include "../core/processor/PspluginAudioProcessor.h"
#include "../midi/keyboard/MTK.h"
#include "../midi/window/TabbedPanel.h"

void GuiManager::SetMPEMode (bool on)
{
    LogText (juce::String ("MPE Mode = ") + (on ? "true" : "false"));
    mpeMode = on;
    const bool offered = on && PSPrefs::GetInstance()->Options.OfferMPE;
    toolbar.ShowMPEItem (offered);
    if (tabWindow != nullptr)
        tabWindow->Rebuild (offered);

    // The module hears of the mode; the controls' MPE highlights follow it.
    if (container != nullptr)
        container->NotifyMPEModeChanged (on);
}

void GuiManager::ShowQwertyKeyboard (bool show)
{
    if (qwertyKeyboard == nullptr)
    {
        if (! show)
            return;
        qwertyKeyboard = std::make_unique<MTK> (core);
    }
    if (show)
    {
        qwertyKeyboard->Show();
        qwertyKeyboard->SetMidiListener (core.Processor);
    }
    else
    {
        // The held and latched notes are released to the processor before it goes.
        qwertyKeyboard->SetMidiListener (nullptr);
        qwertyKeyboard->Hide();
    }
}

bool GuiManager::IsKeyboardShowing() const
{
    return qwertyKeyboard != nullptr && qwertyKeyboard->IsShowing();
}

void GuiManager::ShowControlTooltip (PSComponent* control, bool heldByMouse, bool untilMouseMoves)
{
    if (PSPrefs::GetUserCount() > 0)
    {
        const auto* prefs = PSPrefs::GetInstance();
        const bool wanted = heldByMouse ? prefs->bShowTooltipsOnMouseDown : prefs->bShowTooltipsWhenAdjustingAControl;
        if (! wanted)
            return;
    }
    toolTipManager.ShowValue (control, heldByMouse, untilMouseMoves);
}
