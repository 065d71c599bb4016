// To add a page: one entry here, at the place its button belongs, and its picture in
// art/preferences/. Its component is made each time its button is chosen and deleted when
// another page is chosen; a page that derives from PrefPage is refreshed when the window
// opens and told when it closes.
#include "app/preferences/BuiltInPrefPages.h"
#include "app/preferences/AccountSettingsPage.h"
#include "app/preferences/AudioPrefs.h"
#include "app/preferences/CablePrefPage.h"
#include "app/preferences/GeneralPrefs.h"
#include "app/preferences/InterfacePrefs.h"
#include "app/standalone/PSStandaloneFilterWindow.h"
#include "app/standalone/PSStandalonePluginHolder.h"
#include "core/PSCore.h"
#include "core/PSPrefs.h"
#include "editor/GuiManager.h"

namespace
{
    // The device page needs the standalone window's devices; none outside that program.
    std::unique_ptr<juce::Component> MakeAudioPrefs (PSCore& core)
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* window = dynamic_cast<PSStandaloneFilterWindow*> (desktop.getComponent (i)))
                if (auto* holder = window->getPluginHolder())
                    return std::make_unique<AudioPrefs> (holder->getDeviceManager(), core);
        return nullptr;
    }
}

std::vector<PrefPageEntry> BuiltInPrefPages()
{
    return {
        { "General", "general", nullptr,
          [] (PSCore& core) -> std::unique_ptr<juce::Component> { return std::make_unique<GeneralPrefs> (core); } },
        { "Interface", "interface", nullptr,
          [] (PSCore& core) -> std::unique_ptr<juce::Component> { return std::make_unique<InterfacePrefs> (core); } },
        { "Account", "account", nullptr,
          [] (PSCore& core) -> std::unique_ptr<juce::Component>
          {
              return std::make_unique<AccountSettingsPage> (core, core.Gui != nullptr ? core.Gui->GetSoftwareUpdater() : nullptr);
          } },
        { "Cables", "cables", [] { return PSPrefs::GetInstance()->Options.OfferCables; },
          [] (PSCore& core) -> std::unique_ptr<juce::Component> { return std::make_unique<CablePrefPage> (core); } },
        { "Audio/MIDI", "audio-midi", [] { return GuiManager::GetStandaloneApp() != nullptr; }, MakeAudioPrefs },
    };
}
