// The presets of one editor: its current category is what the host sees as programs, and
// it writes and reads the instance's whole state as a preset tree and a preset file.
#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>
#include <atomic>
#include "PresetInfo.h"

class PSCore;

// A change message follows every new, loaded (from a file) or saved preset.
class PresetManager : public juce::ChangeBroadcaster
{
public:
    explicit PresetManager (PSCore& core);

    int GetNumPresetsInCategory() const { return CategoryPresetNames.size(); }
    juce::String GetPresetDisplayName (int index) const { return CategoryPresetNames[index]; }
    int GetCurrentPresetIndex() const { return CurrentPresetIndex; }

    // Message thread: makes the preset at that index of the category the current one.
    void LoadPresetAtIndex (int index);
    // The next (+1) or previous (-1) preset of the category, wrapping around.
    void StepPreset (int delta);

    // An empty preset: the controls at their defaults, no MPE links, no preset mappings, no
    // undo history, no current preset, tempo 120.
    void NewPreset();
    // Writes the instance's state as a preset file at the preset's location.
    bool SavePreset (const PresetInfo& preset, bool updateDatabase, bool unused, bool selectCollection);
    // Reads and applies a preset file, which becomes the current preset.
    bool LoadPresetFile (const juce::String& path, bool settleAfterLoad);
    // Lets the user name and keep the current preset. Until the save window exists, the
    // requests are only counted.
    void ShowSavePresetWindow();
    int SavePresetWindowRequests = 0;

    // Message thread. Fills the tree (a root or a child) with the preset's properties and
    // the instance's state: the panel's controls and the module's state, the MPE links and
    // the MIDI mappings. With clearModified the editor no longer counts as modified;
    // allMappings is for the host's saved state, which keeps global mappings too.
    bool SavePresetToValueTree (juce::ValueTree& tree, const PresetInfo& preset, bool clearModified, bool allMappings);
    // One whole preset file, written to the open stream and flushed.
    bool WritePresetFile (juce::OutputStream& out, const PresetInfo& preset);
    // Reads one preset file from the stream and loads it; false, with one log line, when
    // the stream is not exactly one well-formed tree within the reading bounds, and false
    // while another load is still running.
    bool LoadPresetFromStream (juce::InputStream& in, bool settleAfterLoad);
    // Applies a preset tree. A tree without the panel's state ("pd") is refused before
    // anything changes.
    bool LoadPreset (const juce::ValueTree& tree, bool settleAfterLoad);

    juce::StringArray CategoryPresetNames;
    int CurrentPresetIndex = -1;
    // Set while the processor hands the editor a state from the host; the host's thread
    // and the message thread both set it.
    std::atomic<bool> RestoringHostState { false };

    PresetInfo CurrentPreset;
    // What the last preset written or loaded said of itself.
    juce::String loadedKeywords;
    juce::String savedCategory;
    int loadedPresetType = 0;
    // Set while a load runs; further loads are refused meanwhile.
    bool loadingPreset = false;

private:
    PSCore& core;
};
