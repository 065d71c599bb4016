// SVG text from the module's resource file, checked before JUCE's SVG parser sees it. JUCE's
// XML reader loops for ever or reads past the text on some malformed markup; its XML reader
// and SVG parser recurse without limit, so deep nesting, an element that reaches itself
// through its links or its clip path, and entities defined through other entities exhaust
// the stack; its path reader overruns some path data and its dash stroker can loop for
// ever. The SVG parser also reads a linked picture file from wherever the link points, and
// decodes embedded pictures with decoders that crash on damaged ones. So only plain,
// well-formed documents are handed on, with those parts made safe or refused.
#pragma once

#include <juce_core/juce_core.h>

namespace SvgDocument
{
    // JUCE's parser looks every style up through all enclosing elements, so its work grows
    // with both; pictures for controls need far less.
    constexpr int MaxDepth = 64;
    constexpr int MaxElements = 20000;
    constexpr int MaxLinkChain = 64;
    // What the entities of a document type may expand to in all, in characters.
    constexpr juce::int64 MaxEntityExpansion = 16 * 1024 * 1024;

    // The "svg" document element, ready for Drawable::createFromSVG: embedded pictures
    // decoded safely and encoded afresh, path data endings JUCE would overrun trimmed, line
    // dashes dropped. Null, with the reason in problem, when the bytes are not an SVG
    // document JUCE can parse safely.
    std::unique_ptr<juce::XmlElement> Read (const void* data, int size, juce::String& problem);
}
