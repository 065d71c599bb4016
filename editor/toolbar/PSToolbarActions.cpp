// What each toolbar item does when clicked, and its three menus (zoom, oversampling, help).
#include "editor/toolbar/PSToolbar.h"
#include "core/PSCore.h"
#include "core/PSHost.h"
#include "core/PSPrefs.h"
#include "core/processor/PspluginAudioProcessor.h"
#include "core/system/ExternalOpener.h"
#include "presets/browser/PresetDropList.h"
#include "editor/GuiManager.h"
#include "editor/cables/CableMgr.h"
#include "editor/toolbar/CustomToolbarButton.h"
#include "editor/toolbar/CustomToolbarColorPicker.h"
#include "editor/toolbar/CustomToolbarToggle.h"
#include "editor/toolbar/CustomTransparencyButton.h"
#include "editor/toolbar/ToolbarTempoControl.h"
#include "online/client/PSInternet.h"
#include "presets/PresetManager.h"

namespace
{
    // These ids share one result range with the percentage rows of the zoom menu, which use
    // percent + 1 and so run from 51 to 151. They must stay outside that range, or ApplyZoomChoice
    // could not tell a command from a percentage.
    constexpr int zoomToNormalItem = 1001;
    constexpr int zoomInItem = 1002;
    constexpr int zoomOutItem = 1003;

    // The module's help page from the catalogue, or the maker's documentation.
    void OpenHelpPage()
    {
        juce::String address;
        if (auto* client = PSInternet::GetRunning())
            address = client->GetCatalog().GetModuleProduct().help_url;
        // The address is empty when no client is running or the product has no help page; the
        // documentation address then takes its place.
        ExternalOpener::OpenAddress (address.isNotEmpty() ? address : ExternalOpener::DocumentationAddress,
                                     ExternalOpener::DocumentationAddress);
    }
}

void PSToolbar::ShowPresetBrowser (bool show)
{
    auto* gui = Gui();
    auto* presets = gui != nullptr ? gui->FindPresetManager() : nullptr;
    if (presets == nullptr)
        return;
    // Hiding comes before the display item is looked up, so it works even when the toolbar has no
    // preset display. Showing needs that item for its position.
    if (! show)
    {
        presets->HidePresetDropList();
        return;
    }
    auto* display = FindItem (PSToolbarItemFactory::PresetDisplay);
    if (display == nullptr)
        return;
    // Just below the item; the toolbar sits at the editor's top left, so its coordinates
    // serve as the editor's.
    if (! presets->IsPresetDropListShowing())
        presets->ShowPresetDropList (gui, { display->getX(), display->getY() + display->getHeight() });
    // This runs for a list that was already open too, so a second click on the display returns the
    // keyboard focus to the list instead of closing it.
    presets->GetDropList().GetPresetList().grabKeyboardFocus();
}

// Chooses the action by item id alone. Cases that need something from a particular item class cast
// to it and skip that part if the cast fails. Without an editor no action runs, not even those
// that only touch the core.
void PSToolbar::HandleItemClick (juce::ToolbarItemComponent* item)
{
    auto* gui = Gui();
    if (item == nullptr || gui == nullptr)
        return;
    auto* presets = gui->FindPresetManager();
    // The modifier is read when the action runs, not taken from the click itself. JUCE maps it to
    // Command on macOS and to Ctrl elsewhere.
    const bool ctrl = juce::ModifierKeys::currentModifiers.isCommandDown();

    switch (item->getItemId())
    {
        case PSToolbarItemFactory::NewPreset:
            gui->NewPreset (ctrl);
            break;
        case PSToolbarItemFactory::SavePreset:
            if (presets == nullptr)
                break;
            // Saving without the window needs a preset that already has a location. With an empty
            // location, Ctrl is ignored and the save window opens.
            if (ctrl && presets->CurrentPreset.location.isNotEmpty())
                presets->SavePreset (presets->CurrentPreset, true, false, true);
            else
                presets->ShowSavePresetWindow();
            break;
        case PSToolbarItemFactory::PreviousPreset:
        case PSToolbarItemFactory::NextPreset:
            if (presets != nullptr)
                presets->StepPreset (item->getItemId() == PSToolbarItemFactory::NextPreset ? 1 : -1);
            break;
        case PSToolbarItemFactory::PresetDisplay:
            ShowPresetBrowser (true);
            break;
        case PSToolbarItemFactory::Undo:
            gui->GetUndoManager().undo();
            break;
        case PSToolbarItemFactory::Redo:
            gui->GetUndoManager().redo();
            break;
        case PSToolbarItemFactory::Zoom:
            ShowZoomMenu (item);
            break;
        case PSToolbarItemFactory::Oversampling:
            ShowOversamplingMenu (item);
            break;
        case PSToolbarItemFactory::MidiLearn:
        case PSToolbarItemFactory::MPE:
        {
            // Opens the window on the item's tab, switches to it, or closes the window.
            const int tab = item->getItemId() == PSToolbarItemFactory::MidiLearn ? 0 : 1;
            // The first argument says whether the window should be open. With tab 0 showing, MIDI
            // Learn (tab 0) gives false and closes it, while MPE (tab 1) gives true and switches
            // tabs. With no window, either item gives true.
            gui->ShowTabWindow (! gui->HasTabWindow() || gui->GetCurrentTab() != tab, tab, true);
            break;
        }
        case PSToolbarItemFactory::Tempo:
            // The stored tempo is narrowed to float before the comparison. An equal value skips
            // the whole block, so it neither sets the tempo nor calls SetDirty.
            if (auto* tempo = dynamic_cast<ToolbarTempoControl*> (item); tempo != nullptr && tempo->GetTempo() != (float) core.Tempo)
            {
                core.SetTempo (tempo->GetTempo());
                if (GuiManager::GetStandaloneApp() != nullptr)
                    UpdateItems();
                gui->SetDirty (true, false);
            }
            break;
        case PSToolbarItemFactory::Transparency:
            if (auto* cables = core.GetCableMgr())
                if (auto* transparency = dynamic_cast<CustomTransparencyButton*> (item))
                    cables->SetTransparency ((float) transparency->Popup.GetValue());
            break;
        case PSToolbarItemFactory::CableColour:
            if (auto* cables = core.GetCableMgr())
                if (auto* picker = dynamic_cast<CustomToolbarColorPicker*> (item))
                    cables->SetCableColor (picker->Swatch.isRandom, picker->Swatch.colour);
            break;
        case PSToolbarItemFactory::ShowHideCables:
            if (auto* cables = core.GetCableMgr())
            {
                // The new state is derived from the cable manager, not from the toggle, and then
                // copied to the toggle so that the two agree.
                const bool show = ! cables->IsShowingCables();
                cables->SetShowCables (show);
                if (auto* toggle = dynamic_cast<CustomToolbarToggle*> (item))
                    toggle->SetOn (show);
            }
            break;
        case PSToolbarItemFactory::QwertyKeyboard:
            gui->ShowQwertyKeyboard (! gui->IsKeyboardShowing());
            break;
        case PSToolbarItemFactory::MidiPanic:
            if (core.Module != nullptr)
                core.Module->HandleEvent (nullptr, ModuleEvent::MidiPanic, 0.0, 0, 0, 0, nullptr);
            break;
        case PSToolbarItemFactory::Help:
            ShowHelpMenu (item);
            break;
        case PSToolbarItemFactory::Settings:
            gui->ShowPreferences();
            break;
        case PSToolbarItemFactory::UpdateAvailable:
            gui->OnUpdateItemClicked();
            break;
        default:
            // Module items and spacers do nothing.
            break;
    }
}

// Each percentage row has the id percent + 1, which ApplyZoomChoice reverses. A row is ticked only
// on an exact match: at 125% the header shows 125% and no row is ticked.
juce::PopupMenu PSToolbar::BuildZoomMenu() const
{
    // Adding 0.5 before the cast rounds to the nearest whole percent, so a zoom of 1.256 becomes
    // 126 and not 125. Without an editor the menu shows 100%.
    const int current = Gui() != nullptr ? (int) (Gui()->GetZoom() * 100.0 + 0.5) : 100;
    const auto withKey = [] (const juce::String& text, const juce::String& key)
    {
        return key.isEmpty() ? text : text + " (" + key + ")";
    };

    juce::PopupMenu menu;
    menu.addSectionHeader ("Current Zoom: " + juce::String (current) + "%");
    menu.addSeparator();
    menu.addItem (zoomToNormalItem, withKey ("Zoom To Normal", ShortcutText (GuiManager::ZoomDefaultCommand, false)));
    menu.addItem (zoomInItem, withKey ("Zoom In", ShortcutText (GuiManager::ZoomInCommand)));
    menu.addItem (zoomOutItem, withKey ("Zoom Out", ShortcutText (GuiManager::ZoomOutCommand)));
    menu.addSeparator();
    for (int percent = 50; percent <= 150; percent += 10)
        menu.addItem (percent + 1, juce::String (percent) + "%", true, percent == current);
    return menu;
}

// JUCE reports a dismissed menu as 0, which returns here before full screen or zoom is touched.
void PSToolbar::ApplyZoomChoice (int result)
{
    auto* gui = Gui();
    if (result < 1 || gui == nullptr)
        return;
    const int current = (int) (gui->GetZoom() * 100.0 + 0.5);
    // Holds for the percentage rows: result 81 gives 80%. The three command ids replace the value
    // below. Zooming in or out moves ten points from the current zoom, not to the next row, so
    // 125% goes to 135%, and 145% stops at 150%.
    int percent = result - 1;
    if (result == zoomToNormalItem)
        percent = 100;
    else if (result == zoomInItem)
        percent = juce::jmin (current + 10, 150);
    else if (result == zoomOutItem)
        percent = juce::jmax (current - 10, 50);

    // Any choice that gets this far, even the percentage already in use, leaves full screen before
    // the zoom is set.
    if (GuiManager::IsStandaloneWindowFullScreen())
        GuiManager::ExitStandaloneFullScreen();
    gui->SetZoom (percent / 100.0, true);
    UpdateItems();
}

// The factor serves as both menu id and stored setting, so a result needs no conversion. Another
// factor would need a new text, a higher loop bound and a wider range check in
// ApplyOversamplingChoice.
juce::PopupMenu PSToolbar::BuildOversamplingMenu() const
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Oversampling Quality");
    menu.addSeparator();
    const char* const texts[] = { "1x (Normal Quality)", "2x", "3x", "4x (Highest Quality)" };
    for (int factor = 1; factor <= 4; ++factor)
        menu.addItem (factor, texts[factor - 1], true, factor == core.QualitySetting);
    return menu;
}

// The range check also covers the 0 of a dismissed menu. Choosing the current factor returns
// early, so the processor is not set again for nothing.
void PSToolbar::ApplyOversamplingChoice (int result)
{
    if (result < 1 || result > 4 || result == core.QualitySetting)
        return;
    // The setting is stored even when there is no processor to receive it.
    core.QualitySetting = result;
    if (core.Processor != nullptr)
        core.Processor->SetOversamplingFactor (result);
    UpdateItems();
    // Only the standalone application remembers the choice in the preferences.
    if (GuiManager::GetStandaloneApp() != nullptr)
        PSPrefs::GetInstance()->LastStandaloneQuality = result;
}

juce::PopupMenu PSToolbar::BuildHelpMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (HelpPageItem, "Help");
    menu.addSeparator();
    menu.addItem (ProductViewItem, "Reviews and Sounds...");
    menu.addItem (PublishItem, "Publish Module Build...");
    return menu;
}

// The help page opens without an editor, while the other two entries need one. A dismissed menu
// gives 0, which matches no entry because the ids start at 1.
void PSToolbar::ApplyHelpChoice (int result)
{
    auto* gui = Gui();
    if (result == HelpPageItem)
        OpenHelpPage();
    else if (result == ProductViewItem && gui != nullptr)
        gui->ShowProductView();
    else if (result == PublishItem && gui != nullptr)
        gui->ShowPublishDialog();
}

// The menu is asynchronous: this method returns at once and the callback runs when the menu
// closes. The toolbar may be deleted in between, so the callback holds a SafePointer, which turns
// null in that case, and not a bare this.
void PSToolbar::ShowHelpMenu (juce::ToolbarItemComponent* item)
{
    juce::Component::SafePointer<PSToolbar> toolbar (this);
    BuildHelpMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (item),
                                   [toolbar] (int result)
                                   {
                                       if (toolbar == nullptr)
                                           return;
                                       toolbar->ApplyHelpChoice (result);
                                       toolbar->SettleMenuItem (PSToolbarItemFactory::Help);
                                   });
}

// Works like ShowHelpMenu. The menu is built anew for each opening, so its header and tick follow
// the zoom of that moment.
void PSToolbar::ShowZoomMenu (juce::ToolbarItemComponent* item)
{
    juce::Component::SafePointer<PSToolbar> toolbar (this);
    BuildZoomMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (item),
                                   [toolbar] (int result)
                                   {
                                       if (toolbar == nullptr)
                                           return;
                                       toolbar->ApplyZoomChoice (result);
                                       toolbar->SettleMenuItem (PSToolbarItemFactory::Zoom);
                                   });
}

void PSToolbar::ShowOversamplingMenu (juce::ToolbarItemComponent* item)
{
    juce::Component::SafePointer<PSToolbar> toolbar (this);
    BuildOversamplingMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (item),
                                           [toolbar] (int result)
                                           {
                                               if (toolbar == nullptr)
                                                   return;
                                               toolbar->ApplyOversamplingChoice (result);
                                               // This is reached after a dismissed menu too, since
                                               // the button has to be settled whether or not
                                               // something was chosen.
                                               toolbar->SettleMenuItem (PSToolbarItemFactory::Oversampling);
                                           });
}

// The button is looked up by id, so no pointer to it has to outlive the open menu. If the item is
// gone or is of another class, the cast gives null and nothing happens.
void PSToolbar::SettleMenuItem (int itemId)
{
    if (auto* button = dynamic_cast<CustomToolbarButton*> (FindItem (itemId)))
    {
        button->setState (juce::Button::buttonNormal);
        // Only a button under the mouse can receive the release that follows the menu. Setting the
        // flag at other times would leave it waiting to swallow a later, genuine click.
        if (button->isMouseOver())
            button->SkipNextClick = true;
    }
}
