// The standalone program's application object: it keeps one running copy per user, takes
// the command line of the first launch and of every later one, makes the main window (and
// with it the instrument and its devices), places the window where the user left it,
// composes its title and handles requests to quit.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "app/standalone/PSStandaloneFilterWindow.h"

class SingleInstanceChannel;

class PSStandaloneFilterApp : public juce::JUCEApplication,
                              public juce::ActionBroadcaster
{
public:
    PSStandaloneFilterApp();
    ~PSStandaloneFilterApp() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    // One copy per user is kept by the instance channel. JUCE's own check would keep one
    // copy per machine (its lock lies in /var/tmp) and drop the later launch's command line.
    bool moreThanOneInstanceAllowed() override { return true; }
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;
    void systemRequestedQuit() override;
    void memoryWarningReceived() override {}
    bool backButtonPressed() override { return false; }
    // A later launch hands its command line over here and ends before any window exists.
    bool initialiseApp() override;

    virtual PSStandaloneFilterWindow* createWindow();

    void UpdateWindowTitle();
    void SetMaximiseButton (bool show);
    PSStandaloneFilterWindow* GetMainWindow() const { return mainWindow.get(); }

    // The tokens of the latest non-empty command line, quotes kept.
    juce::StringArray CommandLineTokens;

private:
    void HandleCommandLine (const juce::String& commandLine);

    std::unique_ptr<PSStandaloneFilterWindow> mainWindow;
    std::unique_ptr<SingleInstanceChannel> instanceChannel;

    JUCE_DECLARE_NON_COPYABLE (PSStandaloneFilterApp)
};

namespace StandaloneText
{
    // "Zentha 1.0.8", then " (B12)" for a catalogue build above 0 and " (TEST SERVER!)".
    juce::String WindowTitle (const juce::String& name, const juce::String& version, int build, bool testServer);
    // Blank, newline, return and tab break tokens; a double-quoted part stays one token
    // with its quotes.
    juce::StringArray CommandLineTokens (const juce::String& commandLine);
}
