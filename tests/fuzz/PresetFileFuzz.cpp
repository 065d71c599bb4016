// Feeds arbitrary bytes to the preset file's reader and, when it accepts them, reads the
// tree as a preset load does: the properties, the MPE state with every link and the stored
// cables. What is read must lie within its domains, and a link written back must read the
// same again.
#include <cmath>
#include "editor/cables/CableFormats.h"
#include "midi/mpe/MPEStateTree.h"
#include "presets/PresetFile.h"
#include "TreeBytes.h"

// The fuzz target keeps no log.
void LogText (const juce::String&) {}

namespace
{
    bool InDomain (const MPEAssignment& link)
    {
        return link.dimension >= 0 && link.dimension <= 2
               && (link.polarity == 0 || link.polarity == 1) && (link.absolute == 0 || link.absolute == 1)
               && link.min >= 0.0 && link.min <= 1.0 && link.max >= 0.0 && link.max <= 1.0
               && link.amount >= -1.0 && link.amount <= 1.0 && link.curve >= -1.0f && link.curve <= 1.0f;
    }

    bool Same (const MPEAssignment& a, const MPEAssignment& b)
    {
        return a.controlName == b.controlName && a.dimension == b.dimension && a.polarity == b.polarity
               && a.absolute == b.absolute && a.min == b.min && a.max == b.max && a.amount == b.amount && a.curve == b.curve;
    }

    void ReadMPEState (const juce::ValueTree& mpe)
    {
        const int range = MPEStateTree::ReadPitchBendRange (mpe);
        if (range < MPEStateTree::LowestPitchBendRange || range > MPEStateTree::HighestPitchBendRange)
            __builtin_trap();
        MPEStateTree::ReadUsesPitchBend (mpe);

        for (const auto& child : mpe.getChildWithName (MPEStateTree::ControlsType))
        {
            const auto link = MPEStateTree::ReadLink (child);
            if (! link.has_value() || link->controlName.isEmpty())
                continue;
            if (! InDomain (*link))
                __builtin_trap();
            const auto again = MPEStateTree::ReadLink (MPEStateTree::WriteLink (*link, link->controlName, 0));
            if (! again.has_value() || ! Same (*link, *again))
                __builtin_trap();
        }
    }

    // Every stored cable reads to names, indices and an opaque colour, and written back
    // the way the cable layer writes it, reads the same again.
    void ReadCables (const juce::ValueTree& cables)
    {
        for (const auto& entry : cables)
        {
            const auto cable = CableFormats::ReadEntry (entry);
            if (cable.hasColour && (cable.argb >> 24) != 0xffu)
                __builtin_trap();

            juce::ValueTree written ("cable_0");
            written.setProperty (CableFormats::Jack1Name, cable.name1, nullptr);
            written.setProperty (CableFormats::Jack1Index, cable.index1, nullptr);
            written.setProperty (CableFormats::Jack2Name, cable.name2, nullptr);
            written.setProperty (CableFormats::Jack2Index, cable.index2, nullptr);
            if (cable.hasColour)
                written.setProperty (CableFormats::Colour, juce::String::toHexString ((int) cable.argb), nullptr);
            const auto again = CableFormats::ReadEntry (written);
            if (again.name1 != cable.name1 || again.name2 != cable.name2 || again.index1 != cable.index1
                || again.index2 != cable.index2 || again.hasColour != cable.hasColour || again.argb != cable.argb)
                __builtin_trap();
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::MemoryInputStream in (data, size, false);
    const auto read = ValueTreeStreamReader::ReadStream (in, PresetFile::ReadLimits);
    if (! read.tree.isValid())
        return 0;

    // The reader accepted the bytes, so JUCE's reader must take every one of them alike.
    juce::MemoryInputStream again (data, size, false);
    const auto tree = juce::ValueTree::readFromStream (again);
    if (! again.isExhausted() || TreeBytes (tree) != TreeBytes (read.tree))
        __builtin_trap();

    const auto properties = PresetFile::ReadProperties (read.tree);
    if (properties.tempo.has_value() && PresetFile::IsApplicableTempo (*properties.tempo)
        && ! (*properties.tempo >= 1.0 && *properties.tempo <= 450.0))
        __builtin_trap();

    ReadMPEState (read.tree.getChildWithName (MPEStateTree::Type));
    ReadCables (read.tree.getChildWithName (PresetFile::CablesType));
    return 0;
}
