// Where tests leave the pictures they take for a person to look at.
#pragma once

#include <juce_core/juce_core.h>

// The "screenshots" folder beside the test binary.
inline juce::File ScreenshotFolder()
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory().getChildFile ("screenshots");
}
