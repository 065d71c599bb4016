// The checks that stand between files other programs (or damage) wrote and JUCE's readers:
// strict UTF-8, and well-formed XML with nothing JUCE's XML reader mishandles.
#include "core/text/SafeXmlText.h"
#include "core/text/StrictUtf8.h"
#include <juce_data_structures/juce_data_structures.h>
#include <gtest/gtest.h>
#include <string>

namespace
{
    // Passes the string's own size, so a zero byte inside the text reaches the checker instead of
    // ending it.
    bool IsWellFormedText (const std::string& text, int maxDepth = 64)
    {
        return SafeXmlText::IsWellFormed (text.data(), text.size(), maxDepth);
    }
}

TEST (StrictUtf8, OnlyWellFormedTextWithoutNulPasses)
{
    // The bytes are a std::string because a row may contain a NUL; such a row gives its length
    // explicitly.
    struct Case { const char* label; std::string bytes; bool valid; };
    // An overlong form spends more bytes than the code point needs: 0xc0 0xa4 carries just the
    // bits of 0x24, the '$'. The upper edge lies between 0xf4 0x8f 0xbf 0xbf, which is U+10FFFF,
    // and 0xf4 0x90 0x80 0x80, which would be U+110000. Literals such as "a\x9c" "b" are split
    // because the b would otherwise be read as a further hex digit.
    const Case cases[] {
        { "empty", "", true },
        { "ASCII", "plain text", true },
        { "two, three and four bytes", "\xc3\xbc \xe2\x82\xac \xf0\x9f\x8e\xb9", true },
        { "the last code point", "\xf4\x8f\xbf\xbf", true },
        { "a NUL", std::string ("a\0b", 3), false },
        { "overlong two bytes (JUCE reads it as '$')", "\xc0\xa4", false },
        { "overlong three bytes", "\xe0\x80\xaf", false },
        { "overlong four bytes", "\xf0\x80\x80\xaf", false },
        // JUCE writes a lone surrogate from a JSON escape this way, and reads it back the same.
        { "a lone surrogate", "\xed\xa0\x80", true },
        { "past U+10FFFF", "\xf4\x90\x80\x80", false },
        { "a lone continuation byte", "a\x9c" "b", false },
        { "a lead byte at the end", "ab\xe2\x82", false },
        { "a lead byte before ASCII", "\xc3" "a", false },
        { "0xff", "\xff", false },
        { "a five-byte form", "\xf8\x88\x80\x80\x80", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (StrictUtf8::IsValid (c.bytes.data(), c.bytes.size()), c.valid) << c.label;
}

TEST (SafeXmlText, WellFormedDocumentsPass)
{
    // Between them the rows use a byte-order mark, a declaration, comments on both sides of the
    // root, both kinds of quotes, the five predefined entities, decimal and hex references, CDATA,
    // and white space around '=' and before '>'. The reference "&#1;" passes although XML 1.0 does
    // not allow that character, since JUCE writes control characters in this form.
    const char* const documents[] {
        "<a/>",
        "\xef\xbb\xbf<a/>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<!-- kept -->\n<a x=\"1\" y='2'>text &amp; &lt;&gt;&quot;&apos; &#65;&#x42;</a>\n<!-- end -->\n",
        "<a><b/><c d=\"&#1;\">caf\xc3\xa9</c><![CDATA[<not a tag>]]><!-- note --></a>",
        "<a  >\t<b\n x = \"1\"\n/></a >",
    };
    for (const auto* document : documents)
        EXPECT_TRUE (IsWellFormedText (document)) << document;
}

TEST (SafeXmlText, WhatJuceWritesPasses)
{
    // Control characters and line ends in values come out as character references.
    juce::XmlElement properties ("PROPERTIES");
    auto* value = properties.createNewChildElement ("VALUE");
    value->setAttribute ("name", "deviceName");
    // Puts everything that needs escaping into one attribute: quotes, '<', '&', '>', a control
    // character, a tab and a line end, next to a non-ASCII letter.
    value->setAttribute ("val", juce::String (juce::CharPointer_UTF8 ("Ger\xc3\xa4t \"1\" <&>\x01\t\r\n")));
    auto* device = properties.createNewChildElement ("DEVICESETUP");
    device->setAttribute ("audioOutputDeviceName", "Out");
    device->addTextElement ("a & b\n");
    const auto settingsText = properties.toString();
    EXPECT_TRUE (IsWellFormedText (settingsText.toStdString())) << settingsText;

    // The second way JUCE produces XML: a value tree, whose properties become attributes and whose
    // children become nested elements.
    juce::ValueTree stuff ("Stuff");
    juce::ValueTree favourites ("Favorites");
    favourites.appendChild (juce::ValueTree ("f0", { { "id", "{0123}" }, { "name", "Felt \xe2\x80\x94 soft" } }), nullptr);
    stuff.appendChild (favourites, nullptr);
    const auto favouritesText = stuff.toXmlString();
    EXPECT_TRUE (IsWellFormedText (favouritesText.toStdString())) << favouritesText;
}

TEST (SafeXmlText, MalformedAndRiskyDocumentsAreRefused)
{
    struct Case { const char* label; std::string text; };
    // Several rows sit just past an accepted form: "&#x110000;" is one above the last code point,
    // "&amp" lacks its semicolon, and the DOCTYPE is refused even though it declares the entity it
    // uses. The UTF-16 row is "<a/>" with a zero after each character, and needs its length given,
    // as the NUL row does. The closing-tag literal is split before "ES" so that the E does not
    // join the hex escape.
    const Case cases[] {
        { "nothing", "" },
        { "only a declaration", "<?xml version=\"1.0\"?>" },
        { "text before the root", "x<a/>" },
        { "two roots", "<a/><b/>" },
        { "text after the root", "<a/>x" },
        { "unclosed", "<a><b></b>" },
        { "crossed", "<a><b></a></b>" },
        { "a closing tag alone", "</a>" },
        { "an instruction inside (JUCE never returns)", "<a><?x?>b</a>" },
        { "an instruction after the root", "<a/><?x?>" },
        { "a DOCTYPE", "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>" },
        { "an unknown entity", "<a>&e;</a>" },
        { "an unterminated reference", "<a>&amp</a>" },
        { "a reference to NUL", "<a x=\"&#0;\"/>" },
        { "a reference past U+10FFFF", "<a>&#x110000;</a>" },
        { "a reference without digits", "<a>&#x;</a>" },
        { "a bare ampersand", "<a>a & b</a>" },
        { "'<' in a value", "<a x=\"<\"/>" },
        { "an unquoted value", "<a x=1/>" },
        { "an unterminated value", "<a x=\"1/>" },
        { "a repeated attribute", "<a x=\"1\" x=\"2\"/>" },
        { "attributes without space between", "<a x=\"1\"y=\"2\"/>" },
        { "a name starting with a digit", "<1a/>" },
        { "an unterminated comment", "<a><!-- x</a>" },
        { "a double hyphen in a comment", "<a><!-- x -- y --></a>" },
        { "an unterminated CDATA section", "<a><![CDATA[x</a>" },
        { "a CDATA end in text", "<a>]]></a>" },
        { "a control character", "<a>\x01</a>" },
        { "a NUL", std::string ("<a>\0</a>", 8) },
        { "malformed UTF-8", "<a>\xc0\xa4</a>" },
        { "0xff bytes in a closing tag (JUCE reads out of bounds)", "<PROPERTIES></OPERTI\xff\xff\xff\xff" "ES>" },
        { "UTF-16", std::string ("\xff\xfe<\0a\0/\0>\0", 10) },
    };
    for (const auto& c : cases)
        EXPECT_FALSE (IsWellFormedText (c.text)) << c.label;
}

TEST (SafeXmlText, NestingIsLimited)
{
    // Writes all the opening tags and then all the closing ones, so nested (2) is
    // "<a><a></a></a>".
    const auto nested = [] (int depth)
    {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "<a>";
        for (int i = 0; i < depth; ++i)
            text += "</a>";
        return text;
    };
    // The limit is inclusive: five open elements pass a limit of 5, and a sixth is refused.
    EXPECT_TRUE (IsWellFormedText (nested (5), 5));
    EXPECT_FALSE (IsWellFormedText (nested (6), 5));
    // A self-closing element opens no level of its own.
    EXPECT_TRUE (IsWellFormedText ("<a><a><a/></a></a>", 2));
    // Well-formed but far beyond the helper's default of 64. The checker has to return a refusal
    // here; going down one call per level without a limit could use up the stack.
    EXPECT_FALSE (IsWellFormedText (nested (100000)));
}
