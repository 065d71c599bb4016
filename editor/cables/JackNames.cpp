/*
 * Turns a jack into a name and index and back. NameOf makes the pair; Resolve looks the name up
 * among the panel's controls and returns either a plain jack or the indexed sub-jack of a
 * multi-jack. A missing link on the way, such as no editor, no panel or an empty name, ends in
 * null.
 */
#include "editor/cables/JackNames.h"
#include "controls/PSJack.h"
#include "controls/PSMultiJack.h"
#include "core/PSCore.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"

namespace JackNames
{
    JackName NameOf (const PSJack& jack)
    {
        if (auto* multiJack = jack.GetMultiJack())
            return { multiJack->GetName(), multiJack->IndexOfJack (&jack) };
        return { jack.GetName(), PlainJackIndex };
    }

    static juce::Component* FindNamedComponent (PSCore& core, const juce::String& name)
    {
        auto* panel = core.Gui != nullptr ? core.Gui->FindContainer() : nullptr;
        if (panel == nullptr || name.isEmpty())
            return nullptr;
        auto* control = panel->FindComponentByName (name).get();
        return control != nullptr ? control->GetComponent() : nullptr;
    }

    PSMultiJack* FindMultiJack (PSCore& core, const juce::String& name)
    {
        auto* component = FindNamedComponent (core, name);
        if (auto* multiJack = dynamic_cast<PSMultiJack*> (component))
            return multiJack;
        if (auto* jack = dynamic_cast<PSJack*> (component))
            return jack->GetMultiJack();
        return nullptr;
    }

    PSJack* Resolve (PSCore& core, const JackName& jackName)
    {
        if (jackName.index == PlainJackIndex)
        {
            auto* jack = dynamic_cast<PSJack*> (FindNamedComponent (core, jackName.name));
            // Sub-jacks carry their multi-jack's name, so the lookup can land on one; it is
            // refused here because the index asked for a plain jack.
            return jack != nullptr && jack->GetMultiJack() == nullptr ? jack : nullptr;
        }
        auto* multiJack = FindMultiJack (core, jackName.name);
        return multiJack != nullptr ? multiJack->GetJack (jackName.index) : nullptr;
    }
}
