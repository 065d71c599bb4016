#include "GuiManager.h"
#include "../core/Log.h"
#include "../core/PSCore.h"
#include "../core/PSHost.h"
#include "../core/PSPrefs.h"
#include "../core/PspluginAudioProcessor.h"
#include "../core/PspluginAudioProcessorEditor.h"
#include "../controls/PSLookAndFeel.h"
#include "../midi/ControlMappingManager.h"
#include "../presets/PresetManager.h"
#include "PSContainer.h"
#include "dialogs/SafeDialogManager.h"
#include "dialogs/SafeMsgDialog.h"

namespace
{
    // The standalone program's main window: the first document window it opened.
    juce::DocumentWindow* StandaloneWindow()
    {
        if (! juce::JUCEApplicationBase::isStandaloneApp())
            return nullptr;
        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (auto* window = dynamic_cast<juce::DocumentWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
                return window;
        return nullptr;
    }
}

GuiManager::GuiManager (PSCore& owner) : core (owner)
{
    messageDialog = std::make_unique<SafeMsgDialog> (this, this);
    textDialog = std::make_unique<SafeMsgDialog> (this, this);
    SafeDialogManager::AddUser();
}

GuiManager::~GuiManager()
{
    cancelPendingUpdate();
    messageDialog.reset();
    textDialog.reset();
    SafeDialogManager::ReleaseUser();
}

void GuiManager::Initialise()
{
    setLookAndFeel (&PSLookAndFeel::GetInstance());
    presetManager = std::make_unique<PresetManager> (core);
    container = std::make_unique<PSContainer> (core);
    // The module sets the panel's real size once it loads.
    container->setSize (EditorSizing::EmptyWidth, EditorSizing::EmptyHeight);
    addAndMakeVisible (*container);
}

void GuiManager::resized()
{
    // A dialog's dimming backdrop covers the whole root.
    if (auto* dialogs = SafeDialogManager::GetInstance())
        dialogs->SetBackgroundSize (*this, getWidth(), getHeight());
    if (container == nullptr)
        return;
    auto area = getLocalBounds();
    area.removeFromLeft (tabWindow ? TabWindowWidth : 0);
    area.removeFromTop (ToolbarAdded ? ToolbarHeight : 0);
    if (zoomViewport != nullptr)
        zoomViewport->setBounds (area.reduced (1));
    else
        container->setBounds (area);
}

void GuiManager::OnShutDown()
{
    LogText ("GuiManager::OnShutDown() ENTER");
    auto& shared = PSLookAndFeel::GetInstance();
    // Only this editor stops rearranging its dialogs; the other editors keep their dimming.
    SafeDialogManager::GetInstance()->DisableDimming (*this);
    cancelPendingUpdate();
    container->UnloadModule();
    toolTipManager.SetPaused (true);
    toolTipManager.DeleteAll();
    presetManager.reset();
    container.reset();

    // The last instance takes the shared look-and-feel with it (an instance no processor
    // counts is the last as well), while the SVG cache its pictures come from still lives.
    setLookAndFeel (nullptr);
    if (PSPrefs::GetUserCount() <= 1)
        delete &shared;
    LogText ("GuiManager::OnShutDown() EXIT");
}

void GuiManager::OnModuleLoaded()
{
    pendingGlobalMappingsLoad = IsStandalone() ? 1 : 0;
    triggerAsyncUpdate();
}

void GuiManager::SaveSessionOnShutdown()
{
    if (IsStandalone() && core.MappingManager != nullptr)
        core.MappingManager->SaveGlobalMappings (true);
}

void GuiManager::SavePluginStateToValueTree (juce::ValueTree& state)
{
    if (core.Module == nullptr)
    {
        LogText ("GuiManager::SavePluginStateToValueTree -> Module was not loaded.");
        if (failedState.isValid())
        {
            state.copyPropertiesAndChildrenFrom (failedState, nullptr);
            LogText ("GuiManager::SavePluginStateToValueTree -> Restored the previous plugin state data back to host.");
        }
        return;
    }

    // A state still waiting for the message thread is the instance's state as far as the
    // host is concerned.
    {
        const juce::ScopedLock sl (pendingStateLock);
        if (pendingState.isValid())
        {
            state.copyPropertiesAndChildrenFrom (pendingState, nullptr);
            return;
        }
    }

    // Until presets carry the panel's state, the host state holds it directly.
    container->SaveModuleState (state);
}

void GuiManager::LoadPluginStateFromValueTree (const juce::ValueTree& state)
{
    if (core.Module == nullptr)
    {
        failedState = state.createCopy();
        LogText ("GuiManager::LoadPluginStateFromValueTree: Failed to restore state as module is not loaded.  Saving for later.");
        return;
    }

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        container->LoadModuleState (state);
        return;
    }

    // Controls are only touched on the message thread; a later state replaces one still waiting.
    {
        const juce::ScopedLock sl (pendingStateLock);
        pendingState = state.createCopy();
        pendingStateRestoresHost = presetManager->RestoringHostState;
    }
    triggerAsyncUpdate();
}

void GuiManager::LoadPendingState()
{
    juce::ValueTree state;
    bool restoresHost = false;
    {
        const juce::ScopedLock sl (pendingStateLock);
        state = pendingState;
        restoresHost = pendingStateRestoresHost;
    }
    if (! state.isValid())
        return;

    const bool wasRestoring = presetManager->RestoringHostState.exchange (restoresHost);
    container->LoadModuleState (state);
    presetManager->RestoringHostState = wasRestoring;

    // Until now the host got the state back as it gave it; a newer one keeps waiting.
    const juce::ScopedLock sl (pendingStateLock);
    if (pendingState == state)
        pendingState = {};
}

void GuiManager::HandleProgramChange (int program)
{
    pendingProgramChange = program;
    triggerAsyncUpdate();
}

void GuiManager::SignalMidiActivity()
{
    midiActivity = true;
}

void GuiManager::handleAsyncUpdate()
{
    LoadPendingState();

    if (core.Module != nullptr)
        if (const int mappingsFile = pendingGlobalMappingsLoad.exchange (-1); mappingsFile >= 0)
            core.MappingManager->LoadGlobalMappings (mappingsFile == 1);

    const int program = pendingProgramChange.exchange (-1);
    if (program >= 0)
        presetManager->LoadPresetAtIndex (program);
}

bool GuiManager::IsStandalone() const
{
    return core.Processor != nullptr && core.Processor->wrapperType == juce::AudioProcessor::wrapperType_Standalone;
}

juce::Rectangle<int> GuiManager::GetContentSize() const
{
    return container != nullptr ? container->ContentSize : PSContainer::InitialContentSize();
}

juce::Rectangle<int> GuiManager::GetMinimumSize() const
{
    return container != nullptr ? container->MinimumSize : juce::Rectangle<int>();
}

int GuiManager::GetDefaultWidth() const
{
    const auto content = GetContentSize();
    if (! tabWindow)
        return content.getWidth();
    LogText ("GuiManager::GetDefaultWidth() has control tab so adding CONTROLLER_WINDOW_WIDTH");
    return content.getWidth() + TabWindowWidth;
}

double GuiManager::GetAspectRatio() const
{
    const auto content = GetContentSize();
    const int height = content.getHeight() + (ToolbarAdded ? ToolbarHeight : 0);
    if (height <= 0)
        return 0.0;
    return (content.getWidth() + (tabWindow ? TabWindowWidth : 0)) / (double) height;
}

juce::Rectangle<int> GuiManager::GetMaximumSize() const
{
    if (container == nullptr)
        return {};
    const auto maximum = container->MaximumSize;
    return maximum.withSize (maximum.getWidth() + TabWindowWidth, maximum.getHeight() + ToolbarHeight);
}

double GuiManager::GetZoom() const
{
    const auto transform = getTransform();
    return (std::abs (transform.mat00) + std::abs (transform.mat11)) / 2.0f;
}

void GuiManager::SetZoom (double zoom, bool store)
{
    auto* prefs = PSPrefs::GetInstance();
    const bool standalone = core.Processor != nullptr
                            && core.Processor->wrapperType == juce::AudioProcessor::wrapperType_Standalone;
    if (standalone && ! IsStandaloneWindowFullScreen())
        prefs->WindowZoom = zoom;
    LogText ("GuiManager::SetZoom(" + juce::String (zoom) + "," + (store ? "true" : "false") + ")");

    // Near 1.0 the editor takes exactly its default size, free of rounding.
    const double defaultWidth = GetDefaultWidth();
    const double defaultHeight = GetContentSize().getHeight() + (ToolbarAdded ? ToolbarHeight : 0);
    const bool unzoomed = zoom >= 0.99 && zoom <= 1.01;
    const double width = unzoomed ? defaultWidth : defaultWidth * zoom;
    const double height = unzoomed ? defaultHeight : defaultHeight * zoom;
    LogText ("GuiManager::SetZoom updated zoom size = " + juce::String (zoom));

    if (auto* editor = core.Processor != nullptr ? core.Processor->getActiveEditor() : nullptr)
    {
        editor->getConstrainer()->setFixedAspectRatio (0.0);
        juce::Component* window = findParentComponentOfClass<juce::AudioProcessorEditor>();
        if (window == nullptr)
            window = findParentComponentOfClass<juce::DocumentWindow>();
        if (window != nullptr)
            window->setSize ((int) (width + 0.5), (int) (height + 0.5));
        if (core.Module != nullptr)
            editor->getConstrainer()->setFixedAspectRatio (juce::jmax (GetAspectRatio(), 0.0));
    }

    if (store && ! standalone)
        prefs->lastPluginZoom = zoom;
    LogText ("GuiManager::SetZoom() Exit");
}

void GuiManager::AdjustDimensionsToFitOnscreen (int& width, int& height, juce::Component* component)
{
    if (component == nullptr && core.Processor != nullptr)
        component = core.Processor->getActiveEditor();

    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto* display = displays.getPrimaryDisplay();
    auto* standaloneWindow = StandaloneWindow();
    juce::Component* window = standaloneWindow != nullptr ? standaloneWindow : component;
    if (window == nullptr)
        LogText ("GuiManager::AdjustDimensionsToFitOnscreen: no window");
    else if (const auto bounds = window->getScreenBounds(); ! bounds.isEmpty())
        if (const auto* holder = displays.getDisplayForRect (bounds))
            display = holder;
    if (display == nullptr)
        return;

    int heightMargin = juce::PluginHostType().isReason() ? 150 : 120;
    if (standaloneWindow != nullptr)
    {
        heightMargin = 30;
        if (auto* peer = standaloneWindow->getPeer())
            if (const auto frame = peer->getFrameSizeIfPresent(); frame && frame->getTop() > 0)
                heightMargin = frame->getTop() + 8;
    }
    const int widthMargin = EditorSizing::ScreenWidthMargin + (tabWindow ? TabWindowWidth : 0);
    LogText ("GuiManager::AdjustDimensionsToFitOnscreen,  w + lts + padding" + juce::String (width + widthMargin)
             + ", h + padding " + juce::String (height + heightMargin));

    const auto fitted = EditorSizing::FitToArea ({ width, height }, display->userArea, widthMargin, heightMargin, GetAspectRatio());
    width = fitted.x;
    height = fitted.y;
}

void GuiManager::ShowTabWindow (bool show, int tab, bool notify)
{
    if (show != tabWindow)
    {
        tabWindow = show;
        if (show)
        {
            LogText ("Showing Tab Window + tab =" + juce::String (tab));
            if (notify)
                sendActionMessage ("TAB_PANEL_SHOWN");
            if (tab != 2)
                PSPrefs::GetInstance()->lastTabShowing = tab;
        }
        else
        {
            LogText ("Hiding Tab Window");
            if (notify)
                sendActionMessage ("TAB_PANEL_HIDDEN");
        }
    }
    else if (show)
    {
        LogText ("Switching to tab " + juce::String (tab));
    }

    TabShown = show;
    TabIndex = tab;
}

bool GuiManager::IsStandaloneWindowFullScreen()
{
    auto* window = StandaloneWindow();
    return window != nullptr && window->isFullScreen();
}

void GuiManager::Relayout()
{
    if (IsStandaloneWindowFullScreen())
        if (auto* editor = findParentComponentOfClass<juce::AudioProcessorEditor>())
        {
            editor->resized();
            return;
        }
    resized();
}

void GuiManager::ShowZoomViewport (bool on)
{
    if (container == nullptr || on == (zoomViewport != nullptr))
        return;

    if (on)
    {
        zoomViewport = std::make_unique<GuiManagerViewport>();
        addAndMakeVisible (*zoomViewport);
        removeChildComponent (container.get());
        zoomViewport->setViewedComponent (container.get(), false);
        zoomViewport->setScrollBarsShown (true, true, false, false);
        if (IsStandaloneWindowFullScreen())
        {
            zoomViewport->getVerticalScrollBar().setAutoHide (false);
            zoomViewport->getHorizontalScrollBar().setAutoHide (false);
        }
        Relayout();
        return;
    }

    stopTimer (ScrollAnimationTimerId);
    stopTimer (EdgeScrollTimerId);
    zoomViewport->setViewedComponent (nullptr, false);
    zoomViewport.reset();
    addAndMakeVisible (*container);
    auto* editor = dynamic_cast<PspluginAudioProcessorEditor*> (findParentComponentOfClass<juce::AudioProcessorEditor>());
    if (IsStandaloneWindowFullScreen() && editor != nullptr)
    {
        if (auto* window = findParentComponentOfClass<juce::ResizableWindow>())
            setBounds (window->getLocalBounds());
        editor->ApplyZoom (FitZoom);
        return;
    }
    Relayout();
}

void GuiManager::ScrollViewportTo (int x, int y, bool animate)
{
    if (zoomViewport == nullptr)
        return;
    if (! animate)
    {
        stopTimer (ScrollAnimationTimerId);
        zoomViewport->setViewPosition (x, y);
        return;
    }
    scrollTarget = { x, y };
    scrollStart = zoomViewport->getViewPosition();
    scrollProgress = 0.0;
    startTimer (ScrollAnimationTimerId, 15);
}

void GuiManager::SetDragAutoScroll (bool on)
{
    if (zoomViewport == nullptr)
        return;
    juce::Desktop::getInstance().beginDragAutoRepeat (on ? 50 : 0);
    if (on)
        startTimer (EdgeScrollTimerId, 50);
    else
        stopTimer (EdgeScrollTimerId);
}

void GuiManager::timerCallback (int timerId)
{
    if (timerId == ScrollAnimationTimerId)
        StepScrollAnimation();
    else if (timerId == EdgeScrollTimerId)
        ScrollTowardsDragEdge();
}

void GuiManager::StepScrollAnimation()
{
    if (zoomViewport == nullptr)
    {
        stopTimer (ScrollAnimationTimerId);
        return;
    }
    scrollProgress += 0.1;
    if (scrollProgress >= 0.95)
        scrollProgress = 1.0;
    const auto step = [this] (int start, int target)
    {
        return start + (int) ((float) (target - start) * (float) scrollProgress);
    };
    zoomViewport->setViewPosition (step (scrollStart.x, scrollTarget.x), step (scrollStart.y, scrollTarget.y));
    if (scrollProgress >= 1.0)
        stopTimer (ScrollAnimationTimerId);
}

void GuiManager::ScrollTowardsDragEdge()
{
    if (zoomViewport == nullptr)
        return;
    auto& desktop = juce::Desktop::getInstance();
    bool buttonDown = false;
    for (int i = 0; i < desktop.getNumMouseSources(); ++i)
        buttonDown = buttonDown || desktop.getMouseSource (i)->getCurrentModifiers().isAnyMouseButtonDown();
    if (! buttonDown)
        return;
    const auto position = getLocalPoint (nullptr, desktop.getMainMouseSource().getScreenPosition()).toInt();
    const auto inViewport = zoomViewport->getLocalPoint (this, position);
    zoomViewport->autoScroll (inViewport.x, inViewport.y, 30, 40);
}
