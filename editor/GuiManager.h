// The editor root of one instance: it outlives the editor window, holds the instance's
// preset manager and module panel and carries the host state between the processor and
// the panel.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <atomic>
#include "../controls/ThreadSafeTessaryComponentManager.h"

class PSCore;
class PresetManager;
class PSContainer;

class GuiManager : public juce::Component,
                   private juce::AsyncUpdater
{
public:
    explicit GuiManager (PSCore& owner);
    ~GuiManager() override;

    void Initialise();
    void OnShutDown();
    void SaveSessionOnShutdown();

    void SavePluginStateToValueTree (juce::ValueTree& state);
    void LoadPluginStateFromValueTree (const juce::ValueTree& state);

    // Audio thread: remembers the program and switches the preset on the message thread.
    void HandleProgramChange (int program);
    // Audio thread: a block carried MIDI input.
    void SignalMidiActivity();
    bool TakeMidiActivity() { return midiActivity.exchange (false); }

    PresetManager& GetPresetManager() { return *presetManager; }
    // The module panel; made by Initialise.
    PSContainer& GetContainer() { return *container; }
    // Where controls changed off the message thread leave their updates.
    ThreadSafeTessaryComponentManager& GetUpdateQueue() { return updateQueue; }

private:
    void handleAsyncUpdate() override;

    PSCore& core;
    std::unique_ptr<PresetManager> presetManager;
    std::unique_ptr<PSContainer> container;
    ThreadSafeTessaryComponentManager updateQueue;
    std::atomic<int> pendingProgramChange { -1 };
    std::atomic<bool> midiActivity { false };
    // A host state that arrived while no module was loaded, handed back unchanged.
    juce::ValueTree failedState;
};
