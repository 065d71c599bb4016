// The "Settings" window of one editor: a row of page buttons with the chosen page below,
// shown in an in-editor dialog. Its buttons are the built-in pages (a list of entries, see
// BuiltInPrefPages) and the pages the module handed in, before or after them; a module page
// is shown as a PluginPrefsPage, a copy that reports every edit back to the module's page.
// Buttons are made at the first showing and kept; the page shown last opens again.
#pragma once

#include <juce_gui_extra/juce_gui_extra.h>
#include "app/preferences/PrefPageEntry.h"
#include "editor/dialogs/SafeDialogListener.h"
#include <vector>

class PSCore;
class PrefPage;
class SafeDialog;

class PSPreferencePanel : public juce::PreferencesPanel,
                          public SafeDialogListener
{
public:
    static constexpr int PageButtonSize = 64;
    static constexpr int PanelWidth = 500;
    static constexpr int PanelHeight = 400;
    inline static const juce::String DialogName { "Settings" };
    inline static const juce::String DefaultPage { "General" };

    explicit PSPreferencePanel (PSCore& core);
    PSPreferencePanel (PSCore& core, std::vector<PrefPageEntry> builtInPages);
    ~PSPreferencePanel() override;

    // Opens the window over the instance's editor on the page shown when it last closed.
    void Show();
    juce::Component* createComponentForPage (const juce::String& pageName) override;
    // Lets the shown page finish, remembers it and saves the settings; the window closes.
    bool OnCloseButton (juce::String dialogName) override;
    bool OnDialogResult (juce::String, int, juce::var) override { return true; }

    // The page the panel shows, or null.
    juce::Component* GetCurrentPageComponent() const;
    // The button titles in their order, once the window has been shown.
    juce::StringArray GetPageButtonNames() const;
    SafeDialog* GetDialog() const { return dialog.get(); }

private:
    void AddPageButtons();
    void AddModulePageButtons();
    // The module took a page out of its list: a copy of it on screen goes, since the
    // module may free the page right after.
    void ModulePageRemoved (PrefPage* page);
    const PrefPageEntry* FindOfferedEntry (const juce::String& name) const;

    PSCore& core;
    std::vector<PrefPageEntry> builtInPages;
    juce::OwnedArray<juce::Drawable> icons;
    std::unique_ptr<SafeDialog> dialog;
    bool buttonsBuilt = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PSPreferencePanel)
};
