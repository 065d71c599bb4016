// Runs every test with JUCE's message manager alive on the main thread.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include "core/host/ModuleFileChooser.h"
#include "support/TemporaryHome.h"
#include <X11/Xlib.h>
#include <csignal>

namespace
{
    // Without a window manager some X requests fail; JUCE installs a tolerant handler only
    // inside a JUCEApplication, so a test program needs its own.
    int ignoreXErrors (Display*, XErrorEvent*) { return 0; }
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    const auto home = UseTemporaryHome ("zentha-tests");
    XSetErrorHandler (ignoreXErrors);
    // JUCE wakes its message loop through a socket pair; a thread posting a message while the
    // loop is torn down at exit writes to a closed socket, which must fail, not end the run.
    std::signal (SIGPIPE, SIG_IGN);
    // Nobody could answer a file dialog here: every chooser is cancelled unless a test answers it.
    ModuleFileChooser::SetRunner ([] (const ModuleFileChooser::Request&) { return std::optional<juce::File>(); });
    juce::ScopedJuceInitialiser_GUI juce;
    const int result = RUN_ALL_TESTS();
    home.deleteRecursively();
    return result;
}
