// The stored form of a font resource: a value-tree stream holding a font file's bytes and
// the name under which labels ask for the typeface.
#pragma once

#include <juce_data_structures/juce_data_structures.h>

class FontResource
{
public:
    inline static const juce::Identifier FontDataKey { "extra font.windowsBuffer" };
    inline static const juce::Identifier FileNameKey { "extra font.fileName" };

    // Reads a font resource's bytes; they come from the module's resource file, so they are
    // checked before JUCE reads them.
    FontResource (const void* data, size_t size);

    // Why the bytes are not a font resource; empty when they are one.
    const juce::String& GetProblem() const { return problem; }

    // The font file's bytes; null when there are none or the value is not a data block.
    const juce::MemoryBlock* GetFontData() const;
    juce::String GetFileName() const;

private:
    juce::ValueTree tree;
    juce::String problem;
};
