// The bearer token of the web service: the user's own, kept in a file of the user's
// settings folder that only the user can read. Nothing is built into the program, and
// without a usable token the client sends nothing.
#pragma once

#include <juce_core/juce_core.h>

namespace AccessToken
{
    // "web-service-token" in the product's "Settings" folder.
    juce::File TokenFile();

    // The token the file holds, or empty with the reason in problem (which never quotes
    // the file's content): no file, a file others may read, or text that is not one plain
    // token (header separators could smuggle lines into a request).
    juce::String Read (const juce::File& file, juce::String& problem);

    // A token of printable characters without blanks, of a sane length.
    bool IsUsable (const juce::String& token);
}
