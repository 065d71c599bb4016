// JUCE's XML reader never returns from a processing instruction that text follows inside an
// element ("<a><?x?>b</a>": it rolls back to the instruction, skips it, and finds the same
// text again, for ever). The XML files this program writes hold no instruction after the
// declaration at their start, so their readers refuse a text that does before JUCE reads it.
#pragma once

#include <juce_core/juce_core.h>

namespace SafeXmlText
{
    // True when an instruction ("<?") stands anywhere after the leading declarations,
    // comments and white space.
    inline bool HasInstructionAfterProlog (const juce::String& text)
    {
        auto rest = text.trimStart();
        for (;;)
        {
            const bool instruction = rest.startsWith ("<?");
            if (! instruction && ! rest.startsWith ("<!--"))
                return rest.contains ("<?");
            const int end = rest.indexOf (2, instruction ? "?>" : "-->");
            // Unterminated, it ends JUCE's reading like any text that runs out.
            if (end < 0)
                return false;
            rest = rest.substring (end + (instruction ? 2 : 3)).trimStart();
        }
    }
}
