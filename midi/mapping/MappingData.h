// The value of one MIDI mapping: which input drives which control, and how. A plain record,
// copied freely; undo steps keep copies of it.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <optional>

struct MappingData
{
    enum ControlType
    {
        None = 0,
        Midi = 1,        // a MIDI message
        Keyboard = 2,    // a key of the computer keyboard
        Perform = 3,     // a performance controller, by name
        Param = 4,
        NumControlTypes = 5
    };

    int controlType = None;
    // The message of a Midi mapping; none for the other kinds.
    std::optional<juce::MidiMessage> message;
    // The JUCE key code of a Keyboard mapping.
    int keycode = 0;
    juce::String perfControllerName;
    // A global mapping belongs to the instance; a preset mapping to the current preset.
    bool isGlobal = true;
    // The control is found by its name; the handle only finds the mapping of a control.
    juce::String controlName;
    int controlHandle = 0;
    // The control's normalised value at input position 0 and at 1; the minimum may be the
    // larger, the range then running downwards.
    double controller_min = 0.0;
    double controller_max = 1.0;
    // Response of controller and pressure input: above 0 bends upwards, below 0 downwards.
    double curve = 0.0;

    // Every field equal; messages by their bytes.
    bool operator== (const MappingData& other) const;
    bool operator!= (const MappingData& other) const { return ! operator== (other); }
};
