/*
 * Decides from the product options which toolbar items exist and turns their ids into components.
 * JUCE's toolbar asks for the default ids to fill itself, then calls createItem for the component
 * of each ordinary id. The full list is the wider one and has to contain every default id. Both
 * lists read the options afresh on each call, so a later change of options affects only later
 * calls. Clicks are not handled here; an item carries just its id, by which its action is chosen.
 */
#include "editor/toolbar/PSToolbarItemFactory.h"
#include "core/PSCore.h"
#include "core/PSPrefs.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include "editor/toolbar/CustomGenericToolbarItem.h"
#include "editor/toolbar/CustomToolbarButton.h"
#include "editor/toolbar/CustomToolbarToggle.h"
#include "editor/toolbar/CustomTransparencyButton.h"
#include "editor/toolbar/CustomToolbarColorPicker.h"
#include "editor/toolbar/MIDIButton.h"
#include "editor/toolbar/ToolbarPresetDisplay.h"
#include "editor/toolbar/ToolbarTempoControl.h"

PSToolbarItemFactory::PSToolbarItemFactory (PSCore* owner) : core (owner)
{
}

bool PSToolbarItemFactory::InStandalone()
{
    // The toolbar is built while the instance hub is made, before it knows its processor.
    return juce::PluginHostType::getPluginLoadedAs() == juce::AudioProcessor::wrapperType_Standalone;
}

// The order of the ids is the order of the items on the toolbar. MPE, UpdateAvailable and the
// module items are left out, so a freshly filled toolbar lacks them until they are inserted.
void PSToolbarItemFactory::getDefaultItemSet (juce::Array<int>& ids)
{
    const auto& options = PSPrefs::GetInstance()->Options;
    if (options.ShowPresetItems)
        ids.addArray ({ NewPreset, SavePreset, PresetDisplay, PreviousPreset, NextPreset });
    if (options.ShowUndoItems)
        ids.addArray ({ Undo, Redo });
    ids.add (Settings);
    if (options.ShowZoomItem)
        ids.add (Zoom);
    if (options.ShowMidiLearnItem)
        ids.add (MidiLearn);
    if (options.ShowMidiPanicItem)
        ids.add (MidiPanic);
    if (InStandalone() && options.ShowTempoItem)
        ids.add (Tempo);
    if (options.OfferCables)
        ids.addArray ({ Transparency, CableColour, ShowHideCables });
    // The keyboard item appears by default only when the MIDI panic option is on as well. With the
    // keyboard option alone it is merely available.
    if (options.ShowMidiPanicItem && options.ShowKeyboardItem)
        ids.add (QwertyKeyboard);
    if (options.OfferOversampling)
        ids.add (Oversampling);
    ids.add (Help);
    // The flexible spacer takes up the spare width at the end of the row.
    ids.add (juce::ToolbarItemFactory::flexibleSpacerId);
}

void PSToolbarItemFactory::getAllToolbarItemIds (juce::Array<int>& ids)
{
    const auto& options = PSPrefs::GetInstance()->Options;
    if (options.ShowPresetItems)
        ids.addArray ({ NewPreset, SavePreset, PresetDisplay, PreviousPreset, NextPreset });
    if (options.ShowUndoItems)
        ids.addArray ({ Undo, Redo });
    ids.add (Settings);
    if (options.ShowZoomItem)
        ids.add (Zoom);
    // These three are available whatever the options say, as are the cable items below; the
    // options for them only decide on the default set.
    ids.addArray ({ MidiLearn, MidiPanic, MPE });
    if (InStandalone() && options.ShowTempoItem)
        ids.add (Tempo);
    ids.addArray ({ Transparency, CableColour, ShowHideCables });
    if (options.ShowKeyboardItem)
        ids.add (QwertyKeyboard);
    if (options.OfferOversampling)
        ids.add (Oversampling);
    // The casts give the list a single element type, since the ids come from two different enums:
    // this class's own and JUCE's special ids.
    ids.addArray ({ (int) Help, (int) UpdateAvailable, (int) separatorBarId, (int) spacerId, (int) flexibleSpacerId });
    // Both ends are included, so 501 ids, 10000 to 10500, are open to module items.
    for (int id = FirstModuleItem; id <= LastModuleItem; ++id)
        ids.add (id);
}

// The caller takes ownership of the new item.
juce::ToolbarItemComponent* PSToolbarItemFactory::createItem (int itemId)
{
    return MakeItem (itemId);
}

// Returns null for an id it does not know. Separator and spacer ids have no case because JUCE's
// toolbar makes those items itself.
juce::ToolbarItemComponent* PSToolbarItemFactory::MakeItem (int itemId)
{
    // Only the label is translated. The art key stays the same in every language, so it can serve
    // to find the picture.
    const auto button = [itemId] (const char* label, const char* artKey)
    {
        return new CustomToolbarButton (itemId, TRANS (label), artKey);
    };

    switch (itemId)
    {
        case NewPreset:       return button ("New Preset", "new-preset");
        case SavePreset:      return button ("Save Preset", "save-preset");
        case PresetDisplay:   return new ToolbarPresetDisplay (itemId, "Preset");
        case PreviousPreset:  return button ("Previous Preset", "previous-preset");
        case NextPreset:      return button ("Next Preset", "next-preset");
        case Undo:            return button ("Undo", "undo");
        case Redo:            return button ("Redo", "redo");
        case Settings:        return button ("Settings", "settings");
        case Zoom:            return button ("Zoom", "zoom");
        case Oversampling:    return button ("Oversampling Quality", "oversampling");
        case MidiLearn:       return new MIDIButton (itemId, TRANS ("MIDI Learn"), core);
        case MPE:             return button ("MPE", "mpe");
        case Tempo:           return new ToolbarTempoControl (itemId, TRANS ("TempoControl"));
        case Transparency:    return new CustomTransparencyButton (itemId, TRANS ("Transparency"));
        case CableColour:     return new CustomToolbarColorPicker (itemId, TRANS ("Cable Color"));
        case ShowHideCables:  return new CustomToolbarToggle (itemId, TRANS ("Show/Hide Cables"), "cables");
        case QwertyKeyboard:  return button ("QWERTY Keyboard", "qwerty-keyboard");
        case MidiPanic:       return button ("MIDI Panic!", "midi-panic");
        case Help:            return button ("Help", "help");
        case UpdateAvailable: return button ("Update Available!", "update-available");
        default: break;
    }
    // Module ids form a range, which standard case labels cannot express, so they are tested after
    // the switch.
    if (itemId >= FirstModuleItem && itemId <= LastModuleItem)
        return new CustomGenericToolbarItem (itemId);
    return nullptr;
}
