// The editor root's side of software updates and quitting: whether a newer build exists,
// the toolbar's "Update Available!" item, the two update questions and their answer, and
// whether the standalone program may quit while downloads run.
#include "GuiManager.h"
#include "app/standalone/PSStandaloneFilterApp.h"
#include "core/PSCore.h"
#include "core/PSPrefs.h"
#include "core/ProcessWide.h"
#include "dialogs/SafeMsgDialog.h"
#include "midi/mpe/MPEManager.h"
#include "online/client/PSInternet.h"
#include "online/update/SoftwareUpdater.h"
#include "presets/PresetManager.h"

namespace
{
    const juce::String updateQuestionName { "askToUpdate" };

    // The builds the server publishes of this plug-in and of the installer: the numbers
    // the user is asked about, remembered once asked.
    struct PublishedBuilds
    {
        int plugin = 0, installer = 0;
    };

    PublishedBuilds FindPublishedBuilds()
    {
        PublishedBuilds builds;
        if (auto* client = ProcessWide<PSInternet>::Get())
        {
            builds.plugin = client->GetCatalog().GetPluginProduct().revisionNumberOnServer;
            builds.installer = client->GetCatalog().GetInstallerProduct().revisionNumberOnServer;
        }
        return builds;
    }
}

bool GuiManager::IsUpdateAvailable()
{
    if (updater != nullptr && updater->IsUpdateAvailable())
        return true;
    // A build this plug-in needs that differs from the one installed; 0 means the
    // catalogue names none.
    auto* client = ProcessWide<PSInternet>::Get();
    if (client == nullptr)
        return false;
    const auto plugin = client->GetCatalog().GetPluginProduct();
    return plugin.compatibleBuild > 0 && plugin.revisionNumber != plugin.compatibleBuild;
}

void GuiManager::AskToInstallUpdates()
{
    messageDialog->AskYesNo (updateQuestionName, 1, TRANS ("Install updates?"),
                             TRANS ("Updates are available. Would you like to install them?"), {}, {}, {});
}

void GuiManager::AskToDownloadUpdate()
{
    messageDialog->AskYesNo (updateQuestionName, 1, TRANS ("Download software update?"),
                             TRANS ("A software update is available. Would you like to visit the Tavren Audio website to download it?"),
                             {}, {}, {});
}

void GuiManager::PromptForUpdate()
{
    auto* prefs = PSPrefs::GetInstance();
    if (prefs->UpdateMode == 2)
        return;

    const bool available = IsUpdateAvailable();
    toolbar.ShowUpdateItem (prefs->bShouldShowUpdatesOnToolbar && available);
    if (! available || messageDialog->IsShowing())
        return;

    // Asked once per published build: the remembered builds are the ones the answer stores.
    const auto published = FindPublishedBuilds();
    const bool newBuild = published.plugin != prefs->lastPluginBuildNumWeAskedAbout
                          || published.installer != prefs->lastInstallerBuildWeAskedAbout;
    if (prefs->UpdateMode == 1)
    {
        auto* client = ProcessWide<PSInternet>::Get();
        const bool justLoaded = client != nullptr && client->UpdateAvailableFlag.exchange (false);
        if (justLoaded && newBuild)
            AskToInstallUpdates();
    }
    else if (prefs->UpdateMode == 0 && newBuild)
    {
        AskToDownloadUpdate();
    }
}

void GuiManager::OnUpdateItemClicked()
{
    if (PSPrefs::GetInstance()->UpdateMode != 0)
        AskToInstallUpdates();
    else if (updater != nullptr && updater->IsUpdateAvailable() && ! messageDialog->IsShowing())
        AskToDownloadUpdate();
}

void GuiManager::AnswerUpdateQuestion (int result)
{
    auto* prefs = PSPrefs::GetInstance();
    const auto published = FindPublishedBuilds();
    prefs->lastPluginBuildNumWeAskedAbout = published.plugin;
    prefs->lastInstallerBuildWeAskedAbout = published.installer;
    if (result == SafeMsgDialog::yesResult && updater != nullptr && updater->IsUpdateAvailable())
        updater->OpenDownloadPage();
}

void GuiManager::CheckForUpdateAfterLoad()
{
    if (updater == nullptr || ! updater->IsUpdateAvailable())
        return;
    if (auto* client = ProcessWide<PSInternet>::Get())
        client->UpdateAvailableFlag = true;
    PromptForUpdate();
}

bool GuiManager::OkToQuit()
{
    if (GetStandaloneApp() == nullptr)
        return true;
    auto* client = ProcessWide<PSInternet>::Get();
    if (client == nullptr || ! client->IsDownloading())
        return true;

    const int answer = juce::AlertWindow::showYesNoCancelBox (
        juce::MessageBoxIconType::NoIcon, TRANS ("Downloads In Progress"),
        TRANS ("One or more downloads are in progress. If you exit now, the downloads will be incomplete. Are you sure you want to exit?"),
        {}, {}, {}, this, nullptr);
    return answer == 1;
}

void GuiManager::Unload()
{
    if (presetManager != nullptr)
        presetManager->NewPreset();
    if (core.MPE != nullptr)
        core.MPE->ClearAll (false);
}
