// The mapping list as the audio thread reads it: for each message kind and number (a note,
// a controller, an MMC command, channel pressure) the mappings that answer it, in list
// order, and for each mapped control one slot that remembers where the control is and
// carries its newest value to the message thread. Rebuilt whenever the list changes, under
// the mapping lock; reading it allocates nothing.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <array>
#include <atomic>
#include <memory>
#include <vector>

class PSComponent;
class TessaryMapping;

class MappingIndex
{
public:
    // One mapped control, shared by all of its mappings.
    struct ControlSlot
    {
        explicit ControlSlot (const juce::String& controlName) : name (controlName) {}

        const juce::String name;
        // Found by name on the audio thread, again whenever a panel's registry or a
        // control's name changed since (PSContainer::RegistryChanges).
        juce::WeakReference<PSComponent> control;
        juce::uint32 resolvedAt = 0;
        bool resolved = false;
        // The control as the batch of the event being applied holds it; null when it is
        // gone. Only under the mapping lock, for the length of one event.
        PSComponent* held = nullptr;
        // The newest proportion set from the audio thread, until the message thread shows it.
        std::atomic<double> value { 0.0 };
        std::atomic<bool> pending { false };
        // Whether showing it must also tell the module (controls that do not hear of it at once).
        std::atomic<bool> notifyModule { false };
    };

    struct Entry
    {
        TessaryMapping* mapping;
        ControlSlot* slot;
    };

    // Under the mapping lock. A control that keeps mappings keeps its slot, with any value
    // still waiting to be shown.
    void Rebuild (const juce::OwnedArray<TessaryMapping>& mappings);

    // The mappings that answer the message, in list order; an empty range for messages no
    // mapping can answer. Any thread, under the mapping lock.
    std::pair<const Entry*, const Entry*> Find (const juce::uint8* bytes, int size) const noexcept;
    // Whether some mapping answers this note number. Any thread, without the lock.
    bool IsNoteMapped (int note) const noexcept;

    const std::vector<std::unique_ptr<ControlSlot>>& GetSlots() const noexcept { return slots; }

private:
    // Notes 0-127, controllers 128-255, MMC commands 256-383, channel pressure 384.
    static constexpr int NumKeys = 385;
    // The key of a message, or -1.
    static int KeyOf (const juce::uint8* bytes, int size) noexcept;

    std::array<int, NumKeys + 1> firstEntry {};
    std::vector<Entry> entries;
    std::vector<std::unique_ptr<ControlSlot>> slots;
    std::array<std::atomic<juce::uint32>, 4> mappedNotes {};
};
