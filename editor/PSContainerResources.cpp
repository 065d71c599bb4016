// The module panel's side of the resource file: the manifest, the lookup names and themes.
#include "editor/GuiManager.h"
#include "PSContainer.h"
#include "EightiesAnimation.h"
#include "controls/resources/ResourceManager.h"
#include "controls/resources/TezzResource.h"
#include "core/logging/Log.h"
#include "editor/cables/CableMgr.h"
#include "../core/PSCore.h"
#include "../core/PSHost.h"

namespace
{
    const juce::Identifier apiVersionKey ("apiVersion");
    const juce::Identifier resourcesKey ("resources");
    const juce::Identifier resourceLookupKey ("resourceLookup");
    const juce::Identifier infoKey ("info");
    const juce::Identifier idKey ("id");
    const juce::Identifier themeNamesKey ("themeNames");
    const juce::Identifier defaultThemeKey ("default_theme");
    const juce::Identifier controlThemesKey ("controlThemes");
    // ReadThemeInfo takes the panel's own skins from this child of controlThemes;
    // ApplyControlThemes looks the other children up by control name.
    const juce::Identifier panelThemesKey ("_MODULE_");
}

// Returns false when the file cannot be read or its manifest is refused. A failed read leaves the
// waiting screen and the resource folder as they were; after a good read the waiting screen is
// gone even if the manifest is then refused.
bool PSContainer::LoadResourceFile (const juce::String& path)
{
    LogText ("Loading module from file: " + path);

    // A relative path becomes an empty File here instead of being resolved against whatever the
    // current directory happens to be.
    const juce::File file = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    auto* manager = ResourceManager::GetInstance();
    // Without a resource manager the file is still read, straight through the stream reader and
    // under the same size limits constant.
    const auto read = manager != nullptr ? manager->ReadResourceFile (file)
                                         : ValueTreeStreamReader::ReadFile (file, ResourceManager::ResourceFileLimits);
    if (! read.tree.isValid())
    {
        LogText ("Resource file " + path + " was not read: " + read.problem);
        return false;
    }

    EndWaitingScreen();
    // Set before the manifest is applied, because RegisterResources passes this folder on to the
    // resource manager.
    resourceFolder = file.getParentDirectory();
    return ApplyManifest (read.tree);
}

void PSContainer::EndWaitingScreen()
{
    // The module's own panel takes over.
    waitingAnimation.reset();
}

// The API level is compared and the host created before anything is registered, so a refused
// manifest leaves the resources, lookup names and themes untouched. A section the manifest lacks
// is skipped without failing the load.
bool PSContainer::ApplyManifest (const juce::ValueTree& manifest)
{
    const auto resources = manifest.getChildWithName (resourcesKey);
    // A manifest without the property counts as level 0. The level is stored even when it is then
    // refused.
    manifestApiLevel = manifest.getProperty (apiVersionKey, 0);

    if (manifestApiLevel != ModuleInterface::HostApiLevel)
    {
        LogText ("Module API Level " + juce::String (manifestApiLevel) + " does not match Host API Level "
                 + juce::String (ModuleInterface::HostApiLevel));
        return false;
    }

    if (! core.CreateHost (manifestApiLevel))
        return false;

    if (resources.isValid())
        RegisterResources (resources);
    if (const auto lookup = manifest.getChildWithName (resourceLookupKey); lookup.isValid())
        ReadResourceLookup (lookup);
    if (const auto info = manifest.getChildWithName (infoKey); info.isValid())
        ReadThemeInfo (info);
    return true;
}

// Builds registeredResources, the list of ids that UnregisterResources later gives back, one
// release for each entry.
void PSContainer::RegisterResources (const juce::ValueTree& resources)
{
    registeredResources.clear();
    if (auto* manager = ResourceManager::GetInstance())
        manager->AddResources (resources, resourceFolder);

    for (const auto& entry : resources)
    {
        // An id listed twice in the file is kept once and so released once; text that yields a
        // zero id is left out.
        const auto id = ResourceId::FromText (entry.getProperty (idKey).toString());
        if (! id.IsZero())
            registeredResources.addIfNotAlreadyThere (id);
    }

    // The resources of the panel's own skin are given back with the module's. One the file
    // does not list takes a reference now, so that giving it back releases only its own.
    juce::Array<TezzResource*> ownResources;
    GetSkin().GetResources (ownResources);
    auto* manager = ResourceManager::GetInstance();
    // FindResource comes last in the test because it takes the reference: an id that is zero or
    // already in the list must not reach it. Adding the id at once also means that a resource the
    // skin reports twice takes a single reference.
    for (auto* resource : ownResources)
        if (const auto id = resource->GetId(); ! id.IsZero() && ! registeredResources.contains (id) && manager != nullptr
                                                && manager->FindResource (id, true) != nullptr)
            registeredResources.add (id);
}

// The category is a child's type, the resource name a property's name and the id its value. A
// child Images with the property knob = "A1" gives lookups["Images"] the pair knob to A1 and the
// pair A1 to knob.
void PSContainer::ReadResourceLookup (const juce::ValueTree& lookup)
{
    lookups.clear();
    for (const auto& category : lookup)
        for (int i = 0; i < category.getNumProperties(); ++i)
        {
            const auto entryName = category.getPropertyName (i);
            AddResourceLookup (category.getProperty (entryName).toString(), entryName.toString(), category.getType().toString());
        }
}

// Both directions are written together so that they stay in step. When two names share an id, the
// reverse map keeps the name added last.
void PSContainer::AddResourceLookup (const juce::String& idText, const juce::String& resourceName, const juce::String& category)
{
    auto& maps = lookups[category];
    maps.idsByName.set (resourceName, idText);
    maps.namesById.set (idText, resourceName);
}

void PSContainer::ReadThemeInfo (const juce::ValueTree& info)
{
    themeNames.clear();
    const auto names = info.getChildWithName (themeNamesKey);
    // Names are numbered from name0 without gaps: with name0, name1 and name3 present, the loop
    // stops at the missing name2 and name3 is not read. An empty name is passed over but does not
    // end the list.
    for (int i = 0;; ++i)
    {
        const juce::Identifier key ("name" + juce::String (i));
        if (! names.hasProperty (key))
            break;
        if (const auto themeName = names.getProperty (key).toString(); themeName.isNotEmpty())
            themeNames.add (themeName);
    }
    defaultTheme = names.getProperty (defaultThemeKey).toString();

    if (themeNames.isEmpty())
        return;

    // A deep copy, so later changes to the manifest's tree do not reach it. A missing node copies
    // to an invalid tree, which ApplyControlThemes checks for.
    controlThemes = info.getChildWithName (controlThemesKey).createCopy();
    const auto panelThemes = controlThemes.getChildWithName (panelThemesKey);
    for (const auto& theme : themeNames)
        if (const auto skinName = panelThemes.getProperty (theme).toString(); skinName.isNotEmpty())
            SetThemeSkin (theme, skinName);
}

// Works on the controls registered at the time of the call, with the themes ReadThemeInfo stored,
// so both must be there first.
void PSContainer::ApplyControlThemes()
{
    if (! controlThemes.isValid())
        return;

    for (auto* control : GetRegisteredComponents())
    {
        // An empty string is no valid juce::Identifier, so an unnamed control cannot be looked up.
        if (control->GetName().isEmpty())
            continue;
        const auto themes = controlThemes.getChildWithName (control->GetName());
        if (! themes.isValid())
            continue;
        for (const auto& theme : themeNames)
            if (const auto skinName = themes.getProperty (theme).toString(); skinName.isNotEmpty())
                control->SetThemeSkin (theme, skinName);
    }
}

// Gives an empty id when nothing matches. A named category is searched alone, with no falling back
// to the others; without one, the first category in the order of lookups that has a non-empty id
// for the name wins, so the same name in two categories needs the category spelled out.
ResourceId PSContainer::FindResourceID (const juce::String& resourceName, const juce::String& category) const
{
    if (category.isNotEmpty())
    {
        const auto found = lookups.find (category);
        if (found == lookups.end() || ! found->second.idsByName.containsKey (resourceName))
            return {};
        return ResourceId::FromText (found->second.idsByName[resourceName]);
    }

    for (const auto& [categoryName, maps] : lookups)
        if (const auto idText = maps.idsByName[resourceName]; idText.isNotEmpty())
            return ResourceId::FromText (idText);
    return {};
}

void PSContainer::UnloadModule()
{
    // The module's controls on the toolbar go with the module.
    if (auto* gui = GetGuiManager())
        gui->GetToolbar().RemoveModuleItems();
    // The cables go while the module that made their objects is still there.
    if (cableMgr != nullptr)
        cableMgr->RemoveAllCables();
    // The controls go before the release, so the module's resource references are still held while
    // their destructors run.
    DeleteRegisteredControls();
    UnregisterResources();
}

void PSContainer::UnregisterResources()
{
    if (auto* manager = ResourceManager::GetInstance())
        for (const auto& id : registeredResources)
            manager->ReleaseResource (id);
    // With the list emptied, a second call releases nothing twice.
    registeredResources.clear();
}
