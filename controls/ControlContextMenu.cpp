/*
 * Builds the pop-up menu of one parameter control and carries out the choice. Show calls Build,
 * waits for the user and passes the chosen id to Perform if the control still exists. Build also
 * stores the control's MPE assignment in shared members: BuildMPEMenu reads them for its ticks,
 * and Perform reuses them to keep the settings a choice does not change, so Build has to run
 * first. Ids from FirstModuleItem upwards belong to the module, which gets them back as an index.
 */
#include "ControlContextMenu.h"
#include "PSComponent.h"
#include "controls/undo/PSComponentUndo.h"
#include "core/logging/Log.h"
#include "core/host/ModuleText.h"
#include "../core/PSCore.h"
#include "../core/PSHost.h"
#include "../core/PSPrefs.h"
#include "../editor/GuiManager.h"
#include "midi/mapping/ControlMappingManager.h"
#include "midi/mpe/MPEManager.h"
#include <cmath>

namespace
{
    // An item with a text in its shortcut column.
    juce::PopupMenu::Item ItemWithNote (int id, const juce::String& text, const juce::String& note, bool enabled)
    {
        juce::PopupMenu::Item item (text);
        item.itemID = id;
        item.isEnabled = enabled;
        if (note.isNotEmpty())
            item.shortcutKeyDescription = " (" + note + ")";
        return item;
    }
}

ControlContextMenu::ControlContextMenu (PSComponent& owner, bool midiOnly)
    : control (owner), midiItemsOnly (midiOnly)
{
}

bool ControlContextMenu::CanOpen (const PSComponent& control)
{
    return control.GetComponent() != nullptr && control.IsParameterControl() && control.GetParameterIndex() >= 0;
}

bool ControlContextMenu::IsLearning() const
{
    auto* core = control.GetCore();
    // Without a Gui this answers false, whatever the mapping manager's state.
    return core != nullptr && core->Gui != nullptr && core->MappingManager != nullptr
           && core->MappingManager->IsLearning();
}

juce::PopupMenu ControlContextMenu::BuildMPEMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (MPENone, TRANS ("None"), true, ! assigned);
    menu.addSeparator();
    // The id carries the dimension as an offset from MPEFirstDimension, which Perform subtracts
    // again. The loop includes MPELastDimension.
    for (int dimension = 0; dimension <= MPELastDimension - MPEFirstDimension; ++dimension)
        menu.addItem (MPEFirstDimension + dimension, MPEManager::GetDimensionName (dimension, true), true,
                      assigned && assignment.dimension == dimension);
    menu.addSeparator();
    menu.addItem (MPEAbsolute, TRANS ("Absolute"), true, assignment.absolute == 1);
    menu.addItem (MPEBipolar, TRANS ("Bipolar"), true, assignment.polarity == 1);
    return menu;
}

juce::PopupMenu ControlContextMenu::Build()
{
    juce::PopupMenu menu;
    auto* core = control.GetCore();
    auto* module = control.GetModule();
    auto* moduleControl = control.GetModuleControl();

    if (module != nullptr)
    {
        // The module may fill this in during the event. If the pointer stays null, the menu gets
        // neither module items nor their separator.
        ContextMenuItems items { nullptr, 0 };
        module->HandleEvent (moduleControl, ModuleEvent::ContextMenuOpening, 0.0, 0, 0, 0, &items);
        if (items.items != nullptr)
        {
            // The position in the list becomes the id: the third item is FirstModuleItem + 2, and
            // Perform reports 2 to the module.
            for (int i = 0; i < items.count; ++i)
                menu.addItem (FirstModuleItem + i, TextFromModule (items.items[i]));
            // Also after an empty list, where JUCE's addSeparator would add none.
            juce::PopupMenu::Item separator;
            separator.isSeparator = true;
            menu.addItem (std::move (separator));
        }
    }

    const bool learning = IsLearning();
    const bool moduleLoaded = module != nullptr;
    // While learning, both unlearn items are greyed out. The MIDI Learn item depends on
    // moduleLoaded alone, so learning can still be stopped from here.
    const bool enabled = moduleLoaded && ! learning;
    const double value = control.GetValue();

    // Cleared first so that nothing from an earlier Build remains when there is no MPE manager to
    // ask.
    assignment = {};
    assigned = core != nullptr && core->MPE != nullptr && core->MPE->FindAssignment (&control, assignment);

    if (! midiItemsOnly && control.CanEditValue())
    {
        const auto valueText = moduleLoaded ? TextFromModule (module->GetValueText (moduleControl)) : juce::String();
        // A value text is enough to enable the item, even during learning; without one, a loaded
        // module that is not learning is required.
        menu.addItem (ItemWithNote (EditValue, TRANS ("Edit Value"), valueText, valueText.isNotEmpty() || enabled));

        // The tolerance treats tiny differences as being at the default: with a default of 0.5,
        // 0.5004 leaves the item disabled and 0.502 enables it.
        const bool awayFromDefault = control.HasDefault() && std::abs (value - control.GetDefaultValue()) > 0.001;
        menu.addItem (ItemWithNote (ReturnToDefaultValue, TRANS ("Return To Default Value"),
                                    awayFromDefault ? control.GetDefaultValueText() : juce::String(), awayFromDefault));
        menu.addSeparator();
    }

    // The submenu needs both preferences switched on and a control that the module has marked as
    // assignable.
    if (! midiItemsOnly && PSPrefs::GetInstance()->Options.OfferMPE && PSPrefs::GetInstance()->bMPEMode
        && moduleControl != nullptr && moduleControl->mpeAssignable != 0)
        menu.addSubMenu (TRANS ("MPE Assign"), BuildMPEMenu());

    juce::String mappingText;
    if (core != nullptr && core->MappingManager != nullptr)
        mappingText = core->MappingManager->GetMappingTextForHandle (control.GetHandle());
    menu.addItem (ItemWithNote (MidiLearn, learning ? TRANS ("Stop Learning") : TRANS ("MIDI Learn"), mappingText,
                                moduleLoaded));
    menu.addItem (Unlearn, TRANS ("Unlearn"), enabled);
    if (! midiItemsOnly)
        menu.addSeparator();
    menu.addItem (UnlearnAll, TRANS ("Unlearn All"), enabled);
    return menu;
}

void ControlContextMenu::Perform (int itemId)
{
    auto* core = control.GetCore();
    if (core == nullptr)
        return;
    auto* gui = core->Gui.get();
    auto* mappings = core->MappingManager.get();

    // Tested before the switch because module ids have no fixed upper end.
    if (itemId >= FirstModuleItem)
    {
        if (auto* module = control.GetModule())
            module->HandleEvent (control.GetModuleControl(), ModuleEvent::ContextMenuItemChosen, 0.0, 0,
                                 itemId - FirstModuleItem, 0, nullptr);
        return;
    }

    switch (itemId)
    {
        case EditValue:
            if (gui != nullptr)
                gui->GetToolTipManager().EditValue (&control);
            break;

        case ReturnToDefaultValue:
            if (gui != nullptr && control.HasDefault())
            {
                auto& undo = gui->GetUndoManager();
                // A new transaction keeps this change from merging with earlier edits, so one undo
                // takes back just the reset. The undo manager takes ownership of the action passed
                // to perform.
                undo.beginNewTransaction ("Edit " + control.GetDisplayName());
                undo.perform (new PSComponentUndo (*core, control, control.GetValue(), control.GetDefaultValue(), false));
            }
            break;

        case MidiLearn:
            if (mappings != nullptr)
            {
                if (gui != nullptr)
                    gui->GetUndoManager().beginNewTransaction ("MIDI Learn");
                // The state is asked again here instead of being remembered from Build, since the
                // menu may have been open for a while.
                if (IsLearning())
                {
                    mappings->SetLearnMode (false);
                }
                else
                {
                    mappings->SetLearnMode (true);
                    mappings->SetLearnTarget (&control, true);
                }
            }
            break;

        case Unlearn:
            if (mappings != nullptr)
            {
                if (gui != nullptr)
                    gui->GetUndoManager().beginNewTransaction ("Unlearn MIDI");
                mappings->UnlearnControl (&control);
            }
            break;

        case UnlearnAll:
            // This only puts the question to the user; no mapping is changed here.
            if (gui != nullptr)
                gui->ShowMessage ("unlearnall", "Are You Sure?",
                                  "All controls will be unlearned. Click undo if you change your mind.", 1, true, {},
                                  false, {});
            break;

        case MPENone:
            // Looks the assignment up anew, so nothing is removed if it went away while the menu
            // was open.
            if (MPEAssignment current; core->MPE != nullptr && core->MPE->FindAssignment (&control, current))
                core->MPE->RemoveAssignment (control, true);
            break;

        case MPEAbsolute:
            // Flips absolute between 1 and 0 and passes the dimension and polarity that Build
            // found unchanged. The Bipolar case does the same with polarity.
            if (core->MPE != nullptr)
                core->MPE->AssignControl (control, assignment.dimension, assignment.polarity,
                                          assignment.absolute == 1 ? 0 : 1);
            break;

        case MPEBipolar:
            if (core->MPE != nullptr)
                core->MPE->AssignControl (control, assignment.dimension, assignment.polarity == 1 ? 0 : 1,
                                          assignment.absolute);
            break;

        default:
            // The dimension ids form a range, so they are handled here instead of in separate
            // cases. Polarity and absolute keep the values found by Build.
            if (itemId >= MPEFirstDimension && itemId <= MPELastDimension && core->MPE != nullptr)
                core->MPE->AssignControl (control, itemId - MPEFirstDimension, assignment.polarity,
                                          assignment.absolute);
            break;
    }
}

void ControlContextMenu::Show (juce::Point<int> screenPoint)
{
    auto menu = Build();
    // The module may delete the control while the menu is open (a timer, a preset load).
    const juce::WeakReference<PSComponent> alive (&control);
    LogText ("Before popup");
    // Blocks until the menu closes and returns 0 if nothing was chosen. The empty target area
    // makes the menu open at the point itself.
    const int chosen = menu.showMenu (juce::PopupMenu::Options()
                                          .withTargetScreenArea ({ screenPoint.x, screenPoint.y, 0, 0 }));
    // Perform works through a plain reference to the control, so it may run only while the weak
    // reference still holds.
    if (alive != nullptr)
        Perform (chosen);
    else if (chosen != 0)
        LogText ("The control was deleted while its menu was open: the choice was dropped.");
    LogText ("Exit popup");
}
