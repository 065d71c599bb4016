// The module panel of one instance. It reads the module's resource file (the resources go
// to the process-wide store, the lookup names and themes stay here), keeps the registry of
// the controls the module created, by handle, and keeps the module's property store: named
// values the module sets through its host object, written to a file shared by every
// instance of the product, and watched so that another instance's change reaches this
// module too.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <vector>
#include "../controls/PSComponent.h"
#include "controls/resources/ResourceId.h"
#include "controls/resources/SkinImage.h"
#include "core/settings/PluginPropertiesFile.h"

namespace juce { class AudioProcessor; }
class AutoParameter;
class CableMgr;
class EightiesAnimation;
class PSComponent;
class PSCore;
class PSLayout;

class PSContainer : public juce::Component,
                    public PSComponent,
                    public juce::ActionBroadcaster,
                    public juce::MultiTimer
{
public:
    // The timer that looks for other writers of the property file.
    static constexpr int PropertiesTimerId = 1001;
    static constexpr int PropertiesCheckIntervalMs = 1500;

    explicit PSContainer (PSCore& owner);

    // The panel's own control part: skins for the panel are listed under "module", and a
    // resource name given to the panel is the resource's id written as text.
    juce::String GetTypeName() override;
    ResourceId GetResourceId (const juce::String& resourceName) override;
    // The panel's state is the module state: every control's state and the module's bytes.
    void LoadState (const juce::ValueTree& state) override  { LoadModuleState (state); }
    void SaveState (juce::ValueTree& state) override        { SaveModuleState (state); }
    // Deletes the controls still registered.
    ~PSContainer() override;

    PSCore& GetCore() const { return core; }

    // The patch-cable layer over the panel, made only while the product offers cables;
    // null otherwise. Making it again once it exists changes nothing.
    void CreateCableMgr();
    CableMgr* GetCableMgr() const { return cableMgr.get(); }

    //==============================================================================
    // The panel as a component: the module's backdrop, and the size the module asks for.

    // The module's requested size becomes the content size, from which the editor's default
    // size and the panel's size limits follow. A size from the module (not from a layout)
    // is fitted to the main display and then broadcast as "Plugin_Initial_Resize".
    void SetInitialSize (int width, int height, bool fromLayout);
    // The knob style of the preferences for every knob.
    void ApplyPreferences();
    // The backdrop pictures "back" and "back hi-res" of the skin's "background" images.
    void ApplySkin (PSSkin& skin) override;
    // Moves over the bare panel (not over its controls) reach the cable layer.
    void mouseMove (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    // The waiting screen covers the whole panel.
    void resized() override;
    virtual void OnTextMessage (juce::String) {}
    bool HasBackdrop() const { return backdropSkin.IsLoaded (true) || backdropSkin.IsLoaded (false); }
    const SkinImage& GetBackdrop() const { return backdropSkin; }

    juce::Rectangle<int> MinimumSize { 0, 0, 200, 200 };
    juce::Rectangle<int> MaximumSize { 0, 0, 3000, 3000 };
    static juce::Rectangle<int> InitialContentSize() { return { 0, 0, 800, 500 }; }
    juce::Rectangle<int> ContentSize = InitialContentSize();

    // Reads the resource file and applies it; false when it cannot be opened or read, or
    // when it does not suit this host.
    bool LoadResourceFile (const juce::String& path);
    bool ApplyManifest (const juce::ValueTree& manifest);
    void RegisterResources (const juce::ValueTree& resources);
    void ReadResourceLookup (const juce::ValueTree& lookup);
    void AddResourceLookup (const juce::String& idText, const juce::String& name, const juce::String& category);
    void ReadThemeInfo (const juce::ValueTree& info);
    // Gives every registered control named in the manifest's control themes its skin for
    // each theme.
    void ApplyControlThemes();
    // The id a name stands for in a category (names compared ignoring case); with no
    // category, the first category that knows the name. The zero id when none does.
    ResourceId FindResourceID (const juce::String& name, const juce::String& category) const;
    // Deletes the module's controls and gives back the resources this panel registered.
    void UnloadModule();
    void UnregisterResources();

    int GetManifestApiLevel() const { return manifestApiLevel; }
    const juce::StringArray& GetThemeNames() const { return themeNames; }
    const juce::String& GetDefaultTheme() const { return defaultTheme; }
    // "" when the index is outside the manifest's theme names.
    juce::String GetThemeName (int index) const;

    //==============================================================================
    // Looks and arrangements the module offers.

    // The panel, then every control in handle order, takes the theme; then a loaded module
    // hears event 47 with the name. An empty name, or one the manifest's theme list does
    // not hold, changes nothing.
    void SetTheme (const juce::String& themeName) override;
    const juce::String& GetActiveTheme() const { return activeTheme; }
    // The preferences' theme when the module offers it, else the module's default theme.
    void ApplyStoredTheme();
    // Tells a loaded module of the new MPE mode and that the MPE assignments changed, then
    // repaints every control for their MPE highlights.
    void NotifyMPEModeChanged (bool on);

    // Appends a layout; names need not be unique.
    PSLayout& AddLayout (const juce::String& layoutName, int width, int height);
    // The first layout with that non-empty name; null for an empty name or none.
    PSLayout* FindLayout (const juce::String& layoutName) const;
    // Deletes the first layout with that name.
    void RemoveLayout (const juce::String& layoutName);
    int GetNumLayouts() const { return (int) layouts.size(); }

    // Shown until the module's resource file is read; null afterwards.
    EightiesAnimation* GetWaitingAnimation() const { return waitingAnimation.get(); }
    void EndWaitingScreen();

    // Reads the store from the file; a missing file leaves the store as it is.
    void LoadPluginProperties();
    // Writes the whole store to the file.
    void SavePluginProperties();

    bool HasPluginProperty (const juce::String& name) const;
    // A copy of the value; void when there is none.
    juce::var GetPluginProperty (const juce::String& name) const;
    // The byte size of a data-block value; 0 for anything else.
    int GetPluginPropertyDataSize (const juce::String& name) const;
    // Each of these writes the file, also when nothing changed. The file holds ints, bools,
    // doubles, int64s, strings and data blocks; a value of another kind is stored as void.
    void SetPluginProperty (const juce::String& name, const juce::var& value);
    // A copy of the bytes; a null pointer gives that many zero bytes.
    void SetPluginPropertyData (const juce::String& name, const void* bytes, int size);
    bool RemovePluginProperty (const juce::String& name);

    // Reloads the store when another writer changed the file and tells the module.
    void CheckPluginPropertiesFile();

    void timerCallback (int timerId) override;

    // The registry: the module's controls sorted by handle. It does not own them; a control
    // leaves it when destroyed. Lookups come from any thread and return weak references;
    // RegistryLock is held for the search or the change only, never while a control is
    // called.
    void RegisterComponent (PSComponent* control);
    void UnregisterComponent (PSComponent* control);
    // A lookup of a handle at or above the handle counter raises the counter past it.
    juce::WeakReference<PSComponent> FindComponentByHandle (int wanted);
    // The first in handle order with exactly that name.
    juce::WeakReference<PSComponent> FindComponentByName (const juce::String& name);
    // The registered controls in handle order.
    juce::Array<PSComponent*> GetRegisteredComponents() const;
    // A full repaint of every control, then of the panel; any thread.
    void RepaintAllComponents();
    // Gives the control its new handle and moves it to its place in the registry.
    void ChangeComponentHandle (PSComponent& control, int newHandle);
    // Before the module is released: no control reaches the module's objects from now on.
    void DetachModuleControls();
    // Message thread: deletes every registered control.
    void DeleteRegisteredControls();

    juce::CriticalSection RegistryLock;
    // Counts every change that can make a name find another control (or none): a control
    // registered, unregistered, renumbered or renamed, in any panel of the process. Whoever
    // keeps a control found by name finds it again when this moved on.
    static std::atomic<juce::uint32> RegistryChanges;

private:
    // Where a control with that handle goes: after every entry with that handle or a lower one.
    int InsertPosition (int wanted) const;
    PSCore& core;

    juce::Array<PSComponent*> registry;
    void LoadBackdropTile();
    SkinImage backdropSkin { this };
    // Drawn repeated where the module gives no backdrop.
    juce::Image backdropTile;

    // What the resource file told this panel.
    struct ResourceLookup
    {
        juce::StringPairArray idsByName { true };    // names compared ignoring case
        juce::StringPairArray namesById { false };
    };

    int manifestApiLevel = 0;
    juce::File resourceFolder;
    juce::Array<ResourceId> registeredResources;
    std::map<juce::String, ResourceLookup> lookups;
    juce::StringArray themeNames;
    juce::String defaultTheme;
    juce::ValueTree controlThemes;
    juce::String activeTheme;

    std::vector<std::unique_ptr<PSLayout>> layouts;
    std::unique_ptr<EightiesAnimation> waitingAnimation;
    std::unique_ptr<CableMgr> cableMgr;

    // The module calls the store from any thread while the watch reloads it on the
    // message thread.
    juce::CriticalSection propertiesLock;
    juce::ValueTree pluginProperties;
    juce::File pluginPropertiesFile;
    PluginPropertiesFile::Stamp lastSeenFileStamp;

public:
    //==============================================================================
    // Module state: the state of every control that has one plus the module's own bytes,
    // in one tree, and the host parameters of the controls.

    // Where a state tree keeps the module's own bytes.
    static const juce::Identifier ModuleStateDataKey;
    static constexpr int PlaceholderParameterCount = 512;

    // The controls in registry order, then the module's bytes when it gives any. A
    // property keeps its value when it would not change. Any thread.
    void SaveModuleState (juce::ValueTree& tree);
    // Each control reads its own state (a control missing from the tree takes its state
    // from DefaultStateTree), then the module gets its bytes, between the module's state
    // loading events. Message thread.
    void LoadModuleState (const juce::ValueTree& tree);
    // Right after the module load: the panel's state becomes DefaultStateTree and is
    // applied, and the default value texts are taken.
    void ReapplyControlStates();
    // Each control with a default value asks the module for the text of its value.
    void RefreshValueTexts();
    // 512 parameters bound to nothing, for a plug-in whose module did not load; once.
    void CreatePlaceholderParameters (juce::AudioProcessor& processor);
    // The controls' parameters in the order of their parameter indexes, placeholders in
    // the gaps, so that a host index is the module's index; only into a processor that
    // has no parameters yet. A processor holding the placeholders already (the module
    // loaded late) keeps them: each control takes over the one at its index.
    void BindHostParameters (juce::AudioProcessor& processor);
    // A state the panel will load later on the message thread: each control's host
    // parameter reads at once the value the control will take from it (any thread), and
    // holds it until ReleaseHostParameters, which the message thread calls once the state
    // is loaded; a parameter the host set meanwhile keeps the host's value.
    void HoldHostParameters (const juce::ValueTree& tree);
    void ReleaseHostParameters();
    // Writes into a control state that waits to be loaded the values the host has set
    // since (each control whose host parameter reads another value than the state would
    // give it saves its state into the tree). Any thread.
    void SaveHostParameterValues (juce::ValueTree& tree);
    // The JUCE slider style every knob drags with.
    void SetKnobStyleForAllKnobs (int style);

    // The panel's state right after the module load; it never changes afterwards.
    juce::ValueTree DefaultStateTree { "pd" };
    // Owned by the processor they were added to.
    juce::Array<AutoParameter*> PlaceholderParameters;

private:
    // The registered controls, held weakly: on another thread a control may go meanwhile.
    juce::Array<juce::WeakReference<PSComponent>> RegisteredControlReferences() const;
    // What the control's host parameter reads once the control has loaded the tree, as
    // LoadModuleState reads it (the control's own property, else the default state's);
    // none when the control keeps its value.
    std::optional<float> HostValueLoadedFrom (PSComponent& control, const juce::ValueTree& tree) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PSContainer)
};
