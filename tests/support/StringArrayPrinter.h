// Lines of text read as lines when a check fails.
#pragma once

#include <juce_core/juce_core.h>
#include <ostream>

// GoogleTest looks for a type's printer in the type's own namespace.
namespace juce
{
    inline void PrintTo (const StringArray& lines, std::ostream* os) { *os << "{ " << lines.joinIntoString (" | ") << " }"; }
}
