// The one way the shell opens something outside itself for the user: a web address in
// the browser or a folder in the file manager. JUCE's own launchers hand the text to a
// shell on Linux, where "$(...)" and backticks inside an address run commands; here only
// checked text reaches the desktop's opener, as one argument of its own, never a shell.
#pragma once

#include <juce_core/juce_core.h>
#include <functional>

namespace ExternalOpener
{
    // The maker's home page: where a missing or refused address leads instead.
    inline const juce::String MakerAddress { "https://www.tavrenaudio.com/" };
    // The maker's online documentation: Help's page when the catalogue names none.
    inline const juce::String DocumentationAddress { "https://www.tavrenaudio.com/docs/" };

    // Opens an absolute https:// address with a host and no quote, "$", backtick,
    // backslash, blank or control character. Anything else opens the fallback when that
    // passes the same test, or nothing; either way with one log line. Returns whether an
    // opener was started.
    bool OpenAddress (const juce::String& address, const juce::String& fallback = MakerAddress);

    // Opens a folder that exists; anything else does nothing but log a line.
    bool OpenFolder (const juce::File& folder);
    // Opens a file that exists with the desktop's program for its type (a sound plays in
    // the user's player); anything else does nothing but log a line.
    bool OpenFile (const juce::File& file);

    bool IsSafeAddress (const juce::String& address);

    // Starts a program from an argument list (the program first) and says whether it started.
    using Launcher = std::function<bool (const juce::StringArray& arguments)>;

    // Tests put a recording launcher in place of the real one while this lives.
    class ScopedLauncher
    {
    public:
        explicit ScopedLauncher (Launcher replacement);
        ~ScopedLauncher();

    private:
        Launcher previous;
        JUCE_DECLARE_NON_COPYABLE (ScopedLauncher)
    };
}
