#include "app/standalone/PSStandaloneFilterWindow.h"
#include "core/host/StandaloneWindowOptions.h"
#include "app/standalone/PSStandaloneFilterApp.h"
#include "core/PSCore.h"
#include "core/PSPrefs.h"
#include "core/processor/PspluginAudioProcessor.h"
#include "editor/GuiManager.h"

namespace
{
    constexpr int normalButtons = juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton;

    // The application's main window, once the application has stored it.
    PSStandaloneFilterWindow* MainWindow()
    {
        auto* app = dynamic_cast<PSStandaloneFilterApp*> (juce::JUCEApplicationBase::getInstance());
        return app != nullptr ? app->GetMainWindow() : nullptr;
    }
}

PSStandaloneFilterWindow::PSStandaloneFilterWindow (const juce::String& title, juce::Colour backgroundColour)
    : juce::DocumentWindow (title, backgroundColour, normalButtons, true)
{
    setTitleBarButtonsRequired (normalButtons, false);
    setUsingNativeTitleBar (true);

    pluginHolder = std::make_unique<PSStandalonePluginHolder>();
    setContentOwned (new MainContentComponent (*this), true);

    // The module may have asked for the button while its instance was being made above.
    if (StandaloneWindowOptions::MaximiseButton)
        ShowMaximiseButton (true);
}

PSStandaloneFilterWindow::~PSStandaloneFilterWindow()
{
    // No audio callback reaches the processor from here on.
    pluginHolder->stopPlaying();
    clearContentComponent();
    pluginHolder.reset();
}

void PSStandaloneFilterWindow::moved()
{
    auto* main = MainWindow();
    if (main == nullptr || main->IsMaximised())
        return;
    auto* prefs = PSPrefs::GetInstance();
    prefs->WindowX = main->getX();
    prefs->WindowY = main->getY();
}

void PSStandaloneFilterWindow::closeButtonPressed()
{
    // The editor may keep the program open while downloads run.
    auto* processor = pluginHolder != nullptr ? pluginHolder->getProcessor() : nullptr;
    auto* core = processor != nullptr ? processor->GetCore() : nullptr;
    if (core != nullptr && core->Gui != nullptr && ! core->Gui->OkToQuit())
        return;
    juce::JUCEApplicationBase::quit();
}

void PSStandaloneFilterWindow::focusGained (FocusChangeType)
{
    // Activated with nothing inside it focused, the window takes the keys itself, and the
    // editor's command keys (Ctrl+K, Ctrl+S, ...) and mapped keys, which listen on the
    // editor's panel and the editor, would never hear them. The panel takes them instead.
    auto* core = pluginHolder != nullptr && pluginHolder->getProcessor() != nullptr ? pluginHolder->getProcessor()->GetCore() : nullptr;
    auto* panel = core != nullptr ? core->Gui.get() : nullptr;
    if (panel != nullptr && isParentOf (panel) && panel->isShowing())
        panel->grabKeyboardFocus();
}

bool PSStandaloneFilterWindow::IsMaximised() const
{
    if (isFullScreen())
        return true;
    auto* peer = getPeer();
    if (peer == nullptr || peer->isMinimised())
        return false;

    auto bounds = getScreenBounds();
    if (const auto frame = peer->getFrameSizeIfPresent())
        bounds = frame->addedTo (bounds);
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (bounds);
    return display != nullptr && CoversUserArea (bounds, display->userArea);
}

bool PSStandaloneFilterWindow::CoversUserArea (juce::Rectangle<int> windowWithFrame, juce::Rectangle<int> userArea)
{
    return ! userArea.isEmpty() && windowWithFrame.contains (userArea);
}

juce::Rectangle<int> PSStandaloneFilterWindow::KeepOnDisplays (juce::Rectangle<int> window,
                                                               const juce::Array<juce::Rectangle<int>>& userAreas)
{
    // Enough of the top edge to take hold of the window.
    constexpr int graspWidth = 50, graspHeight = 30;
    const auto topEdge = window.withHeight (graspHeight);
    const juce::Rectangle<int>* nearest = nullptr;
    int nearestDistance = std::numeric_limits<int>::max();
    for (const auto& area : userAreas)
    {
        const auto overlap = area.getIntersection (topEdge);
        if (overlap.getWidth() >= juce::jmin (graspWidth, window.getWidth()) && overlap.getHeight() >= juce::jmin (graspHeight, window.getHeight()))
            return window;
        const int distance = area.getConstrainedPoint (window.getCentre()).getDistanceFrom (window.getCentre());
        if (distance < nearestDistance)
        {
            nearestDistance = distance;
            nearest = &area;
        }
    }
    return nearest != nullptr ? window.constrainedWithin (*nearest) : window;
}

void PSStandaloneFilterWindow::ShowMaximiseButton (bool show)
{
    setTitleBarButtonsRequired (show ? juce::DocumentWindow::allButtons : normalButtons, false);
    // A native title bar takes new buttons only when the window is put on the desktop anew.
    if (isOnDesktop())
        addToDesktop();
}

//==============================================================================
PSStandaloneFilterWindow::MainContentComponent::MainContentComponent (PSStandaloneFilterWindow& window)
    : owner (window)
{
    auto* processor = owner.getPluginHolder()->getProcessor();
    editor.reset (processor->createEditorIfNeeded());
    editor->addComponentListener (this);
    if (! owner.IsMaximised())
        setSize (editor->getBoundsInParent().getWidth(), editor->getBoundsInParent().getHeight());
    addAndMakeVisible (*editor);
}

PSStandaloneFilterWindow::MainContentComponent::~MainContentComponent()
{
    editor->removeComponentListener (this);
    owner.getPluginHolder()->getProcessor()->editorBeingDeleted (editor.get());
    editor.reset();
}

void PSStandaloneFilterWindow::MainContentComponent::resized()
{
    // The editor's own coordinates, before its transform, with its corner at the content's.
    editor->setBounds (getLocalBounds().transformedBy (editor->getTransform().inverted()).withPosition (0, 0));
}

void PSStandaloneFilterWindow::MainContentComponent::componentMovedOrResized (juce::Component&, bool, bool)
{
    // A full-screen window keeps its size; the editor fits the instrument into it.
    if (! owner.IsMaximised())
        setSize (editor->getBoundsInParent().getWidth(), editor->getBoundsInParent().getHeight());
}
