/*
 * Turns the instance's state into a preset tree and back, and moves presets between files, the
 * editor and the database. A save runs from SavePreset through WritePresetFile to
 * SavePresetToValueTree; a load from the lists runs from LoadPresetAtIndex through LoadPresetFile
 * and LoadPresetFromStream to LoadPreset. A load that settles ends later in handleAsyncUpdate, and
 * until then loadingPreset turns further file and stream loads away. Questions to the user do not
 * block: the call returns at once and OnDialogResult carries on with the answer. CurrentPreset is
 * shared with the host's thread through IdentityLock, while the core's parts may be absent and are
 * tested before use.
 */
#include "PresetManager.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include "presets/database/PresetDB.h"
#include "PresetFile.h"
#include "PresetPaths.h"
#include "core/logging/Log.h"
#include "../core/PSCore.h"
#include "../core/PSPrefs.h"
#include "../editor/GuiManager.h"
#include "../editor/PSContainer.h"
#include "editor/cables/CableMgr.h"
#include "../editor/dialogs/SafeMsgDialog.h"
#include "midi/mapping/ControlMappingManager.h"
#include "midi/mpe/MPEManager.h"
#include "midi/mpe/MPEStateTree.h"
#include "../online/client/PSInternet.h"
#include "presets/browser/PresetDropList.h"
#include "presets/browser/SavePresetWindow.h"

namespace
{
    // Set when a manager created the database: the last manager to leave deletes it then.
    bool managersOwnDatabase = false;
}

// The database is joined before the two windows are built, because both receive this manager and
// calls they make back into it may need the database pointer. The manager and the browser then
// listen to each other: browser messages arrive in actionListenerCallback, and messages such as
// PresetLoadedMessage go the other way.
PresetManager::PresetManager (PSCore& owner, juce::Component* dialogOwner) : core (owner)
{
    messageBox = std::make_unique<SafeMsgDialog> (this, dialogOwner != nullptr ? dialogOwner : core.Gui.get());
    database = PresetDB::GetInstance();
    if (database == nullptr)
    {
        database = new PresetDB();
        managersOwnDatabase = true;
    }
    database->addActionListener (this);
    database->AddUser();

    dropList = std::make_unique<PresetDropList> (*this);
    saveWindow = std::make_unique<SavePresetWindow> (core, *this);
    dropList->addActionListener (this);
    addActionListener (dropList.get());
}

// Undoes the constructor in reverse. The listener links go while both ends still exist, and the
// database is left before it may be deleted.
PresetManager::~PresetManager()
{
    // A settle still queued by LoadPreset must not reach a half-destroyed manager; AsyncUpdater
    // also expects no update to be pending when it is destroyed.
    cancelPendingUpdate();
    removeActionListener (dropList.get());
    dropList->removeActionListener (this);
    saveWindow.reset();
    dropList.reset();
    database->removeActionListener (this);
    database->ReleaseUser();
    // Deleted here only when no user is left and a manager created it; a database made elsewhere
    // stays with its maker. The flag is cleared first, so the next manager to create one starts
    // from a clean state.
    if (database->GetUserCount() == 0 && managersOwnDatabase)
    {
        managersOwnDatabase = false;
        delete database;
    }
    searchCounts.clear();
}

void PresetManager::SetModifiedOff()
{
    if (core.Gui != nullptr)
        core.Gui->SetDirty (false, false);
}

//==============================================================================
bool PresetManager::SavePreset (PresetInfo& preset, bool addToDatabase, bool selectInBrowser)
{
    LogText ("SavePreset() ENTER");
    // Both are read before anything is selected or rebuilt, since the lists below move to the
    // saved preset's place and a save with selectInBrowser off has to come back here.
    const auto rememberedCollection = GetCurrentCollection();
    const auto rememberedCategory = GetCurrentCategoryName (false);

    // Factory files are never overwritten: the save goes to the same place in the user folder.
    if (database->IsInFactoryFolder (preset.location))
        preset.location = database->GetUserPresetPath (preset.location);

    const auto file = PresetPaths::AbsoluteFile (preset.location);
    bool written = false;
    // An empty File or a folder that cannot be created leaves written false, which is the same
    // failure path as a write that broke off.
    if (file != juce::File() && file.getParentDirectory().createDirectory().wasOk())
    {
        const bool edited = database->FactoryCounterpartExists (preset.location);
        // The flag goes into a copy, so the caller's preset takes it over only once the file is
        // really written.
        auto toWrite = preset;
        toWrite.bIsEditedFactoryPreset = edited;
        // The old file stays until the new one is complete.
        written = PresetPaths::WriteAtomically (file, [&] (juce::OutputStream& out) { return WritePresetFile (out, toWrite); });
        if (written)
            preset.bIsEditedFactoryPreset = edited;
    }

    if (written && addToDatabase)
    {
        // The record is entered before the selection below, because SelectCollection ignores a
        // collection the database does not know, and a save may be the first preset of a new one.
        database->UpdatePresetEntry (preset);
        if (selectInBrowser)
        {
            if (preset.collection != GetCurrentCollection())
                SelectCollection (preset.collection);
            if (preset.category != CurrentPreset.category)
                SelectCategory (preset.category);
        }
        // No broadcast is asked for here: SetCollection below reads the recents again in any case.
        AddToRecents (preset.presetID, false);
        {
            const juce::ScopedLock sl (IdentityLock);
            CurrentPreset = preset;
        }
        // Rebuilds the lists from the database so that they hold the new record. CurrentPreset is
        // set before this, because the rebuild looks for the current row by its presetID.
        SetCollection (preset.collection);
        // Returns the browser to where the user was. The rebuild above falls back to "<All
        // Presets>" when the saved preset's collection does not show the remembered category, so
        // the category may have to be chosen again after the collection.
        if (! selectInBrowser)
        {
            if (rememberedCollection != preset.collection)
                SetCollection (rememberedCollection);
            if (rememberedCategory != CurrentPreset.category)
                SelectCategory (rememberedCategory);
        }
        // The editor now matches its file.
        SetModifiedOff();
        ++freshPresetCount;
        sendChangeMessage();
    }

    // A file written without a database entry is announced too, whereas its failure is told only
    // by the return value and shows no dialog.
    if (written)
        PSInternet::GetInstance()->sendActionMessage (PSInternet::SavedPresetMessage);
    else if (addToDatabase)
        ReportSaveFailure (preset);

    LogText ("SavePreset() EXIT");
    return written;
}

void PresetManager::ReportSaveFailure (const PresetInfo& preset)
{
    LogText ("Unable to save preset " + preset.location);
    messageBox->ShowOk ("saveFailed", SafeMsgDialog::warningIcon, TRANS ("Preset Not Saved"),
                        TRANS ("The preset could not be written to") + "\n" + preset.location, {}, {});
}

bool PresetManager::LoadPresetFile (const juce::String& path, bool settleAfterLoad)
{
    // Tested before the file is opened, so a second request during an unsettled load changes
    // nothing.
    if (loadingPreset)
        return false;
    LogText ("Loading preset file " + path);

    // The extra parentheses matter: without them the line would declare a function taking a File
    // instead of opening a stream.
    juce::FileInputStream in ((juce::File (path)));
    if (! in.openedOk() || ! LoadPresetFromStream (in, settleAfterLoad))
        return false;

    // Worked out after the load, because LoadPreset fills in what the tree says of itself but
    // knows no path. A user file counts as an edited factory preset when the factory folder has a
    // file in the corresponding place.
    const bool editedFactoryPreset = ! database->IsInFactoryFolder (path) && database->FactoryCounterpartExists (path);
    {
        const juce::ScopedLock sl (IdentityLock);
        CurrentPreset.location = path;
        CurrentPreset.bIsEditedFactoryPreset = editedFactoryPreset;
    }

    // The search covers just the current category. A file that is not listed there gives -1, so no
    // row is current although the preset has loaded.
    const int row = FindPresetIndexByLocation (path);
    CurrentPresetIndex = row;
    if (row >= 0)
    {
        GetPresetInfo (row, CurrentPreset);
        dropList->SelectPresetRow (row);
    }
    ++freshPresetCount;
    sendChangeMessage();
    return true;
}

// False does not have to mean an error: it is also the answer while the user is being asked about
// unsaved changes. The index travels with the question and comes back to OnDialogResult, which
// decides whether this method runs again.
bool PresetManager::LoadPresetAtIndex (int index)
{
    if (loadingPreset)
        return false;

    if (core.Gui != nullptr && core.Gui->IsDirty() && PSPrefs::GetInstance()->bAskToSave)
    {
        messageBox->AskYesNoCancel ("load", TRANS ("Save Changes?"), TRANS ("Would you like to save your work before proceeding?"),
                                    {}, {}, {}, index);
        return false;
    }

    PresetInfo row;
    GetPresetInfo (index, row);
    // GetPresetInfo gives a default record for an index outside the list, so a stale row or an
    // empty category ends here with no current row and the loaded state untouched.
    if (row.location.isEmpty())
    {
        CurrentPresetIndex = -1;
        sendChangeMessage();
        return false;
    }

    // The user folder comes first. When a listed user file is gone, the factory file in the
    // corresponding place is loaded instead; without one the path is empty and the load ends.
    auto path = row.location;
    if (! juce::File (path).existsAsFile())
        path = database->GetFactoryCounterpartPath (path);
    if (path.isEmpty())
        return false;
    // Tested on the path finally chosen, so the factory fallback above passes the same check as a
    // path taken straight from the record.
    if (! IsInPresetFolders (path))
    {
        LogText ("Not loading " + path + ": not a file of the preset folders");
        return false;
    }
    if (! LoadPresetFile (path, true))
        return false;

    AddToRecents (CurrentPreset.presetID, true);
    CurrentPresetIndex = FindPresetIndex (CurrentPreset.presetID);
    sendChangeMessage();
    // Sent after the row is up to date, so a listener that asks for the current index gets the row
    // of the preset just loaded.
    sendActionMessage (PresetLoadedMessage);
    dropList->Refresh (false);
    dropList->SelectPresetRow (GetCurrentPresetIndex());
    return true;
}

// A path qualifies when it lies below either root; the root folder itself does not. isAChildOf
// compares path text alone, so a link on the way down, which could lead elsewhere, is tested for
// separately.
bool PresetManager::IsInPresetFolders (const juce::String& path)
{
    const auto file = PresetPaths::AbsoluteFile (path);
    if (file == juce::File())
        return false;
    for (const auto& root : { database->GetUserPresetFolder(), database->GetFactoryPresetFolder() })
        if (file.isAChildOf (juce::File (root)) && ! PresetPaths::HasLinkBelow (juce::File (root), file))
            return true;
    return false;
}

// Resets part by part and reads no file, so it neither sets loadingPreset nor waits for a settle.
// Parts that do not exist are skipped. Global mappings survive, as they do in LoadPreset.
void PresetManager::NewPreset()
{
    if (auto* panel = core.Gui != nullptr ? core.Gui->FindContainer() : nullptr)
        panel->LoadModuleState (panel->DefaultStateTree);
    if (auto* cables = core.GetCableMgr())
        cables->RemoveAllCables();
    if (core.MPE != nullptr)
        core.MPE->ClearAll (false);
    if (core.MappingManager != nullptr)
        core.MappingManager->ClearMappings (true);
    // Cleared after the state above was replaced, so an undo step cannot bring back values of the
    // former preset.
    if (core.Gui != nullptr)
        core.Gui->GetUndoManager().clearUndoHistory();
    CurrentPresetIndex = -1;
    {
        const juce::ScopedLock sl (IdentityLock);
        CurrentPreset = PresetInfo();
    }
    core.SetTempo (120.0);
    ++freshPresetCount;
    sendChangeMessage();
}

// With 5 presets, +1 from row 4 gives 5 and wraps to 0, and -1 from row 0 gives -1 and wraps to 4.
// Without a current row either direction starts at row 0. In an empty category row 0 has no
// record, and LoadPresetAtIndex then leaves the index at -1.
void PresetManager::StepPreset (int delta)
{
    const int count = GetNumPresetsInCategory();
    int row = 0;
    if (GetCurrentPresetIndex() >= 0)
    {
        row = GetCurrentPresetIndex() + delta;
        if (row >= count)
            row = 0;
        else if (row < 0)
            row = count - 1;
    }
    LoadPresetAtIndex (row);
}

// For a preset with a location, the path asked about is composed from the browser's collection and
// category plus the preset's name, so the answer depends on what the browser has chosen, not on
// CurrentPreset.location.
bool PresetManager::CurrentPresetHasFactoryOriginal()
{
    if (CurrentPreset.location.isEmpty())
        return database->FactoryCounterpartExists ({});
    return database->FactoryCounterpartExists (
        GetPresetFilePath (GetCurrentCollection(), GetCurrentCategoryName (false), CurrentPreset.name, false));
}

void PresetManager::ShowSavePresetWindow (std::function<void()> afterSave)
{
    saveWindow->Show (std::move (afterSave));
}

//==============================================================================
bool PresetManager::OnDialogResult (juce::String dialogName, int result, juce::var userData)
{
    // The question asked by LoadPresetAtIndex, with the wanted row as its user data. Yes opens the
    // save window and keeps the row for later, no drops the changes and loads now, and any other
    // answer stays with the current preset.
    if (dialogName == "load")
    {
        if (result == SafeMsgDialog::yesResult)
        {
            ShowSavePresetWindow();
            pendingLoadIndex = (int) userData;
        }
        else if (result == SafeMsgDialog::noResult)
        {
            // The modified flag has to go first, or LoadPresetAtIndex would see it and ask the
            // same question again.
            SetModifiedOff();
            LoadPresetAtIndex ((int) userData);
        }
        else
        {
            // The click that led to the question may have moved the browser's selection, so the
            // row of the preset still loaded is looked up and selected again.
            CurrentPresetIndex = FindPresetIndex (CurrentPreset.presetID);
            dropList->SelectPresetRow (GetCurrentPresetIndex());
            database->RequestRescan();
        }
    }
    else if (result == SafeMsgDialog::yesResult)
    {
        // Other dialogs confirm an edit of the lists, so an answer other than yes leaves
        // everything as it is.
        ApplyConfirmedEdit (dialogName, userData);
    }
    return true;
}

bool PresetManager::OnCloseButton (juce::String dialogName)
{
    if (dialogName == "load")
        return true;
    return OnDialogResult (dialogName, 0, 0);
}

// Second half of a load with settleAfterLoad. It arrives through the message queue after
// LoadPreset has returned, clears the modified mark that late control updates may have set, and
// lets loads start again. freshPresetCount goes up here as well as in LoadPresetFile, so it shows
// that something changed, not how many loads there were.
void PresetManager::handleAsyncUpdate()
{
    LogText ("LoadPreset() Actually done loading - setting preset to not be dirty");
    if (! settlePending)
        return;
    loadingPreset = false;
    SetModifiedOff();
    ++freshPresetCount;
    sendChangeMessage();
    settlePending = false;
}

void PresetManager::SetCurrentPresetInfo (const PresetInfo& info)
{
    const juce::ScopedLock sl (IdentityLock);
    CurrentPreset = info;
}

// Returned by value: the copy is complete before the lock is released, so the caller never reads a
// record that is half replaced.
PresetInfo PresetManager::CopyCurrentPreset() const
{
    const juce::ScopedLock sl (IdentityLock);
    return CurrentPreset;
}

juce::String PresetManager::GetLoadedKeywords() const
{
    const juce::ScopedLock sl (IdentityLock);
    return loadedKeywords;
}

juce::String PresetManager::GetSavedCategory() const
{
    const juce::ScopedLock sl (IdentityLock);
    return savedCategory;
}

//==============================================================================
bool PresetManager::SavePresetToValueTree (juce::ValueTree& tree, const PresetInfo& preset, bool clearModified, bool allMappings)
{
    // Written without an undo manager, so saving leaves no undo step behind. The tempo is stored
    // in a plugin as well, although LoadPreset applies it in the standalone program only.
    tree.setProperty (PresetFile::VersionKey, PresetFile::CurrentVersion, nullptr);
    tree.setProperty (PresetFile::NameKey, preset.name, nullptr);
    tree.setProperty (PresetFile::TypeKey, preset.presetType, nullptr);
    tree.setProperty (PresetFile::KeywordsKey, preset.keywords, nullptr);
    tree.setProperty (PresetFile::TempoKey, core.Tempo, nullptr);

    {
        const juce::ScopedLock sl (IdentityLock);
        loadedKeywords = preset.keywords;
        savedCategory = preset.category;
        loadedPresetType = preset.presetType;
    }

    // Each child joins the tree before it is filled, so it is there even when left empty.
    juce::ValueTree panelState (PresetFile::PanelStateType);
    tree.appendChild (panelState, nullptr);
    // Without an editor the child stays empty but present. LoadPreset looks for that child and
    // refuses a tree that lacks it.
    if (auto* panel = core.Gui != nullptr ? core.Gui->FindContainer() : nullptr)
        panel->SaveState (panelState);

    juce::ValueTree mpe (MPEStateTree::Type);
    tree.appendChild (mpe, nullptr);
    if (core.MPE != nullptr)
        core.MPE->SaveToValueTree (mpe);

    // Unlike its siblings, this child is missing when there is no cable manager. LoadPreset then
    // removes the old cables and hands an invalid tree to the cable loader.
    if (auto* cableMgr = core.GetCableMgr())
    {
        juce::ValueTree cables (PresetFile::CablesType);
        tree.appendChild (cables, nullptr);
        cableMgr->SaveCablesToValueTree (cables);
    }

    juce::ValueTree mappings (PresetFile::MappingsType);
    tree.appendChild (mappings, nullptr);
    if (core.MappingManager != nullptr)
        core.MappingManager->SaveMappingsToValueTree (mappings, allMappings ? ControlMappingManager::AllMappings
                                                                            : ControlMappingManager::PresetMappings);

    if (clearModified && core.Gui != nullptr)
        core.Gui->SetDirty (false, false);
    return true;
}

// Passes false for clearModified because the file is not in place yet: SavePreset clears the flag
// after the write has succeeded.
bool PresetManager::WritePresetFile (juce::OutputStream& out, const PresetInfo& preset)
{
    juce::ValueTree tree (PresetFile::RootType);
    SavePresetToValueTree (tree, preset, false, false);
    // Whole, so that a stream refusing part of it is seen.
    juce::MemoryOutputStream bytes;
    tree.writeToStream (bytes);
    const bool complete = out.write (bytes.getData(), bytes.getDataSize());
    out.flush();
    // Both signs are needed: write must report success, and after the flush the position must have
    // reached the size. A tree of 5000 bytes needs a position of at least 5000.
    return complete && out.getPosition() >= (juce::int64) bytes.getDataSize();
}

bool PresetManager::LoadPresetFromStream (juce::InputStream& in, bool settleAfterLoad)
{
    if (loadingPreset)
        return false;

    // The whole stream is read into a tree before anything is applied, so a broken or oversized
    // file leaves the editor as it was.
    const auto read = ValueTreeStreamReader::ReadStream (in, PresetFile::ReadLimits);
    if (! read.tree.isValid())
    {
        LogText ("Unable to load preset: the file is " + read.problem);
        return false;
    }
    return LoadPreset (read.tree, settleAfterLoad);
}

// Runs in a fixed order: check the tree, silence and clear, take over the identity, then fill the
// panel, cables, MPE links and mappings. Once the checks have passed there is no way to fail, so
// true means the tree was handed to the parts that exist.
bool PresetManager::LoadPreset (const juce::ValueTree& tree, bool settleAfterLoad)
{
    // Checked first: a preset that cannot load must not clear what the user has, nor
    // count as a clean load.
    if (! tree.isValid())
        return false;
    const auto panelState = tree.getChildWithName (PresetFile::PanelStateType);
    if (! panelState.isValid())
    {
        LogText ("Unable to load preset: it holds no control states (\"pd\")");
        return false;
    }

    LogText ("LoadPreset() ENTER");
    // Set before the first change. It is cleared at the end of this method, or by
    // handleAsyncUpdate when the load is to settle.
    loadingPreset = true;
    // Controls jump to their new values: no value tooltip pops up for that.
    if (core.Gui != nullptr)
        core.Gui->GetToolTipManager().SetPaused (true);
    if (core.MPE != nullptr)
        core.MPE->ClearAll (false);
    if (core.Gui != nullptr)
        core.Gui->GetUndoManager().clearUndoHistory();

    const auto properties = PresetFile::ReadProperties (tree);
    if (properties.version > 0)
        LogText ("Loading preset with version " + juce::String (properties.version));
    if (properties.name.isNotEmpty())
        LogText ("Loading preset with name " + properties.name);
    {
        const juce::ScopedLock sl (IdentityLock);
        loadedPresetType = properties.presetType;
        loadedKeywords = properties.keywords;
    }

    // Inside a host the tempo belongs to the host, so the preset's value counts for the standalone
    // program only, and there only when it is present and applicable.
    const bool standalone = juce::PluginHostType::getPluginLoadedAs() == juce::AudioProcessor::wrapperType_Standalone;
    if (standalone && properties.tempo.has_value() && PresetFile::IsApplicableTempo (*properties.tempo))
        core.SetTempo (*properties.tempo);

    {
        // The tree does not say where the preset lives, so the browser's current category and
        // collection are assumed. LoadPresetFile puts the listed record in their place when it
        // finds the file in the current category.
        const auto category = GetCurrentCategoryName (false);
        const auto collection = GetCurrentCollection();
        const juce::ScopedLock sl (IdentityLock);
        CurrentPreset.category = category;
        CurrentPreset.name = properties.name;
        CurrentPreset.displayName = properties.name;
        CurrentPreset.collection = collection;
        CurrentPreset.keywords = loadedKeywords;
        CurrentPreset.presetType = loadedPresetType;
    }

    if (auto* panel = core.Gui != nullptr ? core.Gui->FindContainer() : nullptr)
        panel->LoadState (panelState);
    if (auto* cables = core.GetCableMgr())
    {
        // Removed outside any test for the child, so a preset without cables ends with none
        // instead of keeping those of the preset before.
        cables->RemoveAllCables();
        cables->LoadCablesFromValueTree (tree.getChildWithName (PresetFile::CablesType));
    }
    // The links were cleared at the start, so a preset without this child is left with no MPE
    // links.
    if (const auto mpe = tree.getChildWithName (MPEStateTree::Type); mpe.isValid() && core.MPE != nullptr)
        core.MPE->LoadFromValueTree (mpe);
    if (core.MappingManager != nullptr)
    {
        // Global mappings stay; the preset's own replace those of the preset before.
        core.MappingManager->ClearMappings (true);
        if (const auto mappings = tree.getChildWithName (PresetFile::MappingsType); mappings.isValid())
            core.MappingManager->LoadMappingsFromValueTree (mappings, true);
    }

    // Control updates the load queued still arrive after this returns; they must not
    // leave the fresh preset marked as modified.
    if (settleAfterLoad)
    {
        settlePending = true;
        triggerAsyncUpdate();
    }
    else
    {
        loadingPreset = false;
    }

    SetModifiedOff();
    if (core.Gui != nullptr)
    {
        // Cleared a second time because applying the state may itself have recorded undo steps.
        core.Gui->GetUndoManager().clearUndoHistory();
        core.Gui->repaint();
        core.Gui->GetToolTipManager().SetPaused (false);
    }
    LogText ("LoadPreset() EXIT");
    return true;
}
