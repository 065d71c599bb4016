/*
 * Publishes a theme name the way a desktop's settings manager does. The constructor encodes it
 * into a property on a tiny window that is never mapped and makes that window the owner of the
 * screen's XSETTINGS selection; the destructor destroys the window, which gives the selection up.
 * The display is borrowed and must stay open until then.
 */
#include "DesktopSettingsManager.h"

#include <X11/Xatom.h>
#include <cstdint>
#include <vector>

namespace
{
    void Append32 (std::vector<unsigned char>& bytes, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back ((unsigned char) (value >> (8 * i)));
    }

    // Pads the whole buffer to a multiple of 4, so the text has to start on one: the 13-byte name
    // starts at 16, ends at 29 and is filled to 32.
    void AppendPadded (std::vector<unsigned char>& bytes, const std::string& text)
    {
        bytes.insert (bytes.end(), text.begin(), text.end());
        while (bytes.size() % 4 != 0)
            bytes.push_back (0);
    }

    // The XSETTINGS wire form, least significant byte first: a header, then one string
    // setting (type 1) with its name, serial and value.
    std::vector<unsigned char> ThemeSettings (const std::string& themeName)
    {
        const std::string name = "Net/ThemeName";
        std::vector<unsigned char> bytes { 0 /* LSBFirst */, 0, 0, 0 };
        Append32 (bytes, 0);    // serial
        Append32 (bytes, 1);    // number of settings
        bytes.push_back (1);    // string
        bytes.push_back (0);
        bytes.push_back ((unsigned char) (name.size() & 0xff));
        bytes.push_back ((unsigned char) (name.size() >> 8));
        AppendPadded (bytes, name);
        Append32 (bytes, 0);    // last change serial
        // The length without padding: 7 for "Adwaita", which then takes 8 bytes.
        Append32 (bytes, (uint32_t) themeName.size());
        AppendPadded (bytes, themeName);
        return bytes;
    }
}

DesktopSettingsManager::DesktopSettingsManager (Display* d, const std::string& themeName) : display (d)
{
    const int screen = DefaultScreen (display);
    const auto selection = XInternAtom (display, ("_XSETTINGS_S" + std::to_string (screen)).c_str(), False);
    // A running manager is left alone; window stays 0 and owns false.
    if (XGetSelectionOwner (display, selection) != None)
        return;

    window = XCreateSimpleWindow (display, RootWindow (display, screen), 0, 0, 1, 1, 0, 0, 0);
    const auto settingsAtom = XInternAtom (display, "_XSETTINGS_SETTINGS", False);
    const auto settings = ThemeSettings (themeName);
    // Written before the selection is taken, so whoever finds the owner finds the settings too.
    XChangeProperty (display, window, settingsAtom, settingsAtom, 8, PropModeReplace, settings.data(), (int) settings.size());
    XSetSelectionOwner (display, selection, window, CurrentTime);
    // XSetSelectionOwner reports no result, so the owner is asked for again.
    owns = XGetSelectionOwner (display, selection) == window;
    XSync (display, False);
}

DesktopSettingsManager::~DesktopSettingsManager()
{
    if (window != 0)
        XDestroyWindow (display, window);
    XSync (display, False);
}
