#include "controls/resources/SvgDocument.h"
#include "controls/resources/PictureDecoder.h"
#include <algorithm>
#include <map>
#include <set>
#include <string_view>
#include <vector>

namespace SvgDocument
{
namespace
{
    // Accepts only well-formed markup of a plain kind, so that JUCE's XML reader, which
    // mishandles much that is not (it can loop for ever, or read past the end of the text),
    // only ever takes its ordinary paths. Names are ASCII, attribute values are quoted and
    // free of '<', every reference is complete, end tags match, elements nest at most
    // MaxDepth deep, and a document type's entities neither use other entities nor expand
    // past MaxEntityExpansion.
    class MarkupCheck
    {
    public:
        explicit MarkupCheck (std::string_view markup) : text (markup) {}

        juce::String FindProblem()
        {
            if (! Prolog() || ! Elements())
                return problem;
            Misc();
            if (at != text.size())
                return "has more after its document element";

            // Every reference could expand to any entity of the document type.
            const auto references = (juce::int64) std::count (text.begin(), text.end(), '&');
            if (references * (juce::int64) subsetLength > MaxEntityExpansion)
                return "has entities that expand too far";
            return {};
        }

    private:
        bool Fail (const char* why)
        {
            problem = why;
            return false;
        }

        bool Malformed() { return Fail ("is not well-formed XML"); }

        bool Next (std::string_view expected) const { return text.compare (at, expected.size(), expected) == 0; }
        char Peek() const { return at < text.size() ? text[at] : 0; }

        bool Skip (std::string_view expected)
        {
            if (! Next (expected))
                return false;
            at += expected.size();
            return true;
        }

        bool SkipPast (std::string_view end)
        {
            const auto found = text.find (end, at);
            if (found == std::string_view::npos)
                return Malformed();
            at = found + end.size();
            return true;
        }

        static bool IsSpace (char c)     { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
        static bool IsLetter (char c)    { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
        static bool IsDigit (char c)     { return c >= '0' && c <= '9'; }
        static bool IsNameStart (char c) { return IsLetter (c) || c == '_' || c == ':'; }
        static bool IsNameChar (char c)  { return IsNameStart (c) || IsDigit (c) || c == '-' || c == '.'; }

        bool Space()
        {
            const auto start = at;
            while (IsSpace (Peek()))
                ++at;
            return at != start;
        }

        std::string_view Name()
        {
            const auto start = at;
            if (IsNameStart (Peek()))
                while (IsNameChar (Peek()))
                    ++at;
            return text.substr (start, at - start);
        }

        // Whitespace, comments and processing instructions.
        bool Misc()
        {
            for (;;)
            {
                Space();
                if (Skip ("<!--"))
                {
                    if (! SkipPast ("-->"))
                        return false;
                }
                else if (Skip ("<?"))
                {
                    if (! SkipPast ("?>"))
                        return false;
                }
                else
                {
                    return true;
                }
            }
        }

        // A document type ends where its angle brackets balance, as JUCE finds its end.
        bool Prolog()
        {
            if (! Misc())
                return false;
            if (! Skip ("<!DOCTYPE"))
                return true;

            const auto start = at;
            for (int open = 1; open > 0; ++at)
            {
                if (at == text.size())
                    return Malformed();
                open += text[at] == '<' ? 1 : text[at] == '>' ? -1 : 0;
            }
            const auto declaration = text.substr (start, at - start);
            if (declaration.find ('&') != std::string_view::npos)
                return Fail ("defines entities through other entities");
            subsetLength = declaration.size();
            return Misc();
        }

        // "&name;", "&#digits;" or "&#xdigits;", naming a character that exists.
        bool Reference()
        {
            ++at;
            if (! Skip ("#"))
                return ! Name().empty() && Skip (";") ? true : Malformed();

            const bool hex = Skip ("x") || Skip ("X");
            juce::int64 code = 0;
            int numDigits = 0;
            for (;; ++at, ++numDigits)
            {
                const int digit = hex ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) Peek())
                                      : (IsDigit (Peek()) ? Peek() - '0' : -1);
                if (digit < 0 || numDigits == 8)
                    break;
                code = code * (hex ? 16 : 10) + digit;
            }
            const bool exists = code > 0 && code <= 0x10ffff && ! (code >= 0xd800 && code <= 0xdfff);
            return numDigits > 0 && exists && Skip (";") ? true : Malformed();
        }

        bool AttributeValue()
        {
            const char quote = Peek();
            if (quote != '"' && quote != '\'')
                return Malformed();
            for (++at; Peek() != quote;)
            {
                const char c = Peek();
                if (c == 0 || c == '<')
                    return Malformed();
                if (c != '&')
                    ++at;
                else if (! Reference())
                    return false;
            }
            ++at;
            return true;
        }

        // A start tag after its "<": true with empty set when it closes itself. An attribute
        // named twice is kept twice by JUCE, and only the first would be seen here.
        bool StartTag (std::string_view& name, bool& empty)
        {
            name = Name();
            if (name.empty())
                return Malformed();
            std::vector<std::string_view> attributes;
            for (;;)
            {
                const bool spaced = Space();
                empty = Skip ("/>");
                if (empty || Skip (">"))
                    return true;
                const auto attribute = spaced ? Name() : std::string_view();
                if (attribute.empty() || std::find (attributes.begin(), attributes.end(), attribute) != attributes.end())
                    return Malformed();
                attributes.push_back (attribute);
                Space();
                if (! Skip ("="))
                    return Malformed();
                Space();
                if (! AttributeValue())
                    return false;
            }
        }

        // The document element and everything inside it, without recursion.
        bool Elements()
        {
            std::vector<std::string_view> open;
            do
            {
                if (! Skip ("<"))
                    return open.empty() ? Fail ("has no document element") : Malformed();

                std::string_view name;
                bool empty = false;
                if (! StartTag (name, empty))
                    return false;
                if (++numElements > MaxElements)
                    return Fail ("has too many elements");
                if (! empty)
                {
                    open.push_back (name);
                    if ((int) open.size() > MaxDepth)
                        return Fail ("nests elements too deeply");
                }

                // Content up to the next start tag or the end of the element just opened.
                while (! open.empty())
                {
                    const char c = Peek();
                    if (c == 0)
                        return Malformed();
                    if (c == '&')
                    {
                        if (! Reference())
                            return false;
                    }
                    else if (c != '<')
                    {
                        ++at;
                    }
                    else if (Skip ("<!--"))
                    {
                        if (! SkipPast ("-->"))
                            return false;
                    }
                    else if (Skip ("<![CDATA["))
                    {
                        if (! SkipPast ("]]>"))
                            return false;
                    }
                    else if (Next ("<?"))
                    {
                        // JUCE's reader never comes back from one that text follows.
                        return Fail ("has a processing instruction inside an element");
                    }
                    else if (Skip ("</"))
                    {
                        if (Name() != open.back())
                            return Malformed();
                        Space();
                        if (! Skip (">"))
                            return Malformed();
                        open.pop_back();
                    }
                    else
                    {
                        break;
                    }
                }
            } while (! open.empty());
            return true;
        }

        const std::string_view text;
        size_t at = 0;
        int numElements = 0;
        size_t subsetLength = 0;
        juce::String problem;
    };

    bool IsDefs (const juce::XmlElement& e)     { return e.getTagName().equalsIgnoreCase ("defs"); }
    bool IsImage (const juce::XmlElement& e)
    {
        return e.getTagName().equalsIgnoreCase ("image") || e.getTagNameWithoutNamespace().equalsIgnoreCase ("image");
    }

    // The link JUCE's parser follows from an element: "xlink:href" to "#id".
    juce::String LinkedId (const juce::XmlElement& e)
    {
        const auto link = e.getStringAttribute ("xlink:href");
        return link.startsWithChar ('#') ? link.substring (1) : juce::String();
    }

    // JUCE finds a linked element as the first in document order below the root that has
    // the id and is not a "defs" element.
    void CollectIds (const juce::XmlElement& parent, std::map<juce::String, const juce::XmlElement*>& ids)
    {
        for (auto* e : parent.getChildIterator())
        {
            const auto id = e->getStringAttribute ("id");
            if (id.isNotEmpty() && ! IsDefs (*e))
                ids.emplace (id, e);
            CollectIds (*e, ids);
        }
    }

    juce::String CheckLinks (const juce::XmlElement& e, const std::map<juce::String, const juce::XmlElement*>& ids)
    {
        std::set<const juce::XmlElement*> visited { &e };
        for (auto* current = &e;;)
        {
            const auto found = ids.find (LinkedId (*current));
            if (found == ids.end())
                return {};
            current = found->second;
            if (! visited.insert (current).second)
                return "has an element that reaches itself through its links";
            if ((int) visited.size() > MaxLinkChain)
                return "has a chain of links longer than " + juce::String (MaxLinkChain);
        }
    }

    // The parser reads any link but an embedded picture as a file, and decodes embedded PNG
    // and JPEG pictures with decoders that crash on damaged ones. So embedded pictures are
    // decoded here and handed on freshly encoded.
    juce::String CheckPicture (juce::XmlElement& e)
    {
        const auto link = e.getStringAttribute ("xlink:href");
        if (link.isEmpty())
            return {};
        if (! link.startsWith ("data:"))
            return "links a picture file";

        // Which embedded pictures the parser decodes, as it tells them.
        const int comma = link.indexOf (",");
        const auto format = link.substring (5, comma).trim();
        const int semicolon = format.indexOf (";");
        const auto mime = format.substring (0, semicolon).trim();
        if (! format.substring (semicolon + 1).trim().equalsIgnoreCase ("base64")
            || ! (mime.equalsIgnoreCase ("image/png") || mime.equalsIgnoreCase ("image/jpeg")))
            return {};

        juce::MemoryOutputStream bytes;
        if (! juce::Base64::convertFromBase64 (bytes, link.substring (comma + 1).removeCharacters ("\t\n\r ")))
            return {};

        juce::String problem;
        const auto picture = PictureDecoder::Decode (bytes.getData(), bytes.getDataSize(), problem);
        if (! picture.isValid())
            return "embeds a picture that " + problem;

        juce::MemoryOutputStream png;
        juce::PNGImageFormat().writeImageToStream (picture, png);
        juce::MemoryOutputStream text;
        juce::Base64::convertToBase64 (text, png.getData(), png.getDataSize());
        e.setAttribute ("xlink:href", "data:image/png;base64," + text.toString());
        return {};
    }

    // JUCE's path reader steps over the end of the path data when it ends in a horizontal or
    // vertical line command without its coordinate (or with only spaces and commas after
    // it). Such an ending draws nothing, so it is dropped.
    void TrimPathData (juce::XmlElement& e)
    {
        if (! e.hasAttribute ("d"))
            return;

        const auto path = e.getStringAttribute ("d");
        auto end = path.getCharPointer().findTerminatingNull();
        const auto start = path.getCharPointer();
        while (end != start)
        {
            const auto c = *(end - 1);
            if (! juce::CharacterFunctions::isWhitespace (c) && c != ',' && c != 'H' && c != 'h' && c != 'V' && c != 'v')
                break;
            --end;
        }
        if (*end != 0)
            e.setAttribute ("d", juce::String (start, end));
    }

    // JUCE strokes a dashed line by adding dash lengths to a float position along it: on a
    // line long enough for a dash, the position stops moving and the parse never ends. So
    // lines are drawn without their dashes.
    void DropDashes (juce::XmlElement& e)
    {
        e.removeAttribute ("stroke-dasharray");
        const auto style = e.getStringAttribute ("style");
        if (! style.containsIgnoreCase ("stroke-dasharray"))
            return;

        // JUCE finds a style by its name anywhere in the list, so every declaration that
        // mentions it goes.
        juce::StringArray declarations;
        declarations.addTokens (style, ";", {});
        for (int i = declarations.size(); --i >= 0;)
            if (declarations[i].containsIgnoreCase ("stroke-dasharray"))
                declarations.remove (i);
        e.setAttribute ("style", declarations.joinIntoString (";"));
    }

    // JUCE's parser clips every element by the clip path it names or inherits from any
    // element around it (through an attribute, a style or a style-sheet class), parsing
    // the clip path's content again each time. A clip path that is clipped itself makes
    // that endless; many clipped elements or style-sheet lookups make it slow. A style
    // sheet that dashes lines cannot have its dashes dropped as styles can.
    class StyleCheck
    {
    public:
        explicit StyleCheck (const juce::XmlElement& document) : svg (document)
        {
            CollectStyleSheets (svg);
            sheetClips = styleSheet.contains ("clip-path");
        }

        juce::String FindProblem()
        {
            if (styleSheet.containsIgnoreCase ("stroke-dasharray"))
                return "dashes lines in its style sheet";
            Walk (svg, false, false);
            if (problem.isEmpty() && clippedElements * juce::jmax<juce::int64> (1, clipPathElements) > MaxClipWork)
                problem = "clips too much to draw";
            if (problem.isEmpty() && classElements * (juce::int64) styleSheet.length() > MaxStyleWork)
                problem = "has too large a style sheet for its elements";
            return problem;
        }

    private:
        static constexpr juce::int64 MaxClipWork = 4000000;
        static constexpr juce::int64 MaxStyleWork = 64 * 1024 * 1024;

        // Every style element counts, wherever it is.
        void CollectStyleSheets (const juce::XmlElement& e)
        {
            for (auto* child = e.getFirstChildElement(); child != nullptr; child = child->getNextElement())
            {
                if (child->getTagName() == "style")
                    styleSheet += child->getAllSubText();
                CollectStyleSheets (*child);
            }
        }

        bool NamesClip (const juce::XmlElement& e) const
        {
            return e.hasAttribute ("clip-path") || e.getStringAttribute ("style").contains ("clip-path")
                   || (sheetClips && e.hasAttribute ("class"));
        }

        void Walk (const juce::XmlElement& e, bool inheritedClip, bool insideClipPath)
        {
            const bool clipped = inheritedClip || NamesClip (e);
            const bool isClipPath = e.getTagNameWithoutNamespace().equalsIgnoreCase ("clipPath");
            if (clipped && (isClipPath || insideClipPath))
                problem = "clips a clip path";
            clippedElements += clipped ? 1 : 0;
            clipPathElements += insideClipPath ? 1 : 0;
            classElements += e.hasAttribute ("class") ? 1 : 0;

            for (auto* child = e.getFirstChildElement(); child != nullptr && problem.isEmpty(); child = child->getNextElement())
                Walk (*child, clipped, insideClipPath || isClipPath);
        }

        const juce::XmlElement& svg;
        juce::String styleSheet;
        bool sheetClips = false;
        juce::int64 clippedElements = 0, clipPathElements = 0, classElements = 0;
        juce::String problem;
    };

    juce::String CheckElements (juce::XmlElement& parent, const std::map<juce::String, const juce::XmlElement*>& ids)
    {
        for (auto* e : parent.getChildIterator())
        {
            TrimPathData (*e);
            DropDashes (*e);
            auto problem = CheckLinks (*e, ids);
            if (problem.isEmpty() && IsImage (*e))
                problem = CheckPicture (*e);
            if (problem.isEmpty())
                problem = CheckElements (*e, ids);
            if (problem.isNotEmpty())
                return problem;
        }
        return {};
    }
}

std::unique_ptr<juce::XmlElement> Read (const void* data, int size, juce::String& problem)
{
    problem.clear();
    if (data == nullptr || size <= 0)
    {
        problem = "empty";
        return {};
    }

    // Decoded the way JUCE's drawable loader decodes it (any byte-order mark honoured).
    const auto text = juce::String::createStringFromData (data, size);
    problem = MarkupCheck (std::string_view (text.toRawUTF8(), text.getNumBytesAsUTF8())).FindProblem();
    if (problem.isNotEmpty())
        return {};

    auto svg = juce::parseXMLIfTagMatches (text, "svg");
    if (svg == nullptr)
    {
        problem = "not an SVG document";
        return {};
    }

    std::map<juce::String, const juce::XmlElement*> ids;
    CollectIds (*svg, ids);
    problem = StyleCheck (*svg).FindProblem();
    if (problem.isEmpty())
        problem = CheckElements (*svg, ids);
    if (problem.isNotEmpty())
        return {};
    return svg;
}
}
