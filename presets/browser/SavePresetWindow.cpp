/*
 * Takes a save from form to file in stages that share targetInfo. Show() fills the fields from the
 * current preset; OnSave() checks the typed names, builds the record and works out where it goes;
 * DoSave() closes the form and has the manager write. If something already exists at the target,
 * OnSave() stops after asking, and OnDialogResult() resumes with the same targetInfo, which must
 * not change in between. An action or preset load that waits for the save lives in pendingAction
 * and in the manager's pendingLoadIndex; success carries them out, while cancelling or failing
 * clears them.
 */
#include "presets/browser/SavePresetWindow.h"
#include "core/PSCore.h"
#include "core/logging/Log.h"
#include "editor/GuiManager.h"
#include "editor/dialogs/SafeDialog.h"
#include "editor/dialogs/SafeMsgDialog.h"
#include "presets/PresetManager.h"
#include "presets/PresetPaths.h"
#include "presets/database/PresetDB.h"

namespace
{
    // Used to keep these three names out of the suggested category and out of the list offered for
    // saving.
    bool IsPseudoCategory (const juce::String& name)
    {
        return name == PresetManager::AllPresetsCategory || name == PresetManager::RecentCategory
               || name == PresetManager::FavoritesCategory;
    }

    // A name that would change on its way into a folder name is refused rather than saved
    // under another name than the one the user typed.
    juce::String CheckFolderName (const juce::String& text, const juce::String& what)
    {
        // Trimmed for this test only, so a text of nothing but blanks counts as missing.
        if (text.trim().isEmpty())
            return TRANS ("Please enter a " + what + ".");
        if (text == "." || text == "..")
            return TRANS ("A " + what + " cannot be \".\" or \"..\".");
        if (text.length() > 128)
            return TRANS ("The " + what + " is too long (at most 128 characters).");
        // Two tests must both pass: the text comes back unchanged from LegalFolderName, and
        // IsLegalPart accepts it.
        if (PresetPaths::LegalFolderName (text) != text || ! PresetPaths::IsLegalPart (text))
            return TRANS ("A " + what + " cannot hold / \\ \" # @ , ; : < > * ^ | ? or control characters, nor end with a dot or a blank.");
        return {};
    }
}

SavePresetWindow::SavePresetWindow (PSCore& owner, PresetManager& manager) : core (owner), presets (manager)
{
    // The type used until Show() finds a listed current preset to take it from.
    targetInfo.presetType = PresetInfo::InstrumentPreset;
    messageBox = std::make_unique<SafeMsgDialog> (this, core.Gui.get());

    // One band behind each input row: keywords, name, category and collection. They are added
    // before the fields so that they lie underneath them.
    const int bandY[] = { 192, 136, 88, 33 };
    for (int i = 0; i < 4; ++i)
    {
        SetUpLabel (bands[i], {}, { 0, bandY[i], 425, 24 });
        bands[i].setFont (juce::Font (3.3f, juce::Font::plain));
        bands[i].setColour (juce::Label::backgroundColourId, juce::Colour (0xFF000000));
    }
    SetUpBox (categoryBox, { 48, 88, 336, 24 });
    SetUpLabel (categoryLabel, TRANS ("Category:"), { 48, 64, 88, 24 });
    SetUpLabel (nameLabel, TRANS ("Name:"), { 48, 112, 88, 24 });
    SetUpField (nameField, { 48, 136, 336, 24 });
    // Return and Escape go on to the window's buttons and the frame.
    nameField.setEscapeAndReturnKeysConsumed (false);
    nameField.setSelectAllWhenFocused (true);

    saveButton.setButtonText (TRANS ("Save"));
    saveButton.setBounds (208, 264, 86, 24);
    saveButton.addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
    cancelButton.setButtonText (TRANS ("Cancel"));
    cancelButton.setBounds (304, 264, 80, 24);
    for (auto* button : { &saveButton, &cancelButton })
    {
        button->setWantsKeyboardFocus (true);
        button->addListener (this);
        addAndMakeVisible (button);
    }

    SetUpLabel (keywordsLabel, TRANS ("Keywords:"), { 48, 168, 88, 24 });
    SetUpField (keywordsField, { 48, 192, 336, 24 });
    SetUpLabel (typeLabel, TRANS ("Type:"), { 48, 224, 64, 24 });
    effectToggle.setButtonText ("Effect");
    effectToggle.setBounds (96, 223, 88, 24);
    instrumentToggle.setButtonText ("Instrument");
    instrumentToggle.setBounds (184, 224, 120, 24);
    for (auto* toggle : { &effectToggle, &instrumentToggle })
    {
        // The group makes the two types exclude each other. A click needs no handling of its own,
        // as OnSave() reads the state of effectToggle when the preset is saved.
        toggle->setRadioGroupId (1);
        toggle->addListener (this);
        addAndMakeVisible (toggle);
    }
    SetUpBox (collectionBox, { 48, 32, 336, 24 });
    SetUpLabel (collectionLabel, TRANS ("Collection:"), { 48, 8, 88, 24 });

    SetUpLabel (problemLabel, {}, { 10, 288, 405, 20 });
    // Must follow SetUpLabel, which sets a size of 15.
    problemLabel.setFont (juce::Font (13.0f));
    problemLabel.setColour (juce::Label::textColourId, juce::Colour (0xFFFF8080));

    setSize (425, 310);
}

SavePresetWindow::~SavePresetWindow()
{
    // A focus update still queued by Show() must not run on a window that is being destroyed.
    cancelPendingUpdate();
    if (frame != nullptr)
        frame->Close();
}

void SavePresetWindow::SetUpLabel (juce::Label& label, const juce::String& text, juce::Rectangle<int> bounds)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (juce::Font (15.0f, juce::Font::plain));
    label.setJustificationType (juce::Justification::centredLeft);
    label.setEditable (false, false, false);
    label.setColour (juce::TextEditor::textColourId, juce::Colour (0xFF000000));
    label.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    label.setBounds (bounds);
    addAndMakeVisible (label);
}

void SavePresetWindow::SetUpBox (juce::ComboBox& box, juce::Rectangle<int> bounds)
{
    // The user may type a new category or collection.
    box.setEditableText (true);
    box.setJustificationType (juce::Justification::centredLeft);
    box.setTextWhenNothingSelected ({});
    box.setTextWhenNoChoicesAvailable (TRANS ("(no choices)"));
    box.addListener (this);
    box.setBounds (bounds);
    addAndMakeVisible (box);
}

void SavePresetWindow::SetUpField (juce::TextEditor& field, juce::Rectangle<int> bounds)
{
    field.setMultiLine (false);
    field.setReturnKeyStartsNewLine (false);
    field.setReadOnly (false);
    field.setScrollbarsShown (true);
    field.setCaretVisible (true);
    field.setPopupMenuEnabled (true);
    field.setText ({});
    field.setBounds (bounds);
    addAndMakeVisible (field);
}

// Without a GUI the call returns before anything is stored, so afterSave is dropped and never
// runs. Otherwise it replaces an action left from an earlier showing.
void SavePresetWindow::Show (std::function<void()> afterSave)
{
    auto* gui = core.Gui.get();
    if (gui == nullptr)
        return;
    pendingAction = std::move (afterSave);
    problemLabel.setText ({}, juce::dontSendNotification);

    // Cleared so that nothing from an earlier showing remains when the current preset is not in
    // the list. In that case name and keywords come from the manager's loaded state, and
    // targetInfo keeps its previous type.
    sourceInfo = PresetInfo();
    auto name = presets.CurrentPreset.displayName;
    auto keywords = presets.GetLoadedKeywords();
    if (presets.GetCurrentPresetIndex() >= 0)
    {
        presets.GetPresetInfo (presets.GetCurrentPresetIndex(), sourceInfo);
        name = sourceInfo.displayName;
        keywords = sourceInfo.keywords;
        targetInfo.presetType = sourceInfo.presetType;
    }

    keywordsField.setText (keywords, false);
    (targetInfo.presetType == PresetInfo::EffectPreset ? effectToggle : instrumentToggle)
        .setToggleState (true, juce::dontSendNotification);
    nameField.setText (name, false);

    collectionBox.clear (juce::dontSendNotification);
    juce::StringArray collections;
    presets.GetCollectionNames (collections);
    for (int i = 0; i < collections.size(); ++i)
        collectionBox.addItem (collections[i], i + 1);
    // Done before the box is filled, so the form suggests the user collection for a preset that
    // has none.
    if (sourceInfo.collection.isEmpty())
        sourceInfo.collection = PresetDB::UserPresetsCollection;
    // Set silently, so comboBoxChanged does not run; the categories are filled by the direct call
    // below, which needs sourceInfo to be complete.
    collectionBox.setText (sourceInfo.collection, juce::dontSendNotification);

    FillCategoryBox();

    // The frame is made once and reused for later showings.
    if (frame == nullptr)
    {
        frame = std::make_unique<SafeDialog> (true, false, false);
        frame->listener = this;
    }
    frame->scaleToFitHost = true;
    // The last argument is the dialog's name, by which OnCloseButton recognises this form; change
    // both together.
    frame->ShowAt (gui, this, TRANS ("Save Preset"), { 115, 40, getWidth(), getHeight() + 31 }, "SavePreset");
    // Focus is set in handleAsyncUpdate, on a later turn of the message loop, once this call has
    // returned.
    triggerAsyncUpdate();
}

bool SavePresetWindow::IsShowing() const
{
    // The frame is kept between showings, so its existence is not enough; it must also hold this
    // form as its content.
    return frame != nullptr && frame->GetContent() == this;
}

void SavePresetWindow::Close()
{
    // Whatever waited for the save waits no longer.
    pendingAction = nullptr;
    // -1 means that no preset load is waiting for the save.
    presets.pendingLoadIndex = -1;
    if (frame != nullptr)
        frame->Close();
}

// With a category present, the name is selected whole so that typing replaces it. Without one, the
// category box opens for typing first, since CheckNames refuses an empty category.
void SavePresetWindow::handleAsyncUpdate()
{
    if (categoryBox.getText().isNotEmpty())
    {
        nameField.grabKeyboardFocus();
        nameField.selectAll();
    }
    else
    {
        categoryBox.showEditor();
    }
}

// The suggestion is the first that is not empty of the source preset's category, the manager's
// saved category and the current preset's category. The pseudo test comes after that choice, so a
// pseudo category found first leaves the box blank instead of moving on to the next candidate.
void SavePresetWindow::FillCategoryBox (const juce::String&)
{
    auto category = sourceInfo.category;
    if (category.isEmpty())
        category = presets.GetSavedCategory();
    if (category.isEmpty())
        category = presets.CurrentPreset.category;
    if (IsPseudoCategory (category))
        category = {};

    auto names = presets.GetCategoryNames();
    for (const auto& pseudo : { PresetManager::AllPresetsCategory, PresetManager::RecentCategory, PresetManager::FavoritesCategory })
        names.removeString (pseudo);

    categoryBox.clear (juce::dontSendNotification);
    for (int i = 0; i < names.size(); ++i)
        categoryBox.addItem (names[i], i + 1);
    // setText also accepts a category that is not among the items and shows it as typed text.
    categoryBox.setText (category, juce::dontSendNotification);
}

// The form's own filling is silent and does not land here. Both boxes report to this method, but a
// change of category has no consequences for the other fields.
void SavePresetWindow::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &collectionBox)
        FillCategoryBox (collectionBox.getText());
}

void SavePresetWindow::buttonClicked (juce::Button* button)
{
    if (button == &saveButton)
        OnSave();
    else if (button == &cancelButton)
        Close();
}

// Returns the first problem found, in the order collection, category, name. The name is held to
// looser rules because it is not used directly as a file name: "Bass/Lead" passes as a name but is
// refused as a category.
juce::String SavePresetWindow::CheckNames (const juce::String& collection, const juce::String& category, const juce::String& name)
{
    if (auto problem = CheckFolderName (collection, "collection name"); problem.isNotEmpty())
        return problem;
    if (auto problem = CheckFolderName (category, "category"); problem.isNotEmpty())
        return problem;
    if (name.trim().isEmpty())
        return TRANS ("Please enter a name.");
    // 128 characters pass, 129 do not.
    if (name.length() > 128)
        return TRANS ("The name is too long (at most 128 characters).");
    for (auto c : name)
        if (c < 0x20 || c == 0x7f)
            return TRANS ("A name cannot hold control characters.");
    return {};
}

void SavePresetWindow::OnSave()
{
    const auto category = categoryBox.getText();
    const auto name = nameField.getText();
    const auto keywords = keywordsField.getText();
    // Only a truly empty box falls back to the user collection; one holding just blanks goes on to
    // CheckNames and is refused.
    auto collection = collectionBox.getText();
    // A preset outside any collection would be lost at the next scan.
    if (collection.isEmpty())
        collection = PresetDB::UserPresetsCollection;

    if (const auto problem = CheckNames (collection, category, name); problem.isNotEmpty())
    {
        problemLabel.setText (problem, juce::dontSendNotification);
        return;
    }
    problemLabel.setText ({}, juce::dontSendNotification);

    auto fileName = juce::File::createLegalFileName (name);
    if (fileName.isEmpty())
        fileName = PresetInfo::NewPresetID();

    targetInfo.collection = collection;
    targetInfo.category = category;
    targetInfo.name = name;
    targetInfo.displayName = name;
    targetInfo.keywords = keywords;
    // A provisional identity; the overwrite and factory copy cases below replace it with the
    // listed preset's ID.
    targetInfo.presetID = PresetInfo::NewPresetID();
    targetInfo.presetType = effectToggle.getToggleState() ? PresetInfo::EffectPreset : PresetInfo::InstrumentPreset;
    targetInfo.location = presets.GetPresetFilePath (collection, category, fileName, true);

    auto* database = PresetDB::GetInstance();
    const auto& current = presets.CurrentPreset;
    // Name, category and collection all unchanged means the current preset is being saved again. A
    // factory preset then goes to its user path. A user preset keeps the file it was loaded from,
    // whose name may differ from the one just derived, unless the derived path has a factory
    // counterpart.
    if (database != nullptr && current.location.isNotEmpty() && current.name == targetInfo.name
        && current.category == targetInfo.category && current.collection == targetInfo.collection)
    {
        if (database->IsInFactoryFolder (current.location))
            targetInfo.location = database->GetUserPresetPath (current.location);
        else if (! database->FactoryCounterpartExists (targetInfo.location) && database->IsInUserPresetFolder (current.location))
            targetInfo.location = current.location;
    }

    // Whatever the names, the file goes nowhere but inside the user preset folder.
    const auto userRoot = database != nullptr ? juce::File (database->GetUserPresetFolder()) : juce::File();
    const auto target = PresetPaths::AbsoluteFile (database != nullptr && database->IsInFactoryFolder (targetInfo.location)
                                                       ? database->GetUserPresetPath (targetInfo.location)
                                                       : targetInfo.location);
    // Without a database userRoot is empty and the save is refused, so database is not null beyond
    // this point. The user folder itself does not count as its own child. The form stays open with
    // the message, and the waiting action is kept.
    if (userRoot == juce::File() || target == juce::File() || ! target.isAChildOf (userRoot)
        || PresetPaths::HasLinkBelow (userRoot, target))
    {
        LogText ("Save Preset refused: " + targetInfo.location + " is not inside the user preset folder");
        problemLabel.setText (TRANS ("The preset cannot be saved there."), juce::dontSendNotification);
        return;
    }

    if (targetInfo.location.isNotEmpty() && juce::File (targetInfo.location).exists())
    {
        const int index = presets.FindPresetIndexByLocation (targetInfo.location);
        if (index >= 0)
        {
            PresetInfo listed;
            presets.GetPresetInfo (index, listed);
            // The preset overwritten keeps its identity.
            targetInfo.presetID = listed.presetID;
        }
        // The answer arrives in OnDialogResult under this same name. Until then the form stays
        // open and nothing has been written.
        messageBox->AskYesNoCancel ("saveOverExisting", TRANS ("Overwrite existing preset?"),
                                    TRANS ("Would you like to overwrite this preset?"), {}, {}, {}, {});
        return;
    }

    // Reached when there was nothing to overwrite, so this is the first user copy at that path.
    const auto factory = database != nullptr ? database->GetFactoryCounterpartPath (targetInfo.location) : juce::String();
    if (factory.isNotEmpty() && juce::File (factory).existsAsFile())
    {
        const int index = presets.FindPresetIndexByLocation (factory);
        if (index >= 0)
        {
            // A user copy of a factory preset stays the same preset for favourites and recents.
            PresetInfo listed;
            presets.GetPresetInfo (index, listed);
            targetInfo.presetID = listed.presetID;
        }
    }
    DoSave (targetInfo);
}

// Takes the record by value, so later changes to targetInfo do not affect a save under way.
void SavePresetWindow::DoSave (PresetInfo info)
{
    // Both are taken into locals before the frame closes, so the save still has them if closing
    // leads to a reset like the one in Close(). A moved-from function has no defined content,
    // hence the explicit null.
    const int pending = presets.pendingLoadIndex;
    auto action = std::move (pendingAction);
    pendingAction = nullptr;
    if (frame != nullptr)
        frame->Close();

    // The last argument is true only when no other preset is waiting to be loaded.
    const bool ok = presets.SavePreset (info, true, pending < 0);
    if (ok)
    {
        if (core.Gui != nullptr)
            core.Gui->SetDirty (false, false);
        if (pending >= 0)
        {
            // Cleared before the load starts, so the load does not find itself still pending. The
            // waiting preset becomes the current one here, which is why the saved one is made
            // current only in the other branch.
            presets.pendingLoadIndex = -1;
            presets.LoadPresetAtIndex (pending);
        }
        else
        {
            presets.SetCurrentPreset (info);
            presets.sendChangeMessage();
        }
        // Runs last, when the saved or the waiting preset has already been dealt with.
        if (action != nullptr)
            action();
    }
    // Also covers a failed save: the waiting load is forgotten and the local action goes unused.
    presets.pendingLoadIndex = -1;
}

// Any answer but yes leaves the form open with its texts and its waiting action, so the user can
// choose another name.
bool SavePresetWindow::OnDialogResult (juce::String dialogName, int result, juce::var)
{
    if (dialogName == "saveOverExisting" && result == SafeMsgDialog::yesResult)
        DoSave (targetInfo);
    return true;
}

// Closing the form's frame counts as Cancel. Closing another dialog is handed on as an answer of
// 0.
bool SavePresetWindow::OnCloseButton (juce::String dialogName)
{
    if (dialogName == "SavePreset")
    {
        Close();
        return true;
    }
    return OnDialogResult (dialogName, 0, {});
}

// The toggles are only hidden: Show() still sets them and OnSave() still reads the type from them.
void SavePresetWindow::HideTypeControls()
{
    typeLabel.setVisible (false);
    effectToggle.setVisible (false);
    instrumentToggle.setVisible (false);
}

void SavePresetWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF282828));
}

// Only the bands follow the width; the other controls keep the bounds from the constructor.
void SavePresetWindow::resized()
{
    for (auto& band : bands)
        band.setSize (getWidth(), band.getHeight());
}
