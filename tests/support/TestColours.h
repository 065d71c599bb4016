// Colours with each channel full or empty, which a test tells apart in a picture it reads back.
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace TestColours
{
    const juce::Colour red (0xffff0000), green (0xff00ff00), blue (0xff0000ff), yellow (0xffffff00), white (0xffffffff);
}
