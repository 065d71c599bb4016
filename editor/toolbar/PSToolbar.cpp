/*
 * Fills the toolbar from the factory, keeps its items in step with the core, the undo history, the
 * cables and the current preset, and turns the items' change messages into actions. Items are
 * looked up by id at each use, because positions shift as MPE, update and module items come and
 * go, and an absent item is skipped. Build runs once the gui exists; an item put in later through
 * InsertItem is registered there. The favourite star is owned here but lives as a child of the
 * preset display.
 */
#include "editor/toolbar/PSToolbar.h"
#include "core/PSCore.h"
#include "core/text/TextHelpers.h"
#include "editor/GuiManager.h"
#include "editor/cables/CableMgr.h"
#include "editor/toolbar/CustomGenericToolbarItem.h"
#include "editor/toolbar/CustomToolbarColorPicker.h"
#include "editor/toolbar/CustomToolbarButton.h"
#include "editor/toolbar/CustomToolbarToggle.h"
#include "editor/toolbar/CustomTransparencyButton.h"
#include "editor/toolbar/MIDIButton.h"
#include "editor/toolbar/ToolbarArt.h"
#include "editor/toolbar/ToolbarPresetDisplay.h"
#include "editor/toolbar/ToolbarTempoControl.h"
#include "controls/PSLED.h"
#include "presets/PresetManager.h"
#include "presets/database/PresetDB.h"

namespace
{
    // The caller owns the drawable; null when the picture is not found.
    std::unique_ptr<juce::Drawable> ToolbarDrawable (const char* name)
    {
        int size = 0;
        const char* data = ToolbarArt::Find (name, size);
        return data != nullptr ? juce::Drawable::createFromImageData (data, (size_t) size) : nullptr;
    }
}

PSToolbar::PSToolbar (PSCore& owner) : core (owner), factory (&owner)
{
}

PSToolbar::~PSToolbar()
{
    // Takes this toolbar off the preset manager's listener list before it dies. With the gui
    // already gone that part is skipped and the items are still unhooked.
    ListenToItems (false);
    favouriteButton.reset();
}

GuiManager* PSToolbar::Gui() const
{
    return core.Gui.get();
}

// The order matters: ListenToItems and the tooltip step walk over items that addDefaultItems has
// just made, and UpdateItems then fills in the live state.
void PSToolbar::Build()
{
    setStyle (juce::Toolbar::iconsOnly);
    addDefaultItems (factory);
    ListenToItems (true);
    AppendShortcutsToTooltips();
    UpdateItems();
}

void PSToolbar::ListenToItems (bool listen)
{
    if (auto* presets = Gui() != nullptr ? Gui()->FindPresetManager() : nullptr)
    {
        if (listen)
            presets->addChangeListener (this);
        else
            presets->removeChangeListener (this);
    }
    // The cast passes over items that send no messages, such as the ones hosting module controls.
    for (int i = 0; i < getNumItems(); ++i)
        if (auto* broadcaster = dynamic_cast<juce::ChangeBroadcaster*> (getItemComponent (i)))
        {
            if (listen)
                broadcaster->addChangeListener (this);
            else
                broadcaster->removeChangeListener (this);
        }
}

// Uses the first key assigned to the command. The result is empty without a gui or a key, and
// callers then leave out the brackets.
juce::String PSToolbar::ShortcutText (juce::CommandID command, bool formatted) const
{
    auto* gui = Gui();
    if (gui == nullptr)
        return {};
    const auto keys = gui->GetCommandManager().getKeyMappings()->getKeyPressesAssignedToCommand (command);
    if (keys.isEmpty())
        return {};
    const auto text = keys.getFirst().getTextDescription();
    return formatted ? FormatShortcutText (text) : text;
}

// Adds to the tooltip already there, so a second run over the same items would show the key twice.
// Undo and redo are not in the table because UpdateItems builds their texts anew each time.
void PSToolbar::AppendShortcutsToTooltips()
{
    static const std::pair<juce::CommandID, int> pairs[] = {
        { GuiManager::NewPresetCommand, PSToolbarItemFactory::NewPreset },
        { GuiManager::SavePresetCommand, PSToolbarItemFactory::SavePreset },
        { GuiManager::MidiTabCommand, PSToolbarItemFactory::MidiLearn },
        { GuiManager::MpeTabCommand, PSToolbarItemFactory::MPE },
        { GuiManager::NextPresetCommand, PSToolbarItemFactory::NextPreset },
        { GuiManager::PreviousPresetCommand, PSToolbarItemFactory::PreviousPreset },
        { GuiManager::KeyboardCommand, PSToolbarItemFactory::QwertyKeyboard },
        { GuiManager::CablesCommand, PSToolbarItemFactory::ShowHideCables },
        { GuiManager::MidiPanicCommand, PSToolbarItemFactory::MidiPanic },
    };
    for (const auto& [command, itemId] : pairs)
    {
        const auto key = ShortcutText (command);
        if (key.isEmpty())
            continue;
        // Buttons and toggles share no base with SetTooltipText, so both types are tried. A
        // missing item gives null and fails both casts.
        if (auto* button = dynamic_cast<CustomToolbarButton*> (FindItem (itemId)))
            button->SetTooltipText (button->getTooltip() + " (" + key + ")");
        else if (auto* toggle = dynamic_cast<CustomToolbarToggle*> (FindItem (itemId)))
            toggle->SetTooltipText (toggle->getTooltip() + " (" + key + ")");
    }
}

// Can be called as often as needed: it reads the current state and overwrites what the items show.
void PSToolbar::UpdateItems()
{
    auto* gui = Gui();
    if (gui == nullptr)
        return;

    if (auto* tempo = dynamic_cast<ToolbarTempoControl*> (FindItem (PSToolbarItemFactory::Tempo)))
        tempo->SetTempoDisplay ((float) core.Tempo);

    auto& history = gui->GetUndoManager();
    const auto keyText = [this] (juce::CommandID command)
    {
        const auto key = ShortcutText (command);
        return key.isEmpty() ? juce::String() : " (" + key + ")";
    };
    if (auto* undo = dynamic_cast<CustomToolbarButton*> (FindItem (PSToolbarItemFactory::Undo)))
    {
        undo->SetTooltipText (TRANS ("Undo") + " " + history.getUndoDescription() + keyText (GuiManager::UndoCommand));
        undo->setEnabled (history.canUndo());
    }
    if (auto* redo = dynamic_cast<CustomToolbarButton*> (FindItem (PSToolbarItemFactory::Redo)))
    {
        redo->SetTooltipText (TRANS ("Redo") + " " + history.getRedoDescription() + keyText (GuiManager::RedoCommand));
        redo->setEnabled (history.canRedo());
    }

    // Adding 0.5 rounds to the nearest percent: a zoom of 0.666 gives 67, where the cast alone
    // would give 66.
    if (auto* zoom = dynamic_cast<CustomToolbarButton*> (FindItem (PSToolbarItemFactory::Zoom)))
        zoom->SetTooltipText (TRANS ("Zoom") + " (" + juce::String ((int) (gui->GetZoom() * 100.0 + 0.5)) + "%)");

    if (auto* quality = dynamic_cast<CustomToolbarButton*> (FindItem (PSToolbarItemFactory::Oversampling)))
    {
        quality->SetTooltipText (TRANS ("Oversampling Quality") + " (" + juce::String (core.QualitySetting) + "x)");
        // Replaces the normal picture and leaves hover and pushed as they are. A setting of 1
        // shows the normal art and "(1x)", a setting of 4 the raised art and "(4x)".
        ToolbarArt::LoadState (quality->GetPictures(), core.QualitySetting < 2 ? "oversampling-normal" : "oversampling-raised-normal",
                               SkinImage::StateNormal);
        quality->repaint();
    }

    if (auto* cables = core.GetCableMgr())
    {
        if (auto* toggle = dynamic_cast<CustomToolbarToggle*> (FindItem (PSToolbarItemFactory::ShowHideCables)))
            toggle->SetOn (cables->IsShowingCables());
        if (auto* picker = dynamic_cast<CustomToolbarColorPicker*> (FindItem (PSToolbarItemFactory::CableColour)))
        {
            // The swatch's fields are set directly, so the repaint has to be asked for here.
            picker->Swatch.colour = cables->GetNewCableColor();
            picker->Swatch.isRandom = cables->IsRandomColor();
            picker->Swatch.repaint();
        }
        if (auto* transparency = dynamic_cast<CustomTransparencyButton*> (FindItem (PSToolbarItemFactory::Transparency)))
            transparency->Popup.SetValue (cables->GetTransparency());
    }

    UpdatePresetDisplay();
}

// Runs from UpdateItems, after a click on the star and when the preset manager reports a change;
// without a display or a manager it does nothing.
void PSToolbar::UpdatePresetDisplay()
{
    auto* display = dynamic_cast<ToolbarPresetDisplay*> (FindItem (PSToolbarItemFactory::PresetDisplay));
    auto* gui = Gui();
    auto* presets = gui != nullptr ? gui->FindPresetManager() : nullptr;
    if (display == nullptr || presets == nullptr)
        return;

    // Set once per display. The lambda holds a plain pointer, so the preset manager has to outlive
    // the display's use of it.
    if (display->IsListShowing == nullptr)
        display->IsListShowing = [presets] { return presets->IsPresetDropListShowing(); };

    const auto& preset = presets->CurrentPreset;
    if (gui->IsDirty() != display->Modified)
    {
        display->Modified = gui->IsDirty();
        display->repaint();
    }
    // An edited factory preset keeps its name with a mark.
    display->Text = preset.displayName + (preset.bIsEditedFactoryPreset ? "*" : "");
    display->repaint();

    // Made on the first update that finds a display. RemoveAllItems drops it, so a rebuilt toolbar
    // gets a new star inside its new display.
    if (favouriteButton == nullptr)
    {
        favouriteButton = std::make_unique<juce::DrawableButton> ("fav", juce::DrawableButton::ImageStretched);
        favouriteButton->setSize (15, 15);
        display->addAndMakeVisible (*favouriteButton);
        favouriteButton->addListener (this);
    }
    UpdateFavouriteButton (presets->IsFavorite (preset.presetID));
    favouriteButton->setTopLeftPosition (2, 10);
    // A preset without a location cannot be marked; buttonClicked tests the same condition.
    favouriteButton->setEnabled (preset.location.isNotEmpty());
}

void PSToolbar::UpdateFavouriteButton (bool favourite)
{
    const auto normal = ToolbarDrawable (favourite ? "fav-active" : "fav-normal");
    const auto other = ToolbarDrawable (favourite ? "fav-hover" : "unfav-normal");
    // The button copies the drawables, so the local ones may go at the end of this method. Hover
    // and pressed share one picture.
    favouriteButton->setImages (normal.get(), other.get(), other.get());
    favouriteButton->setTooltip (favourite ? "Unfavorite" : "Set As Favorite");
}

void PSToolbar::buttonClicked (juce::Button* button)
{
    auto* presets = Gui() != nullptr ? Gui()->FindPresetManager() : nullptr;
    if (button != favouriteButton.get() || presets == nullptr || presets->CurrentPreset.location.isEmpty())
        return;
    if (auto* database = PresetDB::GetInstance())
    {
        const auto id = presets->CurrentPreset.presetID;
        // Stores the opposite of the current mark; UpdatePresetDisplay then reads the mark back
        // from the preset manager, so the star shows what was really stored.
        database->SetFavorite (id, ! presets->IsFavorite (id));
    }
    UpdatePresetDisplay();
}

void PSToolbar::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Each item is cast to its broadcaster part before the comparison, because that part can lie
    // at another address than the item itself. Items that do not broadcast give null and never
    // match.
    for (int i = 0; i < getNumItems(); ++i)
        if (auto* item = getItemComponent (i); dynamic_cast<juce::ChangeBroadcaster*> (item) == source)
        {
            HandleItemClick (item);
            // Leaves at once, so neither the item nor the loop index is used after an action that
            // may have changed the toolbar.
            return;
        }
    if (Gui() != nullptr && source == Gui()->FindPresetManager())
        UpdatePresetDisplay();
}

juce::ToolbarItemComponent* PSToolbar::FindItem (int itemId) const
{
    const int index = FindItemIndex (itemId);
    return index >= 0 ? getItemComponent (index) : nullptr;
}

// Gives the first item with the id, or -1, which FindItem turns into null.
int PSToolbar::FindItemIndex (int itemId) const
{
    for (int i = 0; i < getNumItems(); ++i)
        if (getItemId (i) == itemId)
            return i;
    return -1;
}

void PSToolbar::RemoveItem (int itemId)
{
    const int index = FindItemIndex (itemId);
    if (index < 0)
        return;
    // Unhooked first, because removeToolbarItem deletes the component. An absent id has already
    // returned, so hiding an item twice does no harm.
    if (auto* broadcaster = dynamic_cast<juce::ChangeBroadcaster*> (getItemComponent (index)))
        broadcaster->removeChangeListener (this);
    removeToolbarItem (index);
    resized();
}

// Also stops listening to the preset manager, so its changes no longer arrive until ListenToItems
// (true) runs again. The star goes before clear deletes the display that holds it.
void PSToolbar::RemoveAllItems()
{
    ListenToItems (false);
    favouriteButton.reset();
    clear();
    resized();
}

void PSToolbar::AddModuleComponent (juce::Component* component)
{
    const int itemId = factory.NextModuleItemId++;
    // Module items line up to the right of Help in the order they are added: with Help at index 12
    // the first goes to 13 and the second to 14. Without Help the index starts from -1, so the
    // first goes to 0.
    addItem (factory, itemId, FindItemIndex (PSToolbarItemFactory::Help) + (itemId - PSToolbarItemFactory::FirstModuleItem) + 1);
    resized();
    if (auto* item = dynamic_cast<CustomGenericToolbarItem*> (FindItem (itemId)); item != nullptr && component != nullptr)
    {
        item->SetComponent (component);
        // Laid out a second time because the item now reports the control's width in place of the
        // empty item's 250 pixels.
        resized();
    }
}

void PSToolbar::RemoveModuleItems()
{
    // Runs from the end so that a removal does not shift items still to be looked at. Deleting an
    // item just detaches the hosted control, which stays with the panel.
    for (int i = getNumItems(); --i >= 0;)
        if (getItemId (i) >= PSToolbarItemFactory::FirstModuleItem && getItemId (i) <= PSToolbarItemFactory::LastModuleItem)
            removeToolbarItem (i);
    // A reloaded module numbers its items afresh, so reloads never run out of ids.
    factory.NextModuleItemId = PSToolbarItemFactory::FirstModuleItem;
    resized();
}

// The id must not be in the toolbar yet, since FindItem would return the older item; the callers
// test for that. An index of -1 appends.
void PSToolbar::InsertItem (int itemId, int index)
{
    addItem (factory, itemId, index);
    if (auto* item = FindItem (itemId))
    {
        item->setVisible (true);
        resized();
        // ListenToItems saw just the items present when it ran, so a later one is registered here
        // or its clicks would go unheard.
        if (auto* broadcaster = dynamic_cast<juce::ChangeBroadcaster*> (item))
            broadcaster->addChangeListener (this);
    }
}

void PSToolbar::ShowMPEItem (bool show)
{
    if (! show)
        RemoveItem (PSToolbarItemFactory::MPE);
    else if (FindItem (PSToolbarItemFactory::MPE) == nullptr)
    {
        const int learn = FindItemIndex (PSToolbarItemFactory::MidiLearn);
        // Placed directly after MIDI Learn, for example at 6 when that is at 5, or at the front
        // when it is missing.
        InsertItem (PSToolbarItemFactory::MPE, learn >= 0 ? learn + 1 : 0);
    }
}

void PSToolbar::ShowUpdateItem (bool show)
{
    if (! show)
        RemoveItem (PSToolbarItemFactory::UpdateAvailable);
    else if (FindItem (PSToolbarItemFactory::UpdateAvailable) == nullptr)
        InsertItem (PSToolbarItemFactory::UpdateAvailable, -1);
}

// Does nothing while the MIDI Learn item is not in the toolbar.
void PSToolbar::FlashMidiActivity()
{
    if (auto* learn = dynamic_cast<MIDIButton*> (FindItem (PSToolbarItemFactory::MidiLearn)))
        learn->GetLight().Flash (30);
}
