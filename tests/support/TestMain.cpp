// Runs every test with JUCE's message manager alive on the main thread.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include "core/host/ModuleFileChooser.h"
#include "support/TemporaryHome.h"
#include <X11/Xlib.h>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <link.h>

namespace
{
    // Without a window manager some X requests fail; JUCE installs a tolerant handler only
    // inside a JUCEApplication, so a test program needs its own.
    int ignoreXErrors (Display*, XErrorEvent*) { return 0; }

    // The GL driver that an OpenGL test loaded is unloaded when the display closes at exit,
    // before the leak checker runs; what the driver never frees would then be reported from
    // an unknown module, which no suppression can name. Kept loaded, its reports name it.
    void keepGraphicsDriversLoaded()
    {
        dl_iterate_phdr ([] (dl_phdr_info* info, size_t, void*)
        {
            if (info->dlpi_name != nullptr && std::strstr (info->dlpi_name, "_dri.so") != nullptr)
                dlopen (info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        }, nullptr);
    }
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
    keepGraphicsDriversLoaded();
    home.deleteRecursively();
    return result;
}
