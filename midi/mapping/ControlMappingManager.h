// The MIDI and computer-key mappings of one instance: the list of mappings with its lock,
// the list operations that presets, undo steps and the mapping files use, the global
// mapping files, and the two roads input takes to the mapped controls: incoming MIDI on
// the audio thread and the editor's keys on the message thread.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>
#include "controls/ControlHold.h"
#include "midi/mapping/MappedValueTimer.h"
#include "midi/mapping/MappingData.h"
#include "midi/mapping/MappingIndex.h"
#include "midi/mapping/ShortMidiRing.h"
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
    // MIDI learn, message thread. While learn mode is on, a picked control (the learn
    // target) takes the next MIDI message or computer key as its mapping, replacing its
    // first one; every mapping learnt or unlearnt is one undo step of the transaction the
    // caller began ("MIDI Learn", "Unlearn MIDI").
    bool IsLearning() const;
    // Nothing when already so. Otherwise forgets the target and the messages waiting to be
    // learnt, repaints the panel and tells the listeners. Whoever ends learning (the MIDI
    // window hiding, its learn button, "Stop Learning") calls it with false.
    void SetLearnMode (bool on);
    // Makes a learnable control (mappable, with a host parameter index) the learn target:
    // true, and a pressed control then goes no further. With singleShot, learning starts
    // for this one input and ends by itself. False for any other control, and while learn
    // mode is off unless singleShot.
    bool SetLearnTarget (PSComponent* control, bool singleShot);
    // The target's control while it is on the panel; null without one.
    PSComponent* GetLearnTarget() const;
    juce::String GetLearnTargetName() const;
    bool IsSingleShotLearn() const;
    static bool IsLearnable (const PSComponent& control);
    // Learns one message, as the update learns those the audio thread kept; applies it
    // instead once learn mode has ended.
    void LearnFromMessage (const juce::MidiMessage& message);
    // Removes the control's first mapping, as an undo step.
    void UnlearnControl (PSComponent* control);
    // Removes every mapping, each as an undo step.
    void UnlearnAll();
    // The learn highlight over a control, with its mapping's number: the target's in blue,
    // every other learnable control's in purple (only the target's in single-shot learn).
    void PaintMappingOverlay (juce::Graphics& g, PSComponent& control);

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
    // In learn mode with a target, an event to learn is kept for the message thread and
    // consumed. It never waits for MappingLock: while another thread holds it, the event is
    // kept and applied as soon as the lock is free, and a note is consumed when a mapping
    // answers it. Outside learn mode nothing here touches the heap.
    bool ProcessMidiMessage (const juce::MidiMessage& message);
    bool ProcessMidiMessage (const juce::uint8* bytes, int size);
    // The same with MappingLock already held.
    bool ApplyMappedMessage (const juce::MidiMessage& message);
    bool ApplyMappedMessage (const juce::uint8* bytes, int size);
    // Message thread: shows the values the audio thread gave the mapped controls and applies
    // the events it had to keep. Runs every MappedValueTimer::PeriodMs by itself.
    void ApplyMappedValues();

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

    // Guards the mapping list, the held keys and the learn state. The audio thread only
    // tries it; elsewhere it is held briefly. Before the panel's RegistryLock and the
    // update queue's QueueLock.
    juce::CriticalSection MappingLock;

private:
    // Message thread: learns the waiting messages; a plug-in rewrites its new-instance
    // mapping file after every change.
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
    // Under MappingLock, after every change of the list or of a mapping's data: the audio
    // thread reads the list only through the index.
    void ListChanged();
    // Under MappingLock: the audio thread's step for one message in learn mode.
    bool QueueForLearning (const juce::uint8* bytes, int size);
    // Under MappingLock: LearnFromMessage for raw bytes; messages that are no single
    // complete note, controller, pressure or MMC message are refused with a log line.
    void LearnFromBytes (const juce::uint8* bytes, int size);
    // Under MappingLock, in learn mode: a key pressed for the target; false without one.
    bool LearnFromKey (int keyCode);
    // Under MappingLock: applies what the audio thread kept while the lock was taken.
    void ApplyKeptMessages();
    // Finds the control of a slot again, as the panels' registries stand at the count of
    // their changes given. Under MappingLock.
    void ResolveSlot (MappingIndex::ControlSlot& slot, juce::uint32 registryChanges);
    // Sets a mapped control: directly on the message thread; from the audio thread the
    // module hears of it at once where the control allows and the slot carries the display.
    void SetMappedControl (MappingIndex::ControlSlot& slot, PSComponent& control, double value, bool onMessageThread);
    // Records a step in the instance's undo manager; none without an editor root.
    void RecordUndo (int kind, const MappingData& data);
    // Queued repaints: of a control found by name, and of the editor root.
    void RepaintControl (const juce::String& name);
    void RepaintEditor();
    // Under MappingLock: the target takes the input (its first mapping replaced, unless that
    // one answers already). True when this ended a single-shot learn.
    bool LearnInput (const MappingData& input, const std::function<bool (const TessaryMapping&)>& answers);
    // A new mapping for the learn target, appended with its undo step.
    void AddLearntMapping (MappingData data);
    // Under MappingLock: removes the target's first mapping unless keep says it already
    // answers the input; true when it does (nothing to learn then).
    bool ReplaceTargetsFirstMapping (const std::function<bool (const TessaryMapping&)>& keep);

    PSCore& core;
    juce::OwnedArray<TessaryMapping> mappings;
    MappingIndex matchIndex;
    // Mapped keys that are down, in the order they went down.
    juce::Array<int> heldKeys;
    juce::Component::SafePointer<juce::TableListBox> table;
    juce::Array<int> liveValues;

    // Read by the audio thread also when it cannot take the lock.
    std::atomic<bool> learning { false };
    bool singleShotLearn = false;
    juce::String learnTargetName;
    std::atomic<int> learnTargetHandle { 0 };
    // The range and curve new mappings start with.
    static constexpr double learnMinimum = 0.0, learnMaximum = 1.0, learnCurve = 0.0;
    // Messages from the audio thread waiting to be learnt, and those it could not apply
    // while the lock was taken. Each has one adding and one taking thread.
    ShortMidiRing learnQueue, keptMessages;
    std::atomic<bool> valuesWaiting { false };
    // Message thread: the values being shown, kept between turns.
    struct ShownValue
    {
        juce::WeakReference<PSComponent> control;
        double value;
        bool notifyModule;
    };
    std::vector<ShownValue> valuesToShow;
    std::unique_ptr<MappedValueTimer> valueTimer;

    JUCE_DECLARE_NON_COPYABLE (ControlMappingManager)
};
