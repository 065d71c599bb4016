/*
 * Compares mappings field by field, with a helper for the optional message.
 */
#include "midi/mapping/MappingData.h"
#include <cstring>

namespace
{
    bool SameMessage (const std::optional<juce::MidiMessage>& a, const std::optional<juce::MidiMessage>& b)
    {
        // Both must hold a message or both lack one; from here on, testing one tells about the
        // other.
        if (a.has_value() != b.has_value())
            return false;
        if (! a.has_value())
            return true;
        // Equal sizes come first, so memcmp stays inside both messages. Time stamps are ignored.
        return a->getRawDataSize() == b->getRawDataSize()
               && std::memcmp (a->getRawData(), b->getRawData(), (size_t) a->getRawDataSize()) == 0;
    }
}

bool MappingData::operator== (const MappingData& other) const
{
    return controlType == other.controlType
           && SameMessage (message, other.message)
           && keycode == other.keycode
           && perfControllerName == other.perfControllerName
           && isGlobal == other.isGlobal
           && controlName == other.controlName
           && controlHandle == other.controlHandle
           && controller_min == other.controller_min
           && controller_max == other.controller_max
           && curve == other.curve;
}
