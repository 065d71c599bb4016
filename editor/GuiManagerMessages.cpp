// The editor root's messages and questions, and the actions their answers lead to.
#include "GuiManager.h"
#include "../core/PSCore.h"
#include "../core/PSHost.h"
#include "../core/PSPrefs.h"
#include "../presets/PresetManager.h"
#include "app/preferences/PSPreferencePanel.h"
#include "dialogs/AboutBox.h"
#include "dialogs/NotificationDialog.h"
#include "dialogs/ProductView.h"
#include "dialogs/PublishDialog.h"
#include "dialogs/SafeMsgDialog.h"
#include "midi/mapping/ControlMappingManager.h"
#include "online/client/PSInternet.h"

void GuiManager::ShowMessage (juce::String dialogName, juce::String title, juce::String body, int icon,
                              bool isQuestion, juce::String userData, bool withToggle, juce::String toggleText)
{
    if (isQuestion && withToggle)
        messageDialog->AskYesNoWithToggle (dialogName, icon, title, body, toggleText, {}, {}, userData);
    else if (isQuestion)
        messageDialog->AskYesNo (dialogName, icon, title, body, {}, {}, userData);
    else if (withToggle)
        messageDialog->ShowOkWithToggle (dialogName, icon, title, body, toggleText, {}, userData);
    else
        messageDialog->ShowOk (dialogName, icon, title, body, {}, userData);
}

void GuiManager::AskForText (juce::String dialogName, int icon, juce::String title, juce::String body,
                             juce::String defaultText, juce::String userData)
{
    textDialog->AskForText (dialogName, icon, title, body, defaultText, userData, {});
}

void GuiManager::ShowAboutBox()
{
    if (aboutBox == nullptr)
        aboutBox = std::make_unique<AboutBox> (&core);
    aboutBox->Show();
}

void GuiManager::ShowProductView()
{
    auto* client = PSInternet::GetRunning();
    if (client == nullptr)
        return;
    if (productView == nullptr)
        productView = std::make_unique<ProductView> (&core, *client);
    productView->Show (this);
}

void GuiManager::ShowPublishDialog()
{
    auto* client = PSInternet::GetRunning();
    if (client == nullptr)
        return;
    if (publishDialog != nullptr && publishDialog->IsPublishing())
    {
        publishDialog->Show();
        return;
    }

    // The module's catalogue record names the product and its last build; without one the
    // publish creates the product with build 1.
    const auto* prefs = PSPrefs::GetInstance();
    const auto module = client->GetCatalog().GetModuleProduct();
    PublishInfo info;
    info.productId = module.productID;
    info.name = module.name.isNotEmpty() ? module.name : juce::File (prefs->pluginResourceFileLocation).getFileNameWithoutExtension();
    info.buildNumber = module.name.isNotEmpty() ? module.revisionNumberOnServer + 1 : 1;
    info.accountUrl = client->GetBaseURL() + "/my/settings";
    if (juce::File::isAbsolutePath (prefs->pluginResourceFileLocation) && juce::File (prefs->pluginResourceFileLocation).existsAsFile())
        info.resourceFile = prefs->pluginResourceFileLocation;

    // The dialog lists the user's manufacturers as they are now.
    publishDialog.reset();
    publishDialog = std::make_unique<PublishDialog> (*client, this, info);
    // The module's own manufacturer is chosen when the user belongs to it, else the first.
    auto& makers = publishDialog->GetManufacturerBox();
    int chosen = 0;
    for (int i = 0; i < makers.getNumItems(); ++i)
        if (module.manufacturer.isNotEmpty() && makers.getItemText (i) == module.manufacturer)
            chosen = i;
    if (makers.getNumItems() > 0)
        makers.setSelectedItemIndex (chosen, juce::sendNotificationSync);
    publishDialog->Show();
}

void GuiManager::ShowPreferences()
{
    if (preferencePanel != nullptr)
        preferencePanel->Show();
}

juce::AudioProcessorEditor* GuiManager::GetEditor() const
{
    return findParentComponentOfClass<juce::AudioProcessorEditor>();
}

juce::DocumentWindow* GuiManager::GetDocumentWindow() const
{
    return findParentComponentOfClass<juce::DocumentWindow>();
}

void GuiManager::SetTooltipDelay (int milliseconds)
{
    PSPrefs::GetInstance()->tooltipDelayMils = milliseconds;
    toolTipManager.hoverDelayMs = milliseconds;
}

void GuiManager::ShowNotifications()
{
    auto* client = PSInternet::GetRunning();
    if (client == nullptr)
        return;
    const auto waiting = client->GetNotifications();
    if (waiting.isEmpty())
        return;

    // Made only for a notification to show: every editor asks at its first paint, and the
    // dialog's text field costs a round trip to the display the panel's first frame waits for.
    if (notificationDialog == nullptr)
        notificationDialog = std::make_unique<NotificationDialog> (&core, *client);
    notificationDialog->SetNotification (this, waiting.getFirst());
}

bool GuiManager::OnCloseButton (juce::String)
{
    return true;
}

bool GuiManager::OnDialogResult (juce::String dialogName, int result, juce::var userData)
{
    const bool discardsChanges = dialogName == "newDoc" || dialogName == "droppedPresetFile"
                                 || dialogName == "programChangeSwitchDirty";
    if (discardsChanges && presetManager != nullptr)
    {
        // What the user asked for before the question: a new preset, the dropped file or
        // the preset of the program change.
        const auto proceed = [this, dialogName, userData]
        {
            if (dialogName == "droppedPresetFile")
            {
                if (LoadCheckedPresetFile (userData.toString()))
                    SetDirty (false, false);
                return;
            }
            presetManager->NewPreset();
            if (dialogName == "newDoc")
            {
                SetDirty (false, true);
            }
            else
            {
                SetDirty (false, false);
                presetManager->LoadPresetAtIndex (userData);
            }
        };
        // Yes saves first and then goes on, No drops the changes and goes on, Cancel stays.
        if (result == SafeMsgDialog::yesResult)
            presetManager->ShowSavePresetWindow (proceed);
        else if (result == SafeMsgDialog::noResult)
            proceed();
    }
    else if (dialogName == "importPresetName")
    {
        if (result == SafeMsgDialog::okResult)
            ImportCollectionFromZip (userData.toString(), messageDialog->GetResponseText(), false);
    }
    else if (dialogName == "importIntoExistingCollection")
    {
        if (result == SafeMsgDialog::yesResult)
            ImportCollectionFromZip (userData["zip"].toString(), userData["name"].toString(), true);
    }
    else if (dialogName == "unlearnall")
    {
        if (result == SafeMsgDialog::yesResult && core.MappingManager != nullptr)
        {
            undoManager.beginNewTransaction ("Unlearn MIDI");
            core.MappingManager->UnlearnAll();
        }
    }
    else if (dialogName == "askToUpdate")
    {
        AnswerUpdateQuestion (result);
    }
    else if (dialogName == "mpeWarning")
    {
        PSPrefs::GetInstance()->bDisplayMPEWarning = ! messageDialog->toggle.getToggleState();
    }
    else if (dialogName == "ModuleQuestion")
    {
        if (core.Module != nullptr)
        {
            const auto tag = userData.toString();
            core.Module->HandleEvent (nullptr, ModuleEvent::QuestionAnswered,
                                      result == SafeMsgDialog::yesResult ? 1.0 : 0.0, 0, 0, 0, tag.toRawUTF8());
        }
    }
    else if (dialogName == "ModuleText")
    {
        if (result == SafeMsgDialog::okResult && core.Module != nullptr)
        {
            const auto tag = userData.toString();
            const auto text = textDialog->GetResponseText();
            const TextEntryRecord entry { tag.toRawUTF8(), text.toRawUTF8() };
            core.Module->HandleEvent (nullptr, ModuleEvent::TextEntered, 0.0, 0, 0, 0, &entry);
        }
    }
    return true;
}

void GuiManager::SetDirty (bool modified, bool ignoreNextUndo)
{
    ignoreNextUndoChange = ignoreNextUndo;
    if (dirty.exchange (modified) != modified)
        toolbar.UpdateItems();
}

void GuiManager::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &undoManager)
    {
        // A history that was only cleared (a preset loaded or reset) holds no change.
        if (! std::exchange (ignoreNextUndoChange, false) && (undoManager.canUndo() || undoManager.canRedo()))
            dirty = true;
        // The undo and redo items follow the history either way.
        toolbar.UpdateItems();
    }
    else if (presetManager != nullptr && source == presetManager.get())
    {
        // Lists rebuilt by a rescan may move the current preset's row: that is no new
        // preset, and its unsaved changes stay marked.
        const int fresh = presetManager->GetFreshPresetCount();
        if (std::exchange (freshPresetsSeen, fresh) == fresh)
            return;
        if (! std::exchange (keepModified, false))
        {
            ignoreNextUndoChange = false;
            dirty = false;
        }
        toolbar.UpdatePresetDisplay();
    }
}
