// The form in which the user keeps the current sound as a preset: collection, category,
// name, keywords and type, with a question before an existing file is replaced. It writes
// nothing itself: it builds the preset's record and hands it to the preset manager.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include "presets/PresetInfo.h"
#include "presets/browser/ComboBox_IgnoreKeys.h"
#include "editor/dialogs/SafeDialogListener.h"

class PSCore;
class PresetManager;
class SafeDialog;
class SafeMsgDialog;

class SavePresetWindow : public juce::Component,
                         public juce::AsyncUpdater,
                         public SafeDialogListener,
                         public juce::ComboBox::Listener,
                         public juce::Button::Listener
{
public:
    SavePresetWindow (PSCore& core, PresetManager& manager);
    ~SavePresetWindow() override;

    // Fills the form from the current preset and shows it over the editor. afterSave runs
    // once a save from this showing succeeded (the action the user asked for before being
    // asked to save); a cancelled or failed save drops it.
    void Show (std::function<void()> afterSave = {});
    bool IsShowing() const;
    void Close();

    bool OnDialogResult (juce::String dialogName, int result, juce::var userData) override;
    bool OnCloseButton (juce::String dialogName) override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void handleAsyncUpdate() override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void buttonClicked (juce::Button* button) override;

    // The typed texts' problem for a save into the user folder; empty when they are fine.
    static juce::String CheckNames (const juce::String& collection, const juce::String& category, const juce::String& name);

    void FillCategoryBox (const juce::String& collection = {});
    void OnSave();
    void DoSave (PresetInfo info);
    void HideTypeControls();

    juce::ComboBox& GetCategoryBox() { return categoryBox; }
    ComboBox_IgnoreKeys& GetCollectionBox() { return collectionBox; }
    juce::TextEditor& GetNameField() { return nameField; }
    juce::TextEditor& GetKeywordsField() { return keywordsField; }
    juce::ToggleButton& GetEffectToggle() { return effectToggle; }
    juce::ToggleButton& GetInstrumentToggle() { return instrumentToggle; }
    juce::TextButton& GetSaveButton() { return saveButton; }
    juce::TextButton& GetCancelButton() { return cancelButton; }
    juce::Label& GetProblemLabel() { return problemLabel; }
    SafeMsgDialog& GetMessageBox() { return *messageBox; }
    SafeDialog* GetFrame() const { return frame.get(); }

    PresetInfo targetInfo;
    PresetInfo sourceInfo;

private:
    void SetUpLabel (juce::Label& label, const juce::String& text, juce::Rectangle<int> bounds);
    void SetUpBox (juce::ComboBox& box, juce::Rectangle<int> bounds);
    void SetUpField (juce::TextEditor& field, juce::Rectangle<int> bounds);

    PSCore& core;
    PresetManager& presets;
    std::unique_ptr<SafeDialog> frame;
    std::unique_ptr<SafeMsgDialog> messageBox;
    std::function<void()> pendingAction;

    juce::Label bands[4] { juce::Label ("new label"), juce::Label ("new label"), juce::Label ("new label"), juce::Label ("new label") };
    juce::ComboBox categoryBox { "categoryDrop" };
    juce::Label categoryLabel { "categoryLabel" };
    juce::Label nameLabel { "presetName" };
    juce::TextEditor nameField { "new text editor" };
    juce::TextButton saveButton { "SaveButton" };
    juce::TextButton cancelButton { "Cancel Button" };
    juce::Label keywordsLabel { "keywordLabel" };
    juce::TextEditor keywordsField { "keywords" };
    juce::Label typeLabel { "typeLabel" };
    juce::ToggleButton effectToggle { "Effect" };
    juce::ToggleButton instrumentToggle { "Instrument" };
    ComboBox_IgnoreKeys collectionBox { "Collection Drop" };
    juce::Label collectionLabel { "Collection Label" };
    // What is wrong with the typed names, in the free row above the buttons.
    juce::Label problemLabel { "problem" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SavePresetWindow)
};
