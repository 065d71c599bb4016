// The small text and key helpers: justification codes, shortcut texts, image sniffing and
// loading, font names and key names by scan code.
#include "core/text/PlatformKeyNames.h"
#include "core/text/TextHelpers.h"
#include <gtest/gtest.h>

namespace
{
    // The size comes from the string, not from a terminator, so the cases holding zero bytes
    // arrive whole.
    juce::MemoryBlock Data (const std::string& bytes) { return juce::MemoryBlock (bytes.data(), bytes.size()); }

    // Encodes a tiny cleared image in memory, so the tests get real PNG bytes without needing a
    // picture file on disk.
    juce::MemoryBlock PngData()
    {
        juce::Image image (juce::Image::ARGB, 2, 2, true);
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream (image, out);
        return out.getMemoryBlock();
    }

   #if JUCE_MAC
    constexpr bool onMac = true;
   #else
    constexpr bool onMac = false;
   #endif

    // "svg" starts at byte 1 here, so whatever a case puts in front of this text shifts the tag by
    // exactly that many bytes.
    const std::string svgText ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
                               "<rect width=\"4\" height=\"4\" fill=\"#ff0000\"/></svg>");
}

TEST (TextHelpers, JustificationCodesChangeTheirPart)
{
    using J = juce::Justification;
    // Both ends are raw flag sums, compared exactly, so a flag left over from the start fails the
    // case. Code 2 on topRight must clear right (2) before adding horizontallyCentred (4): 10
    // becomes 12, not 14. Codes 0 to 2 and 6 replace the horizontal part, 3 to 5 the vertical
    // part, 7 to 15 both. Any other code gives plain left, and the vertical flag goes too.
    struct Case { int start; int code; int expected; };
    const Case cases[] {
        { 0, 3, J::top },                 // the button texts start from nothing
        { J::left, 3, J::topLeft },       // the counters start from left
        { J::topRight, 0, J::topLeft },
        { J::topRight, 1, J::topRight },
        { J::topRight, 2, J::centredTop },
        { J::topRight, 3, J::topRight },
        { J::topRight, 4, J::bottomRight },
        { J::topRight, 5, J::centredRight },
        { J::bottomLeft, 6, J::bottom | J::horizontallyJustified },
        { J::horizontallyJustified, 4, J::bottom | J::horizontallyJustified },
        { J::topRight, 7, J::centred },
        { J::topRight, 8, J::centredLeft },
        { J::topRight, 9, J::centredRight },
        { J::bottomLeft, 10, J::centredTop },
        { J::topRight, 11, J::centredBottom },
        { J::bottomRight, 12, J::topLeft },
        { J::bottomLeft, 13, J::topRight },
        { J::topRight, 14, J::bottomLeft },
        { J::topLeft, 15, J::bottomRight },
        { J::bottomRight, 16, J::left },
        { J::bottomRight, 99, J::left },
        { J::bottomRight, -1, J::left },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("start " + std::to_string (c.start) + ", code " + std::to_string (c.code));
        // The helper changes its argument in place, so each case needs a fresh object.
        J justification (c.start);
        JustificationFromCode (justification, c.code);
        EXPECT_EQ (justification.getFlags(), c.expected);
    }
}

TEST (TextHelpers, ShortcutTextsGetKeySymbolsOnMacOnly)
{
    // Names match in any case, and spaces around a plus vanish with it, as do square brackets,
    // while other words and the key's own letter stay as typed. The symbols are spelled as UTF-8
    // bytes. A hex escape takes in every hex digit after it, so a key letter from A to F would
    // need a separate string literal.
    const std::pair<const char*, const char*> cases[] {
        { "ctrl + z", "\xe2\x8c\x83z" },
        { "Shift + Tab", "\xe2\x87\xa7\xe2\x87\xa5" },
        { "Command + S", "\xe2\x8c\x98S" },
        { "CONTROL +X", "\xe2\x8c\x83X" },
        { "alt + [shift]+[tab]", "\xe2\x8c\xa5\xe2\x87\xa7\xe2\x87\xa5" },
        { "Backspace or Delete", "\xe2\x8c\xab or \xe2\x8c\xa6" },
        { "cursor left, cursor right", "\xe2\x86\x90, \xe2\x86\x92" },
    };

    for (const auto& [text, withSymbols] : cases)
    {
        SCOPED_TRACE (text);
        // A juce::String made from a plain char pointer expects ASCII, so these bytes must be
        // marked as UTF-8.
        const juce::String symbols = juce::CharPointer_UTF8 (withSymbols);
        EXPECT_EQ (ShortcutTextWithKeySymbols (text), symbols);
        // The function above converts on every platform; this one leaves the text alone away from
        // the Mac.
        EXPECT_EQ (FormatShortcutText (text), onMac ? symbols : juce::String (text));
    }
}

TEST (TextHelpers, SvgIsToldByTheFirst128Bytes)
{
    const std::string prolog ("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n");
    // The last case is the limit: from byte 125 the three letters fill bytes 125 to 127, the end
    // of the 128-byte window.
    const std::pair<const char*, std::string> svg[] {
        { "plain", svgText },
        { "upper case", "<SVG></SVG>" },
        { "leading white space", " \n\t " + svgText },
        { "byte-order mark", "\xef\xbb\xbf" + svgText },
        { "XML prolog", prolog + svgText },
        { "starting at byte 125", std::string (125, ' ') + "svg" },
    };
    // From byte 126 the final letter falls on byte 128, just outside. The prolog's 55 bytes and
    // the comment's 88 push the tag past the window too. The UTF-16 case passes its length, since
    // the string would otherwise end at the first zero.
    const std::pair<const char*, std::string> notSvg[] {
        { "starting at byte 126", std::string (126, ' ') + "svg" },
        { "starting at byte 130", std::string (130, ' ') + "svg" },
        { "XML prolog and a long comment", prolog + "<!--" + std::string (80, '-') + "-->\n" + svgText },
        { "after a zero byte", std::string (1, '\0') + svgText },
        { "UTF-16", std::string ("<\0s\0v\0g\0", 8) },
        { "text", "<html></html>" },
    };

    for (const auto& [what, bytes] : svg)
    {
        SCOPED_TRACE (what);
        EXPECT_TRUE (IsSvgData (Data (bytes)));
    }
    for (const auto& [what, bytes] : notSvg)
    {
        SCOPED_TRACE (what);
        EXPECT_FALSE (IsSvgData (Data (bytes)));
    }

    EXPECT_FALSE (IsSvgData (PngData()));
    // Two bytes cannot hold the three letters, although the buffer behind them does.
    EXPECT_FALSE (IsSvgData (svgText.data(), 2));
    EXPECT_FALSE (IsSvgData (svgText.data(), 0));
    EXPECT_FALSE (IsSvgData (svgText.data(), -1));
    EXPECT_FALSE (IsSvgData (nullptr, 10));
}

TEST (TextHelpers, DrawablesLoadFromSvgAndImageBytes)
{
    const auto png = PngData();
    // The result is a temporary that lasts until the statement ends, so the cast pointer may be
    // compared here but not kept.
    EXPECT_NE (dynamic_cast<juce::DrawableComposite*> (LoadDrawable (svgText.data(), (int) svgText.size()).get()), nullptr);
    EXPECT_NE (dynamic_cast<juce::DrawableImage*> (LoadDrawable (png.getData(), (int) png.getSize()).get()), nullptr);
    EXPECT_EQ (LoadDrawable ("not a picture", 13), nullptr);
    EXPECT_EQ (LoadDrawable (nullptr, 13), nullptr);
}

TEST (TextHelpers, OnlyTheExactTrebuchetNameIsMapped)
{
    EXPECT_EQ (MapFontName ("Trebuchet"), "Trebuchet MS");
    EXPECT_EQ (MapFontName ("trebuchet"), "trebuchet");
    EXPECT_EQ (MapFontName ("TREBUCHET"), "TREBUCHET");
    // The full name must pass through unchanged, without a second "MS".
    EXPECT_EQ (MapFontName ("Trebuchet MS"), "Trebuchet MS");
    EXPECT_EQ (MapFontName ("Arial"), "Arial");
}

TEST (TextHelpers, KeyNamesOfAUsKeyboard)
{
    // The digits run from 0x02 for "1" to 0x0b for "0". Codes without a key, such as 0x59 just
    // after F12, and negative ones give an empty name.
    const std::pair<int, const char*> cases[] {
        { 0x01, "Esc" }, { 0x02, "1" }, { 0x0b, "0" }, { 0x10, "Q" }, { 0x1e, "A" }, { 0x27, ";" },
        { 0x2c, "Z" }, { 0x1c, "Enter" }, { 0x39, "Space" }, { 0x3b, "F1" }, { 0x58, "F12" },
        { 0x00, "" }, { 0x54, "" }, { 0x59, "" }, { -1, "" },
    };

    for (const auto& [scanCode, name] : cases)
    {
        SCOPED_TRACE (scanCode);
        EXPECT_EQ (UsKeyNameFromScanCode (scanCode), name);
    }
}

TEST (TextHelpers, KeyPressesByScanCodeCarryTheNamesFirstCharacter)
{
    // Keys that are the same in every layout the tests run under.
    const std::pair<int, int> cases[] {
        { 0x1e, 'A' }, { 0x10, 'Q' }, { 0x02, '1' }, { 0x39, 'S' }, { 0x01, 'E' },
        { 0x00, 0 }, { -5, 0 }, { 1000, 0 },
    };

    for (const auto& [scanCode, keyCode] : cases)
    {
        SCOPED_TRACE (scanCode);
        const auto key = KeyPressFromScanCode (scanCode);
        // Only the name's first letter counts: Space gives 'S' and Esc gives 'E', not JUCE's own
        // codes for those keys. A scan code with no name gives 0.
        EXPECT_EQ (key.getKeyCode(), keyCode);
        EXPECT_EQ (key.getModifiers(), juce::ModifierKeys());
        EXPECT_EQ (key.getTextCharacter(), 0);
    }
}
