/*
 * Two free-running counters order the slots: Push fills a slot and then advances writeIndex, while
 * Pop copies one out and then advances readIndex, so the release stores publish finished work to
 * the other side.
 */
#include "midi/mapping/ShortMidiRing.h"
#include <algorithm>

bool ShortMidiRing::Push (const juce::uint8* bytes, int size) noexcept
{
    if (bytes == nullptr || size <= 0 || size > MaxBytes)
        return false;

    const auto write = writeIndex.load (std::memory_order_relaxed);
    // Unsigned subtraction survives wrap-around: write 3 and read 4294967295 give 4 waiting.
    if (write - readIndex.load (std::memory_order_acquire) >= (juce::uint32) Capacity)
        return false;

    auto& slot = slots[write % Capacity];
    std::copy (bytes, bytes + size, slot.bytes.begin());
    slot.size = size;
    writeIndex.store (write + 1, std::memory_order_release);
    return true;
}

bool ShortMidiRing::Pop (Message& message) noexcept
{
    const auto read = readIndex.load (std::memory_order_relaxed);
    if (read == writeIndex.load (std::memory_order_acquire))
        return false;

    message = slots[read % Capacity];
    readIndex.store (read + 1, std::memory_order_release);
    return true;
}

void ShortMidiRing::Clear() noexcept
{
    readIndex.store (writeIndex.load (std::memory_order_acquire), std::memory_order_release);
}
