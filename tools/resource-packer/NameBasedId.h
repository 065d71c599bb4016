// Resource ids made from names, so a resource keeps its id from one build to the next.
#pragma once

#include <juce_core/juce_core.h>

namespace NameBasedId
{
    // The name-based UUID (version 5: SHA-1 of the namespace's 16 bytes followed by the
    // name's UTF-8 bytes) as dashed lower-case text.
    juce::String Make (const juce::Uuid& nameSpace, const juce::String& name);

    // The namespace of every id the resource packer makes.
    juce::String ForResource (const juce::String& name);
}
