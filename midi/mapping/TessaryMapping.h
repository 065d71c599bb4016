// One entry of an instance's MIDI mapping list: the mapping's value, the way it finds its
// control on the module panel, the texts that show it, and its stored form, a child of a
// "mappings" tree (a preset's mappings or a global mapping file).
#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include "midi/mapping/MappingData.h"

class PSComponent;
class PSCore;

// The stored form of a list of mappings and of each mapping in it.
namespace MappingTree
{
    // The type of a list this program writes; readers take a list of any type.
    inline const juce::Identifier ListType { "mappings" };
    // A mapping's child is named this and the mapping's index in the list when written.
    inline const juce::String ChildPrefix { "c_" };

    inline const juce::Identifier controlName { "controlName" };
    inline const juce::Identifier controllerMin { "controller_min" };
    inline const juce::Identifier controllerMax { "controller_max" };
    inline const juce::Identifier controlType { "controlType" };
    inline const juce::Identifier curve { "curve" };
    inline const juce::Identifier isGlobal { "isGlobal" };
    inline const juce::Identifier data { "data" };
    inline const juce::Identifier keycode { "keycode" };
    inline const juce::Identifier perfControllerName { "perfControllerName" };
}

class TessaryMapping
{
public:
    // The kind names, by control type; kind 0 has none.
    static const char* const KindTexts[MappingData::NumControlTypes];

    // A copy of the other's hub and data; the last controller value starts again.
    TessaryMapping (const TessaryMapping& other);
    TessaryMapping (PSCore& core, const juce::ValueTree& tree);
    TessaryMapping (PSCore& core, const MappingData& data);
    virtual ~TessaryMapping() = default;

    // Sets the stored properties in their fixed order; kind 0 is never written.
    void WriteToValueTree (juce::ValueTree& tree) const;
    // Reads a mapping of a control on the panel. One naming no control there stays of kind
    // 0: it matches nothing and is not written back. Values outside their domain are
    // corrected, with one log line for the mapping.
    void ReadFromValueTree (const juce::ValueTree& tree);

    // The control named by the mapping, or null. Any thread.
    juce::WeakReference<PSComponent> GetControl() const;

    // True for a MIDI mapping whose message is of the same kind and number: a note (on or
    // off) of the same note, a controller of the same number, an MMC command of the same
    // command, or any channel pressure. Channels are not compared. Any thread.
    bool MatchesMessage (const juce::MidiMessage& message) const;
    bool MatchesMessage (const juce::uint8* bytes, int size) const noexcept;

    // "MIDI CC", "MIDI Note", "Keyboard", ...
    juce::String GetKindText() const;
    // The note name, controller number (with its name unless numberOnly), MMC command or
    // key the mapping answers.
    juce::String GetNumberText (bool numberOnly) const;
    // The kind and number together, as a control's menu shows them: "MIDI CC 7".
    juce::String GetMappingText() const;

    MappingData Data;
    // The data value of the last controller message applied through this mapping; -1 until
    // then. A latching toggle flips when the value crosses 64 upwards.
    int LastControllerValue = -1;

private:
    PSCore& core;

    TessaryMapping& operator= (const TessaryMapping&) = delete;
};
