// How presets and undo steps name a jack: a sub-jack by its multi-jack's name and its index
// there, a plain jack by its own control name with index -1. Handles are no use for this:
// they change from one session to the next.
#pragma once

#include <juce_core/juce_core.h>
#include "editor/cables/CableFormats.h"

class PSCore;
class PSJack;
class PSMultiJack;

namespace JackNames
{
    constexpr int PlainJackIndex = CableFormats::PlainJackIndex;

    struct JackName
    {
        juce::String name;
        int index = PlainJackIndex;
    };

    JackName NameOf (const PSJack& jack);
    // The control of that name as a multi-jack (also when the name first finds one of its
    // sub-jacks, which carry the same name); null when there is none.
    PSMultiJack* FindMultiJack (PSCore& core, const juce::String& name);
    // The jack a name stands for; null when it is gone.
    PSJack* Resolve (PSCore& core, const JackName& jackName);
}
