/*
 * The tests run from size to status, framing and data bytes, each relying on those before it.
 */
#include "midi/mapping/MappedMessage.h"
#include <juce_audio_basics/juce_audio_basics.h>

namespace MappedMessage
{
bool IsWellFormed (const void* data, size_t size) noexcept
{
    if (data == nullptr || size == 0 || size > MaxStoredBytes)
        return false;

    const auto* bytes = static_cast<const juce::uint8*> (data);
    const auto status = bytes[0];
    if (status < 0x80 || status == 0xf7)
        return false;

    size_t dataEnd = size;
    if (status == 0xf0)
    {
        if (size < 2 || bytes[size - 1] != 0xf7)
            return false;
        dataEnd = size - 1;
    }
    else if (size != (size_t) juce::MidiMessage::getMessageLengthFromFirstByte (status))
    {
        return false;
    }

    // The closing F7 is left out because it would fail this test: for F0 7E F7, dataEnd is 2 and
    // only 7E is checked.
    for (size_t i = 1; i < dataEnd; ++i)
        if (bytes[i] >= 0x80)
            return false;
    return true;
}
}
