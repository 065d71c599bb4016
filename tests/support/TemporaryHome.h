// Points HOME and the XDG folders at a fresh folder of its own, so that a test or benchmark
// run neither depends on nor changes the user's settings, logs and data.
#pragma once

#include <juce_core/juce_core.h>
#include <cstdlib>
#include <string>

// Returns the new home, or an invalid file when none could be made.
inline juce::File UseTemporaryHome (const char* prefix)
{
    std::string folder = std::string ("/tmp/") + prefix + "-XXXXXX";
    if (mkdtemp (folder.data()) == nullptr)
        return {};
    setenv ("HOME", folder.c_str(), 1);
    setenv ("XDG_CONFIG_HOME", (folder + "/.config").c_str(), 1);
    setenv ("XDG_DATA_HOME", (folder + "/.local/share").c_str(), 1);
    setenv ("XDG_CACHE_HOME", (folder + "/.cache").c_str(), 1);
    return juce::File (folder);
}
