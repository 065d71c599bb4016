// The fonts the program ships. Its designs name common system fonts ("Arial" and others)
// that many machines lack, so those names are served by a free font of the same metrics
// embedded in the program, and text looks alike everywhere.
#pragma once

#include <juce_graphics/juce_graphics.h>

// The shipped typeface that stands in for a font name the designs use ("Arial", "Arial Black",
// "Arial Unicode MS", "Trebuchet MS", "Trebuchet" and the shipped family's own name, in any
// case); null for any other name. Bold and black styles get the bold face, every other
// style the regular one. The faces are read from the program's art on first use and kept
// until JUCE shuts down.
juce::Typeface::Ptr FindBundledTypeface (const juce::String& typefaceName, const juce::String& typefaceStyle);
