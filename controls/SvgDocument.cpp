#include "SvgDocument.h"
#include "PictureDecoder.h"
#include <algorithm>
#include <map>
#include <set>
#include <string_view>

namespace SvgDocument
{
namespace
{
    // Walks the markup the way JUCE's XML reader does, before it does: the nesting depth of
    // elements (comments, CDATA, processing instructions and quoted attribute values do
    // not count), and a document type whose entities refer to other entities or could
    // expand past the limit.
    juce::String CheckMarkup (std::string_view text)
    {
        size_t i = 0;
        int depth = 0;
        size_t subsetLength = 0;
        const auto skipPast = [&] (std::string_view end)
        {
            const auto found = text.find (end, i);
            i = found == std::string_view::npos ? text.size() : found + end.size();
        };

        while ((i = text.find ('<', i)) != std::string_view::npos && ++i < text.size())
        {
            if (text.compare (i, 3, "!--") == 0)
            {
                skipPast ("-->");
            }
            else if (text.compare (i, 8, "![CDATA[") == 0)
            {
                skipPast ("]]>");
            }
            else if (text[i] == '?')
            {
                skipPast ("?>");
            }
            else if (text[i] == '!')
            {
                // A document type ends where its angle brackets balance.
                const auto start = i;
                for (int open = 1; open > 0 && i < text.size(); ++i)
                    open += text[i] == '<' ? 1 : text[i] == '>' ? -1 : 0;

                const auto declaration = text.substr (start, i - start);
                const auto subsetStart = declaration.find ('[');
                const auto subsetEnd = declaration.rfind (']');
                if (subsetStart != std::string_view::npos && subsetEnd != std::string_view::npos && subsetEnd > subsetStart)
                {
                    if (declaration.find ('&') != std::string_view::npos)
                        return "defines entities through other entities";
                    subsetLength += subsetEnd - subsetStart;
                }
            }
            else if (text[i] == '/')
            {
                depth = juce::jmax (0, depth - 1);
                skipPast (">");
            }
            else
            {
                char quote = 0;
                for (; i < text.size() && (quote != 0 || text[i] != '>'); ++i)
                {
                    if (quote != 0)
                        quote = text[i] == quote ? 0 : quote;
                    else if (text[i] == '"' || text[i] == '\'')
                        quote = text[i];
                }
                const bool selfClosing = i < text.size() && text[i - 1] == '/';
                if (! selfClosing && ++depth > MaxDepth)
                    return "nests elements more than " + juce::String (MaxDepth) + " deep";
            }
        }

        // Every reference could expand to any entity of the document type.
        if (subsetLength > 0)
        {
            const auto references = (juce::int64) std::count (text.begin(), text.end(), '&');
            if (references * (juce::int64) subsetLength > MaxEntityExpansion)
                return "has entities that expand too far";
        }
        return {};
    }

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

    juce::String CheckElements (juce::XmlElement& parent, const std::map<juce::String, const juce::XmlElement*>& ids)
    {
        for (auto* e : parent.getChildIterator())
        {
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
    problem = CheckMarkup (std::string_view (text.toRawUTF8(), text.getNumBytesAsUTF8()));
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
    problem = CheckElements (*svg, ids);
    if (problem.isNotEmpty())
        return {};
    return svg;
}
}
