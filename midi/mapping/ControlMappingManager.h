// The MIDI and computer-key mappings of one instance: the list of mappings with its lock,
// the list operations that presets, undo steps and the mapping files use, the global
// mapping files, and the two roads input takes to the mapped controls: incoming MIDI on
// the audio thread and the editor's keys on the message thread.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include "midi/mapping/MappingData.h"
#include "midi/mapping/TessaryMapping.h"

class PSComponent;
class PSCore;

class ControlMappingManager : public juce::KeyListener,
                              public juce::AsyncUpdater,
                              public juce::TableListBoxModel,
                              public juce::ComboBox::Listener,
                              public juce::Button::Listener,
                              public juce::Slider::Listener,
                              public juce::ChangeListener,
                              public juce::ChangeBroadcaster,
                              private juce::Timer
{
public:
    // Which mappings SaveMappingsToValueTree writes.
    enum Scope
    {
        PresetMappings = 0,
        GlobalMappings = 1,
        AllMappings = 2
    };

    // The global mapping files in the product's "Settings" folder: the standalone
    // program's, and the one every new plug-in instance starts with.
    static constexpr const char* MainMappingsFileName = "controllers";
    static constexpr const char* PluginMappingsFileName = "controllers-new-plugins";
    // Larger mapping files are not read.
    static constexpr size_t MaxMappingsFileBytes = 4 * 1024 * 1024;

    explicit ControlMappingManager (PSCore& core);
    ~ControlMappingManager() override;

    // "Play", "Stop", ... for an MMC command number; empty for numbers without a name.
    static juce::String GetMMCCommandName (int command);

    //==============================================================================
    // List operations: any thread, each under MappingLock. Every change triggers the
    // asynchronous update.
    void AddMapping (const MappingData& data);
    // Replaces the data of the last mapping with the data's control handle.
    void UpdateMapping (const MappingData& data);
    // Removes the last mapping of the same control and kind that answers the data's input
    // (message, key or performance controller).
    void RemoveMapping (const MappingData& data);
    // With keepGlobal, removes only the preset mappings (and keeps those of kind 0).
    void ClearMappings (bool keepGlobal);
    // Appends a child "c_<index>" for each mapping of the scope; kind 0 is never written.
    void SaveMappingsToValueTree (juce::ValueTree& tree, int scope);
    // Appends a mapping for every child of the tree, after clearing the preset mappings
    // when asked.
    void LoadMappingsFromValueTree (const juce::ValueTree& tree, bool clearFirst);
    // The index of the last mapping with that control handle, or -1.
    int FindMappingIndexForHandle (int handle);

    // The text of the last mapping with that control handle; empty when it has none.
    juce::String GetMappingTextForHandle (int handle) const;

    int GetNumMappings() const;
    // A copy of the mapping's data; a default record for an index outside the list.
    MappingData GetMappingData (int index) const;

    //==============================================================================
    // MIDI learn, message thread. Until learning itself exists the manager only keeps the
    // learn flag and the control that was picked; nothing is learnt from the input.
    bool IsLearning() const { return learning; }
    // Switches learning on or off, forgets the picked control and repaints the panel.
    void SetLearnMode (bool on);
    // While learning, the pressed control becomes the one to learn for: true, and the
    // control's own press handling goes no further. False while not learning.
    bool SetLearnTarget (PSComponent* control, bool notify);
    PSComponent* GetLearnTarget() const { return learnTarget.get(); }
    // Removes every mapping of the control.
    void UnlearnControl (PSComponent* control);

    //==============================================================================
    // Message thread. The global mappings go to "controllers" (mainFile) or, while
    // "bRememberLastPluginControllerInfo" is on, to "controllers-new-plugins". The file is
    // replaced only by a complete new one.
    void SaveGlobalMappings (bool mainFile);
    // Appends the mappings of that file; a missing or unreadable file adds none.
    void LoadGlobalMappings (bool mainFile);
    // The file for mainFile; none when the plug-in file is switched off.
    static juce::File GetGlobalMappingsFile (bool mainFile);

    //==============================================================================
    // Audio thread, for every incoming event: sets the controls of every matching mapping.
    // True when the event is a note that a mapping answers: it must not reach the module.
    bool ProcessMidiMessage (const juce::MidiMessage& message);
    // The same with MappingLock already held.
    bool ApplyMappedMessage (const juce::MidiMessage& message);

    // Message thread: the Keyboard mappings of one key going down or up; true when the key
    // has mappings.
    bool HandleMappedKey (int keyCode, bool down);
    // A mapped key sets its controls; any other goes to the module.
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    // Releases the held mapped keys that are no longer down.
    bool keyStateChanged (bool isKeyDown, juce::Component* origin) override;

    // Whether a key is down now; replaceable where no keyboard can be asked.
    std::function<bool (int keyCode)> IsKeyCurrentlyDown;

    //==============================================================================
    // The mapping table of the MIDI window, message thread. Columns by id: 1 the control's
    // name with its live value, 2 the message kind, 3 the note, controller, MMC command or
    // key, 4 preset or global, 5 and 6 the range, 7 the curve. Every edit of a cell is one
    // undo step; a knob or curve drag changes the mapping live and records its step at the end.
    enum MessageKindId
    {
        UnsetKind = 1,
        NoteKind = 2,
        ControllerKind = 3,
        MMCKind = 4,
        PressureKind = 5,
        KeyKind = 6
    };
    enum ColumnId
    {
        NameColumn = 1,
        TypeColumn,
        ValueColumn,
        PresetColumn,
        MinColumn,
        MaxColumn,
        CurveColumn
    };
    static int GetMessageKindId (const MappingData& data);

    // The table refreshed after every list change; null for none.
    void SetTable (juce::TableListBox* newTable);
    juce::TableListBox* GetTable() const { return table.getComponent(); }
    // Starts (every 20 ms) or stops the refresh of the rows' live values.
    void SetLiveValueTimer (bool on);
    // The row's live value in pixels of its bar, 0 before the first refresh.
    int GetLiveValue (int row) const { return liveValues[row]; }
    // The live values from the controls' values now, repainting the rows that changed.
    void RefreshLiveValues();

    int getNumRows() override;
    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics& g, int row, int column, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell (int row, int column, bool selected, juce::Component* existing) override;
    void cellClicked (int row, int column, const juce::MouseEvent& event) override;
    void sortOrderChanged (int column, bool forwards) override;

    void comboBoxChanged (juce::ComboBox* box) override;
    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // Guards the mapping list and the held keys. Taken by the audio thread for every
    // message it looks at, so it is held only briefly elsewhere; before the panel's
    // RegistryLock and the update queue's QueueLock.
    juce::CriticalSection MappingLock;

private:
    // Message thread: a plug-in rewrites its new-instance mapping file after every change.
    void handleAsyncUpdate() override;
    bool IsPlugin() const;

    // The table's cell editors find their mapping through the control's name: the index of
    // the last mapping of that control, or -1.
    int FindRowForControlName (const juce::String& controlName);
    PSComponent* FindControl (const juce::String& controlName);
    // Puts a new mapping object with the data in place of the one at the index.
    void ReplaceMapping (int index, const MappingData& data);
    void RecordChange (const juce::String& transactionName, const MappingData& before, const MappingData& after);
    juce::Component* RefreshKindBox (const MappingData& data, juce::Component* existing);
    juce::Component* RefreshNumberBox (const MappingData& data, int kindId, juce::Component* existing);
    void FillNumberBox (juce::ComboBox& box, int kindId);
    juce::Component* RefreshScopeToggle (const MappingData& data, juce::Component* existing);
    juce::Component* RefreshRangeKnob (const MappingData& data, int column, juce::Component* existing);
    juce::Component* RefreshCurve (const MappingData& data, juce::Component* existing);
    void timerCallback() override;

    PSCore& core;
    juce::OwnedArray<TessaryMapping> mappings;
    // Mapped keys that are down, in the order they went down.
    juce::Array<int> heldKeys;
    bool learning = false;
    juce::WeakReference<PSComponent> learnTarget;
    juce::Component::SafePointer<juce::TableListBox> table;
    juce::Array<int> liveValues;

    JUCE_DECLARE_NON_COPYABLE (ControlMappingManager)
};
