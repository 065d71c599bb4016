// The editor root of one instance: it outlives the editor window, holds the instance's
// preset manager, module panel and undo history, carries the host state between the
// processor and the panel, and answers the editor window's questions of size and zoom.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <atomic>
#include "controls/updates/ThreadSafeTessaryComponentManager.h"
#include "GuiManagerViewport.h"
#include "ShowingWatcher.h"
#include "dialogs/PSToolTipManager.h"
#include "dialogs/SafeDialogListener.h"
#include "toolbar/PSToolbar.h"

class PSCore;
class PresetManager;
class PSContainer;
class SafeMsgDialog;
class PSComponent;
class PSStandaloneFilterApp;

class MTK;
class AboutBox;
class NotificationDialog;
class ProductView;
class PublishDialog;
class TabbedPanel;
class PSPreferencePanel;
namespace juce { class AudioProcessorEditor; }
class SoftwareUpdater;
class WebStatusNoticeWindow;

class GuiManager : public juce::Component,
                   public SafeDialogListener,
                   public juce::ActionBroadcaster,
                   public juce::ActionListener,
                   private juce::AsyncUpdater,
                   public juce::ChangeListener,
                   public juce::FileDragAndDropTarget,
                   public juce::ApplicationCommandTarget,
                   public juce::MultiTimer
{
public:
    // The editor's commands; their keys work wherever the editor has the keyboard focus.
    enum CommandIds
    {
        NewPresetCommand = 0x7000,
        NewPresetWithoutQuestionCommand = 0x7001,
        SavePresetCommand = 0x7002,
        SaveIdentifiedPresetCommand = 0x7003,
        UndoCommand = 0x7004,
        RedoCommand = 0x7005,
        MidiTabCommand = 0x7006,
        MpeTabCommand = 0x7007,
        ZoomDefaultCommand = 0x7008,
        ZoomInCommand = 0x7009,
        ZoomOutCommand = 0x700A,
        NextPresetCommand = 0x700B,
        PreviousPresetCommand = 0x700C,
        KeyboardCommand = 0x700D,
        CablesCommand = 0x700E,
        MidiPanicCommand = 0x700F
    };

    explicit GuiManager (PSCore& owner);
    ~GuiManager() override;

    void Initialise();
    // The toolbar along the top, the tab window along the left edge, the panel (or the zoom
    // viewport around it) in the rest and the status strip along the bottom; in a full-screen
    // standalone window the panel keeps its shape at the zoom that fits the screen.
    void resized() override;
    // Black behind the panel of a full-screen standalone window.
    void paint (juce::Graphics& g) override;
    void LayoutNormal();
    void LayoutFullScreen();
    void LayoutFullScreenViewport();
    // After a normal layout: the zoom it shows becomes the one stored for the next editor
    // or the next start.
    void StoreZoomOfLayout();
    // The zoom at which the panel, with the toolbar and the tab window, fills this component.
    double ComputeFitZoom() const;
    // The status strip, when one exists, along the bottom edge in front of everything.
    void PlaceStatusStrip();
    // Fading notices about online activity; made by the online services, null until then.
    juce::Component* StatusStrip = nullptr;
    // Set by the editor window while it gives this component the bounds of a fitted zoom:
    // the full-screen layout then places the panel instead of computing the zoom again.
    bool OutsideResize = false;

    PSToolbar& GetToolbar() { return toolbar; }
    bool IsToolbarAdded() const { return toolbar.getParentComponent() == this; }
    static constexpr int StatusStripHeight = 16;
    void OnShutDown();
    // Before the module goes: an empty preset and no MPE links, none of it undoable.
    void Unload();
    // After every module load: the MPE mode, a held host state and the global MIDI
    // mappings reach the module.
    void OnModuleLoaded();
    // Standalone program: keeps the session's preset (a modified one in "LastSession.preset")
    // and the global MIDI mappings for the next start.
    void SaveSessionOnShutdown();
    // Where the standalone program keeps a modified preset between sessions.
    static juce::String GetLastSessionPresetPath();
    // Start-up of the standalone program: reloads the session's preset once the module is
    // there, or starts with an unmodified preset; and reads the global MIDI mappings.
    void FlagStartupJobs (bool loadLastPreset);
    // The application object of the standalone program; null in the plug-ins.
    static PSStandaloneFilterApp* GetStandaloneApp();
    // The broadcasts of the dialog registry (passed on to this editor's own listeners), of
    // the settings ("Prefs_Changed": the panel applies them) and of the standalone program
    // ("APP_NEW_COMMAND_LINE": a later launch handed over its command line).
    void actionListenerCallback (const juce::String& message) override;

    // The host state ("savedState"): the editor's settings, the current preset's identity
    // and the whole preset. Without a module the host gets back, unchanged, the state it
    // restored last ("failedState"), which is applied once a module loads. Loading changes
    // components, so from another thread a copy waits for the message thread.
    void SavePluginStateToValueTree (juce::ValueTree& state);
    void LoadPluginStateFromValueTree (const juce::ValueTree& state);
    // The state held while no module was loaded; invalid when none is held.
    juce::ValueTree GetFailedState() const;
    void LoadFailedState();

    // Switches to the preset of the program number within the current category. Deferred
    // (any thread, the audio thread included): only noted for the message thread.
    void HandleProgramChange (int program, bool deferred);
    // Audio thread: a block carried MIDI input; the toolbar's MIDI light flashes soon after.
    void SignalMidiActivity();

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

    // Whether the current preset has unsaved changes: undoable actions set it, a new,
    // loaded or saved preset clears it. ignoreNextUndoChange keeps the undo history's next
    // change message from marking the preset modified.
    bool IsDirty() const { return dirty; }
    void SetDirty (bool modified, bool ignoreNextUndoChange);
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // The commands, and the body of the two New Preset commands: asks to save a modified
    // preset first unless told not to or the settings say not to ask.
    juce::ApplicationCommandManager& GetCommandManager() { return commandManager; }
    juce::ApplicationCommandTarget* getNextCommandTarget() override { return this; }
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform (const InvocationInfo& info) override;
    void NewPreset (bool withoutQuestion);

    // Editor size and zoom, from the panel's content size and limits. The toolbar is plain
    // state here until that part of the editor exists.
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
    // The MIDI window at the left edge, on tab 0 "MIDI" or 1 "MPE" (2: the tab it has).
    // Broadcasts "TAB_PANEL_SHOWN" or "TAB_PANEL_HIDDEN" with notify when the window comes
    // or goes; hiding it ends MIDI learn.
    void ShowTabWindow (bool show, int tab, bool notify);
    bool HasTabWindow() const { return tabWindow != nullptr; }
    TabbedPanel* GetTabWindow() const { return tabWindow.get(); }
    // The tab the window shows; 2 without a window.
    int GetCurrentTab() const;
    // After an MPE edit: the window's "MPE" tab shows the links and pitch-bend settings again.
    void RefreshMPETab();
    static bool IsStandaloneWindowFullScreen();
    static void ExitStandaloneFullScreen();

    // The instance's MPE mode: the module is told and the controls' highlights follow it.
    void SetMPEMode (bool on);
    bool IsMPEMode() const { return mpeMode; }
    // The computer-keyboard panel, made on its first show; while it shows, its notes go to
    // the processor.
    void ShowQwertyKeyboard (bool show);
    bool IsKeyboardShowing() const;
    MTK* FindQwertyKeyboard() { return qwertyKeyboard.get(); }
    // The "Settings" window; made by Initialise, gone after OnShutDown.
    PSPreferencePanel* FindPreferencePanel() { return preferencePanel.get(); }
    void ShowPreferences();
    // The first plug-in editor, or the first document window (the standalone program's),
    // among this component's parents; null when there is none.
    juce::AudioProcessorEditor* GetEditor() const;
    juce::DocumentWindow* GetDocumentWindow() const;
    // Stores "tooltipDelayMils" and makes the hover tooltips wait that long.
    void SetTooltipDelay (int milliseconds);
    // Software updates: a newer build published (the program's version, or a build this
    // plug-in needs), the toolbar's item and the questions "askToUpdate", each build asked
    // about once; the item's click asks again.
    bool IsUpdateAvailable();
    void PromptForUpdate();
    void OnUpdateItemClicked();
    // Null before Initialise and after OnShutDown.
    SoftwareUpdater* GetSoftwareUpdater() const { return updater.get(); }
    WebStatusNoticeWindow* GetStatusStrip() const { return statusStrip.get(); }
    // The standalone window asks before it closes; while downloads run the user decides.
    bool OkToQuit();

    // The about box, made on its first show.
    void ShowAboutBox();
    AboutBox* FindAboutBox() const { return aboutBox.get(); }
    // Shows the first unread notification of the web service, once its picture is there.
    void ShowNotifications();
    NotificationDialog* FindNotificationDialog() const { return notificationDialog.get(); }
    // Reviews and sounds of the catalogue's products, made on its first show.
    void ShowProductView();
    ProductView* FindProductView() const { return productView.get(); }
    // The module developer's publish dialog, filled from the catalogue, the user's profile
    // and the loaded module's files; a publish still running is shown as it is.
    void ShowPublishDialog();
    PublishDialog* FindPublishDialog() const { return publishDialog.get(); }
    // Whether an editor of this process has painted; the first paint of all shows the
    // notifications waiting. The program only ever sets it; tests set it back to act out
    // a fresh process.
    static void SetFirstPaintDone (bool done) { firstPaintDone = done; }
    static bool IsFirstPaintDone()            { return firstPaintDone; }
    // A control pressed or adjusted shows its value, as far as the settings want it.
    void ShowControlTooltip (PSComponent* control, bool heldByMouse, bool untilMouseMoves);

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

    // True only while a file chooser the module asked for is open.
    bool FileChooserOpen = false;
    // Extensions, dot included, of dropped files the module takes.
    juce::StringArray ModuleFileExtensions;

    // Dragged files are taken when one is a preset file, a zip or of a module's type.
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    // The first preset file that loads (or asks to save first), or the first file the
    // module takes, ends the drop; each zip of presets asks for its collection's name.
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    // Opens one preset file; true when it loaded or the save question was asked. A file
    // that cannot load is reported in the editor and changes nothing.
    bool OnLoadFile (const juce::String& path);
    // The last request to ShowTabWindow, also restored from a host state.
    bool TabShown = false;
    int TabIndex = 2;
    // The zoom the next editor opens with.
    double PendingZoom = 1.0;
    // Set once an editor has shown this component; the first editor fits itself to the screen.
    bool ShownInEditor = false;

    // Applies the host state that arrived off the message thread, if one still waits;
    // message thread, from the state's place in the update queue.
    void LoadPendingState();

private:
    void handleAsyncUpdate() override;
    void AskToInstallUpdates();
    void AskToDownloadUpdate();
    void AnswerUpdateQuestion (int result);
    void CheckForUpdateAfterLoad();
    // False when the zip was refused, which ends the drop.
    bool OfferZipImport (const juce::String& zipPath);
    bool HandToModule (const juce::String& path, const juce::String& extension);
    // Resets to an empty preset and loads the file, once it is known to be a preset.
    bool LoadCheckedPresetFile (const juce::String& path);
    void ReportPresetNotLoaded (const juce::String& path, const juce::String& problem);
    // The answer to the collection-name question; a name already in use is asked about
    // first unless the user agreed to import into that collection.
    void ImportCollectionFromZip (const juce::String& zipPath, const juce::String& typedName,
                                  bool intoExistingCollection);
    // The host state applied on the message thread with the module loaded.
    void ApplyPluginState (const juce::ValueTree& state);
    void StepZoom (int percentagePoints);
    bool IsStandalone() const;
    void Relayout();
    void StepScrollAnimation();
    void ScrollTowardsDragEdge();

    PSCore& core;
    PSToolbar toolbar { core };
    PSToolTipManager toolTipManager { this };
    std::unique_ptr<PresetManager> presetManager;
    std::unique_ptr<SafeMsgDialog> messageDialog;
    std::unique_ptr<SafeMsgDialog> textDialog;
    std::unique_ptr<PSContainer> container;
    ThreadSafeTessaryComponentManager updateQueue;
    std::atomic<int> pendingProgram { 0 };
    std::atomic<bool> programChangeJob { false };
    // Jobs run later on the message thread by handleAsyncUpdate, in a fixed order.
    void LoadCommandLinePreset();
    void LoadLastPreset();
    bool delayedZoomJob = false;
    bool commandLineJob = false;
    bool lastPresetJob = false;
    bool failedStateJob = false;
    bool zoomFromSettingsJob = false;
    // The standalone window's full-screen state at the last resize, and what the panel
    // looked like when it entered full screen.
    bool wasFullScreen = false;
    juce::Point<int> fullScreenPanelSize;
    bool fullScreenHadTabWindow = false;
    // The layouts' common part: the toolbar and the tab window placed; returns the rest.
    juce::Rectangle<int> PlaceToolbarAndTabWindow();
    // The global mapping file to read: -1 none, 0 the new-plug-in file, 1 the standalone's.
    std::atomic<int> pendingGlobalMappingsLoad { -1 };
    std::atomic<bool> midiActivity { false };
    // Read by the audio thread: MIDI activity is not posted to an editor nobody sees.
    ShowingWatcher showingState { *this };
    juce::UndoManager undoManager;
    juce::ApplicationCommandManager commandManager;
    std::unique_ptr<GuiManagerViewport> zoomViewport;
    juce::Point<int> scrollStart, scrollTarget;
    double scrollProgress = 0.0;
    std::unique_ptr<TabbedPanel> tabWindow;
    bool mpeMode = false;
    std::unique_ptr<MTK> qwertyKeyboard;
    std::unique_ptr<AboutBox> aboutBox;
    std::unique_ptr<PSPreferencePanel> preferencePanel;
    std::unique_ptr<NotificationDialog> notificationDialog;
    std::unique_ptr<ProductView> productView;
    std::unique_ptr<PublishDialog> publishDialog;
    // The first paint of any editor in the process shows the waiting notifications.
    inline static std::atomic<bool> firstPaintDone { false };
    bool firstPaintJob = false;
    std::unique_ptr<SoftwareUpdater> updater;
    std::unique_ptr<WebStatusNoticeWindow> statusStrip;
    // Read by a state save on the host's thread while the message thread sets it.
    std::atomic<bool> dirty { false };
    bool ignoreNextUndoChange = false;
    // The preset manager's next change message leaves the modified flag as it is.
    bool keepModified = false;
    // The preset manager's fresh-preset count at its last change message.
    int freshPresetsSeen = 0;
    bool listensToUndoManager = false;
    bool listensToPrefs = false;
    // A host state that arrived while no module was loaded, handed back unchanged; guarded
    // by pendingStateLock, as the host may restore and save on a thread of its own.
    juce::ValueTree failedState;
    // A host state that arrived on another thread, with whether it restores the host's.
    juce::CriticalSection pendingStateLock;
    juce::ValueTree pendingState;
    bool pendingStateRestoresHost = false;
};
