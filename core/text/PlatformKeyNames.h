// Key names by keyboard scan code (PC set 1, which is also the Linux input key code).
// Everything that asks the system about the keyboard layout lives here.
#pragma once

#include <juce_core/juce_core.h>

// The key's name in the user's layout where an X display can be reached (the character the
// key types, letters in upper case), else its name on a US keyboard. The text is 8-bit, one
// character per byte. Empty for a scan code without a key.
juce::String KeyNameFromScanCode (int scanCode);

// The key's name on a US keyboard; empty for a scan code without a key.
juce::String UsKeyNameFromScanCode (int scanCode);
