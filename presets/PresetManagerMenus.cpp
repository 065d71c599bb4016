// The browser as the preset manager drives it, and the context menus of its two lists:
// deleting, restoring, favourites and showing a preset's file, with their questions.
#include "PresetManager.h"
#include "presets/browser/PresetDropList.h"
#include "presets/browser/SavePresetWindow.h"
#include "presets/database/PresetDB.h"
#include "core/PSCore.h"
#include "core/system/ExternalOpener.h"
#include "editor/GuiManager.h"
#include "editor/dialogs/SafeMsgDialog.h"

namespace
{
    // The values are the ids JUCE hands to the menu callback, so they must not be 0, which JUCE
    // reports when a menu is dismissed. They overlap with PresetMenuItem: 1 deletes a category
    // here but shows a file there, so a choice may only go to the Apply method of the menu it came
    // from.
    enum CategoryMenuItem
    {
        deleteCategoryItem = 1,
        restoreAllFactoryItem = 3
    };

    enum PresetMenuItem
    {
        showFileItem = 1,
        showInCategoryItem = 2,
        favoriteItem = 3,
        deletePresetItem = 5,
        restorePresetItem = 7,
        restoreCollectionItem = 8,
        restoreEverythingItem = 9
    };

    // The match is exact and case sensitive. A pseudo category can't be deleted, and it decides
    // whether a preset's menu offers the jump to its real category.
    bool IsPseudoCategoryName (const juce::String& name)
    {
        return name == PresetManager::AllPresetsCategory || name == PresetManager::RecentCategory
               || name == PresetManager::FavoritesCategory;
    }

    const juce::String quote { "\"" };
}

bool PresetManager::ShowPresetDropList (juce::Component* parent, juce::Point<int> position)
{
    dropList->Show (parent, position);
    return true;
}

void PresetManager::HidePresetDropList()
{
    dropList->Hide (false);
}

bool PresetManager::IsPresetDropListShowing() const
{
    return dropList->IsShowing();
}

void PresetManager::HideTypeFilterControls()
{
    saveWindow->HideTypeControls();
    dropList->GetHeader().HideTypeButtons();
    // Hiding buttons doesn't change the list's own size, so JUCE wouldn't call resized() by
    // itself; calling it here lays the list out again without them.
    dropList->resized();
}

void PresetManager::SelectPresetByName (const juce::String& name)
{
    // The index is passed on unchecked, so SelectPresetRow also receives the result for a name
    // that isn't found.
    dropList->SelectPresetRow (FindPresetIndexByName (name));
}

//==============================================================================
juce::PopupMenu PresetManager::BuildCategoryMenu (const juce::String& name)
{
    juce::PopupMenu menu;
    // For a pseudo category the item stays visible but greyed out.
    menu.addItem (deleteCategoryItem, "Delete Category", ! IsPseudoCategoryName (name));
    menu.addSeparator();
    menu.addItem (restoreAllFactoryItem, "Restore All Factory Presets");
    return menu;
}

juce::PopupMenu PresetManager::BuildPresetMenu (const PresetInfo& preset)
{
    juce::PopupMenu menu;
    menu.addItem (showFileItem, "Show File");
    // Added only while a pseudo category is selected, where the list can differ from the preset's
    // own category.
    if (IsPseudoCategoryName (GetCurrentCategoryName (false)))
        menu.addItem (showInCategoryItem, "Show In Original Category");
    // The third argument keeps the item enabled, the fourth ticks it when the preset is already a
    // favourite; choosing it flips that state.
    menu.addItem (favoriteItem, "Favorite", true, IsFavorite (preset.presetID));
    menu.addSeparator();
    menu.addItem (deletePresetItem, "Delete");
    menu.addSeparator();
    menu.addItem (restorePresetItem, "Restore Factory Preset", preset.bIsEditedFactoryPreset);
    menu.addItem (restoreCollectionItem, "Restore All Factory Presets From Collection '" + preset.collection + "'");
    menu.addItem (restoreEverythingItem, "Restore All From Factory");
    return menu;
}

// Returns as soon as the menu is up. The callback runs later, so it holds its own copy of the name
// rather than the caller's reference.
void PresetManager::ShowCategoryMenu (juce::Point<int> screenPosition, const juce::String& name)
{
    // The browser stays open until the choice has been started.
    menuShowing = true;
    BuildCategoryMenu (name).showMenuAsync (
        juce::PopupMenu::Options().withTargetScreenArea ({ screenPosition.x, screenPosition.y, 1, 1 }).withParentComponent (core.Gui.get()),
        [this, name] (int choice)
        {
            ApplyCategoryMenuChoice (choice, name);
            // JUCE also runs the callback with 0 when the menu is dismissed, so the flag is
            // cleared on that path too.
            menuShowing = false;
        });
}

void PresetManager::ShowPresetMenu (juce::Point<int> screenPosition, const PresetInfo& preset)
{
    menuShowing = true;
    BuildPresetMenu (preset).showMenuAsync (
        juce::PopupMenu::Options().withTargetScreenArea ({ screenPosition.x, screenPosition.y, 1, 1 }).withParentComponent (core.Gui.get()),
        [this, preset] (int choice)
        {
            ApplyPresetMenuChoice (choice, preset);
            // Cleared last, so the flag is still set while the choice opens a question or changes
            // the list.
            menuShowing = false;
        });
}

// Nothing is deleted or restored here. Each branch only asks, passing a dialog name and a payload
// that ApplyConfirmedEdit later reads; the names must match there. A choice of 0 does nothing.
void PresetManager::ApplyCategoryMenuChoice (int choice, const juce::String& name)
{
    if (choice == deleteCategoryItem)
        messageBox->AskYesNo ("del_category", SafeMsgDialog::warningIcon, "Delete " + quote + name + quote + " category?",
                              "The " + quote + name + quote
                                  + " category will be deleted, including all presets.  This cannot be undone unless the presets are "
                                    "factory presets!  Are you sure you want to delete this category and its containing presets?",
                              {}, {}, name);
    else if (choice == restoreAllFactoryItem)
        messageBox->AskYesNo ("restore_factory", SafeMsgDialog::questionIcon, "Restore factory presets?",
                              "All factory presets will be restored. Are you sure you want to proceed?", {}, {}, juce::String());
}

void PresetManager::ApplyPresetMenuChoice (int choice, const PresetInfo& preset)
{
    switch (choice)
    {
        case showFileItem:
            // The folder opens in the file manager; its name never passes through a shell.
            ExternalOpener::OpenFolder (juce::File (preset.location).getParentDirectory());
            break;

        case showInCategoryItem:
        {
            for (const auto& pseudo : { AllPresetsCategory, RecentCategory, FavoritesCategory })
                FindCategoryIndex (pseudo, true, true);
            // The category is switched before the row is looked up, so that the index fits the
            // preset's own category and not the pseudo category the menu was opened in.
            SelectCategory (preset.category);
            const int row = FindPresetIndexByName (preset.name);
            dropList->SelectPresetRow (row);
            break;
        }

        case favoriteItem:
            // Set before the database call, so it already holds for any list refresh the change
            // leads to.
            dropList->keepScroll = true;
            database->SetFavorite (preset.presetID, ! IsFavorite (preset.presetID));
            break;

        case deletePresetItem:
        {
            const auto name = quote + preset.displayName + quote;
            // Either a file in the factory folder or one with a factory counterpart counts as
            // factory. This changes only the wording of the question; the dialog name and the
            // payload stay the same.
            const bool factory = database->IsInFactoryFolder (preset.location) || database->FactoryCounterpartExists (preset.location);
            const auto text = factory ? "The " + name + " preset will be deleted.  Since this is a factory preset, you can restore it in the "
                                            "future by right clicking and choosing 'Restore All Factory Presets From Collection "
                                            + preset.collection + "'.  Are you sure you want to proceed?"
                                      : "The " + name + " preset will be deleted and cannot be undone. Are you sure you want to delete it?";
            messageBox->AskYesNo ("del_preset", SafeMsgDialog::questionIcon, "Delete " + name + " ?", text, {}, {}, preset.presetID);
            break;
        }

        case restorePresetItem:
        {
            dropList->keepScroll = true;
            // The captured preset is const, so the database works on a copy.
            auto info = preset;
            database->RestoreFactoryPreset (info);
            SetCollection (GetCurrentCollection());
            break;
        }

        // Shares its dialog name with the item that restores everything; the payload tells them
        // apart, a collection name here and an empty string there.
        case restoreCollectionItem:
            messageBox->AskYesNo ("restore_factory", SafeMsgDialog::questionIcon, "Restore " + quote + preset.collection + quote + " presets?",
                                  quote + preset.collection + quote + " factory presets will be restored. Are you sure you want to proceed?",
                                  {}, {}, preset.collection);
            break;

        case restoreEverythingItem:
            messageBox->AskYesNo ("restore_factory", SafeMsgDialog::questionIcon, "Restore all factory presets?",
                                  "All presets will be factory restored. Are you sure you want to proceed?", {}, {}, juce::String());
            break;

        default:
            break;
    }
}

// Maps a dialog name back to its action, with userData being the last argument given to AskYesNo:
// a category name, a preset ID or a collection name. An unknown dialog name changes nothing.
void PresetManager::ApplyConfirmedEdit (const juce::String& dialogName, const juce::var& userData)
{
    if (dialogName == "del_category")
    {
        DeleteCategory (userData.toString());
        RebuildAfterEdit();
    }
    else if (dialogName == "del_preset")
    {
        // RebuildAfterEdit sets this as well, but only after the delete; setting it here covers a
        // list refresh during the delete itself.
        dropList->keepScroll = true;
        DeletePresetByID (userData.toString());
        RebuildAfterEdit();
    }
    else if (dialogName == "restore_factory")
    {
        dropList->keepScroll = true;
        // An empty payload means every collection, as sent by both "restore all" items.
        if (userData.toString().isNotEmpty())
            database->RestoreCollectionFromFactory (userData.toString(), true);
        else
            database->RestoreAllFromFactory();
        RebuildAfterEdit();
    }
}

void PresetManager::RebuildAfterEdit()
{
    dropList->keepScroll = true;
    // Selecting the current collection again makes the list follow the changed database while the
    // user's choice of collection stays.
    SetCollection (GetCurrentCollection());
}

// Removes the category from the collection being shown, or from each collection when all are
// shown. Pseudo categories and names not found return early, so this holds even without the
// greyed-out menu item.
void PresetManager::DeleteCategory (const juce::String& name)
{
    if (IsPseudoCategoryName (name) || FindCategoryIndex (name, false, false) < 0)
        return;

    const auto shown = GetCurrentCollection();
    // -1 selects the branch that gathers all collection names. With A, B and C in the database and
    // AllCollections shown, the list becomes A, B, C; with B shown it is just B.
    const int only = shown != AllCollections ? database->IndexOfCollection (shown) : -1;
    juce::Array<juce::String> collections;
    if (only >= 0)
        collections.add (shown);
    else
        for (int c = 0; c < database->GetNumCollections(); ++c)
            collections.add (database->GetCollectionName (c));

    // By name: each delete may renumber the database's collections and categories.
    for (const auto& collection : collections)
    {
        // Suppose A is 0 and B is 1, and deleting from A removes A as well: B is now 0, and
        // looking it up by name still finds it where a stored index would miss.
        const int c = database->IndexOfCollection (collection);
        // A collection that has gone gives -1 and isn't searched; one without this category also
        // gives -1, and both are skipped.
        const int k = c >= 0 ? database->IndexOfCategory (c, name, false) : -1;
        if (k >= 0)
            database->DeleteCategory (c, k);
    }
}

// Works from the ID because the answer to the question arrives later, when an index or a stored
// PresetInfo could be out of date. Returns false for an empty or unknown ID, without touching any
// preset.
bool PresetManager::DeletePresetByID (const juce::String& presetID)
{
    PresetInfo info;
    if (presetID.isEmpty() || ! database->FindPresetByID (presetID, info))
        return false;
    return database->DeletePreset (info, true);
}
