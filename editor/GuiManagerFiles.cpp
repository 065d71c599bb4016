// Files opened or dropped on the editor: the product's preset files load, zipped preset
// collections are imported under a name the user confirms, and files of the types the
// module registered go to the module.
#include "GuiManager.h"
#include "../core/PSCore.h"
#include "../core/PSHost.h"
#include "../core/PSPrefs.h"
#include "core/logging/Log.h"
#include "core/settings/ValueTreeStreamReader.h"
#include "presets/PresetFile.h"
#include "../presets/PresetManager.h"
#include "presets/database/PresetDB.h"
#include "dialogs/SafeMsgDialog.h"

namespace
{
    const juce::String zipExtension { ".zip" };

    // The setting is kept without the dot, while getFileExtension returns it with the dot, so the
    // dot is added here for the comparisons.
    juce::String PresetExtension()
    {
        return "." + PSPrefs::GetInstance()->PresetFileSuffix;
    }

    // Why the file cannot load as a preset; empty when it can.
    juce::String PresetFileProblem (const juce::String& path)
    {
        const juce::File file (path);
        // The checks go from the cheapest to the most specific, and none of them touches the
        // current preset, so the function can be called again after a question. Each text is a
        // clause that ReportPresetNotLoaded puts in brackets.
        if (! file.existsAsFile())
            return "it does not exist";
        const auto read = ValueTreeStreamReader::ReadFile (file, PresetFile::ReadLimits);
        if (! read.tree.isValid())
            return "it is " + read.problem;
        // A file can read as a well-formed tree and still be no preset; without this child there
        // would be no control states to load.
        if (! read.tree.getChildWithName (PresetFile::PanelStateType).isValid())
            return "it holds no control states";
        return {};
    }

    // Ignores case, so "/Lib/User/a" counts as inside "/lib/user". An empty folder, which stands
    // for no database, contains nothing.
    bool ContainsFolder (const juce::String& path, const juce::String& folder)
    {
        return folder.isNotEmpty() && path.containsIgnoreCase (folder);
    }

    // The question's user data when a collection of that name exists already.
    juce::var ImportRequest (const juce::String& zipPath, const juce::String& name)
    {
        // The unique_ptr owns the object until release hands it to the returned juce::var, which
        // keeps it alive by reference counting. Releasing it earlier could leak it.
        auto request = std::make_unique<juce::DynamicObject>();
        request->setProperty ("zip", zipPath);
        request->setProperty ("name", name);
        return request.release();
    }
}

bool GuiManager::isInterestedInFileDrag (const juce::StringArray& files)
{
    const auto presetExtension = PresetExtension();
    for (const auto& path : files)
    {
        // One suitable file is enough to accept the whole drag; filesDropped then sorts out the
        // files one by one.
        const auto extension = juce::File (path).getFileExtension();
        if (extension == presetExtension || extension == zipExtension
            || ModuleFileExtensions.contains (extension, true))
            return true;
    }
    return false;
}

void GuiManager::filesDropped (const juce::StringArray& files, int, int)
{
    LogText (juce::String (files.size()) + " file(s) dropped.");
    const auto presetExtension = PresetExtension();

    // The order of the files decides. With two valid zips followed by a preset, both zips put
    // their questions and then the preset is opened, which ends the loop if it loads.
    for (int i = 0; i < files.size(); ++i)
    {
        const auto& path = files[i];
        LogText ("Dropped file #" + juce::String (i + 1) + ": " + path);
        const auto extension = juce::File (path).getFileExtension();

        if (extension.equalsIgnoreCase (presetExtension))
        {
            // True can also mean that only the save question was put. The drop has to stop then
            // too, or a later file could load while the question is still open.
            if (OnLoadFile (path))
                return;
        }
        else if (extension.equalsIgnoreCase (zipExtension))
        {
            if (! OfferZipImport (path))
                return;
        }

        // Also reached by a zip whose question was just put and by a preset file that did not
        // load, so a module that registered one of those extensions still receives the file.
        if (HandToModule (path, extension))
            return;
    }
}

bool GuiManager::OfferZipImport (const juce::String& zipPath)
{
    auto* database = PresetDB::GetInstance();
    juce::String error;
    int presetCount = 0;
    // The check comes before the name question, so the user is not asked to name an archive that
    // cannot be imported. It also supplies the preset count shown in that question.
    if (database == nullptr || ! database->CheckPresetZip (zipPath, error, presetCount))
    {
        messageDialog->ShowOk ("wrongZipFile", SafeMsgDialog::warningIcon, TRANS ("Unable to import presets!"), error,
                               {}, {});
        return false;
    }

    // Only a suggestion for the text field. Nothing is imported here: the answer brings back the
    // typed name together with zipPath, and ImportCollectionFromZip does the work.
    const auto name = database->GetCollectionNameFromZip (zipPath);
    // Each question carries its own archive: a second zip of the same drop waits its turn.
    messageDialog->AskForText ("importPresetName", SafeMsgDialog::questionIcon, "Import Preset Collection?",
                               "Import this collection of " + juce::String (presetCount) + " presets?", name, zipPath,
                               "Import");
    return true;
}

bool GuiManager::HandToModule (const juce::String& path, const juce::String& extension)
{
    for (const auto& registered : ModuleFileExtensions)
    {
        if (! registered.equalsIgnoreCase (extension))
            continue;
        // The false result lets the drop go on with the next file.
        if (core.Module == nullptr)
            return false;
        // The module gets a pointer into the string's own buffer, good only as long as path lives;
        // a module that needs the path after the event has to copy it. What HandleEvent returns is
        // not looked at, so a registered extension counts as taken.
        core.Module->HandleEvent (nullptr, ModuleEvent::FileDropped, 0.0, 0, 0, 0, path.toRawUTF8());
        return true;
    }
    return false;
}

bool GuiManager::OnLoadFile (const juce::String& path)
{
    LogText ("GuiManager::OnLoadFile -> " + path);
    // The preset manager exists only between Initialise and OnShutDown; outside that time no file
    // can be opened.
    if (presetManager == nullptr)
        return false;

    // A preset file that cannot load is reported at once: there is nothing to save for.
    const bool isPresetFile = juce::File (path).getFileExtension() == PresetExtension();
    if (const auto problem = isPresetFile ? PresetFileProblem (path) : juce::String(); problem.isNotEmpty())
    {
        ReportPresetNotLoaded (path, problem);
        return false;
    }

    // The question can come up even without unsaved changes, when CurrentPresetHasFactoryOriginal
    // says so. The path travels as user data, so that the answer knows which file was meant.
    if ((dirty || presetManager->CurrentPresetHasFactoryOriginal()) && PSPrefs::GetInstance()->bAskToSave)
    {
        messageDialog->AskYesNoCancel ("droppedPresetFile", TRANS ("Save Your Changes?"),
                                       TRANS ("Would you like to save your changes before proceeding?"), {}, {}, {},
                                       path);
        return true;
    }

    // For another extension the check on the left stops the expression, so nothing is reset and
    // the caller may offer the file to the module.
    return isPresetFile && LoadCheckedPresetFile (path);
}

bool GuiManager::LoadCheckedPresetFile (const juce::String& path)
{
    // The file is read and checked (again, after a question) before anything is reset: a
    // file that cannot load leaves the current preset, and its unsaved changes, as they are.
    if (const auto problem = PresetFileProblem (path); problem.isNotEmpty())
    {
        ReportPresetNotLoaded (path, problem);
        return false;
    }

    // Without a database both folders stay empty, which switches off the offer to save at the end.
    // With "/lib/User" and "/lib/Factory", a file in "/tmp" opens the save window and one in
    // "/lib/User" does not.
    auto* database = PresetDB::GetInstance();
    const auto userFolder = database != nullptr ? database->GetUserPresetFolder() : juce::String();
    const auto factoryFolder = database != nullptr ? database->GetFactoryPresetFolder() : juce::String();

    // The reset comes first, so that the file is applied to an empty preset and not on top of the
    // previous one.
    presetManager->NewPreset();
    const bool loaded = presetManager->LoadPresetFile (path, true);
    if (! loaded)
    {
        ReportPresetNotLoaded (path, "it could not be applied");
        return false;
    }

    // A preset from elsewhere is offered a place in the library.
    if (userFolder.isNotEmpty() && ! ContainsFolder (path, userFolder) && factoryFolder.isNotEmpty()
        && ! ContainsFolder (path, factoryFolder))
        presetManager->ShowSavePresetWindow();
    return true;
}

void GuiManager::ReportPresetNotLoaded (const juce::String& path, const juce::String& problem)
{
    LogText ("GuiManager::OnLoadFile - not loaded: " + problem);
    // The message names the file without its folder, for example "(it does not exist):" with the
    // file name on the next line. The reason also goes to the log.
    messageDialog->ShowOk ("presetNotLoaded", SafeMsgDialog::warningIcon, TRANS ("Unable to load preset!"),
                           TRANS ("The preset file could not be loaded") + " (" + problem + "):\n"
                               + juce::File (path).getFileName(),
                           {}, {});
}

void GuiManager::ImportCollectionFromZip (const juce::String& zipPath, const juce::String& typedName,
                                          bool intoExistingCollection)
{
    auto* database = PresetDB::GetInstance();
    // Trims the ends and removes characters that a file name may not hold: " My/Set " becomes
    // "MySet". The cleaned name is the one used for the lookup, the import and the selection.
    const auto name = juce::File::createLegalFileName (typedName.trim());
    // "." and ".." pass createLegalFileName unchanged but mean the current and the parent folder
    // in a path. A name made only of blanks or forbidden characters ends up empty here.
    const bool nameUsable = name.isNotEmpty() && name != "." && name != "..";

    // An index of 0 or more means that the name is taken. The request carries the zip and the
    // cleaned name, so that the import can be repeated with intoExistingCollection set, which
    // skips this question.
    if (database != nullptr && nameUsable && ! intoExistingCollection && database->IndexOfCollection (name) >= 0)
    {
        // Presets of the same name in that collection would be replaced: the user decides.
        messageDialog->AskYesNo ("importIntoExistingCollection", SafeMsgDialog::warningIcon,
                                 TRANS ("Collection Already Exists!"),
                                 TRANS ("A collection with this name already exists. Presets in it with the same names will be replaced. Import into it anyway?")
                                     + "\n" + name,
                                 {}, {}, ImportRequest (zipPath, name));
        return;
    }

    // Stays 0 when there is no database, when the name is unusable or when nothing was imported;
    // all three end in the one message at the bottom.
    int imported = 0;
    if (database != nullptr && nameUsable)
    {
        // The archive is opened only now, perhaps long after the drop. If the file has gone in the
        // meantime, the ZipFile simply has no entries.
        juce::ZipFile zip { juce::File (zipPath) };
        imported = database->ImportCollection (zip, name);
    }

    // One imported preset is enough to count as success; the collection is then selected, so that
    // the user lands in it.
    if (imported > 0)
    {
        if (presetManager != nullptr)
            presetManager->SelectCollection (name);
        return;
    }
    messageDialog->ShowOk ("errorImporting", SafeMsgDialog::warningIcon, TRANS ("Presets Were Not Imported From Zip File!"),
                           TRANS ("There was a problem importing the presets from the zip file. Ensure they are in the correct folder structure!"),
                           {}, {});
}
