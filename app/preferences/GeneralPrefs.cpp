/*
 * Creates its controls through the base class, which owns them while plain pointers are kept here,
 * and turns clicks into changes of PSPrefs, PresetDB and the online client. A preset folder that
 * is typed or browsed goes through OfferPresetFolder(), which checks it on disk before the
 * database decides. After a refusal the label is set from the database again, so it shows the
 * folder still in use. The GUI, the client and the sound manager may be null, and the steps that
 * need them are then skipped.
 */
#include "app/preferences/GeneralPrefs.h"
#include "controls/PSSoundManager.h"
#include "core/PSCore.h"
#include "core/PSPrefs.h"
#include "core/ProcessWide.h"
#include "core/logging/Log.h"
#include "core/system/ExternalOpener.h"
#include "editor/GuiManager.h"
#include "online/client/PSInternet.h"
#include "presets/database/PresetDB.h"

GeneralPrefs::GeneralPrefs (PSCore& instanceCore)
    : core (instanceCore)
{
    // Added first, so the frame stays behind the folder label and the two buttons placed inside
    // it.
    auto* group = Own (new juce::GroupComponent ("Preset Group", "Preset Folder:"));
    group->setTextLabelPosition (juce::Justification::centredLeft);
    group->setBounds (16, 120, 432, 120);
    addAndMakeVisible (group);

    addUndo = &AddToggle ("Add Undo On Mouse Edits Of Controls", "Add Undo For Control Changes With the Mouse", { 16, 8, 400, 24 });
    clearCache = &AddButton ("Clear Cache", "Clear Cache Files", { 23, 263, 136, 24 });
    logFile = &AddToggle ("Log File", "Create A Log File For Usage", { 16, 41, 216, 24 });
    showLogFolder = &AddButton ("Show Log Folder", "Show Log Folder", { 239, 41, 120, 24 });

    presetFolder = Own (new juce::Label ("Preset Folder Edit"));
    presetFolder->setFont (juce::Font (15.0f, juce::Font::plain));
    presetFolder->setJustificationType (juce::Justification::centredLeft);
    // A single click opens the editor, and losing the focus keeps the typed text instead of
    // discarding it, so clicking elsewhere also submits a folder.
    presetFolder->setEditable (true, true, false);
    presetFolder->setColour (juce::Label::outlineColourId, juce::Colour (0xff948a8a));
    presetFolder->setColour (juce::TextEditor::textColourId, juce::Colour (0xffffffff));
    presetFolder->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    presetFolder->setBounds (32, 144, 400, 24);
    presetFolder->addListener (this);
    addAndMakeVisible (presetFolder);

    chooseFolder = &AddButton ("Choose Folder", "Browse...", { 40, 192, 136, 24 });
    defaultFolder = &AddButton ("Set Default Preset Folder", "Set Default", { 184, 192, 136, 24 });
    loadLastPreset = &AddToggle ("Load Last Preset", "Load Last Preset On Startup (Standalone Only)", { 16, 74, 400, 24 });

    setSize (600, 400);
    // Has to come after the controls are made, because Refresh() uses pointers that are null until
    // then.
    Refresh();
}

GeneralPrefs::~GeneralPrefs()
{
    // The label belongs to the base class and is deleted after this class's own part is gone, so
    // it must not keep this object as a listener.
    presetFolder->removeListener (this);
}



void GeneralPrefs::Refresh()
{
    const auto* prefs = PSPrefs::GetInstance();
    logFile->setToggleState (prefs->LoggingOn, juce::dontSendNotification);
    showLogFolder->setEnabled (prefs->LoggingOn);
    ShowPresetFolderInUse();
    loadLastPreset->setToggleState (prefs->LoadLastPresetStandalone, juce::dontSendNotification);
    addUndo->setToggleState (prefs->AddUndoForControls, juce::dontSendNotification);
    // The toggle is filled in either way and merely hidden outside the standalone program.
    loadLastPreset->setVisible (GuiManager::GetStandaloneApp() != nullptr);
}

// Sets the text without a notification, which would make labelTextChanged() offer the same folder
// again.
void GeneralPrefs::ShowPresetFolderInUse()
{
    // The database answers the default folder while it holds none.
    presetFolder->setText (PresetDB::GetInstance()->GetUserPresetFolder(), juce::dontSendNotification);
}


void GeneralPrefs::buttonClicked (juce::Button* button)
{
    auto* prefs = PSPrefs::GetInstance();
    if (button == addUndo)
    {
        prefs->AddUndoForControls = addUndo->getToggleState();
    }
    else if (button == logFile)
    {
        // The folder button follows the setting as SetLoggingOn() left it, not the state of the
        // toggle.
        prefs->SetLoggingOn (logFile->getToggleState(), true);
        showLogFolder->setEnabled (prefs->LoggingOn);
    }
    else if (button == showLogFolder)
    {
        // Without a log file the answer is an empty File, and nothing opens.
        if (const auto writerFile = GetLogWriterFile(); writerFile != juce::File())
            ExternalOpener::OpenFolder (writerFile.getParentDirectory());
    }
    else if (button == loadLastPreset)
    {
        prefs->LoadLastPresetStandalone = loadLastPreset->getToggleState();
    }
    else if (button == chooseFolder)
    {
        // An empty path means that nothing was picked. It must not reach OfferPresetFolder(),
        // which would treat it as a refused folder and show the message. The text is set on
        // success alone, since a refusal has already restored the label.
        const auto folder = ChoosePresetFolder();
        if (folder.isNotEmpty() && OfferPresetFolder (folder))
            presetFolder->setText (folder, juce::dontSendNotification);
    }
    else if (button == defaultFolder)
    {
        // The default folder goes straight to the database. The label still shows the old folder
        // at this point, so a refusal needs just the message.
        auto* database = PresetDB::GetInstance();
        if (database->SetUserPresetFolder (database->GetDefaultUserPresetFolder()))
            ShowPresetFolderInUse();
        else
            ShowRefusal();
    }
    else if (button == clearCache)
    {
        ClearCacheFiles();
    }
}

// The result can be ignored: the label already shows the typed text, and a refusal puts the old
// folder back. Emptied text is not an absolute path, so it is refused as well.
void GeneralPrefs::labelTextChanged (juce::Label* label)
{
    if (label == presetFolder)
        OfferPresetFolder (label->getText().trim());
}

void GeneralPrefs::editorShown (juce::Label*, juce::TextEditor& editor)
{
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xffffffff));
}

// A missing folder is created along with its parents, while an existing one passes that step
// unchanged; either must then be a writable directory.
bool GeneralPrefs::OfferPresetFolder (const juce::String& path)
{
    // Tested before a juce::File is built, because File expects an absolute path. "presets/mine"
    // is refused here without touching the disk.
    bool usable = juce::File::isAbsolutePath (path);
    if (usable)
    {
        const juce::File folder (path);
        // A link could lead the presets anywhere; a file or a folder that cannot be
        // written would lose every preset saved into it.
        if (folder.isSymbolicLink() || folder.existsAsFile())
            usable = false;
        else
            usable = folder.createDirectory().wasOk() && folder.isDirectory() && folder.hasWriteAccess();
    }

    // The database is asked last, and just about a folder that passed the checks above.
    if (usable && PresetDB::GetInstance()->SetUserPresetFolder (path))
        return true;

    LogText ("The preset folder " + path.quoted() + " was not taken");
    ShowPresetFolderInUse();
    ShowRefusal();
    return false;
}

void GeneralPrefs::ShowRefusal()
{
    if (core.Gui != nullptr)
        core.Gui->ShowMessage ("invalid_folder", "Unable To Set Folder!",
                               "Selected folder was not allowed. Reverting to previous folder.", 3, false, {}, false, {});
}

// Blocks until the chooser closes. FileChooserOpen is true for just that time, so an early return
// added in between would have to clear it too.
juce::String GeneralPrefs::ChoosePresetFolder()
{
    auto* gui = core.Gui.get();
    if (gui != nullptr)
        gui->FileChooserOpen = true;

    const juce::File start (PresetDB::GetInstance()->GetUserPresetFolder());
    juce::FileChooser chooser ("Choose Preset Folder...", start, "*");
    const bool confirmed = chooser.browseForDirectory();

    if (gui != nullptr)
        gui->FileChooserOpen = false;

    const auto result = chooser.getResult();
    // Cancelling, or a result that is not an existing directory, gives an empty string.
    return confirmed && result.isDirectory() ? result.getFullPathName() : juce::String();
}

// Clears what is present: without a client, the logs and the waveform cache still go, and the
// message appears if there is a GUI.
void GeneralPrefs::ClearCacheFiles()
{
    PSPrefs::GetInstance()->ClearLogs();

    auto* client = ProcessWide<PSInternet>::Get();
    if (client != nullptr)
    {
        // A download still running would write into the folders deleted below.
        client->CancelDownloads();
        auto& catalog = client->GetCatalog();
        LogText ("Deleting all plugin files!");
        // An unset folder is an empty path and is left alone. The false argument keeps the
        // deletion from following symbolic links, so a link is removed but its target stays.
        if (catalog.pluginFolder != juce::File())
            catalog.pluginFolder.deleteRecursively (false);
        LogText ("Done deleting all plugin files!");
        catalog.DeleteCache();
        // Reset together with the cache, so the client does not keep the time of a check whose
        // results were just deleted.
        client->lastCatalogCheck = 0;
    }

    if (core.SoundManager != nullptr)
        core.SoundManager->ClearThumbnailCache();

    // Comes after the deletions, so that the client does not start on files about to vanish.
    // Start() is given the GUI, so without one the client is not started here.
    if (client != nullptr && core.Gui != nullptr)
        client->Start (core.Gui.get());

    if (core.Gui != nullptr)
        core.Gui->ShowMessage ("delCacheFiles", "Cleared Cache!", "Your cached files have been cleared.", 3, false, {},
                               false, {});
}
