// Typefaces made from font file bytes, such as the module's embedded fonts. Where JUCE hands
// the bytes to FreeType (Linux), it goes on to use the face even when FreeType refused the
// bytes, and crashes; so there the bytes are tried with FreeType first.
#pragma once

#include <juce_graphics/juce_graphics.h>

// A typeface from a font file in memory; null, with the reason in problem, when the system
// cannot read it as an outline font.
juce::Typeface::Ptr CreateTypefaceFromFontFile (const void* data, size_t size, juce::String& problem);
