// An environment variable set (or removed) for the scope only.
#pragma once

#include <juce_core/juce_core.h>
#include <cstdlib>
#include <optional>

struct ScopedEnvironment
{
    ScopedEnvironment (const char* variableName, std::optional<juce::String> value) : name (variableName)
    {
        // Copied before the change below, since setenv may invalidate the pointer from getenv.
        if (const char* old = std::getenv (name))
            previous = juce::String (juce::CharPointer_UTF8 (old));
        if (value.has_value())
            setenv (name, value->toRawUTF8(), 1);
        else
            unsetenv (name);
    }

    ~ScopedEnvironment()
    {
        // A variable that was absent is removed again, not left empty. Nested scopes must end in
        // reverse order.
        if (previous.has_value())
            setenv (name, previous->toRawUTF8(), 1);
        else
            unsetenv (name);
    }

    // Only the pointer is kept, so the text must outlive this object, as a literal does.
    const char* name;
    std::optional<juce::String> previous;
};
