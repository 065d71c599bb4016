// Small shared helpers of the host: the module's justification codes, key presses by scan
// code, shortcut texts, image data sniffing and loading, and font-name fallbacks.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Changes the justification as the module's code says: codes 0, 1, 2 and 6 set the
// horizontal part, 3, 4 and 5 the vertical part, 7 to 15 a whole combination; any other
// code sets left.
void JustificationFromCode (juce::Justification& justification, int code);

// The key at that keyboard scan code (PC set 1) in the user's layout: its key code is the
// first byte of the key's name, taken as a signed 8-bit character; no modifiers. A scan
// code without a key gives key code 0.
juce::KeyPress KeyPressFromScanCode (int scanCode);

// The text as a shortcut is shown on this system: with macOS's key symbols on macOS,
// unchanged elsewhere.
juce::String FormatShortcutText (const juce::String& text);

// The text with macOS's key symbols in place of the key words, matched ignoring case.
juce::String ShortcutTextWithKeySymbols (const juce::String& text);

// True when "svg", in any case, starts within the first 128 bytes (or before the first
// zero byte).
bool IsSvgData (const void* data, int size);
bool IsSvgData (const juce::MemoryBlock& data);

// A drawable from image or SVG bytes (read in place, not copied); none when unreadable.
std::unique_ptr<juce::Drawable> LoadDrawable (const void* data, int size);

// The installed family for a family name some modules ask for under another name.
juce::String MapFontName (const juce::String& familyName);
