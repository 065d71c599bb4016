#include "core/text/PlatformKeyNames.h"
#include <X11/Xlib.h>
#include <array>

namespace
{
    // The main block and keypad of a US keyboard, by scan code.
    constexpr std::array<const char*, 0x59> usKeyNames {
        "", "Esc", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "-", "=", "Backspace", "Tab",
        "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "[", "]", "Enter", "Ctrl", "A", "S",
        "D", "F", "G", "H", "J", "K", "L", ";", "'", "`", "Shift", "\\", "Z", "X", "C", "V",
        "B", "N", "M", ",", ".", "/", "Right Shift", "Num *", "Alt", "Space", "Caps Lock", "F1", "F2", "F3",
        "F4", "F5", "F6", "F7", "F8", "F9", "F10", "Num Lock", "Scroll Lock", "Num 7", "Num 8", "Num 9", "Num -", "Num 4", "Num 5", "Num 6",
        "Num +", "Num 1", "Num 2", "Num 3", "Num 0", "Num Del", "", "", "\\", "F11", "F12"
    };

    // X keycodes are the scan codes moved up by 8.
    constexpr int x11KeycodeOffset = 8;

    // Xlib is loaded when first needed, as JUCE does it, so that the plug-in still loads
    // where no X libraries are installed.
    struct X11Functions
    {
        X11Functions()
        {
            if (! library.open ("libX11.so.6"))
                return;
            openDisplay = reinterpret_cast<decltype (&XOpenDisplay)> (library.getFunction ("XOpenDisplay"));
            closeDisplay = reinterpret_cast<decltype (&XCloseDisplay)> (library.getFunction ("XCloseDisplay"));
            displayKeycodes = reinterpret_cast<decltype (&XDisplayKeycodes)> (library.getFunction ("XDisplayKeycodes"));
            getKeyboardMapping = reinterpret_cast<decltype (&XGetKeyboardMapping)> (library.getFunction ("XGetKeyboardMapping"));
            free = reinterpret_cast<decltype (&XFree)> (library.getFunction ("XFree"));
        }

        bool IsAvailable() const
        {
            return openDisplay != nullptr && closeDisplay != nullptr && displayKeycodes != nullptr
                && getKeyboardMapping != nullptr && free != nullptr;
        }

        juce::DynamicLibrary library;
        decltype (&XOpenDisplay) openDisplay = nullptr;
        decltype (&XCloseDisplay) closeDisplay = nullptr;
        decltype (&XDisplayKeycodes) displayKeycodes = nullptr;
        decltype (&XGetKeyboardMapping) getKeyboardMapping = nullptr;
        decltype (&XFree) free = nullptr;
    };

    // Keysyms of Latin-1 characters equal their character codes. The space bar keeps its
    // name.
    bool IsPrintableLatin1 (KeySym symbol)
    {
        return (symbol > 0x20 && symbol < 0x7f) || (symbol > 0xa0 && symbol <= 0xff);
    }

    // The character the key types without modifiers in the first layout group, or 0. Its own
    // short connection each time: the user may switch layouts at any moment, and a
    // connection must not be shared between threads.
    juce::juce_wchar LayoutCharacter (int scanCode)
    {
        static const X11Functions x11;
        if (! x11.IsAvailable())
            return 0;

        auto* display = x11.openDisplay (nullptr);
        if (display == nullptr)
            return 0;

        juce::juce_wchar character = 0;
        int minKeycode = 0, maxKeycode = 0;
        x11.displayKeycodes (display, &minKeycode, &maxKeycode);
        const int keycode = scanCode + x11KeycodeOffset;
        // A keycode outside the server's range would be an X error, which may end the process.
        if (keycode >= minKeycode && keycode <= maxKeycode)
        {
            int symbolsPerKeycode = 0;
            if (auto* symbols = x11.getKeyboardMapping (display, (KeyCode) keycode, 1, &symbolsPerKeycode))
            {
                if (symbolsPerKeycode > 0 && IsPrintableLatin1 (symbols[0]))
                    character = juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) symbols[0]);
                x11.free (symbols);
            }
        }
        x11.closeDisplay (display);
        return character;
    }
}

juce::String UsKeyNameFromScanCode (int scanCode)
{
    if (scanCode < 0 || scanCode >= (int) usKeyNames.size())
        return {};
    return usKeyNames[(size_t) scanCode];
}

juce::String KeyNameFromScanCode (int scanCode)
{
    if (scanCode <= 0 || scanCode > 0xff - x11KeycodeOffset)
        return {};
    if (const auto character = LayoutCharacter (scanCode))
        return juce::String::charToString (character);
    return UsKeyNameFromScanCode (scanCode);
}
