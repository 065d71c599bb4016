/*
 * Shows a two-item menu asynchronously and passes the choice to the caller's callback, which acts
 * on it, with EditValueOf ready for the first item.
 */
#include "controls/ValueEditMenu.h"
#include "controls/PSComponent.h"
#include "editor/GuiManager.h"

namespace ValueEditMenu
{
    juce::PopupMenu Build (bool atDefault)
    {
        juce::PopupMenu menu;
        menu.addItem (EditValue, "Edit Value");
        menu.addItem (ReturnToDefaultValue, "Return To Default Value", ! atDefault);
        return menu;
    }

    void Show (PSComponent& control, bool atDefault, std::function<void (int)> onChosen)
    {
        auto options = juce::PopupMenu::Options().withMousePosition();
        if (auto* gui = control.GetGuiManager())
            options = options.withParentComponent (gui);

        // The menu outlives this call, so the lambda keeps its own copy of onChosen and a weak
        // reference that turns null when the control is deleted.
        juce::WeakReference<PSComponent> alive (&control);
        Build (atDefault).showMenuAsync (options, [alive, onChosen] (int item)
        {
            if (item != 0 && alive != nullptr)
                onChosen (item);
        });
    }

    void EditValueOf (PSComponent& control)
    {
        if (auto* gui = control.GetGuiManager())
            gui->GetToolTipManager().EditValue (&control);
    }
}
