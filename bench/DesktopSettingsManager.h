// The settings manager a desktop session runs (GNOME, KDE and Xfce each start one): it owns
// the screen's XSETTINGS selection and publishes the theme. Toolkits read the theme there;
// without a manager JUCE asks gsettings in a child process and waits for it, which a bare
// Xvfb display would charge to the first plug-in window.
#pragma once

#include <X11/Xlib.h>
#include <string>

class DesktopSettingsManager
{
public:
    DesktopSettingsManager (Display* display, const std::string& themeName);
    ~DesktopSettingsManager();

    // False when another manager already owns the screen's settings.
    bool OwnsSettings() const { return owns; }

private:
    Display* display;
    Window window = 0;
    bool owns = false;
};
