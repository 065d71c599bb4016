// The editor root's deferred jobs: work decided where it cannot be done (on the audio
// thread, before the module is loaded, during a host's restore) runs here later on the
// message thread, in one fixed order.
#include "GuiManager.h"
#include "app/standalone/PSStandaloneFilterApp.h"
#include "core/logging/Log.h"
#include "../core/PSCore.h"
#include "editor/cables/CableMgr.h"
#include "../core/PSPrefs.h"
#include "midi/mapping/ControlMappingManager.h"
#include "online/client/PSInternet.h"
#include "core/ProcessWide.h"
#include "presets/database/PresetDB.h"
#include "../presets/PresetManager.h"
#include "PSContainer.h"

PSStandaloneFilterApp* GuiManager::GetStandaloneApp()
{
    return dynamic_cast<PSStandaloneFilterApp*> (juce::JUCEApplicationBase::getInstance());
}

void GuiManager::actionListenerCallback (const juce::String& message)
{
    if (message == "Showing_Modal_Dialog" || message == "Closing Modal Dialog")
    {
        sendActionMessage (message);
    }
    else if (message == "Prefs_Changed")
    {
        if (container != nullptr)
            container->ApplyPreferences();
        if (auto* cables = core.GetCableMgr())
            cables->ApplyCablePrefs();
    }
    else if (message == "plugin_downloaded" || message == "plugin_updated")
    {
        // The window title shows the build now installed.
        if (auto* app = GetStandaloneApp())
            app->UpdateWindowTitle();
    }
    else if (message == "APP_NEW_COMMAND_LINE")
    {
        commandLineJob = true;
        triggerAsyncUpdate();
    }
    else if (message == PSInternet::NotificationsMessage)
    {
        if (isShowing())
            ShowNotifications();
    }
    else if (message == Catalog::FullCatalogMessage)
    {
        // A whole catalogue may name a newer build.
        PromptForUpdate();
        // A complete catalogue without the module's own product: ask for that one. Only
        // with an id to ask for: an empty one would ask for the whole catalogue again,
        // whose answer would land here once more.
        const auto moduleId = PSPrefs::GetInstance()->ModuleProductId;
        if (auto* client = ProcessWide<PSInternet>::Get();
            client != nullptr && moduleId.isNotEmpty() && client->GetCatalog().GetModuleProduct().name.isEmpty())
            client->RequestCatalog (this, moduleId);
    }
}

void GuiManager::FlagStartupJobs (bool loadLastPreset)
{
    if (loadLastPreset)
        lastPresetJob = true;
    else
        SetDirty (false, false);
    pendingGlobalMappingsLoad = 1;
    triggerAsyncUpdate();
}

void GuiManager::handleAsyncUpdate()
{
    if (std::exchange (firstPaintJob, false))
        ShowNotifications();

    if (delayedZoomJob)
    {
        delayedZoomJob = false;
        LogText ("Doing delayed zoom of " + juce::String (PendingZoom));
        // Taken first: the layout for the tab window stores the zoom shown until now.
        const double zoom = PendingZoom;
        // The zoom sizes the editor for the tab window too: the editor must not widen
        // itself once more when the tab window's broadcast reaches it afterwards.
        ShowTabWindow (TabShown, TabIndex, false);
        SetZoom (zoom, false);
    }

    if (std::exchange (commandLineJob, false))
        LoadCommandLinePreset();

    if (programChangeJob.exchange (false))
        HandleProgramChange (pendingProgram, false);

    if (midiActivity.exchange (false))
        toolbar.FlashMidiActivity();

    if (lastPresetJob && core.Module != nullptr)
        LoadLastPreset();

    if (failedStateJob && core.Module != nullptr)
        LoadFailedState();

    if (core.Module != nullptr)
        if (const int mappingsFile = pendingGlobalMappingsLoad.exchange (-1); mappingsFile >= 0)
            core.MappingManager->LoadGlobalMappings (mappingsFile == 1);

    if (std::exchange (zoomFromSettingsJob, false))
        SetZoom (PSPrefs::GetInstance()->WindowZoom, true);
}

void GuiManager::LoadCommandLinePreset()
{
    auto* app = GetStandaloneApp();
    if (core.Module == nullptr || app == nullptr || presetManager == nullptr || app->CommandLineTokens.isEmpty())
        return;

    // Only the first token counts; a relative path is taken from where the program runs.
    const auto path = app->CommandLineTokens[0].removeCharacters ("\"");
    if (path.isEmpty())
        return;
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
    if (! file.existsAsFile() || ! presetManager->LoadPresetFile (file.getFullPathName(), true))
        return;

    // The preset the user opened wins over the one the last session left.
    lastPresetJob = false;

    auto* database = PresetDB::GetInstance();
    const auto userFolder = database != nullptr ? database->GetUserPresetFolder() : juce::String();
    // A preset from elsewhere is offered a place in the library.
    if (userFolder.isNotEmpty() && ! file.getFullPathName().contains (userFolder))
        presetManager->ShowSavePresetWindow();
}

void GuiManager::LoadLastPreset()
{
    lastPresetJob = false;
    auto* prefs = PSPrefs::GetInstance();
    const auto path = prefs->LastPresetLoadedForStandalone;
    const auto forget = [&]
    {
        // A preset that cannot come back is not tried again at the next start.
        prefs->LastPresetLoadedForStandalone = {};
        SetDirty (false, false);
    };

    if (path.isEmpty())
    {
        SetDirty (false, false);
        return;
    }
    if (! juce::File::isAbsolutePath (path) || ! juce::File (path).existsAsFile())
    {
        forget();
        return;
    }

    presetManager->RestoringStartupPreset = true;
    const bool loaded = presetManager->LoadPresetFile (path, false);
    presetManager->RestoringStartupPreset = false;
    if (! loaded)
    {
        forget();
        return;
    }

    // The session file holds changes the user never saved: they stay marked as such,
    // also through the change message the load has sent.
    if (path == GetLastSessionPresetPath())
    {
        ignoreNextUndoChange = false;
        keepModified = true;
        dirty = true;
    }
    presetManager->SetCurrentPresetInfo (prefs->LastPreset);
}
