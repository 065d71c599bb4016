/*
 * Converts the pitch-bend settings and single MPE links to and from value-tree properties. Every
 * write passes a null undo manager, so none of these writes can be undone on its own. Reading is
 * the forgiving side: a missing or out-of-range bend range is replaced and logged, while a link is
 * built field by field, passed through MakeValid and dropped if that refuses it.
 */
#include "midi/mpe/MPEStateTree.h"
#include "core/logging/Log.h"
#include "core/settings/ValueTreeStreamReader.h"

namespace MPEStateTree
{
void WritePitchSettings (juce::ValueTree& mpe, int pitchBendRange, bool usesPitchBend)
{
    mpe.setProperty (PitchBendRangeKey, pitchBendRange, nullptr);
    mpe.setProperty (UsesPitchBendKey, usesPitchBend, nullptr);
}

int ReadPitchBendRange (const juce::ValueTree& mpe)
{
    if (! mpe.hasProperty (PitchBendRangeKey))
    {
        // The default is logged only while pitch bend is in use; with it off, a missing range
        // passes silently.
        if (ReadUsesPitchBend (mpe))
            LogText ("MPE settings without a pitch-bend range: " + juce::String (DefaultPitchBendRange) + " used");
        return DefaultPitchBendRange;
    }

    const int stored = ValueTreeStreamReader::IntOf (mpe[PitchBendRangeKey]);
    // A stored 120 becomes 96 and a stored 0 becomes 2, each with a log line; 24 passes unchanged.
    const int range = juce::jlimit (LowestPitchBendRange, HighestPitchBendRange, stored);
    if (range != stored)
        LogText ("MPE pitch-bend range " + juce::String (stored) + " out of range: " + juce::String (range) + " used");
    return range;
}

bool ReadUsesPitchBend (const juce::ValueTree& mpe)
{
    // A missing property is a void value, which converts to false: a tree with neither key reads
    // as 48, unused.
    return (bool) mpe[UsesPitchBendKey];
}

juce::ValueTree WriteLink (const MPEAssignment& assignment, const juce::String& currentName, int index)
{
    juce::ValueTree child ("c" + juce::String (index));
    // The name comes from the caller, not from the record's controlName. The handle is not
    // written, so a link saved with an empty name could not be read back.
    child.setProperty (ControlNameKey, currentName, nullptr);
    child.setProperty (ParamTypeKey, assignment.dimension, nullptr);
    child.setProperty (PolarityKey, assignment.polarity, nullptr);
    child.setProperty (RelativeModeKey, assignment.absolute, nullptr);
    child.setProperty (MinKey, assignment.min, nullptr);
    child.setProperty (MaxKey, assignment.max, nullptr);
    child.setProperty (AmountKey, assignment.amount, nullptr);
    child.setProperty (CurveKey, (double) assignment.curve, nullptr);
    return child;
}

std::optional<MPEAssignment> ReadLink (const juce::ValueTree& child)
{
    MPEAssignment assignment;
    assignment.controlName = child[ControlNameKey].toString();
    // The name wins: the handle is read only when the name is empty, and one below 1 counts as no
    // control.
    if (assignment.controlName.isEmpty())
    {
        assignment.handle = ValueTreeStreamReader::IntOf (child[ControlIdKey]);
        if (assignment.handle < 1)
            return std::nullopt;
    }

    // A missing value reads as zero, as every stored value does.
    assignment.dimension = ValueTreeStreamReader::IntOf (child[ParamTypeKey]);
    assignment.polarity = ValueTreeStreamReader::IntOf (child[PolarityKey]);
    assignment.absolute = ValueTreeStreamReader::IntOf (child[RelativeModeKey]);
    assignment.min = child[MinKey];
    assignment.max = child[MaxKey];
    assignment.amount = child[AmountKey];
    // Narrowed within float's range (beyond it the conversion is undefined); MakeValid limits it.
    assignment.curve = (float) juce::jlimit (-2.0, 2.0, (double) child[CurveKey]);

    // MakeValid works on the record itself, so the one returned below carries the mended settings.
    if (! assignment.MakeValid (" in a preset"))
        return std::nullopt;
    return assignment;
}
}
