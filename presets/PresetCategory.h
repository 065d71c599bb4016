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
    juce::Array<PresetInfo> presets;
};
