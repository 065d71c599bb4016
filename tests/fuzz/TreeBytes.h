// The fuzz targets compare value trees as the bytes they write: a value that is not a
// number equals nothing, so an equal tree would not compare equal.
#pragma once

#include <juce_data_structures/juce_data_structures.h>

inline juce::MemoryBlock TreeBytes (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}
