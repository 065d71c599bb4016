// Keeps one running copy of the standalone program per user and hands the command line of
// every later launch to it. The first copy listens on a local socket in a folder only the
// user can enter; a later launch finds it there, sends its whole command line and quits.
#pragma once

#include <juce_events/juce_events.h>
#include <functional>

class SingleInstanceChannel : private juce::Thread,
                              private juce::AsyncUpdater
{
public:
    // The socket in the given folder, which must belong to the user and be closed to others.
    SingleInstanceChannel (juce::File folder, const juce::String& programName);
    ~SingleInstanceChannel() override;

    enum class Outcome
    {
        listening,   // this is the first copy: later launches reach it
        handedOver,  // a running copy took the command line
        unavailable  // neither: the folder or the socket could not be used
    };

    // Hands the command line to a running copy, or else starts listening for later launches.
    Outcome Start (const juce::String& commandLine);

    // Called on the message thread with each command line a later launch sent.
    std::function<void (const juce::String&)> onCommandLine;

    // The user's runtime folder when it is safe, else a folder of the user's own in the
    // temporary folder (made with mode 0700); an invalid file when neither can be had.
    static juce::File DefaultFolder (const juce::String& programName);
    // Whether the folder is a real folder (not a link) of this user that nobody else may enter.
    static bool IsPrivateFolder (const juce::File& folder);

    juce::File GetSocketFile() const { return socketFile; }

private:
    void run() override;
    void handleAsyncUpdate() override;
    bool SendTo (const juce::String& commandLine);
    bool Listen();
    void Receive (int connection);

    juce::File folder;
    juce::File socketFile;
    juce::File lockFile;
    int listener = -1;

    juce::CriticalSection receivedLock;
    juce::StringArray received;

    JUCE_DECLARE_NON_COPYABLE (SingleInstanceChannel)
};
