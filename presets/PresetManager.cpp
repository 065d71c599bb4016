#include "PresetManager.h"

void PresetManager::LoadPresetAtIndex (int index)
{
    if (juce::isPositiveAndBelow (index, CategoryPresetNames.size()))
        CurrentPresetIndex = index;
}
