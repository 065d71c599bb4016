// The MPE links of one instance's controls and its MPE pitch-bend settings. The manager
// keeps the list of links, copies each link into its control (which writes it into the
// module's object), routes the module's per-channel expression values into the linked
// controls' module objects, tells the module about the pitch-bend range, records undo
// steps for every edit and draws the highlight of MPE-capable controls.
//
// Everything runs on the message thread except ApplyMPEValue, which the module calls from
// any thread (usually the audio thread). AssignmentLock guards the list and every control's
// copy; the pitch-bend settings and the highlight switch belong to the message thread.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <vector>
#include "midi/mpe/MPEAssignment.h"

class PSComponent;
class PSCore;

class MPEManager
{
public:
    explicit MPEManager (PSCore& owner);
    ~MPEManager();

    int GetNumAssignments() const;
    // A copy of the record; false, the out record unchanged, when there is none.
    bool GetAssignmentAt (int index, MPEAssignment& out) const;
    bool FindAssignment (const PSComponent* control, MPEAssignment& out) const;

    // Links the control from its menu, with undo ("Add MPE" or "Change MPE"): the range,
    // amount and curve start from their defaults. A dimension other than X, Y or Z is refused.
    void AssignControl (PSComponent& control, int dimension, int polarity, int absolute);
    // Makes the record the control's link, appended or in place of its current one.
    void SetAssignment (PSComponent& control, const MPEAssignment& assignment, bool withUndo);
    // Removes the control's link ("Remove MPE"); tells the module also when there was none.
    void RemoveAssignment (PSComponent& control, bool withUndo);
    // Removes the link at the index; with undo, a step in the transaction already open.
    void RemoveAssignmentAt (int index, bool withUndo);
    // Removes every link and returns the pitch-bend settings to 48, used ("Clear MPE").
    void ClearAll (bool withUndo);

    // Stable sort by a column of the MPE table: 1 name, 2 dimension, 3 mode, 4 polarity,
    // 5 range or amount, 6 curve.
    void SortAssignments (int columnId, bool forwards);
    static int CompareAssignments (const MPEAssignment& a, const MPEAssignment& b, int columnId, bool forwards);

    // The range is limited to 2..96; setting it also switches pitch bend on.
    void SetPitchBendRange (int range, bool withUndo, bool withTransactionName);
    void SetUsesPitchBend (bool on, bool withUndo, bool withTransactionName);
    int GetPitchBendRange() const   { return pitchBendRange; }
    bool UsesPitchBend() const      { return usesPitchBend; }
    // Both settings as one number: the range while pitch bend is used, else 0.
    int GetPitchValue() const       { return usesPitchBend ? pitchBendRange : 0; }
    // The undo steps' way back: 0 stops pitch bend, any other value uses it with that range.
    void ApplyPitchValue (int pitchValue);

    void SetShowHighlight (bool on);
    bool GetShowHighlight() const   { return showHighlight; }

    // Any thread: one expression value of a channel (0..15) for every link of the
    // dimension (0..2); dimension 3 zeroes the channel of every link. Values that are not
    // numbers are dropped.
    void ApplyMPEValue (int dimension, int channel, double value, double bipolarValue, bool force);

    // The MPE mode, the pitch value and that the links may have changed.
    void SendStateToModule();
    void PaintMPEOverlay (juce::Graphics& g, PSComponent& control);
    static juce::String GetDimensionName (int dimension, bool withRole);

    // The "mpe" child of a preset (see MPEStateTree).
    void SaveToValueTree (juce::ValueTree& tree);
    void LoadFromValueTree (const juce::ValueTree& tree);

    // A control on its way out: its links go, so that nothing reaches it any more.
    void ForgetControl (PSComponent& control);

    juce::CriticalSection AssignmentLock;

private:
    int IndexOf (const PSComponent* control) const;
    // Adds or replaces the control's record; the transaction names are used with undo.
    void Store (PSComponent& control, MPEAssignment assignment, bool withUndo);
    // Undo steps from the current pitch settings to a new range, used: the old state is
    // kept exactly, also when pitch bend was off.
    void RecordPitchChange (juce::UndoManager& undoManager, int newRange);
    juce::UndoManager* GetUndoManager() const;
    void SendEvent (int event, double value);
    // The MIDI window's "MPE" tab shows the edit.
    void RefreshWindow();

    std::vector<MPEAssignment> assignments;
    int pitchBendRange = 48;
    bool usesPitchBend = true;
    PSCore& core;
    bool showHighlight = false;

    JUCE_DECLARE_NON_COPYABLE (MPEManager)
};
