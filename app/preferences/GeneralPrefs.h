// The "General" page of the settings window: undo for mouse edits, the log file, loading
// the last preset in the standalone program, the user preset folder, and clearing the
// program's cached files.
#pragma once

#include "app/preferences/FixedLayoutPrefPage.h"

class PSCore;

class GeneralPrefs : public FixedLayoutPrefPage,
                     public juce::Label::Listener
{
public:
    explicit GeneralPrefs (PSCore& core);
    ~GeneralPrefs() override;

    void Refresh() override;

    void buttonClicked (juce::Button* button) override;
    void labelTextChanged (juce::Label* label) override;
    void editorShown (juce::Label* label, juce::TextEditor& editor) override;

    // The folder the user picked in the system's chooser; empty when cancelled.
    juce::String ChoosePresetFolder();
    // Offers a folder as the user preset folder. Refused are a path that is not absolute or
    // cannot be made, a file, a folder that cannot be written, a link, and what the preset
    // database refuses (the factory folder and anything inside it); the label then shows
    // the folder in use again and the refusal box opens.
    bool OfferPresetFolder (const juce::String& path);
    // Deletes the maker's old logs, the downloaded plug-in files, the catalogue cache and
    // the waveform cache, then says so.
    void ClearCacheFiles();

private:
    void ShowPresetFolderInUse();
    void ShowRefusal();

    PSCore& core;
    juce::ToggleButton* addUndo = nullptr;
    juce::TextButton* clearCache = nullptr;
    juce::ToggleButton* logFile = nullptr;
    juce::TextButton* showLogFolder = nullptr;
    juce::Label* presetFolder = nullptr;
    juce::TextButton* chooseFolder = nullptr;
    juce::TextButton* defaultFolder = nullptr;
    juce::ToggleButton* loadLastPreset = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GeneralPrefs)
};
