// Reads JUCE value-tree streams that come from outside the program: the module's resource
// file with its skins and fonts, and the property store that other processes write.
// JUCE's own reader trusts what it reads: a forged child count makes it reserve room for
// that many children, a forged block length allocates that many bytes, a forged property
// count keeps it looping long after the data ended, deep nesting exhausts the stack and
// plain text reads as a tree named after the text. So the stream is walked here, every
// count and length checked against the bytes that remain before it is used, and the tree
// JUCE's reader would give is built on the way.
#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace ValueTreeStreamReader
{
    struct Limits
    {
        size_t maxBytes = 64 * 1024 * 1024;
        // Trees and list values inside one another, the outermost tree being 1. JUCE reads
        // both recursively.
        int maxDepth = 16;
        // Trees, properties and list items together: each costs far more memory than the
        // few bytes that describe it.
        int maxItems = 1000000;
        // Only ints, bools, doubles, int64s, texts, data blocks and void: no lists and no
        // "undefined".
        bool plainValuesOnly = false;
    };

    struct Result
    {
        juce::ValueTree tree;   // invalid when the bytes are not exactly one acceptable tree
        juce::String problem;   // why not, for the log
    };

    Result Read (const void* data, size_t size, const Limits& limits);
    // What is left of the stream, which must be exactly one tree.
    Result ReadStream (juce::InputStream& in, const Limits& limits);
    Result ReadFile (const juce::File& file, const Limits& limits);

    // A stored value as an int, as juce::var converts it, except that a double beyond
    // int's range is limited to it (JUCE's conversion is undefined there) and NaN gives 0.
    int IntOf (const juce::var& value);
}
