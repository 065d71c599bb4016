/*
 * Parses the resource's bytes once, at construction, and answers both getters from the resulting
 * tree.
 */
#include "controls/resources/FontResource.h"
#include "core/settings/ValueTreeStreamReader.h"

FontResource::FontResource (const void* data, size_t size)
{
    ValueTreeStreamReader::Limits limits;
    limits.maxBytes = size;
    auto result = ValueTreeStreamReader::Read (data, size, limits);
    tree = result.tree;
    problem = result.problem;
}

const juce::MemoryBlock* FontResource::GetFontData() const
{
    // The pointer leads into the tree's own value, not a copy.
    return tree.getProperty (FontDataKey).getBinaryData();
}

juce::String FontResource::GetFileName() const
{
    return tree.getProperty (FileNameKey).toString();
}
