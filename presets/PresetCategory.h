// One category of the preset lists: its name and its presets, kept in display-name order.
#pragma once

#include <juce_core/juce_core.h>
#include "PresetInfo.h"

struct PresetCategory
{
    // Natural order with letter case ignored; a preset equal to listed ones goes after them.
    static bool ComesBefore (const PresetInfo& a, const PresetInfo& b)
    {
        return a.displayName.compareNatural (b.displayName, false) < 0;
    }

    juce::String name;
    // The records the manager's list snapshot owns: every list is built again whenever the
    // snapshot's records change, and a search step then copies no texts, only pointers.
    juce::Array<const PresetInfo*> presets;
};
