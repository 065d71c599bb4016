/*
 * Turns the built-in entries and the module's pages into buttons of a JUCE PreferencesPanel, and
 * makes the page behind a button when it is asked for by title. Show builds the buttons once,
 * opens the dialog and picks the page; JUCE then calls createComponentForPage, and OnCloseButton
 * stores the page's name and saves. The title is the key throughout, so button, page component and
 * stored setting must carry the same text. The page list in core.PrefPages is shared, and removals
 * from it arrive through OnRemoved.
 */
#include "app/preferences/PSPreferencePanel.h"
#include "app/preferences/BuiltInPrefPages.h"
#include "app/preferences/PluginPrefsPage.h"
#include "core/PSCore.h"
#include "core/PSPrefs.h"
#include "core/PrefPage.h"
#include "editor/GuiManager.h"
#include "editor/dialogs/SafeDialog.h"
#include "editor/toolbar/ToolbarArt.h"

namespace
{
    const juce::Colour prefIconGrey { 0xff79797a };
    const juce::Colour prefIconLilac { 0xffa188b9 };

    juce::String PageTitleOf (PrefPage& page)
    {
        const char* name = page.GetPageName();
        return name != nullptr ? juce::String::fromUTF8 (name) : juce::String();
    }

    std::unique_ptr<juce::Drawable> ModuleIcon (PrefPage& page, int state)
    {
        const void* data = page.GetIconData (state);
        const int size = page.GetIconDataSize (state);
        if (data == nullptr || size <= 0)
            return nullptr;
        return juce::Drawable::createFromImageData (data, (size_t) size);
    }
}

PSPreferencePanel::PSPreferencePanel (PSCore& instanceCore)
    : PSPreferencePanel (instanceCore, BuiltInPrefPages())
{
}

PSPreferencePanel::PSPreferencePanel (PSCore& instanceCore, std::vector<PrefPageEntry> pages)
    : core (instanceCore), builtInPages (std::move (pages))
{
    setButtonSize (PageButtonSize);
    setSize (PanelWidth, PanelHeight);
    // The callback holds this panel, so the destructor clears it before anything else goes; a
    // later removal would otherwise call into a destroyed panel.
    core.PrefPages.OnRemoved = [this] (PrefPage* page) { ModulePageRemoved (page); };
}

PSPreferencePanel::~PSPreferencePanel()
{
    core.PrefPages.OnRemoved = nullptr;
    if (dialog != nullptr)
        dialog->Close();
    dialog.reset();
}

//==============================================================================
void PSPreferencePanel::AddPageButtons()
{
    // exchange returns the old flag and sets it in one step, so a second Show leaves the buttons
    // alone instead of adding them twice.
    if (std::exchange (buttonsBuilt, true))
        return;

    if (core.PrefPages.PagesFirst)
        AddModulePageButtons();

    for (const auto& entry : builtInPages)
    {
        if (! entry.IsOffered())
            continue;
        int size = 0;
        const char* data = ToolbarArt::FindFile (entry.icon + ".svg", size);
        auto* normal = icons.add (data != nullptr ? juce::Drawable::createFromImageData (data, (size_t) size) : nullptr);
        juce::Drawable* highlighted = nullptr;
        if (normal != nullptr)
        {
            // Recoloured on a copy, since replaceColour changes the drawable itself and the normal
            // picture must stay grey.
            highlighted = icons.add (normal->createCopy());
            highlighted->replaceColour (prefIconGrey, prefIconLilac);
        }
        // JUCE opens the first page added while none is showing, so createComponentForPage can run
        // from within this call.
        addSettingsPage (entry.name, normal, highlighted, highlighted);
    }

    if (! core.PrefPages.PagesFirst)
        AddModulePageButtons();
}

void PSPreferencePanel::AddModulePageButtons()
{
    for (auto* page : core.PrefPages.Pages)
    {
        if (page == nullptr)
            continue;
        auto* normal = icons.add (ModuleIcon (*page, 0));
        auto* over = icons.add (ModuleIcon (*page, 1));
        auto* down = icons.add (ModuleIcon (*page, 2));
        addSettingsPage (PageTitleOf (*page), normal, over, down);
    }
}

// Asks IsOffered anew at each call, so the answer can differ from the one the buttons were built
// with.
const PrefPageEntry* PSPreferencePanel::FindOfferedEntry (const juce::String& name) const
{
    for (const auto& entry : builtInPages)
        if (entry.name == name && entry.IsOffered())
            return &entry;
    return nullptr;
}

juce::Component* PSPreferencePanel::createComponentForPage (const juce::String& pageName)
{
    if (const auto* entry = FindOfferedEntry (pageName))
    {
        // A module page of the same name shows only where the built-in page cannot be made.
        if (auto page = entry->create (core))
        {
            // JUCE puts the page at the back, as child 0, and OnCloseButton stores that child's
            // name, so the page must carry its title.
            page->setName (pageName);
            page->setComponentID (pageName);
            return page.release();
        }
    }

    for (auto* page : core.PrefPages.Pages)
        if (page != nullptr && PageTitleOf (*page) == pageName)
            return new PluginPrefsPage (*page);
    return nullptr;
}

juce::Component* PSPreferencePanel::GetCurrentPageComponent() const
{
    // The panel keeps its page behind the buttons.
    for (auto* child : getChildren())
        if (dynamic_cast<juce::DrawableButton*> (child) == nullptr)
            return child;
    return nullptr;
}

juce::StringArray PSPreferencePanel::GetPageButtonNames() const
{
    juce::StringArray names;
    for (auto* child : getChildren())
        if (dynamic_cast<juce::DrawableButton*> (child) != nullptr)
            names.add (child->getName());
    return names;
}

//==============================================================================
void PSPreferencePanel::Show()
{
    AddPageButtons();
    setSize (PanelWidth, PanelHeight);

    if (dialog == nullptr)
    {
        dialog = std::make_unique<SafeDialog> (true, false, false);
        dialog->listener = this;
        dialog->scaleToFitHost = true;
    }
    if (core.Gui != nullptr)
        dialog->Show (core.Gui.get(), this, DialogName, DialogName);

    // setCurrentPage does nothing when the name is that of the page already shown, so a page kept
    // from the last showing is brought up to date here.
    if (auto* page = dynamic_cast<PrefPage*> (GetCurrentPageComponent()))
        page->Refresh();

    auto pageName = PSPrefs::GetInstance()->lastPrefPage;
    // A page this program does not offer (the devices in a plug-in, cables when switched
    // off) opens the first page instead.
    const bool isBuiltIn = std::any_of (builtInPages.begin(), builtInPages.end(),
                                        [&pageName] (const PrefPageEntry& e) { return e.name == pageName; });
    // Cables is tested by name as well, apart from what its entry says. Other names outside the
    // built-in list are kept, since they may belong to a module page.
    const bool cablesOff = pageName == "Cables" && ! PSPrefs::GetInstance()->Options.OfferCables;
    if (pageName.isEmpty() || cablesOff || (isBuiltIn && FindOfferedEntry (pageName) == nullptr))
        pageName = DefaultPage;
    setCurrentPage (pageName);
}

bool PSPreferencePanel::OnCloseButton (juce::String)
{
    // The page finishes first, so whatever it writes in PanelClosing is part of the broadcast and
    // the save below.
    auto* prefs = PSPrefs::GetInstance();
    if (auto* page = dynamic_cast<PrefPage*> (GetCurrentPageComponent()))
        page->PanelClosing();
    // With no page shown the first child is the first button.
    if (getNumChildComponents() > 0)
        prefs->lastPrefPage = getChildComponent (0)->getName();
    prefs->BroadcastChange();
    prefs->Save();
    return true;
}

void PSPreferencePanel::ModulePageRemoved (PrefPage* page)
{
    // The addresses are compared without touching the removed page. A page listed twice and
    // removed once is still in the list, so its copy stays.
    auto* copy = dynamic_cast<PluginPrefsPage*> (GetCurrentPageComponent());
    if (copy != nullptr && &copy->GetModulePage() == page && ! core.PrefPages.Pages.contains (page))
        setCurrentPage (DefaultPage);
}
