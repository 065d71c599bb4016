// The names a value tree holds, to compare a stored tree's layout with the one expected.
#pragma once

#include <juce_data_structures/juce_data_structures.h>

// Property names in stored order.
inline juce::StringArray PropertyNames (const juce::ValueTree& tree)
{
    juce::StringArray names;
    for (int i = 0; i < tree.getNumProperties(); ++i)
        names.add (tree.getPropertyName (i).toString());
    return names;
}

// The children's types in order.
inline juce::StringArray ChildTypes (const juce::ValueTree& tree)
{
    juce::StringArray types;
    for (const auto& child : tree)
        types.add (child.getType().toString());
    return types;
}
