/*
 * Independent helpers that turn numeric codes, scan codes, shortcut texts, font names and picture
 * bytes into what JUCE expects. They keep no state between calls and share only constant tables.
 * Codes without a table entry and empty picture data get a defined result instead of an error.
 */
#include "core/text/TextHelpers.h"
#include "core/text/PlatformKeyNames.h"

namespace
{
    using J = juce::Justification;
    // The masks cover every flag of one direction, so keeping one mask drops the whole of the
    // other.
    constexpr int horizontalFlags = J::left | J::right | J::horizontallyCentred | J::horizontallyJustified;
    constexpr int verticalFlags = J::top | J::bottom | J::verticallyCentred;

    // Per code: the flags of the old justification it keeps and the flags it sets.
    struct JustificationRule { int kept; int set; };
    // The code is the index into this table, so the order of the rows must not change.
    constexpr JustificationRule justificationRules[] {
        { verticalFlags,   J::left },
        { verticalFlags,   J::right },
        { verticalFlags,   J::horizontallyCentred },
        { horizontalFlags, J::top },
        { horizontalFlags, J::bottom },
        { horizontalFlags, J::verticallyCentred },
        { verticalFlags,   J::horizontallyJustified },
        { 0, J::centred },
        { 0, J::centredLeft },
        { 0, J::centredRight },
        { 0, J::centredTop },
        { 0, J::centredBottom },
        { 0, J::topLeft },
        { 0, J::topRight },
        { 0, J::bottomLeft },
        { 0, J::bottomRight }
    };

    // macOS key symbols, replaced in this order.
    const std::pair<const char*, const char*> shortcutSymbols[] {
        { "command + ", "\xe2\x8c\x98" },
        { "command +",  "\xe2\x8c\x98" },
        { "[shift]+",   "\xe2\x87\xa7" },
        { "shift + ",   "\xe2\x87\xa7" },
        { "shift +",    "\xe2\x87\xa7" },
        { "alt + ",     "\xe2\x8c\xa5" },
        { "alt +",      "\xe2\x8c\xa5" },
        { "ctrl + ",    "\xe2\x8c\x83" },
        { "ctrl +",     "\xe2\x8c\x83" },
        { "control + ", "\xe2\x8c\x83" },
        { "control +",  "\xe2\x8c\x83" },
        { "backspace",  "\xe2\x8c\xab" },
        { "delete",     "\xe2\x8c\xa6" },
        { "[tab]",      "\xe2\x87\xa5" },
        { "tab",        "\xe2\x87\xa5" },
        { "cursor left",  "\xe2\x86\x90" },
        { "cursor right", "\xe2\x86\x92" }
    };

    constexpr int svgSniffLength = 128;
}

void JustificationFromCode (juce::Justification& justification, int code)
{
    // A negative code, or one from 16 up, means plain left and drops the old vertical flags.
    const JustificationRule rule = code >= 0 && code < (int) std::size (justificationRules)
                                     ? justificationRules[code]
                                     : JustificationRule { 0, J::left };
    // Code 3 applied to right and bottom keeps right and sets top. Codes from 7 up keep nothing of
    // the old value.
    justification = J ((justification.getFlags() & rule.kept) | rule.set);
}

juce::KeyPress KeyPressFromScanCode (int scanCode)
{
    const auto name = KeyNameFromScanCode (scanCode);
    if (name.isEmpty())
        return {};
    // Only the name's first character counts, so "Tab" gives the code of "T". The signed cast
    // makes codes from 128 up negative: 0xC9 becomes -55.
    return juce::KeyPress ((signed char) (juce::uint8) name[0], juce::ModifierKeys(), 0);
}

juce::String FormatShortcutText (const juce::String& text)
{
   #if JUCE_MAC
    return ShortcutTextWithKeySymbols (text);
   #else
    return text;
   #endif
}

// Each pair works on the result of the one before, ignoring case. The form with a trailing space
// must precede the one without: "shift + A" then becomes the symbol directly followed by "A", with
// no space left between.
juce::String ShortcutTextWithKeySymbols (const juce::String& text)
{
    auto result = text;
    for (const auto& [word, symbol] : shortcutSymbols)
        result = result.replace (word, juce::CharPointer_UTF8 (symbol), true);
    return result;
}

// A guess from the opening bytes, not a parse: "svg" in any case within the first 128 bytes,
// before any zero byte, is enough.
bool IsSvgData (const void* data, int size)
{
    if (data == nullptr || size <= 0)
        return false;

    const auto* bytes = static_cast<const char*> (data);
    const int length = juce::jmin (size, svgSniffLength);
    // One character per byte: the bytes need not be text at all.
    juce::String start;
    for (int i = 0; i < length && bytes[i] != 0; ++i)
        start += (juce::juce_wchar) (juce::uint8) bytes[i];
    return start.containsIgnoreCase ("svg");
}

bool IsSvgData (const juce::MemoryBlock& data)
{
    return IsSvgData (data.getData(), (int) data.getSize());
}

std::unique_ptr<juce::Drawable> LoadDrawable (const void* data, int size)
{
    if (data == nullptr || size <= 0)
        return {};
    // False makes the stream read the caller's bytes in place, so they must stay valid until the
    // drawable has been made.
    juce::MemoryInputStream in (data, (size_t) size, false);
    return juce::Drawable::createFromImageDataStream (in);
}

juce::String MapFontName (const juce::String& familyName)
{
    // The comparison is exact and case-sensitive; other names come back unchanged.
    return familyName == "Trebuchet" ? juce::String ("Trebuchet MS") : familyName;
}
