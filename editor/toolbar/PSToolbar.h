// The editor's toolbar above the module panel: preset handling, undo and redo, settings,
// zoom, oversampling, MIDI learn, tempo, the keyboard panel, MIDI panic, help and any
// controls the module moves onto it. Items announce a click with a change message; the
// toolbar runs the item's action and keeps every item's state in line with the instance.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "editor/toolbar/PSToolbarItemFactory.h"

class PSCore;
class GuiManager;

class PSToolbar : public juce::Toolbar,
                  public juce::ChangeListener,
                  public juce::Button::Listener
{
public:
    explicit PSToolbar (PSCore& core);
    ~PSToolbar() override;

    // Fills the toolbar with the product's items, adds the command keys to their
    // tooltips and shows the instance's state.
    void Build();
    void UpdateItems();
    void UpdatePresetDisplay();

    juce::ToolbarItemComponent* FindItem (int itemId) const;
    int FindItemIndex (int itemId) const;
    void RemoveItem (int itemId);
    void RemoveAllItems();
    // A module control in an item of its own, after "Help" and the module items before it.
    void AddModuleComponent (juce::Component* component);
    // Takes every module item away; the next one is numbered from the first id again.
    void RemoveModuleItems();
    void ShowMPEItem (bool show);
    void ShowUpdateItem (bool show);
    void FlashMidiActivity();

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;

    // Opens the preset browser below the preset display, or hides it keeping its search.
    void ShowPresetBrowser (bool show);
    // The action of an item, as a click on it runs it.
    void HandleItemClick (juce::ToolbarItemComponent* item);
    // The zoom and oversampling menus and what their choices do.
    juce::PopupMenu BuildZoomMenu() const;
    void ApplyZoomChoice (int result);
    juce::PopupMenu BuildOversamplingMenu() const;
    void ApplyOversamplingChoice (int result);
    // Help's menu: the help page, the catalogue's reviews and sounds, and publishing a
    // module build, which module developers look for beside the documentation.
    enum HelpMenuItems { HelpPageItem = 1, ProductViewItem, PublishItem };
    juce::PopupMenu BuildHelpMenu() const;
    void ApplyHelpChoice (int result);

    PSToolbarItemFactory& GetFactory() { return factory; }
    juce::DrawableButton* GetFavouriteButton() const { return favouriteButton.get(); }

    // The key text of a command, from the editor's key mappings; empty without a key.
    juce::String ShortcutText (juce::CommandID command, bool formatted = true) const;

private:
    GuiManager* Gui() const;
    void ListenToItems (bool listen);
    void AppendShortcutsToTooltips();
    void UpdateFavouriteButton (bool favourite);
    void ShowZoomMenu (juce::ToolbarItemComponent* item);
    void ShowOversamplingMenu (juce::ToolbarItemComponent* item);
    void ShowHelpMenu (juce::ToolbarItemComponent* item);
    // After a menu of the item closes: the item looks normal again, and a release over it
    // that follows the menu does not open it again.
    void SettleMenuItem (int itemId);
    void InsertItem (int itemId, int index);

    PSCore& core;
    PSToolbarItemFactory factory;
    std::unique_ptr<juce::DrawableButton> favouriteButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PSToolbar)
};
