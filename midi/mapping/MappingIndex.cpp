/*
 * Turns the mapping list into a table looked up by message key. KeyOf serves both Rebuild and
 * Find, so a stored message and an incoming one meet in the same group whatever their channel.
 * Rebuild lays the entries out in one array grouped by key, with firstEntry marking where each
 * group starts, and derives the note bits from those offsets. Find then only has to read two
 * neighbouring offsets.
 */
#include "midi/mapping/MappingIndex.h"
#include "midi/mapping/MappedMessage.h"
#include "midi/mapping/TessaryMapping.h"
#include <algorithm>
#include <map>

int MappingIndex::KeyOf (const juce::uint8* bytes, int size) noexcept
{
    using namespace MappedMessage;
    if (IsNote (bytes, size))
        return bytes[1] < 0x80 ? bytes[1] : -1;
    if (IsController (bytes, size))
        return bytes[1] < 0x80 ? 128 + bytes[1] : -1;
    if (IsMMC (bytes, size))
        return bytes[4] < 0x80 ? 256 + bytes[4] : -1;
    if (IsChannelPressure (bytes, size))
        return 384;
    return -1;
}

void MappingIndex::Rebuild (const juce::OwnedArray<TessaryMapping>& mappings)
{
    // Old slots are set aside by name for reuse; those not claimed are destroyed on return, so no
    // pointer to them may be kept.
    std::map<juce::String, std::unique_ptr<ControlSlot>> previous;
    for (auto& slot : slots)
        previous[slot->name] = std::move (slot);
    slots.clear();

    std::map<juce::String, ControlSlot*> byName;
    std::vector<std::pair<int, Entry>> keyed;
    keyed.reserve ((size_t) mappings.size());
    for (auto* mapping : mappings)
    {
        const auto& data = mapping->Data;
        if (data.controlType != MappingData::Midi || ! data.message.has_value())
            continue;
        const int key = KeyOf (data.message->getRawData(), data.message->getRawDataSize());
        if (key < 0)
            continue;

        auto& slot = byName[data.controlName];
        if (slot == nullptr)
        {
            auto kept = previous.find (data.controlName);
            slots.push_back (kept != previous.end() ? std::move (kept->second)
                                                    : std::make_unique<ControlSlot> (data.controlName));
            // The slot itself stays put when the vector grows, as only its owning pointer moves.
            slot = slots.back().get();
        }
        keyed.push_back ({ key, { mapping, slot } });
    }

    // Grouped by key; a stable sort keeps the list order inside each group.
    std::stable_sort (keyed.begin(), keyed.end(), [] (const auto& a, const auto& b) { return a.first < b.first; });
    entries.clear();
    entries.reserve (keyed.size());
    firstEntry.fill (0);
    for (const auto& [key, entry] : keyed)
    {
        // Counting one place up lets the running sum below give start offsets. Keys 1, 1, 3 count
        // as [2]=2 and [4]=1, then sum to [1]=0, [2]=2, [3]=2, [4]=3: key 1 spans 0 to 2, key 3
        // spans 2 to 3.
        ++firstEntry[(size_t) key + 1];
        entries.push_back (entry);
    }
    for (size_t key = 1; key < firstEntry.size(); ++key)
        firstEntry[key] += firstEntry[key - 1];

    for (size_t word = 0; word < mappedNotes.size(); ++word)
    {
        juce::uint32 bits = 0;
        for (int bit = 0; bit < 32; ++bit)
        {
            const auto note = (size_t) word * 32 + (size_t) bit;
            if (firstEntry[note + 1] > firstEntry[note])
                bits |= 1u << bit;
        }
        // Lock-free readers see a word's old or new bits, never a half-built one.
        mappedNotes[word].store (bits, std::memory_order_release);
    }
}

std::pair<const MappingIndex::Entry*, const MappingIndex::Entry*> MappingIndex::Find (const juce::uint8* bytes, int size) const noexcept
{
    const int key = KeyOf (bytes, size);
    if (key < 0 || entries.empty())
        return { nullptr, nullptr };
    const auto* first = entries.data();
    return { first + firstEntry[(size_t) key], first + firstEntry[(size_t) key + 1] };
}

bool MappingIndex::IsNoteMapped (int note) const noexcept
{
    if (! juce::isPositiveAndBelow (note, 128))
        return false;
    // Note 60 is bit 28 of word 1.
    return (mappedNotes[(size_t) note / 32].load (std::memory_order_acquire) >> (note % 32)) & 1u;
}
