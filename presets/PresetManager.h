// The presets of one editor: its current category is what the host sees as programs.
#pragma once

#include <juce_core/juce_core.h>
#include <atomic>

class PresetManager
{
public:
    int GetNumPresetsInCategory() const { return CategoryPresetNames.size(); }
    juce::String GetPresetDisplayName (int index) const { return CategoryPresetNames[index]; }
    int GetCurrentPresetIndex() const { return CurrentPresetIndex; }

    // Message thread: makes the preset at that index of the category the current one.
    void LoadPresetAtIndex (int index);

    juce::StringArray CategoryPresetNames;
    int CurrentPresetIndex = -1;
    // Set while the processor hands the editor a state from the host; the host's thread
    // and the message thread both set it.
    std::atomic<bool> RestoringHostState { false };
};
