// The "mpe" child of a preset and of the host's saved state: the instance's MPE links and
// pitch-bend settings. MPEManager::SaveToValueTree writes it and LoadFromValueTree reads it;
// the keys and the reading and writing of its single values are here.
//
//   "mpe"       "pitchBendRange" (int), "usesPitchBend" (bool)
//     "controls"
//       "c0", "c1", ...   "mpeControlName", "paramType", "polarity", "relativeMode" (1 absolute),
//                         "min", "max", "amount", "curve" (double); older presets may carry
//                         "mpeControlID" (the control's handle) in place of the name
#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <optional>
#include "midi/mpe/MPEAssignment.h"

namespace MPEStateTree
{
    inline const juce::Identifier Type { "mpe" };
    inline const juce::Identifier PitchBendRangeKey { "pitchBendRange" };
    inline const juce::Identifier UsesPitchBendKey { "usesPitchBend" };
    inline const juce::Identifier ControlsType { "controls" };
    inline const juce::Identifier ControlNameKey { "mpeControlName" };
    inline const juce::Identifier ControlIdKey { "mpeControlID" };
    inline const juce::Identifier ParamTypeKey { "paramType" };
    inline const juce::Identifier PolarityKey { "polarity" };
    inline const juce::Identifier RelativeModeKey { "relativeMode" };
    inline const juce::Identifier MinKey { "min" };
    inline const juce::Identifier MaxKey { "max" };
    inline const juce::Identifier AmountKey { "amount" };
    inline const juce::Identifier CurveKey { "curve" };

    constexpr int DefaultPitchBendRange = 48;
    constexpr int LowestPitchBendRange = 2;
    constexpr int HighestPitchBendRange = 96;

    void WritePitchSettings (juce::ValueTree& mpe, int pitchBendRange, bool usesPitchBend);
    // The stored range limited to 2..96, 48 when there is none; one log line when it had
    // to be mended.
    int ReadPitchBendRange (const juce::ValueTree& mpe);
    bool ReadUsesPitchBend (const juce::ValueTree& mpe);

    // A link child named "c" and the index, with its control's current name.
    juce::ValueTree WriteLink (const MPEAssignment& assignment, const juce::String& currentName, int index);
    // A link child as a record with the control's name, or else its old handle; the control
    // itself is left for the caller to find. Settings out of their domains are mended (see
    // MPEAssignment::MakeValid). None for a child that names no control or whose dimension
    // is none of X, Y and Z.
    std::optional<MPEAssignment> ReadLink (const juce::ValueTree& child);
}
