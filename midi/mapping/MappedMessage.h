// The kinds of MIDI message a mapping can be tied to, told apart by their raw bytes, and
// the check that stored mapping bytes form one proper message. The channel never matters:
// a mapping answers its note or controller on every channel.
#pragma once

#include <juce_core/juce_core.h>

namespace MappedMessage
{
    // Note-on and note-off alike.
    inline bool IsNote (const juce::uint8* data, int size) noexcept
    {
        return size >= 3 && (data[0] & 0xe0) == 0x80;
    }

    inline bool IsController (const juce::uint8* data, int size) noexcept
    {
        return size >= 3 && (data[0] & 0xf0) == 0xb0;
    }

    inline bool IsChannelPressure (const juce::uint8* data, int size) noexcept
    {
        return size >= 2 && (data[0] & 0xf0) == 0xd0;
    }

    // A MIDI Machine Control command: F0 7F <device> 06 <command> ... F7. The command is
    // byte 4.
    inline bool IsMMC (const juce::uint8* data, int size) noexcept
    {
        return size > 5 && data[0] == 0xf0 && data[1] == 0x7f && data[3] == 0x06;
    }

    // Start, Continue and Stop.
    inline bool IsTransport (const juce::uint8* data, int size) noexcept
    {
        return size >= 1 && data[0] >= 0xfa && data[0] <= 0xfc;
    }

    // The longest system-exclusive message a mapping keeps; an MMC command takes six bytes.
    constexpr size_t MaxStoredBytes = 64;

    // True when the bytes are exactly one message: a status byte, as many data bytes below
    // 0x80 as that status takes, or for system exclusive F0, data bytes and a closing F7.
    bool IsWellFormed (const void* data, size_t size) noexcept;
}
