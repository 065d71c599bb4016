#include "GuiManager.h"
#include "midi/keyboard/MTK.h"
#include "core/logging/Log.h"
#include "../core/PSCore.h"
#include "editor/cables/CableMgr.h"
#include "../core/PSHost.h"
#include "../core/PSPrefs.h"
#include "core/processor/PspluginAudioProcessor.h"
#include "core/processor/PspluginAudioProcessorEditor.h"
#include "controls/lookandfeel/PSLookAndFeel.h"
#include "midi/mapping/ControlMappingManager.h"
#include "midi/mpe/MPEManager.h"
#include "midi/window/TabbedPanel.h"
#include "../presets/PresetManager.h"
#include "app/standalone/PSStandaloneFilterApp.h"
#include "app/standalone/PSStandaloneFilterWindow.h"
#include "PSContainer.h"
#include "controls/updates/TSUpdaters.h"
#include "presets/PresetFile.h"
#include "dialogs/SafeDialogManager.h"
#include "dialogs/AboutBox.h"
#include "app/preferences/PSPreferencePanel.h"
#include "dialogs/NotificationDialog.h"
#include "dialogs/ProductView.h"
#include "dialogs/PublishDialog.h"
#include "dialogs/SafeMsgDialog.h"
#include "core/ProcessWide.h"
#include "online/client/PSInternet.h"
#include "online/status/WebStatusNoticeWindow.h"
#include "online/update/SoftwareUpdater.h"

namespace
{
    // Applies the host state that waits for the message thread, from its place in the
    // update queue; a later state takes the place of one still waiting.
    class TSLoadPendingState final : public TSUpdaterBase
    {
    public:
        explicit TSLoadPendingState (PSContainer& panel) : TSUpdaterBase (&panel) {}
        int GetType() const override { return TSUpdateKind::HostState; }
        bool Apply() override
        {
            if (auto* panel = GetTarget())
                if (auto* gui = panel->GetGuiManager())
                    gui->LoadPendingState();
            return true;
        }
    };

    // The panel's part of a saved state: the controls' values and the module's bytes, in
    // the whole preset.
    juce::ValueTree PanelStateIn (const juce::ValueTree& savedState)
    {
        return savedState.getChildWithName ("pt").getChildWithName (PresetFile::PanelStateType);
    }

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
    // The command keys are key listeners of this component: a click on the panel gives it
    // the focus. It does not take the focus by itself at start: on X11 that left JUCE's
    // event loop holding the next window-manager message (the close request among them)
    // until other input arrived.
    setWantsKeyboardFocus (true);
    messageDialog = std::make_unique<SafeMsgDialog> (this, this);
    textDialog = std::make_unique<SafeMsgDialog> (this, this);
    SafeDialogManager::AddUser();
    SafeDialogManager::GetInstance()->addActionListener (this);
    if (auto* app = GetStandaloneApp())
        app->addActionListener (this);
}

GuiManager::~GuiManager()
{
    SafeDialogManager::GetInstance()->removeActionListener (this);
    if (auto* app = GetStandaloneApp())
        app->removeActionListener (this);
    if (std::exchange (listensToPrefs, false))
        PSPrefs::GetInstance()->removeActionListener (this);
    if (auto* client = PSInternet::GetRunning())
    {
        notificationDialog.reset();
        productView.reset();
        publishDialog.reset();
        client->removeActionListener (this);
        client->GetCatalog().removeActionListener (this);
    }
    cancelPendingUpdate();
    qwertyKeyboard.reset();
    aboutBox.reset();
    preferencePanel.reset();
    statusStrip.reset();
    updater.reset();
    messageDialog.reset();
    textDialog.reset();
    SafeDialogManager::ReleaseUser();
}

void GuiManager::Initialise()
{
    setLookAndFeel (&PSLookAndFeel::GetInstance());
    updater = std::make_unique<SoftwareUpdater>();
    if (auto* client = ProcessWide<PSInternet>::Get())
    {
        client->addActionListener (this);
        client->GetCatalog().addActionListener (this);
        statusStrip = std::make_unique<WebStatusNoticeWindow> (*client);
        addChildComponent (*statusStrip);
        StatusStrip = statusStrip.get();
        PlaceStatusStrip();
    }
    container = std::make_unique<PSContainer> (core);
    // The module sets the panel's real size once it loads.
    container->setSize (EditorSizing::EmptyWidth, EditorSizing::EmptyHeight);
    presetManager = std::make_unique<PresetManager> (core);
    presetManager->addChangeListener (this);

    // Commands go to this editor root whatever has the focus inside it.
    commandManager.registerAllCommandsForTarget (this);
    commandManager.setFirstCommandTarget (this);
    addKeyListener (commandManager.getKeyMappings());

    addAndMakeVisible (*container);
    // Hidden until a module loads: an editor without a panel has no band above it.
    toolbar.Build();
    addChildComponent (toolbar);

    if (! listensToUndoManager)
    {
        undoManager.addChangeListener (this);
        listensToUndoManager = true;
    }
    if (! std::exchange (listensToPrefs, true))
        PSPrefs::GetInstance()->addActionListener (this);
    // The stored delay, not the built-in one, from the first hover on.
    toolTipManager.hoverDelayMs = PSPrefs::GetInstance()->tooltipDelayMils;
    preferencePanel = std::make_unique<PSPreferencePanel> (core);
}

void GuiManager::OnShutDown()
{
    LogText ("GuiManager::OnShutDown() ENTER");
    auto& shared = PSLookAndFeel::GetInstance();
    // Only this editor stops rearranging its dialogs; the other editors keep their dimming.
    SafeDialogManager::GetInstance()->DisableDimming (*this);
    undoManager.removeChangeListener (this);
    listensToUndoManager = false;
    cancelPendingUpdate();
    preferencePanel.reset();
    // The MIDI window's cells refer to the panel's controls.
    tabWindow.reset();
    toolbar.RemoveAllItems();
    container->UnloadModule();
    StatusStrip = nullptr;
    statusStrip.reset();
    presetManager->removeChangeListener (this);
    presetManager.reset();
    toolTipManager.SetPaused (true);
    toolTipManager.DeleteAll();
    container.reset();
    removeKeyListener (commandManager.getKeyMappings());

    // The last instance takes the shared look-and-feel with it (an instance no processor
    // counts is the last as well), while the SVG cache its pictures come from still lives.
    setLookAndFeel (nullptr);
    if (PSPrefs::GetUserCount() <= 1)
        delete &shared;
    if (std::exchange (listensToPrefs, false))
        PSPrefs::GetInstance()->removeActionListener (this);
    LogText ("GuiManager::OnShutDown() EXIT");
}

void GuiManager::OnModuleLoaded()
{
    toolbar.setVisible (true);
    resized();
    SetMPEMode (PSPrefs::GetInstance()->bMPEMode);
    if (container != nullptr)
        container->ApplyStoredTheme();
    if (auto* cables = core.GetCableMgr())
        cables->ApplyCablePrefs();

    {
        const juce::ScopedLock sl (pendingStateLock);
        failedStateJob = failedState.isValid();
    }
    pendingGlobalMappingsLoad = IsStandalone() ? 1 : 0;
    if (GetStandaloneApp() != nullptr)
        commandLineJob = true;
    triggerAsyncUpdate();

    if (core.MPE != nullptr)
        core.MPE->SendStateToModule();
    CheckForUpdateAfterLoad();
}

juce::String GuiManager::GetLastSessionPresetPath()
{
    const auto cacheFolder = PSPrefs::GetInstance()->GetProductDataPath ("Cache", false);
    if (cacheFolder.isEmpty())
        return "LastSession.preset";
    return cacheFolder + juce::File::getSeparatorString() + "LastSession.preset";
}

void GuiManager::SaveSessionOnShutdown()
{
    if (! IsStandalone())
        return;

    auto* prefs = PSPrefs::GetInstance();
    if (prefs->LoadLastPresetStandalone && presetManager != nullptr)
    {
        const auto current = presetManager->CurrentPreset;
        if (dirty)
        {
            // The changes go to the session file; the identity stays the preset's own.
            auto session = current;
            session.location = GetLastSessionPresetPath();
            if (presetManager->SavePreset (session, false, false, false))
                prefs->LastPresetLoadedForStandalone = session.location;
        }
        else
        {
            prefs->LastPresetLoadedForStandalone = current.location;
        }
        prefs->LastPreset = current;
    }

    if (core.MappingManager != nullptr)
        core.MappingManager->SaveGlobalMappings (true);
}

void GuiManager::SavePluginStateToValueTree (juce::ValueTree& state)
{
    LogText ("GuiManager::SavePluginStateToValueTree() Enter");

    if (core.Module == nullptr)
    {
        LogText ("GuiManager::SavePluginStateToValueTree -> Module was not loaded.");
        // A copy: whatever the caller does with its tree, the held state stays as the host gave it.
        const juce::ScopedLock sl (pendingStateLock);
        state = failedState.createCopy();
        if (failedState.getNumChildren() > 0)
            LogText ("GuiManager::SavePluginStateToValueTree -> Restored the previous plugin state data back to host.");
        LogText ("GuiManager::SavePluginStateToValueTree() Exit");
        return;
    }

    // A state still waiting for the message thread is the instance's state as far as the
    // host is concerned, with the values the host has set since.
    bool waiting = false;
    {
        const juce::ScopedLock sl (pendingStateLock);
        waiting = pendingState.isValid();
        if (waiting)
            state.copyPropertiesAndChildrenFrom (pendingState, nullptr);
    }
    if (waiting)
    {
        if (auto panelState = PanelStateIn (state); panelState.isValid())
            container->SaveHostParameterValues (panelState);
        LogText ("GuiManager::SavePluginStateToValueTree() Exit");
        return;
    }

    auto* prefs = PSPrefs::GetInstance();
    state.setProperty ("showingTab", prefs->bShowingTab, nullptr);
    state.setProperty ("currentTab", prefs->lastTabShowing, nullptr);
    state.setProperty ("bDirty", dirty.load(), nullptr);
    state.setProperty ("bUsingMPEInPreset", mpeMode, nullptr);
    const double zoom = GetZoom();
    state.setProperty ("zoom", zoom, nullptr);
    LogText ("GuiManager::SavePluginStateToValueTree() Saving Zoom of " + juce::String (zoom));
    state.setProperty ("showtab", TabShown, nullptr);
    state.setProperty ("lasttab", TabIndex, nullptr);
    if (prefs->Options.OfferOversampling)
    {
        // The user's quality: the module sets its own factor again when it loads.
        state.setProperty ("quality", core.QualitySetting, nullptr);
        state.setProperty ("moduleQualityFactor", core.Processor != nullptr ? core.Processor->GetModuleOversamplingFactor() : 1, nullptr);
    }

    if (presetManager != nullptr)
    {
        // The host's thread saves while the message thread may load another preset.
        const auto preset = presetManager->CopyCurrentPreset();
        juce::ValueTree identity ("curpreset");
        identity.setProperty ("file_location", preset.location, nullptr);
        identity.setProperty ("preset_ID", preset.presetID, nullptr);
        identity.setProperty ("displayName", preset.displayName, nullptr);
        identity.setProperty ("name", preset.name, nullptr);
        identity.setProperty ("category", preset.category, nullptr);
        identity.setProperty ("collection", preset.collection, nullptr);
        identity.setProperty ("keywords", preset.keywords, nullptr);
        identity.setProperty ("location", preset.location, nullptr);
        identity.setProperty ("presetType", preset.presetType, nullptr);
        identity.setProperty ("bIsDeletedFactoryPreset", preset.bIsDeletedFactoryPreset, nullptr);
        identity.setProperty ("bIsEditedFactoryPreset", preset.bIsEditedFactoryPreset, nullptr);
        state.appendChild (identity, nullptr);

        // The whole preset with every MIDI mapping, the global ones included.
        juce::ValueTree wholePreset ("pt");
        state.appendChild (wholePreset, nullptr);
        presetManager->SavePresetToValueTree (wholePreset, preset, false, true);
    }

    if (auto* cables = core.GetCableMgr())
        cables->SaveStateToValueTree (state);

    LogText ("GuiManager::SavePluginStateToValueTree() Exit");
}

juce::ValueTree GuiManager::GetFailedState() const
{
    const juce::ScopedLock sl (pendingStateLock);
    return failedState;
}

void GuiManager::LoadPluginStateFromValueTree (const juce::ValueTree& state)
{
    // The state brings its own mappings: the new-plug-in ones are not read over them.
    int newPluginMappings = 0;
    pendingGlobalMappingsLoad.compare_exchange_strong (newPluginMappings, -1);
    LogText ("GuiManager::LoadPluginStateFromValueTree() Enter");

    if (core.Module == nullptr)
    {
        juce::ValueTree held ("failedState");
        held.copyPropertiesAndChildrenFrom (state.createCopy(), nullptr);
        {
            const juce::ScopedLock sl (pendingStateLock);
            failedState = held;
        }
        LogText ("GuiManager::LoadPluginStateFromValueTree: Failed to restore state as module is not loaded.  Saving for later.");
    }
    else if (juce::MessageManager::existsAndIsCurrentThread())
    {
        ApplyPluginState (state);
    }
    else
    {
        // Controls are only touched on the message thread; a later state replaces one still
        // waiting. The state takes its place in the update queue: what was queued before it
        // is older and lands under it, what comes after it is newer and lands on top. The
        // host parameters read the state's values at once.
        {
            const juce::ScopedLock sl (pendingStateLock);
            pendingState = state.createCopy();
            pendingStateRestoresHost = presetManager->RestoringHostState;
        }
        container->HoldHostParameters (PanelStateIn (state));
        updateQueue.AddUpdater (std::make_unique<TSLoadPendingState> (*container));
        updateQueue.ApplySoon();
    }

    LogText ("GuiManager::LoadPluginStateFromValueTree() Exit");
}

void GuiManager::ApplyPluginState (const juce::ValueTree& state)
{
    auto* prefs = PSPrefs::GetInstance();
    prefs->bShowingTab = state.getProperty ("showingTab", prefs->bShowingTab);
    prefs->lastTabShowing = state.getProperty ("currentTab", prefs->lastTabShowing);
    const bool storedDirty = state.getProperty ("bDirty", false);
    const double zoom = state.getProperty ("zoom", 1.0);
    const bool showTab = state.getProperty ("showtab", false);
    const int lastTab = state.getProperty ("lasttab", 2);

    if (prefs->Options.OfferOversampling)
    {
        // States saved before the module's factor was written apart held the product of the
        // user's quality and the module's factor; the module's factor is taken out of them.
        int quality = state.getProperty ("quality", 1);
        if (quality > 0 && core.Processor != nullptr)
        {
            if (! state.hasProperty ("moduleQualityFactor"))
                quality = juce::jmax (1, quality / core.Processor->GetModuleOversamplingFactor());
            // No more than the toolbar offers: a damaged state must not multiply the work per sample.
            quality = juce::jmin (quality, PSCore::MaxQuality);
            if (quality != core.QualitySetting)
            {
                core.QualitySetting = quality;
                core.Processor->SetOversamplingFactor (quality);
            }
        }
    }

    LogText ("GuiManager::LoadPluginStateFromValueTree() Loading Zoom of " + juce::String (zoom));
    TabShown = showTab;
    TabIndex = lastTab;
    PendingZoom = zoom;

    SetMPEMode (state.getProperty ("bUsingMPEInPreset", false));

    if (auto* cables = core.GetCableMgr())
        cables->LoadStateFromValueTree (state);

    // Global mappings too: the preset below brings every mapping the state had.
    if (core.MappingManager != nullptr)
        core.MappingManager->ClearMappings (false);

    if (const auto wholePreset = state.getChildWithName ("pt"); wholePreset.isValid() && presetManager != nullptr)
        presetManager->LoadPreset (wholePreset, false);

    if (presetManager != nullptr)
        if (const auto identity = state.getChildWithName ("curpreset"); identity.isValid())
        {
            const juce::ScopedLock sl (presetManager->IdentityLock);
            auto& preset = presetManager->CurrentPreset;
            preset.location = identity.getProperty ("file_location", preset.location);
            preset.presetID = identity.getProperty ("preset_ID", preset.presetID);
            preset.displayName = identity.getProperty ("displayName", preset.displayName);
            preset.name = identity.getProperty ("name", preset.name);
            preset.category = identity.getProperty ("category", preset.category);
            preset.collection = identity.getProperty ("collection", preset.collection);
            preset.keywords = identity.getProperty ("keywords", preset.keywords);
            preset.location = identity.getProperty ("location", preset.location);
            preset.presetType = identity.getProperty ("presetType", preset.presetType);
            preset.bIsDeletedFactoryPreset = identity.getProperty ("bIsDeletedFactoryPreset", preset.bIsDeletedFactoryPreset);
            preset.bIsEditedFactoryPreset = identity.getProperty ("bIsEditedFactoryPreset", preset.bIsEditedFactoryPreset);
        }

    ignoreNextUndoChange = false;
    dirty = storedDirty;

    // An open editor that does not show this root yet takes the zoom and tab window later.
    if (! isShowing() && core.Processor != nullptr && core.Processor->getActiveEditor() != nullptr)
    {
        delayedZoomJob = true;
        triggerAsyncUpdate();
    }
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
    {
        container->ReleaseHostParameters();
        return;
    }

    const bool wasRestoring = presetManager->RestoringHostState.exchange (restoresHost);
    ApplyPluginState (state);
    presetManager->RestoringHostState = wasRestoring;
    container->ReleaseHostParameters();

    // Until now the host got the state back as it gave it; a newer one keeps waiting.
    const juce::ScopedLock sl (pendingStateLock);
    if (pendingState == state)
        pendingState = {};
}

void GuiManager::LoadFailedState()
{
    failedStateJob = false;
    LogText ("Loading Failed Plugin State");
    LoadPluginStateFromValueTree (GetFailedState());
    const juce::ScopedLock sl (pendingStateLock);
    failedState = {};
}

void GuiManager::HandleProgramChange (int program, bool deferred)
{
    auto* prefs = PSPrefs::GetInstance();
    if (! prefs->bProgramChangesChangePresets)
        return;

    if (deferred)
    {
        // The number first: the job reads it once it sees the flag.
        pendingProgram = program;
        programChangeJob = true;
        triggerAsyncUpdate();
        return;
    }

    if (presetManager == nullptr)
        return;
    const int count = presetManager->GetNumPresetsInCategory();
    if (count < 1)
        return;
    pendingProgram = program;

    const int index = program % count;
    if (dirty && prefs->bAskToSave)
    {
        messageDialog->AskYesNoCancel ("programChangeSwitchDirty", TRANS ("Save Your Changes?"),
                                       TRANS ("Would you like to save your changes before proceeding?"), {}, {}, {}, index);
        return;
    }
    if (index >= 0 && index < count)
        presetManager->LoadPresetAtIndex (index);
}

void GuiManager::SignalMidiActivity()
{
    if (! showingState.IsShowing() || midiActivity.exchange (true))
        return;
    triggerAsyncUpdate();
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
    const int height = content.getHeight() + (IsToolbarAdded() ? ToolbarHeight : 0);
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
    const double defaultHeight = GetContentSize().getHeight() + (IsToolbarAdded() ? ToolbarHeight : 0);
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
    if (show != HasTabWindow())
    {
        if (show)
        {
            LogText ("Showing Tab Window + tab =" + juce::String (tab));
            tabWindow = std::make_unique<TabbedPanel> (core);
            addAndMakeVisible (*tabWindow);
            if (notify)
                sendActionMessage ("TAB_PANEL_SHOWN");
            if (tab != 2)
            {
                tabWindow->SetCurrentTab (tab);
                PSPrefs::GetInstance()->lastTabShowing = tab;
            }
        }
        else
        {
            LogText ("Hiding Tab Window");
            tabWindow.reset();
            if (core.MappingManager != nullptr && core.MappingManager->IsLearning())
                core.MappingManager->SetLearnMode (false);
            if (notify)
                sendActionMessage ("TAB_PANEL_HIDDEN");
        }
        resized();
    }
    else if (show)
    {
        LogText ("Switching to tab " + juce::String (tab));
        tabWindow->SetCurrentTab (tab);
    }

    TabShown = show;
    TabIndex = tab;
}

int GuiManager::GetCurrentTab() const
{
    return tabWindow != nullptr ? tabWindow->GetCurrentTab() : 2;
}

void GuiManager::RefreshMPETab()
{
    if (tabWindow != nullptr)
        tabWindow->RefreshMPETab();
}

bool GuiManager::IsStandaloneWindowFullScreen()
{
    // The window's own test, so that a window the window manager maximises counts as full
    // screen here too and the panel keeps its shape.
    auto* window = dynamic_cast<PSStandaloneFilterWindow*> (StandaloneWindow());
    return window != nullptr && window->IsMaximised();
}

void GuiManager::ExitStandaloneFullScreen()
{
    if (auto* window = StandaloneWindow())
        window->setFullScreen (false);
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
