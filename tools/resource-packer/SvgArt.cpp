/*
 * Prepares SVG panel art in two stages: text templates first, then a parsed picture. The
 * placeholder functions share one scanner, which rejects malformed names while listing or filling
 * them. Picture does no filling itself, so a template has to go through FillPlaceholders before
 * its text is handed to the constructor. The constructor checks the size, then replaces each text
 * element with a path built from the supplied fonts, and test-parses the result. ToText and
 * RenderPng both work from that converted tree, so neither needs the fonts again. Bad input is
 * reported by throwing SvgArt::Error.
 */
#include "SvgArt.h"

#include <map>

namespace
{
    // Accepts letters, digits, underscore and hyphen. An empty name passes through the loop
    // untouched, so the final test is what rejects it.
    bool isPlaceholderName (const juce::String& name)
    {
        for (auto c = name.getCharPointer(); ! c.isEmpty(); ++c)
            if (! juce::CharacterFunctions::isLetterOrDigit (*c) && *c != '_' && *c != '-')
                return false;
        return name.isNotEmpty();
    }

    // Calls found (start, end, name) for every ${name}; end is one past the closing brace.
    template <typename Found>
    void forEachPlaceholder (const juce::String& text, Found&& found)
    {
        // Resuming two characters on cannot land inside the name just accepted, because a valid
        // name holds neither "$" nor "{". A "$" without a brace is ordinary text.
        for (int start = text.indexOf ("${"); start >= 0; start = text.indexOf (start + 2, "${"))
        {
            const int close = text.indexOfChar (start + 2, '}');
            // An unclosed placeholder becomes an empty name, so the check below rejects it
            // together with "${}" and names holding illegal characters.
            const auto name = close < 0 ? juce::String() : text.substring (start + 2, close);
            if (! isPlaceholderName (name))
                throw SvgArt::Error { "malformed placeholder at \"" + text.substring (start, start + 20) + "\"" };
            // Earlier placeholders have already been reported when a later one turns out
            // malformed, so a callback may run before the throw.
            found (start, close + 1, name);
        }
    }

    // Two decimals are far below a pixel at any zoom the host offers.
    juce::String formatNumber (float value)
    {
        auto text = juce::String (juce::roundToInt (value * 100.0f) / 100.0, 2);
        // Zeros are trimmed only after a decimal point, which stops the trimming: "100.00" becomes
        // "100." and then "100", not "1". Likewise 12.5 goes from "12.50" to "12.5".
        if (text.containsChar ('.'))
            text = text.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");
        return text == "-0" ? juce::String ("0") : text;
    }

    // Writes absolute commands separated by spaces, such as "M 0 0 L 10 2.5 Z". Any offset or
    // scale must already be applied to the path, since the rounding to two decimals happens here.
    juce::String toSvgPathData (const juce::Path& path)
    {
        juce::StringArray parts;
        auto point = [&parts] (float x, float y) { parts.add (formatNumber (x)); parts.add (formatNumber (y)); };

        for (juce::Path::Iterator element (path); element.next();)
        {
            switch (element.elementType)
            {
                case juce::Path::Iterator::startNewSubPath: parts.add ("M"); point (element.x1, element.y1); break;
                case juce::Path::Iterator::lineTo:          parts.add ("L"); point (element.x1, element.y1); break;
                case juce::Path::Iterator::quadraticTo:
                    parts.add ("Q"); point (element.x1, element.y1); point (element.x2, element.y2);
                    break;
                case juce::Path::Iterator::cubicTo:
                    parts.add ("C"); point (element.x1, element.y1); point (element.x2, element.y2); point (element.x3, element.y3);
                    break;
                case juce::Path::Iterator::closePath:       parts.add ("Z"); break;
                default: break;
            }
        }
        return parts.joinIntoString (" ");
    }

    // The glyph outlines of one <text> element, placed as an SVG renderer places them.
    // font-size follows JUCE's own SVG reader (the font's ascent-based point height);
    // letter-spacing is extra space after every glyph but the last.
    const juce::StringArray textAttributes { "font-family", "font-size", "font-weight", "font-style",
                                             "text-anchor", "letter-spacing" };

    // Text attributes apply to a <text> from the element itself or the nearest group that sets them.
    using TextStyle = std::map<juce::String, juce::String>;

    // Takes the style by value, so each element changes its own copy and siblings never see one
    // another's settings. Overwriting the inherited entry is what makes the nearest setting win.
    TextStyle withOwnStyle (TextStyle style, const juce::XmlElement& element)
    {
        for (const auto& name : textAttributes)
            if (element.hasAttribute (name))
                style[name] = element.getStringAttribute (name);
        return style;
    }

    juce::String styleOf (const TextStyle& style, const char* name, const char* fallback)
    {
        const auto found = style.find (name);
        return found == style.end() ? juce::String (fallback) : found->second;
    }

    std::unique_ptr<juce::XmlElement> outlineText (const juce::XmlElement& text, const TextStyle& style,
                                                   const SvgArt::Fonts& fonts)
    {
        const auto content = text.getAllSubText().trim();
        const auto where = "text \"" + content + "\": ";
        // getAllSubText also gathers the text of nested elements, which would lose their own
        // position and style, so such children are refused rather than flattened.
        for (const auto* child : text.getChildIterator())
            if (! child->isTextElement())
                throw SvgArt::Error { where + "elements inside <text> are not supported" };

        // The lookup is in lower case, so the keys of the font map must be lower case too. The
        // value is matched as one name; a comma-separated fallback list is not split.
        const auto family = styleOf (style, "font-family", "").unquoted().trim();
        const auto font = fonts.find (family.toLowerCase());
        if (font == fonts.end())
            throw SvgArt::Error { where + "font-family \"" + family + "\" is not one of the packed fonts" };

        const auto anchor = styleOf (style, "text-anchor", "start");
        if (anchor != "start" && anchor != "middle" && anchor != "end")
            throw SvgArt::Error { where + "text-anchor \"" + anchor + "\" is not start, middle or end" };

        auto& typeface = *font->second;
        // Glyph outlines and offsets come in units of the font height, so the point size is
        // converted first. With a factor of 0.8, font-size 16 gives a height of 20.
        const float height = styleOf (style, "font-size", "16").getFloatValue() / typeface.getHeightToPointsFactor();
        const float spacing = styleOf (style, "letter-spacing", "0").getFloatValue();

        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        typeface.getGlyphPositions (content, glyphs, offsets);

        juce::Path outline;
        for (int i = 0; i < glyphs.size(); ++i)
        {
            juce::Path glyph;
            typeface.getOutlineForGlyph (glyphs[i], glyph);
            // Offsets scale with the height but letter-spacing is already in SVG units. At height
            // 20 and spacing 2, the second glyph with offset 0.5 starts at 0.5 * 20 + 1 * 2 = 12.
            outline.addPath (glyph, juce::AffineTransform::scale (height)
                                        .translated (offsets[i] * height + (float) i * spacing, 0.0f));
        }

        // The offsets hold one entry more than the glyphs, the last being the end of the text. Two
        // glyphs ending at 1.1, with height 20 and spacing 2, are 22 + 2 = 24 wide; "middle" at x
        // 100 then starts at 88.
        const float width = glyphs.isEmpty() ? 0.0f : offsets.getLast() * height + (float) (glyphs.size() - 1) * spacing;
        const float shift = anchor == "middle" ? -width / 2.0f : anchor == "end" ? -width : 0.0f;
        outline.applyTransform (juce::AffineTransform::translation ((float) text.getDoubleAttribute ("x") + shift,
                                                                    (float) text.getDoubleAttribute ("y")));

        // Attributes such as fill or transform carry over to the path. Position and text
        // attributes are dropped because the outline already includes their effect.
        auto path = std::make_unique<juce::XmlElement> ("path");
        for (int i = 0; i < text.getNumAttributes(); ++i)
            if (! textAttributes.contains (text.getAttributeName (i)) && text.getAttributeName (i) != "x"
                && text.getAttributeName (i) != "y")
                path->setAttribute (text.getAttributeName (i), text.getAttributeValue (i));
        path->setAttribute ("d", toSvgPathData (outline));
        return path;
    }

    // Walks the tree depth first, passing each element's merged style down. The parent's own
    // attributes are not read here, so the caller must include them in parentStyle.
    void outlineTextBelow (juce::XmlElement& parent, const TextStyle& parentStyle, const SvgArt::Fonts& fonts)
    {
        // The text attributes stay on the groups; JUCE ignores them on paths.
        for (auto* child = parent.getFirstChildElement(); child != nullptr;)
        {
            // Fetched before the replacement, which deletes the old child. The new path is
            // complete by then, and release() hands its ownership to the parent.
            auto* next = child->getNextElement();
            const auto style = withOwnStyle (parentStyle, *child);
            if (child->hasTagName ("text"))
                parent.replaceChildElement (child, outlineText (*child, style, fonts).release());
            else
                outlineTextBelow (*child, style, fonts);
            child = next;
        }
    }

    juce::Rectangle<float> checkedViewBox (const juce::XmlElement& svg)
    {
        if (! svg.hasTagName ("svg"))
            throw SvgArt::Error { "the root element is <" + svg.getTagName() + ">, not <svg>" };

        juce::StringArray numbers;
        numbers.addTokens (svg.getStringAttribute ("viewBox").replaceCharacter (',', ' '), " ", "");
        // A separator like ", " turns into two spaces and yields an empty token, which must go
        // before the count is checked.
        numbers.removeEmptyStrings();
        if (numbers.size() != 4)
            throw SvgArt::Error { "the <svg> needs a viewBox of four numbers" };

        const juce::Rectangle<float> box (numbers[0].getFloatValue(), numbers[1].getFloatValue(),
                                          numbers[2].getFloatValue(), numbers[3].getFloatValue());
        // Allows a plain number with or without "px", so "200" and "200px" both match 200, while
        // "50%" and "10mm" fail. A missing attribute reads as 0 and does not match.
        const auto sizeMatches = [] (const juce::String& attribute, float expected)
        {
            return attribute.trimCharactersAtEnd ("px").containsOnly ("0123456789.")
                && std::abs (attribute.getFloatValue() - expected) < 0.001f;
        };
        if (box.isEmpty()
            || ! sizeMatches (svg.getStringAttribute ("width"), box.getWidth())
            || ! sizeMatches (svg.getStringAttribute ("height"), box.getHeight()))
            throw SvgArt::Error { "the <svg> width and height must equal its viewBox size" };
        return box;
    }
}

// Lists each name once, in order of first appearance.
juce::StringArray SvgArt::PlaceholderNames (const juce::String& text)
{
    juce::StringArray names;
    forEachPlaceholder (text, [&names] (int, int, const juce::String& name) { names.addIfNotAlreadyThere (name); });
    return names;
}

// Scans the original text, not the result, so a "${" inside a value is not expanded. For "a${x}b"
// with x = 1, the callback gets 1 and 5, appends "a" and "1", and the tail "b" follows at the end.
juce::String SvgArt::FillPlaceholders (const juce::String& text, const Values& values)
{
    juce::String filled;
    int copied = 0;
    forEachPlaceholder (text, [&] (int start, int end, const juce::String& name)
    {
        const auto value = values.find (name);
        if (value == values.end())
            throw Error { "no value for the placeholder ${" + name + "}" };
        filled << text.substring (copied, start) << value->second;
        copied = end;
    });
    return filled + text.substring (copied);
}

SvgArt::Picture::Picture (const juce::String& svgText, const Fonts& fonts)
{
    juce::XmlDocument document (svgText);
    svg = document.getDocumentElement();
    if (svg == nullptr)
        throw Error { "not well-formed XML: " + document.getLastParseError() };

    viewBox = checkedViewBox (*svg);
    // The root's own text attributes are merged here because the walk starts at its children. If a
    // text fails halfway, the throw leaves no Picture with a partly converted tree.
    outlineTextBelow (*svg, withOwnStyle ({}, *svg), fonts);

    // The drawable is discarded; this proves the converted tree can be drawn, which RenderPng
    // relies on when it uses its drawable without a null check.
    if (juce::Drawable::createFromSVG (*svg) == nullptr)
        throw Error { "JUCE cannot draw this SVG" };
}

juce::String SvgArt::Picture::ToText() const
{
    return svg->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}

juce::MemoryBlock SvgArt::Picture::RenderPng (float scale) const
{
    const auto drawable = juce::Drawable::createFromSVG (*svg);
    // The pixel size is the scaled viewBox rounded to whole pixels, so a width of 100.5 at scale 2
    // gives 201. The image starts transparent and uses JUCE's software renderer instead of the
    // platform's native image type.
    juce::Image image (juce::Image::ARGB, juce::roundToInt (viewBox.getWidth() * scale),
                       juce::roundToInt (viewBox.getHeight() * scale), true, juce::SoftwareImageType());
    {
        // The inner scope destroys the graphics context, finishing its drawing, before the image
        // is encoded.
        juce::Graphics g (image);
        drawable->draw (g, 1.0f, juce::AffineTransform::translation (-viewBox.getX(), -viewBox.getY()).scaled (scale));
    }

    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (image, png);
    return png.getMemoryBlock();
}
