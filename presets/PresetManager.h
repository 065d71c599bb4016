// The presets of one editor: it writes and reads the instance's whole state as a preset
// tree and a preset file, keeps the identity of the preset in the editor, and keeps the
// category and preset lists of the chosen collection, whose current category is what the
// host sees as programs.
#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include "PresetCategory.h"
#include "PresetInfo.h"
#include "../editor/dialogs/SafeDialogListener.h"

class PSCore;
class PresetDB;
class PresetDropList;
class SafeMsgDialog;
class SavePresetWindow;

// A change message follows every change of the current preset.
class PresetManager : public juce::ChangeBroadcaster,
                      public juce::ActionListener,
                      public SafeDialogListener,
                      public juce::AsyncUpdater,
                      public juce::ActionBroadcaster
{
public:
    inline static const juce::String AllPresetsCategory { "<All Presets>" };
    inline static const juce::String RecentCategory { "<Recent>" };
    inline static const juce::String FavoritesCategory { "<Favorites>" };
    inline static const juce::String AllCollections { "<All Collections>" };
    inline static const juce::String PresetLoadedMessage { "preset_loaded" };

    // Joins the process-wide preset database, creating it when there is none. The owner
    // component hosts the manager's questions; without one they go over the editor root.
    explicit PresetManager (PSCore& core, juce::Component* owner = nullptr);
    ~PresetManager() override;

    //==========================================================================
    // Saving and loading.

    // Writes the editor state to the preset's file. The old file is replaced only by a
    // complete new one; the database, the recents, the current preset and the modified
    // flag change only after that. A failure leaves all of them as they were.
    bool SavePreset (PresetInfo& preset, bool addToDatabase, bool selectInBrowser);
    // The editor root's form; the third flag has no use.
    bool SavePreset (PresetInfo& preset, bool addToDatabase, bool, bool selectInBrowser)
    {
        return SavePreset (preset, addToDatabase, selectInBrowser);
    }
    // Applies a preset tree. A tree that is not a preset or holds no control states ("pd")
    // is refused before anything changes.
    bool LoadPreset (const juce::ValueTree& tree, bool settleAfterLoad);
    // Reads and applies a preset file, which becomes the current preset.
    bool LoadPresetFile (const juce::String& path, bool settleAfterLoad);
    // Loads the row of the current category; with unsaved changes and "bAskToSave" on it
    // asks first and loads nothing now.
    bool LoadPresetAtIndex (int index);
    // An empty preset: the controls at their defaults, no MPE links, no preset mappings, no
    // undo history, no current preset, tempo 120.
    void NewPreset();
    // The next (+1) or previous (-1) preset of the category, wrapping around.
    void StepPreset (int delta);
    bool CurrentPresetHasFactoryOriginal();
    bool IsLoadingPreset() const { return loadingPreset; }
    // Lets the user name and keep the current preset in the save window; afterSave runs
    // once that save succeeded, and is dropped when it is cancelled or fails.
    void ShowSavePresetWindow (std::function<void()> afterSave = {});
    SavePresetWindow& GetSaveWindow() { return *saveWindow; }

    // Message thread. Fills the tree (a root or a child) with the preset's properties and
    // the instance's state: the panel's controls and the module's state, the MPE links and
    // the MIDI mappings. With clearModified the editor no longer counts as modified;
    // allMappings is for the host's saved state, which keeps global mappings too.
    bool SavePresetToValueTree (juce::ValueTree& tree, const PresetInfo& preset, bool clearModified, bool allMappings);
    // One whole preset file, written to the stream and flushed; false when the stream
    // did not take all of it.
    virtual bool WritePresetFile (juce::OutputStream& out, const PresetInfo& preset);
    // Reads one preset file from the stream and loads it; false, with one log line, when
    // the stream is not exactly one well-formed tree within the reading bounds, and false
    // while another load is still running.
    bool LoadPresetFromStream (juce::InputStream& in, bool settleAfterLoad);

    bool OnDialogResult (juce::String dialogName, int result, juce::var userData) override;
    bool OnCloseButton (juce::String dialogName) override;
    void handleAsyncUpdate() override;
    void actionListenerCallback (const juce::String& message) override;
    SafeMsgDialog& GetMessageDialog() { return *messageBox; }

    //==========================================================================
    // The browser and the menus of its lists.

    PresetDropList& GetDropList() { return *dropList; }
    // Shows the browser inside the parent at that point (in the parent's coordinates).
    bool ShowPresetDropList (juce::Component* parent, juce::Point<int> position);
    // Hides the browser and keeps its search.
    void HidePresetDropList();
    bool IsPresetDropListShowing() const;
    // This product offers no preset types: the browser and the save window show no type choice.
    void HideTypeFilterControls();
    void SelectPresetByName (const juce::String& name);
    // The context menus of a category and of a preset, at a screen position.
    void ShowCategoryMenu (juce::Point<int> screenPosition, const juce::String& name);
    void ShowPresetMenu (juce::Point<int> screenPosition, const PresetInfo& preset);
    juce::PopupMenu BuildCategoryMenu (const juce::String& name);
    juce::PopupMenu BuildPresetMenu (const PresetInfo& preset);
    // What a menu choice does; 0 (no choice) does nothing.
    void ApplyCategoryMenuChoice (int choice, const juce::String& name);
    void ApplyPresetMenuChoice (int choice, const PresetInfo& preset);
    void DeleteCategory (const juce::String& name);
    bool DeletePresetByID (const juce::String& presetID);
    // Set while a context menu of the lists is open, so that the browser stays.
    bool menuShowing = false;

    //==========================================================================
    // The lists.

    // Any thread: the number of presets of the current category, as last published.
    int GetNumPresetsInCategory() const { return PublishedPresetCount.load (std::memory_order_relaxed); }
    void GetPresetInfo (int index, PresetInfo& info) const;
    juce::String GetPresetName (int index) const;
    juce::String GetPresetDisplayName (int index) const;
    // Any thread (a host asks for program names on its own): the display name of a preset of
    // the current category, as last published; empty past the end.
    juce::String GetPublishedPresetName (int index) const;
    int GetCurrentPresetIndex() const { return CurrentPresetIndex.load (std::memory_order_relaxed); }
    // Counts the presets made current: new, loaded or saved. A change message that leaves it
    // as it was only moved the current preset's row in rebuilt lists.
    int GetFreshPresetCount() const { return freshPresetCount; }
    juce::String GetCurrentPresetDisplayName() const { return CurrentPreset.displayName; }
    int FindPresetIndex (const juce::String& presetID) const;
    int FindPresetIndexByLocation (const juce::String& path) const;
    int FindPresetIndexByDisplayName (const juce::String& displayName) const;
    int FindPresetIndexByName (const juce::String& name) const;
    int FindCategoryIndex (const juce::String& name, bool add, bool addToNames);
    int GetCurrentCategoryIndex() const { return currentCategoryIndex; }
    juce::String GetCurrentCategoryName (bool ofCurrentPreset) const;
    juce::StringArray GetCategoryNames() const { return categoryNames; }
    int GetNumCategories() const { return categories.size(); }
    const PresetCategory& GetCategory (int index) const;
    int GetSearchCount (const juce::String& categoryName) const;
    // The collection the browser shows; empty (every collection) until one is chosen.
    juce::String GetCurrentCollection() const;
    const juce::String& GetSearchText() const { return searchText; }
    juce::String GetListCollection() const { return listCollection; }
    void GetCollectionNames (juce::StringArray& names);
    juce::String GetPresetFilePath (const juce::String& collection, const juce::String& category,
                                    const juce::String& name, bool searchFactory);
    bool IsFavorite (const juce::String& presetID);

    void SetCollection (const juce::String& collection);
    void SelectCollection (const juce::String& collection);
    void SetSearchText (const juce::String& text);
    bool MatchesSearch (const PresetInfo& info) const;
    void SetTypeFilter (int type);
    bool SelectCategory (const juce::String& name);
    bool SelectCategoryAt (int index);
    bool SetCurrentPreset (const PresetInfo& info);
    void SetCurrentPresetInfo (const PresetInfo& info);
    // CurrentPreset as it stands, for the host's thread.
    PresetInfo CopyCurrentPreset() const;
    // What the last preset written or loaded said of itself, read under IdentityLock.
    juce::String GetLoadedKeywords() const;
    juce::String GetSavedCategory() const;
    void RebuildRecentCategory();
    void RebuildFavoritesCategory();
    void SetFavorite (const PresetInfo& info, bool on);
    void AddToRecents (const juce::String& presetID, bool broadcast);
    void RefreshPresets();

    //==========================================================================
    // Set while the processor hands the editor a state from the host; the host's thread
    // and the message thread both set it.
    std::atomic<bool> RestoringHostState { false };
    // Set by the editor while it loads the standalone program's start-up preset.
    std::atomic<bool> RestoringStartupPreset { false };

    // The message thread changes CurrentPreset under IdentityLock, which the host's thread
    // holds to copy it while it saves the state; the three after it are written by both
    // threads, always under the lock.
    juce::CriticalSection IdentityLock;
    PresetInfo CurrentPreset;
    // What the last preset written or loaded said of itself.
    juce::String loadedKeywords;
    juce::String savedCategory;
    int loadedPresetType = 0;
    // Set while a load runs or has not settled; further loads are refused meanwhile.
    bool loadingPreset = false;
    // The row to load once the save window asked for by "Save Changes?" has saved.
    int pendingLoadIndex = -1;

private:
    // The records the lists are filtered from: what the database gave for one collection
    // name (or for all of them), read again by every SetCollection and so by every rebuild
    // the database asks for. A search step filters it again without the database, whose
    // per-record reads check the disk. "<Recent>" and "<Favorites>" are read again by their
    // own rebuilds, by SetCollection and by a new type filter; the database announces every
    // change of them.
    struct ListSnapshot
    {
        struct Entry
        {
            PresetInfo info;
            // Category, keywords and display name in upper case (UTF-8), the form the
            // search compares in.
            std::array<std::string, 3> searchTexts;
            int source = 0;
        };
        static Entry MakeEntry (const PresetInfo& info, int source);

        bool taken = false;
        // The collection name read, or AllCollections for every collection.
        juce::String collection;
        // Each category name once, in the order the database first gave it.
        juce::StringArray categoryNames;
        // Per database category read, in database order: its entry of categoryNames.
        std::vector<int> sourceNames;
        // Every listable record, in display-name order and in database order among equals.
        std::vector<Entry> presets;
        // The recents and favourites the database resolved, in its order.
        std::vector<Entry> recents;
        std::vector<Entry> favorites;
    };

    void SetModifiedOff();
    void PublishList();
    juce::String SnapshotKey (const juce::String& collection);
    void TakeListSnapshot (const juce::String& collection);
    void BuildLists (const juce::String& collection, bool readPseudoCategories);
    void RebuildForNewFilter (bool readPseudoCategories);
    bool MatchesSearchTexts (const ListSnapshot::Entry& entry) const;
    void ReadPseudoCategory (std::vector<ListSnapshot::Entry>& records, bool recents);
    // Fills the category from the records; the caller publishes the shown list once.
    void FillPseudoCategory (const juce::String& name, const std::vector<ListSnapshot::Entry>& records);
    void UpdateCurrentRow();
    // Only files inside the user or the factory preset folder are loaded from the lists.
    bool IsInPresetFolders (const juce::String& path);
    void ReportSaveFailure (const PresetInfo& preset);
    // After a delete or restore: rows selected from now on keep the browser's scroll.
    void RebuildAfterEdit();
    // Carries out a delete or restore the user confirmed.
    void ApplyConfirmedEdit (const juce::String& dialogName, const juce::var& userData);
    // The category choice without telling the browser: list builds tell it once at the end.
    void ChooseCategory (const juce::String& name);
    void RefreshDropList();

    PSCore& core;
    int freshPresetCount = 0;
    PresetDB* database = nullptr;

    juce::Array<PresetCategory> categories;
    int typeFilter = 0;
    int currentCategoryIndex = 0;
    std::atomic<int> CurrentPresetIndex { -1 };
    juce::String listCollection { "User Presets" };
    juce::StringArray categoryNames;
    std::unique_ptr<SafeMsgDialog> messageBox;
    std::unique_ptr<PresetDropList> dropList;
    std::unique_ptr<SavePresetWindow> saveWindow;
    juce::String searchText;
    juce::StringArray searchWords;
    // searchWords in upper case (UTF-8).
    std::vector<std::string> searchKeys;
    ListSnapshot listSnapshot;
    // Set by every new snapshot: the collections the browser offers are read again from the
    // database (which looks on disk for each one) when the browser next shows the lists,
    // not at every step of a search.
    bool collectionsChanged = true;
    std::map<juce::String, int> searchCounts;
    bool settlePending = false;
    std::atomic<int> PublishedPresetCount { 0 };
    juce::StringArray PublishedPresetNames;
    mutable juce::SpinLock PublishedNamesLock;
};
