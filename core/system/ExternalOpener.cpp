/*
 * Starts the desktop's opener on a checked web address, an existing folder or an existing file.
 * The public calls test their argument first, then hand it through one helper to the current
 * launcher, a replaceable function that normally starts a child process. That launcher is one
 * shared static, which ScopedLauncher swaps and puts back without a lock, so a swap must not
 * overlap an opening on another thread. A true result means that the launcher reported a start,
 * not that the user saw anything open.
 */
#include "ExternalOpener.h"
#include "core/logging/Log.h"
#include <memory>

namespace
{
    const juce::String desktopOpener { "xdg-open" };

    bool StartDesktopProcess (const juce::StringArray& arguments)
    {
        // Shared ownership: the waiting thread's copy keeps the process object alive after this
        // function has returned.
        auto process = std::make_shared<juce::ChildProcess>();
        // An argument list is run directly, with no shell to read it.
        if (! process->start (arguments, 0))
            return false;
        // Reaped on a thread of its own, so a finished opener leaves no zombie behind.
        juce::Thread::launch ([process] { process->waitForProcessToFinish (60000); });
        return true;
    }

    ExternalOpener::Launcher& CurrentLauncher()
    {
        static ExternalOpener::Launcher launcher { StartDesktopProcess };
        return launcher;
    }

    bool IsHostCharacter (juce::juce_wchar c)
    {
        // The colon and brackets admit ports and IPv6 hosts such as "[::1]:81". "@" is absent, so
        // an address with a user name before its host is refused.
        return juce::CharacterFunctions::isLetterOrDigit (c) || c == '.' || c == '-' || c == ':'
               || c == '[' || c == ']';
    }

    bool LaunchOpenerWith (const juce::String& argument)
    {
        if (CurrentLauncher() (juce::StringArray { desktopOpener, argument }))
            return true;
        LogText ("ExternalOpener: " + desktopOpener + " could not be started for " + argument);
        return false;
    }
}

namespace ExternalOpener
{
    bool IsSafeAddress (const juce::String& address)
    {
        const juce::String scheme ("https://");
        if (! address.startsWithIgnoreCase (scheme))
            return false;

        for (auto p = address.getCharPointer(); ! p.isEmpty(); ++p)
        {
            const auto c = *p;
            if (c <= ' ' || c == 0x7f || c == '"' || c == '\'' || c == '$' || c == '`' || c == '\\'
                || juce::CharacterFunctions::isWhitespace (c))
                return false;
        }

        // With the scheme gone, "ab.cd:81/x?y" leaves the host "ab.cd:81". All three cuts are
        // needed, because a query or fragment may follow the host with no slash between.
        const auto rest = address.substring (scheme.length());
        const auto host = rest.upToFirstOccurrenceOf ("/", false, false)
                              .upToFirstOccurrenceOf ("?", false, false)
                              .upToFirstOccurrenceOf ("#", false, false);
        if (host.isEmpty() || host.startsWithChar ('.') || host.startsWithChar (':'))
            return false;
        for (auto p = host.getCharPointer(); ! p.isEmpty(); ++p)
            if (! IsHostCharacter (*p))
                return false;
        return true;
    }

    bool OpenAddress (const juce::String& address, const juce::String& fallback)
    {
        if (IsSafeAddress (address))
            return LaunchOpenerWith (address);

        // An empty fallback lacks the scheme and fails here, so passing one turns the second try
        // off.
        if (IsSafeAddress (fallback))
        {
            LogText ("ExternalOpener: refused the address \"" + address + "\"; opening " + fallback + " instead");
            return LaunchOpenerWith (fallback);
        }
        LogText ("ExternalOpener: refused the address \"" + address + "\"");
        return false;
    }

    bool OpenFolder (const juce::File& folder)
    {
        if (folder == juce::File() || ! folder.isDirectory())
        {
            LogText ("ExternalOpener: no folder to open at \"" + folder.getFullPathName() + "\"");
            return false;
        }
        // A full path is absolute and begins with "/", so the opener cannot take it for an option.
        return LaunchOpenerWith (folder.getFullPathName());
    }

    bool OpenFile (const juce::File& file)
    {
        if (file == juce::File() || ! file.existsAsFile())
        {
            LogText ("ExternalOpener: no file to open at \"" + file.getFullPathName() + "\"");
            return false;
        }
        return LaunchOpenerWith (file.getFullPathName());
    }

    // Nested replacements must end in reverse order, since each puts back the launcher it found.
    ScopedLauncher::ScopedLauncher (Launcher replacement)
        : previous (std::exchange (CurrentLauncher(), std::move (replacement)))
    {
    }

    ScopedLauncher::~ScopedLauncher()
    {
        CurrentLauncher() = std::move (previous);
    }
}
