// The toolbar's built-in pictures, the SVG files of art/toolbar named key-state.svg.
#pragma once

#include <juce_core/juce_core.h>

class SkinImage;

namespace ToolbarArt
{
    // The bytes of the picture file of that name (without ".svg"); null when there is none.
    const char* Find (const juce::String& name, int& size);
    // The bytes of any file of art/toolbar by its full name; null when there is none.
    const char* FindFile (const juce::String& fileName, int& size);
    // The picture into one state of the set.
    bool LoadState (SkinImage& pictures, const juce::String& name, int state);
    // The normal, hover and pushed pictures of a key into the set; false without the normal one.
    bool LoadSet (SkinImage& pictures, const juce::String& key);
}
