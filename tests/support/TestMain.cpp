// Runs every test with JUCE's message manager alive on the main thread.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include "core/PspluginAudioProcessor.h"
#include <X11/Xlib.h>
#include <cstdlib>

namespace
{
    // Without a window manager some X requests fail; JUCE installs a tolerant handler only
    // inside a JUCEApplication, so a test program needs its own.
    int ignoreXErrors (Display*, XErrorEvent*) { return 0; }

    // Settings, logs and data the tests write go to a fresh home of their own, never the user's.
    juce::File UseTemporaryHome()
    {
        char folder[] = "/tmp/zentha-tests-XXXXXX";
        if (mkdtemp (folder) == nullptr)
            return {};
        const std::string home (folder);
        setenv ("HOME", home.c_str(), 1);
        setenv ("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
        setenv ("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
        setenv ("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
        return juce::File (home);
    }
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    const auto home = UseTemporaryHome();
    XSetErrorHandler (ignoreXErrors);
    // Nobody could answer a file dialog here.
    PspluginAudioProcessor::LocateDialogsEnabled = false;
    juce::ScopedJuceInitialiser_GUI juce;
    const int result = RUN_ALL_TESTS();
    home.deleteRecursively();
    return result;
}
