// The keys of the cable layer's two stored trees: the preset's "cables" child, one entry
// per cable naming its two jacks and its colour, and the editor state's "cableMgr" child
// with how cables are shown.
#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace CableFormats
{
    inline const juce::Identifier CableListType { "cables" };
    inline const juce::Identifier Jack1Name { "mj1name" };
    inline const juce::Identifier Jack1Index { "j1mjindex" };
    inline const juce::Identifier Jack2Name { "mj2name" };
    inline const juce::Identifier Jack2Index { "j2mjindex" };
    inline const juce::Identifier Colour { "color" };
    // The entry's type is this followed by the cable's place in the layer's list.
    inline const char* const EntryPattern = "cable_%d";

    inline const juce::Identifier StateType { "cableMgr" };
    inline const juce::Identifier TransparencyLevel { "TransparencyLevel" };
    inline const juce::Identifier RandomCableColor { "RandomCableColor" };
    inline const juce::Identifier CableColor { "CableColor" };
    inline const juce::Identifier ShowCables { "ShowCables" };

    // A preset names at most this many cables; the rest are not read.
    constexpr int MaxStoredCables = 1024;
    // A multi-jack holds at most this many sub-jacks, so a stored index beyond names none.
    constexpr int MaxSubJacks = 64;
    // The index that stands for a plain jack, named by its own control name.
    constexpr int PlainJackIndex = -1;

    // One stored cable as read, before its jacks are looked for.
    struct StoredCable
    {
        juce::String name1, name2;
        int index1 = 0, index2 = 0;
        bool hasColour = false;
        juce::uint32 argb = 0;     // always opaque
    };

    StoredCable ReadEntry (const juce::ValueTree& entry);
    // A plain jack's index, or one a multi-jack can have.
    bool IsStorableIndex (int index);
}
