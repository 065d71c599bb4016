/*
 * Turns one stored cable entry into plain values without judging them, and separately tells
 * whether a stored index can name a jack at all.
 */
#include "editor/cables/CableFormats.h"

namespace CableFormats
{
    StoredCable ReadEntry (const juce::ValueTree& entry)
    {
        StoredCable cable;
        cable.name1 = entry[Jack1Name].toString();
        cable.name2 = entry[Jack2Name].toString();
        // A missing index reads as 0, a sub-jack index, rather than the plain jack's -1.
        cable.index1 = entry.getProperty (Jack1Index, 0);
        cable.index2 = entry.getProperty (Jack2Index, 0);
        // Whatever hexadecimal digits the text holds make the colour; it is always opaque.
        if (const auto text = entry[Colour].toString(); text.isNotEmpty())
        {
            cable.hasColour = true;
            cable.argb = (juce::uint32) text.getHexValue32() | 0xff000000u;
        }
        return cable;
    }

    bool IsStorableIndex (int index)
    {
        return index == PlainJackIndex || (index >= 0 && index < MaxSubJacks);
    }
}
