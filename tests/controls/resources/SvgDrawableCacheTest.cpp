// The SVG drawable cache: one parse per text, use counts, and SVG that JUCE's parser must
// not see (it would exhaust the stack or read local files).
#include "controls/resources/SvgDocument.h"
#include "controls/resources/SvgDrawableCache.h"
#include "support/ModuleFixture.h"
#include "support/ResourceFixtures.h"
#include "support/SvgCacheUser.h"

namespace
{
    // Left open on purpose: Svg adds the end tag, while the damaged cases append to this directly
    // to get text that stops inside an element or closes wrongly. The viewBox is what the content
    // area of a parsed drawable is compared with, and the xlink namespace is needed by the
    // xlink:href links in the cases.
    const juce::String svgOpen ("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox=\"0 0 10 10\">");
    const juce::String rect ("<rect width=\"4\" height=\"4\" fill=\"#ff0000\"/>");

    juce::String Svg (const juce::String& body) { return svgOpen + body + "</svg>"; }

    juce::String Repeated (const juce::String& text, int times) { return juce::String::repeatedString (text, times); }

    // Elements nested that deep inside the svg element.
    juce::String Nested (int depth, const juce::String& afterOpen = {}, const juce::String& openTag = "<g>")
    {
        // A depth of 2 gives <g><g>, the rect, then </g></g>, with afterOpen repeated behind each
        // opening tag. The end tags are fixed, so openTag has to open a g element. The svg element
        // is one level more: MaxDepth - 1 groups are still accepted and MaxDepth groups are
        // refused.
        return Svg (Repeated (openTag + afterOpen, depth) + rect + Repeated ("</g>", depth));
    }

    juce::String Base64Png (const juce::MemoryBlock& png)
    {
        juce::MemoryOutputStream out;
        // Writes standard Base64, as a data: link needs. MemoryBlock::toBase64Encoding would not
        // do, since it writes JUCE's own format with the size in front.
        juce::Base64::convertToBase64 (out, png.getData(), png.getSize());
        return out.toString();
    }
}

class SvgDrawableCacheTest : public ::testing::Test
{
protected:
    // The address of the characters is the key, so the string passed in must stay alive and
    // unchanged for as long as its drawable is in use. A temporary would leave a key that a later
    // string could take over.
    juce::DrawableComposite* Get (const std::string& text) { return cache.GetDrawable (text.data(), (int) text.size()); }

    // Refusals are recognised by the start of their message. If that wording changes, the count
    // stays at 0: the accepting test would still pass, but the refusing test would fail.
    int SvgLogLines() const
    {
        const auto lines = log.Lines();
        return (int) std::count_if (lines.begin(), lines.end(), [] (const juce::String& l) { return l.startsWith ("SVG picture of "); });
    }

    // Members are built in this order and destroyed in reverse, so the log is there before the
    // cache's user and outlives it. The cache reference must come after user, because it binds to
    // a member of it.
    LogCapture log;
    ScopedShellLog shellLog;
    SvgCacheUser user;
    SvgDrawableCache& cache = user.cache;
};

TEST_F (SvgDrawableCacheTest, OneDrawablePerTextSharedAndCounted)
{
    EXPECT_EQ (SvgDrawableCache::GetInstance(), &cache);
    const auto text = Svg (rect).toStdString();
    auto* drawable = Get (text);
    ASSERT_NE (drawable, nullptr);
    // The area comes from the viewBox, not from the rect, which covers only 4 by 4.
    EXPECT_EQ (drawable->getContentArea(), juce::Rectangle<float> (0, 0, 10, 10).toFloat());
    EXPECT_EQ (Get (text), drawable);
    // The size is not part of the key: one byte could not be parsed, yet the drawable comes back.
    EXPECT_EQ (cache.GetDrawable (text.data(), 1), drawable);

    // The same text at another place is another key.
    const std::string copy (text);
    // Both strings are alive here, so their buffers cannot share an address and the cache has to
    // parse again.
    auto* other = Get (copy);
    ASSERT_NE (other, nullptr);
    EXPECT_NE (other, drawable);
    cache.Release (other);
    // Its single use has ended, so the pointer serves only as a value to look up and must not be
    // dereferenced, here or in the cache.
    EXPECT_EQ (cache.AddReference (other), nullptr);

    // Three calls returned this drawable, so the count is 3. Two releases leave 1, AddReference
    // makes it 2, and the next two releases bring it to 0.
    cache.Release (drawable);
    cache.Release (drawable);
    EXPECT_EQ (cache.AddReference (drawable), drawable);
    cache.Release (drawable);
    cache.Release (drawable);
    // The last use gave it back: the cache no longer holds it, and more releases do nothing.
    EXPECT_EQ (cache.AddReference (drawable), nullptr);
    cache.Release (drawable);
    cache.Release (nullptr);
}

TEST_F (SvgDrawableCacheTest, AcceptableSvgIsParsed)
{
    const auto smallPng = ResourceFixtures::PngBytes (juce::Colours::red, 2, 2);
    // The case with tags in comments and CDATA has four extra <g> per level, so a scan that
    // counted them would pass the limit. Its data-x value holds "/>", which would look like the
    // end of an empty element to a scan that ignores quotes.
    const std::pair<const char*, juce::String> cases[] {
        { "a plain picture", Svg (rect) },
        { "nesting at the limit", Nested (SvgDocument::MaxDepth - 1) },
        { "tags inside comments and CDATA, and markup characters in values",
          Nested (SvgDocument::MaxDepth - 1, "<!-- <g><g> --><![CDATA[<g><g>]]>&lt;g&gt;&#x3c;&#60;", "<g id=\"a&lt;b\" data-x='a>b/>'>") },
        { "a header, comments and processing instructions around the picture",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- made by hand -->\n" + Svg (rect) + "\n<!-- end --><?done?>\n" },
        { "a document type with entities",
          "<?xml version=\"1.0\"?><!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\" "
          "[<!ENTITY ns_svg \"http://www.w3.org/2000/svg\"><!ENTITY ns_xlink \"http://www.w3.org/1999/xlink\">]>"
          "<svg xmlns=\"&ns_svg;\" xmlns:xlink=\"&ns_xlink;\" viewBox=\"0 0 10 10\">" + rect + "</svg>" },
        { "gradients linking on and a use of a path",
          Svg ("<defs><linearGradient id=\"g1\"><stop offset=\"0\" stop-color=\"#f00\"/><stop offset=\"1\" stop-color=\"#00f\"/></linearGradient>"
               "<linearGradient id=\"g2\" xlink:href=\"#g1\"/><path id=\"p\" d=\"M0 0 L5 5 L0 5 Z\"/></defs>"
               "<rect width=\"4\" height=\"4\" fill=\"url(#g2)\"/><use xlink:href=\"#p\"/>") },
        { "clipped elements", Svg ("<clipPath id=\"c\"><rect width=\"2\" height=\"2\"/></clipPath><g clip-path=\"url(#c)\">" + rect + rect + "</g>") },
        { "an embedded picture", Svg ("<image width=\"2\" height=\"2\" xlink:href=\"data:image/png;base64," + Base64Png (smallPng) + "\"/>") },
    };

    for (const auto& [label, text] : cases)
    {
        SCOPED_TRACE (label);
        const auto bytes = text.toStdString();
        // The text lives for one pass only. Releasing the drawable before the pass ends keeps the
        // next text, which may be allocated at the same address, from getting this drawable back.
        auto* drawable = Get (bytes);
        EXPECT_NE (drawable, nullptr);
        cache.Release (drawable);
    }
    EXPECT_EQ (SvgLogLines(), 0);
}

// Separators at the end are dropped, and so is a last command letter with no numbers after it, as
// in "L1 1 h". Z takes no numbers and therefore stays.
TEST (SvgDocument, PathDataLosesAnEndingJucesPathReaderWouldOverrun)
{
    const std::pair<const char*, const char*> cases[] {
        { "M0 0 H10 ", "M0 0 H10" },
        { "M0 0 V5 , ", "M0 0 V5" },
        { "M0 0 L1 1 h", "M0 0 L1 1" },
        { "M0 0 H 4 v\t\n", "M0 0 H 4" },
        { "M0 0 L1 1 Z", "M0 0 L1 1 Z" },
        { "", "" },
    };
    for (const auto& [path, kept] : cases)
    {
        SCOPED_TRACE (path);
        const auto text = Svg ("<path d=\"" + juce::String (path) + "\"/>").toStdString();
        juce::String problem;
        const auto svg = SvgDocument::Read (text.data(), (int) text.size(), problem);
        // The document is dereferenced next, so a failed read has to stop the test here, which
        // also skips the remaining paths.
        ASSERT_NE (svg, nullptr) << problem;
        EXPECT_EQ (svg->getChildByName ("path")->getStringAttribute ("d"), kept);
    }
}

TEST (SvgDocument, ElementsAreCountedUpToTheLimit)
{
    // The svg element is one of them.
    for (const auto& [count, accepted] : { std::pair (SvgDocument::MaxElements - 1, true), std::pair (SvgDocument::MaxElements, false) })
    {
        // With MaxElements - 1 rects the svg element brings the total to exactly MaxElements,
        // which is accepted. One more rect is refused.
        const auto text = Svg (Repeated (rect, count)).toStdString();
        juce::String problem;
        EXPECT_EQ (SvgDocument::Read (text.data(), (int) text.size(), problem) != nullptr, accepted) << count;
        // The problem text is set exactly when the read fails, so callers can rely on it for the
        // message.
        EXPECT_EQ (problem.isEmpty(), accepted) << problem;
    }
}

TEST (SvgDocument, LinesLoseTheirDashes)
{
    // A dash JUCE's stroker could never get past on a line this long.
    const auto text = Svg ("<g stroke-dasharray=\"0.01\"><path stroke=\"#000\" stroke-dasharray=\"0.01,0.02\" "
                           "style=\"fill:none; stroke-dasharray: 0.01 ;stroke-width:2;x stroke-dasharray y:1\" d=\"M0 0 L100000000 0\"/></g>").toStdString();
    juce::String problem;
    const auto svg = SvgDocument::Read (text.data(), (int) text.size(), problem);
    ASSERT_NE (svg, nullptr) << problem;
    const auto* group = svg->getChildByName ("g");
    const auto* path = group->getChildByName ("path");
    EXPECT_FALSE (group->hasAttribute ("stroke-dasharray"));
    EXPECT_FALSE (path->hasAttribute ("stroke-dasharray"));
    // The style is split at semicolons, trimmed and joined again without spaces. A declaration
    // goes even if stroke-dasharray is only part of its name, as in the last one here.
    EXPECT_EQ (path->getStringAttribute ("style"), "fill:none;stroke-width:2");
    // This runs JUCE's real parser. Dashes and gaps of 0.01 on a line of 100000000 would make
    // about ten billion pieces, so a dash that survived would show as a test that does not finish.
    EXPECT_NE (juce::Drawable::createFromSVG (*svg), nullptr);
}

TEST_F (SvgDrawableCacheTest, DamagedOrHostileSvgIsLoggedAndNotParsed)
{
    // 100000 characters used 200 times expand to 20 million, from a text of only about 100 KB.
    const juce::String bigEntity ("<!ENTITY a \"" + Repeated ("x", 100000) + "\">");
    const auto png = ResourceFixtures::PngBytes (juce::Colours::red);
    // Some refusals mirror accepted input. The chain of 100 uses has no circle and is refused for
    // its length, while a short gradient link passes. Dashes in attributes are stripped, but in a
    // style sheet they refuse the whole picture. In the hidden closing tag cases, a scan that
    // believed each </g> would see almost no depth where there are 20000 levels.
    const std::pair<const char*, juce::String> cases[] {
        { "empty", "" },
        { "not SVG", "<html><body/></html>" },
        { "cut short", svgOpen + "<rect width=\"4\"" },
        { "end tags that do not match", svgOpen + "<g>" + rect + "</h></svg>" },
        { "an unquoted attribute value", svgOpen + "<rect width=4/></svg>" },
        { "an attribute named twice", Svg ("<path stroke=\"#000\" stroke-dasharray=\"1\" stroke-dasharray=\"0.01\" d=\"M0 0 L100000000 0\"/>") },
        { "a reference without its end", Svg ("<text>&amp</text>") },
        { "a reference to no character", Svg ("<text>&#0;</text>") },
        { "a reference past the last character", Svg ("<text>&#x110000;</text>") },
        { "more after the picture", Svg (rect) + "<svg/>" },
        { "an instruction followed by text inside an element", Svg ("<text><?x?>a</text>") },
        { "nesting past the limit", Nested (SvgDocument::MaxDepth) },
        { "very deep nesting", Nested (20000) },
        { "too many elements", Svg (Repeated (rect, SvgDocument::MaxElements)) },
        { "closing tags hidden in comments", Nested (20000, "<!-- </g> -->") },
        { "closing tags hidden in CDATA", Nested (20000, "<![CDATA[</g>]]>") },
        { "closing tags hidden in attribute values", Nested (20000, {}, "<g title=\"</g>\">") },
        { "a use that refers to itself", Svg ("<use id=\"a\" xlink:href=\"#a\"/>") },
        { "uses in a circle", Svg ("<clipPath id=\"c\"><use id=\"a\" xlink:href=\"#b\"/><use id=\"b\" xlink:href=\"#a\"/></clipPath>"
                                   "<rect clip-path=\"url(#c)\" width=\"4\" height=\"4\"/>") },
        { "gradients in a circle", Svg ("<linearGradient id=\"g1\" xlink:href=\"#g2\"/><linearGradient id=\"g2\" xlink:href=\"#g1\"/>"
                                        "<rect fill=\"url(#g1)\" width=\"4\" height=\"4\"/>") },
        { "a long chain of links", Svg ([] { juce::String s; for (int i = 0; i < 100; ++i) s << "<use id=\"u" << i << "\" xlink:href=\"#u" << (i + 1) << "\"/>"; return s; }()) },
        { "entities through entities", "<!DOCTYPE svg [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]>" + Svg ("<text>&a;</text>") },
        { "entities that expand too far", "<!DOCTYPE svg [" + bigEntity + "]>" + Svg ("<text>" + Repeated ("&a;", 200) + "</text>") },
        { "a character reference running into the end", svgOpen + "<text>&#x4" },
        { "a character reference marker at the end", svgOpen + "<text>&#x" },
        { "a clip path clipped by the clip it defines", "<svg xmlns=\"http://www.w3.org/2000/svg\" clip-path=\"url(#c)\"><clipPath id=\"c\"><g>"
                                                      + rect + "</g></clipPath>" + rect + "</svg>" },
        { "a clip path whose content is clipped", Svg ("<clipPath id=\"c\"><g><rect style=\"clip-path:url(#c)\" width=\"1\" height=\"1\"/></g></clipPath>"
                                                       "<rect clip-path=\"url(#c)\" width=\"4\" height=\"4\"/>") },
        { "a clip path clipped through the style sheet", Svg ("<style>.k { clip-path: url(#c) }</style><clipPath id=\"c\"><g class=\"k\">"
                                                              + rect + "</g></clipPath><rect class=\"k\" width=\"4\" height=\"4\"/>") },
        { "a style sheet that dashes lines", Svg ("<style>path { stroke-dasharray: 0.01 }</style><path stroke=\"#000\" d=\"M0 0 L100000000 0\"/>") },
        { "a linked picture file", Svg ("<image width=\"2\" height=\"2\" xlink:href=\"/etc/hostname\"/>") },
        { "an embedded picture claiming a huge size",
          Svg ("<image width=\"2\" height=\"2\" xlink:href=\"data:image/png;base64," + Base64Png (ResourceFixtures::PngClaiming (1000000, 1000000)) + "\"/>") },
    };

    // Kept apart from the other cases because raw PNG bytes include zeros and are not text, so
    // they cannot pass through a juce::String. The explicit size keeps the zeros.
    std::vector<std::pair<std::string, std::string>> inputs {
        { "raster bytes", std::string (static_cast<const char*> (png.getData()), png.getSize()) },
    };
    for (const auto& [label, text] : cases)
        inputs.emplace_back (label, text.toStdString());

    // Taken by reference from a vector that no longer grows, so all texts stay alive and each has
    // its own address as key. A copy per pass could reuse one.
    for (const auto& [label, bytes] : inputs)
    {
        SCOPED_TRACE (label);
        const int before = SvgLogLines();
        EXPECT_EQ (Get (bytes), nullptr);
        // Exactly one line per refused text: none would hide the failure, and a second would
        // repeat it. Nothing is released, as no drawable was handed out.
        EXPECT_EQ (SvgLogLines(), before + 1);
    }
}
