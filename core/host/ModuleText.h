// Text across the module boundary: the module hands the shell 8-bit text, one character
// per byte, never UTF-8.
#pragma once

#include <juce_core/juce_core.h>

// Each byte becomes the character of the same number (U+0000 to U+00FF); null is empty.
juce::String TextFromModule (const char* text);
