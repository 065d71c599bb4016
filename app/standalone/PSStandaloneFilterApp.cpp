/*
 * Runs the program around one main window, from launch to quit. initialiseApp first tries to hand
 * its command line to a copy that is already running; a launch that is not handed over goes on to
 * initialise, which builds, places and names the window. Command lines from later launches come in
 * through instanceChannel and take the same path as the first, HandleCommandLine. shutdown takes
 * things down in a fixed order: channel, stored position, window.
 */
#include "app/standalone/PSStandaloneFilterApp.h"
#include "core/host/StandaloneWindowOptions.h"
#include "app/standalone/SingleInstanceChannel.h"
#include "core/logging/Log.h"
#include "core/PSPrefs.h"
#include "core/ProcessWide.h"
#include "online/client/PSInternet.h"
#include <juce_audio_processors/juce_audio_processors.h>

namespace StandaloneText
{
// Empty or zero parts leave no gap: "Name", "1.2", 7 and true give "Name 1.2 (B7) (TEST SERVER!)",
// while an empty version, build 0 and false leave just "Name".
juce::String WindowTitle (const juce::String& name, const juce::String& version, int build, bool testServer)
{
    auto title = name;
    if (version.isNotEmpty())
        title << " " << version;
    if (build > 0)
        title << " (B" << build << ")";
    if (testServer)
        title << " (TEST SERVER!)";
    return title;
}

juce::StringArray CommandLineTokens (const juce::String& commandLine)
{
    juce::StringArray tokens;
    // Quotes keep spaces inside one token and stay part of it, so --open "My File" gives two
    // tokens, the second with its quote marks. Two spaces in a row give an empty token between
    // them.
    tokens.addTokens (commandLine, " \n\r\t", "\"");
    return tokens;
}
}

namespace
{
    const juce::String newCommandLineMessage ("APP_NEW_COMMAND_LINE");
    constexpr int quitRetryMs = 100;

    // The build of this product that the maker's catalogue records as installed.
    int CataloguePluginBuild()
    {
        auto* client = ProcessWide<PSInternet>::Get();
        return client != nullptr ? client->GetCatalog().GetPluginProduct().revisionNumber : 0;
    }
}

PSStandaloneFilterApp::PSStandaloneFilterApp()
{
    // Set before the window and its processor exist, so that code asking JUCE for the wrapper type
    // finds it.
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;
}

PSStandaloneFilterApp::~PSStandaloneFilterApp() = default;

const juce::String PSStandaloneFilterApp::getApplicationName()    { return JucePlugin_Name; }
const juce::String PSStandaloneFilterApp::getApplicationVersion() { return JucePlugin_VersionString; }

bool PSStandaloneFilterApp::initialiseApp()
{
    const auto name = getApplicationName();
    instanceChannel = std::make_unique<SingleInstanceChannel> (SingleInstanceChannel::DefaultFolder (name), name);
    // Comes before JUCE's own step, which calls initialise: returning false here ends the process
    // with no window made.
    if (instanceChannel->Start (getCommandLineParameters()) == SingleInstanceChannel::Outcome::handedOver)
    {
        instanceChannel.reset();
        return false;
    }
    instanceChannel->onCommandLine = [this] (const juce::String& commandLine) { anotherInstanceStarted (commandLine); };
    // JUCE's GUI application adds nothing to this step outside macOS.
    return juce::JUCEApplicationBase::initialiseApp();
}

void PSStandaloneFilterApp::initialise (const juce::String& commandLine)
{
    HandleCommandLine (commandLine);

    mainWindow.reset (createWindow());

    const auto* prefs = PSPrefs::GetInstance();
    // -1 in either value means that no position is stored: -1 and 200 centres the window.
    if (prefs->WindowX != -1 && prefs->WindowY != -1)
    {
        juce::Array<juce::Rectangle<int>> userAreas;
        for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
            userAreas.add (display.userArea);
        const auto stored = mainWindow->getBounds().withPosition (prefs->WindowX, prefs->WindowY);
        mainWindow->setBounds (PSStandaloneFilterWindow::KeepOnDisplays (stored, userAreas));
    }
    else if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
    {
        mainWindow->setBounds (display->userArea.withSizeKeepingCentre (mainWindow->getWidth(), mainWindow->getHeight()));
    }

    mainWindow->setVisible (true);
    UpdateWindowTitle();
}

PSStandaloneFilterWindow* PSStandaloneFilterApp::createWindow()
{
    const auto background = juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId);
    return new PSStandaloneFilterWindow (getApplicationName(), background);
}

void PSStandaloneFilterApp::shutdown()
{
    // Later launches start a copy of their own from here on.
    instanceChannel.reset();

    // A maximised window leaves the place stored before. The position must be written before
    // mainWindow.reset(), or the save made there would miss it.
    if (mainWindow != nullptr && ! mainWindow->IsMaximised())
    {
        auto* prefs = PSPrefs::GetInstance();
        prefs->WindowX = mainWindow->getX();
        prefs->WindowY = mainWindow->getY();
    }
    // The processor goes with the window and saves the settings as it goes.
    mainWindow.reset();
}

void PSStandaloneFilterApp::anotherInstanceStarted (const juce::String& commandLine)
{
    if (commandLine.isNotEmpty())
        LogText ("Command line from another launch: " + commandLine);
    HandleCommandLine (commandLine);
}

void PSStandaloneFilterApp::HandleCommandLine (const juce::String& commandLine)
{
    if (commandLine.isEmpty())
        return;
    // The message carries no tokens itself, so they must be in place before it is sent. An empty
    // command line leaves the earlier tokens as they were.
    CommandLineTokens = StandaloneText::CommandLineTokens (commandLine);
    sendActionMessage (newCommandLineMessage);
}

void PSStandaloneFilterApp::systemRequestedQuit()
{
    auto& modal = *juce::ModalComponentManager::getInstance();
    // Safe pointers, because closing one component may delete another that is still in the list.
    juce::Array<juce::Component::SafePointer<juce::Component>> open;
    for (int i = 0; i < modal.getNumModalComponents(); ++i)
        open.add (modal.getModalComponent (i));

    // Newest first; they leave the modal state one by one, so quitting waits a little.
    for (auto& component : open)
        if (component != nullptr)
            component->exitModalState (0);

    if (! open.isEmpty())
    {
        // This repeats every 100 ms until no modal component is open. The application is looked up
        // again, since it may be gone by then.
        juce::Timer::callAfterDelay (quitRetryMs, []
        {
            if (auto* app = juce::JUCEApplicationBase::getInstance())
                app->systemRequestedQuit();
        });
        return;
    }
    quit();
}

void PSStandaloneFilterApp::UpdateWindowTitle()
{
    if (mainWindow == nullptr)
        return;
    const auto* prefs = PSPrefs::GetInstance();
    mainWindow->setName (StandaloneText::WindowTitle (prefs->DisplayName, prefs->Version, CataloguePluginBuild(),
                                                      prefs->UseTestServer));
}

void PSStandaloneFilterApp::SetMaximiseButton (bool show)
{
    // Stored even without a window; an existing one is changed at once.
    StandaloneWindowOptions::MaximiseButton = show;
    if (mainWindow != nullptr)
        mainWindow->ShowMaximiseButton (show);
}
