// The standalone program's entry point. Without a display JUCE's windowing would crash at
// start-up, so the program says so in one line and ends with an error instead.
#include "app/standalone/PSStandaloneFilterApp.h"
#include <X11/Xlib.h>
#include <cstdio>

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication() { return new PSStandaloneFilterApp(); }

namespace
{
    bool DisplayAvailable()
    {
        auto* display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return false;
        XCloseDisplay (display);
        return true;
    }
}

int main (int argc, char* argv[])
{
    if (! DisplayAvailable())
    {
        std::fputs ("no display\n", stderr);
        return 1;
    }
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
