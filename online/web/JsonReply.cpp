#include "JsonReply.h"
#include "core/text/StrictUtf8.h"

namespace JsonReply
{
    int NestingDepth (const juce::String& body)
    {
        int depth = 0, deepest = 0;
        bool inString = false, escaped = false;
        for (auto* p = body.toRawUTF8(); *p != 0; ++p)
        {
            const auto c = *p;
            if (inString)
            {
                if (escaped)
                    escaped = false;
                else if (c == '\\')
                    escaped = true;
                else if (c == '"')
                    inString = false;
            }
            else if (c == '"')
                inString = true;
            else if (c == '[' || c == '{')
                deepest = juce::jmax (deepest, ++depth);
            else if (c == ']' || c == '}')
                --depth;
        }
        return deepest;
    }

    juce::var Parse (const juce::String& body)
    {
        // JUCE turns malformed UTF-8 into characters past U+10FFFF, which it then writes in
        // a form no reader takes back: the catalogue's cache made from such a reply would be
        // refused at the next start.
        if (! StrictUtf8::IsValid (body))
            return {};
        if (NestingDepth (body) > maxDepth)
            return {};
        juce::var parsed;
        if (juce::JSON::parse (body, parsed).failed())
            return {};
        return parsed;
    }
}
