// The editor root of one instance: it outlives the editor window, holds the instance's
// preset manager, module panel and undo history, carries the host state between the
// processor and the panel, and answers the editor window's questions of size and zoom.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <atomic>
#include "../controls/ThreadSafeTessaryComponentManager.h"
#include "GuiManagerViewport.h"
#include "dialogs/PSToolTipManager.h"
#include "dialogs/SafeDialogListener.h"

class PSCore;
class PresetManager;
class PSContainer;
class SafeMsgDialog;

class GuiManager : public juce::Component,
                   public SafeDialogListener,
                   public juce::ActionBroadcaster,
                   private juce::AsyncUpdater,
                   public juce::MultiTimer
{
public:
    explicit GuiManager (PSCore& owner);
    ~GuiManager() override;

    void Initialise();
    // The module panel takes the room the tab window and the toolbar leave.
    void resized() override;
    void OnShutDown();
    // After the module has loaded: its global MIDI mappings are read once it is there.
    void OnModuleLoaded();
    // Standalone program: keeps the global MIDI mappings for the next start.
    void SaveSessionOnShutdown();

    // The panel's state (controls and module bytes) in the host state. Loading happens on
    // the message thread: from another thread a copy waits for it.
    void SavePluginStateToValueTree (juce::ValueTree& state);
    void LoadPluginStateFromValueTree (const juce::ValueTree& state);


    // Audio thread: remembers the program and switches the preset on the message thread.
    void HandleProgramChange (int program);
    // Audio thread: a block carried MIDI input.
    void SignalMidiActivity();
    bool TakeMidiActivity() { return midiActivity.exchange (false); }

    // Made by Initialise, gone after OnShutDown.
    PresetManager& GetPresetManager() { return *presetManager; }
    PresetManager* FindPresetManager() { return presetManager.get(); }
    juce::UndoManager& GetUndoManager() { return undoManager; }
    // The module panel; made by Initialise.
    PSContainer& GetContainer() { return *container; }
    // Null before Initialise, while the panel is being torn down and after OnShutDown.
    PSContainer* FindContainer() { return container.get(); }
    // Where controls changed off the message thread leave their updates.
    ThreadSafeTessaryComponentManager& GetUpdateQueue() { return updateQueue; }
    PSToolTipManager& GetToolTipManager() { return toolTipManager; }

    // Messages and questions inside the editor; every answer comes back to
    // OnDialogResult under the dialog name.
    void ShowMessage (juce::String dialogName, juce::String title, juce::String body, int icon, bool isQuestion,
                      juce::String userData, bool withToggle, juce::String toggleText);
    void AskForText (juce::String dialogName, int icon, juce::String title, juce::String body,
                     juce::String defaultText, juce::String userData);
    SafeMsgDialog& GetMessageDialog() { return *messageDialog; }
    SafeMsgDialog& GetTextDialog() { return *textDialog; }
    bool OnCloseButton (juce::String dialogName) override;
    bool OnDialogResult (juce::String dialogName, int result, juce::var userData) override;

    // Whether the current preset has unsaved changes. The second flag is for the undo
    // history's next change message, which this editor does not listen to yet.
    bool IsDirty() const { return dirty; }
    void SetDirty (bool modified, bool ignoreNextUndoChange);

    // Editor size and zoom, from the panel's content size and limits. The MIDI tab window and
    // the toolbar are plain state here until those parts of the editor exist.
    static constexpr int TabWindowWidth = 390;
    static constexpr int ToolbarHeight = 37;
    int GetDefaultWidth() const;
    double GetAspectRatio() const;
    // The panel's content size, the size the module asked for.
    juce::Rectangle<int> GetContentSize() const;
    juce::Rectangle<int> GetMinimumSize() const override;
    juce::Rectangle<int> GetMaximumSize() const override;
    double GetZoom() const;
    // Resizes the host window for a zoom factor; its editor then scales this component.
    void SetZoom (double zoom, bool store);
    // Shrinks a requested editor size, keeping its ratio, to the screen of the component
    // (or of the active editor).
    void AdjustDimensionsToFitOnscreen (int& width, int& height, juce::Component* component = nullptr);
    // Broadcasts "TAB_PANEL_SHOWN" or "TAB_PANEL_HIDDEN" with notify when the window comes or goes.
    void ShowTabWindow (bool show, int tab, bool notify);
    bool HasTabWindow() const { return tabWindow; }
    static bool IsStandaloneWindowFullScreen();

    // The zoom viewport: the panel scrolls inside it while the module zooms onto a control.
    static constexpr int ScrollAnimationTimerId = 1;
    static constexpr int EdgeScrollTimerId = 2;
    void ShowZoomViewport (bool on);
    GuiManagerViewport* GetZoomViewport() const { return zoomViewport.get(); }
    // The zoom at which the panel fills a full-screen standalone window.
    double FitZoom = 1.0;
    // Moves the view at once, or in ten steps of 15 ms.
    void ScrollViewportTo (int x, int y, bool animate);
    // While a cable is dragged, a pointer near an edge of the viewport scrolls it.
    void SetDragAutoScroll (bool on);
    void timerCallback (int timerId) override;

    bool ToolbarAdded = false;
    // True only while a file chooser the module asked for is open.
    bool FileChooserOpen = false;
    // Extensions, dot included, of dropped files the module takes.
    juce::StringArray ModuleFileExtensions;
    // The last request to ShowTabWindow, also restored from a host state.
    bool TabShown = false;
    int TabIndex = 2;
    // The zoom the next editor opens with.
    double PendingZoom = 1.0;
    // Set once an editor has shown this component; the first editor fits itself to the screen.
    bool ShownInEditor = false;

private:
    void handleAsyncUpdate() override;
    void LoadPendingState();
    bool IsStandalone() const;
    void Relayout();
    void StepScrollAnimation();
    void ScrollTowardsDragEdge();

    PSCore& core;
    PSToolTipManager toolTipManager { this };
    std::unique_ptr<PresetManager> presetManager;
    std::unique_ptr<SafeMsgDialog> messageDialog;
    std::unique_ptr<SafeMsgDialog> textDialog;
    std::unique_ptr<PSContainer> container;
    ThreadSafeTessaryComponentManager updateQueue;
    std::atomic<int> pendingProgramChange { -1 };
    // The global mapping file to read: -1 none, 0 the new-plug-in file, 1 the standalone's.
    std::atomic<int> pendingGlobalMappingsLoad { -1 };
    std::atomic<bool> midiActivity { false };
    juce::UndoManager undoManager;
    std::unique_ptr<GuiManagerViewport> zoomViewport;
    juce::Point<int> scrollStart, scrollTarget;
    double scrollProgress = 0.0;
    bool tabWindow = false;
    bool dirty = false;
    // A host state that arrived while no module was loaded, handed back unchanged.
    juce::ValueTree failedState;
    // A host state that arrived on another thread, with whether it restores the host's.
    juce::CriticalSection pendingStateLock;
    juce::ValueTree pendingState;
    bool pendingStateRestoresHost = false;
};
