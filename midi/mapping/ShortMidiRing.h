// A fixed ring of short MIDI messages, handed from one thread to another without a lock
// and without touching the heap: the audio thread leaves messages here that the mapping
// engine deals with later (the ones to learn, and the ones it could not apply while the
// mapping list was busy). One thread adds at a time and one thread takes at a time.
#pragma once

#include <juce_core/juce_core.h>
#include <array>
#include <atomic>

class ShortMidiRing
{
public:
    // Room for an MMC command with a few bytes to spare; longer messages are refused.
    static constexpr int MaxBytes = 16;
    static constexpr int Capacity = 256;

    struct Message
    {
        std::array<juce::uint8, MaxBytes> bytes {};
        int size = 0;
    };

    // False, and nothing kept, when the ring is full or the message too long.
    bool Push (const juce::uint8* bytes, int size) noexcept;
    // The oldest message; false when the ring is empty.
    bool Pop (Message& message) noexcept;
    // Drops every waiting message; from the taking side.
    void Clear() noexcept;

private:
    std::array<Message, Capacity> slots;
    std::atomic<juce::uint32> writeIndex { 0 }, readIndex { 0 };
};
