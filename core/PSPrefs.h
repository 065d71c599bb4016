// The process-wide settings of the instrument, shared by every instance and the standalone
// program: every user setting as a plain member, the product identity and feature switches
// fixed at start-up, and the settings file they are saved to and loaded from. Members are
// read and written directly; only Save and Load touch the file (and StoreUserPresetFolder).
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "ProductOptions.h"
#include <atomic>
#include "../presets/PresetInfo.h"

class SettingsFile;

class PSPrefs : public juce::ActionBroadcaster
{
public:
    ~PSPrefs() override;

    // The instance, created on first use; does not count a user.
    static PSPrefs* GetInstance();
    // Counts one more user (each processor is one), creating the instance when absent.
    static void AddRef();
    // Counts one user less; the last one deletes the instance.
    static void Release();
    static int GetUserCount();

    void SetProductIdentity (juce::String displayName, juce::String folderName, juce::String version,
                             juce::String pluginProductId, juce::String updateProductId, juce::String installerProductId);

    // Where and how the settings file is kept; the file itself is opened on first use.
    void OpenSettingsFile();
    // Writes every setting into the settings file; does nothing while it is not open.
    void Save();
    // Reads every setting from the settings file; does nothing while it is not open.
    void Load();
    // Rereads "LoggingOn" from the file into its member and returns it.
    bool ReadLoggingOn();
    bool IsOpenGLOn (bool reread);
    // The stored audio-device state, also kept as this object's own copy; null when none.
    std::unique_ptr<juce::XmlElement> GetAudioDeviceSettings();
    // Written at once, not by Save.
    void StoreUserPresetFolder (const juce::String& folder);
    juce::String GetStoredUserPresetFolder();

    // Tells every editor that settings changed.
    void BroadcastChange();

    // Starts or ends the log; with store, also sets "LoggingOn" (Save writes it).
    bool SetLoggingOn (bool on, bool store);
    // Deletes the product's "Logs" folder with logging off for the while, then restores the
    // logging state (a new log file starts when it was on).
    void ClearLogs();

    // The product data folder, or its sub-folder when subPath is not empty. No trailing separator.
    juce::String GetProductDataPath (const juce::String& subPath, bool common) const;
    static juce::String GetMakerDataPath();

    // Product identity.
    juce::String DisplayName;
    juce::String FolderName;
    juce::String Version;
    juce::String PluginProductId;
    juce::String UpdateProductId;
    juce::String InstallerProductId;
    juce::String ModuleProductId;
    juce::String EcosystemId;

    juce::String PresetFileSuffix { "preset" };
    ProductOptions Options;

    // The settings, each named after its key. Window keys belong to the standalone program.
    int WindowWidth = -1;
    int WindowHeight = -1;
    int WindowX = -1;
    int WindowY = -1;
    double WindowZoom = 1.0;
    bool bShowingTab = false;
    int lastTabShowing = 0;
    float LastStandaloneTempo = 120.0f;
    int LastStandaloneQuality = 1;
    float TransparencyLevel = 0.3f;
    double Antensity = 0.5;
    bool b3DCables = true;                      // "3DCables"
    bool CableShadows = true;
    bool TransButCurJack = true;
    bool CablesMoveAway = false;
    juce::uint32 CableColor = 0xfff0eb26;       // ARGB
    bool AnimateCables = true;
    bool RandomCableColor = true;
    double CableThickness = 1.0;
    bool bDoJackPlatterAnimations = true;
    bool ShowingCables = true;
    bool AddUndoForControls = true;
    bool DoubleClickToEdit = true;
    bool LoggingOn = true;
    int tooltipDelayMils = 700;
    bool bMouseWheelingOverControlsAdjustsValue = false;
    bool UseOpenGL = false;
    bool bProgramChangesChangePresets = true;
    bool LoadLastPresetStandalone = false;
    juce::String LastPresetLoadedForStandalone;
    PresetInfo LastPreset;                      // the "last-preset-" keys
    bool bLastStandaloneShowTab = false;
    int UpdateMode = 0;
    bool bShouldShowUpdatesOnToolbar = true;
    int lastInstallerBuildWeAskedAbout = -1;
    int lastPluginBuildNumWeAskedAbout = -1;
    juce::String lastPrefPage;
    double lastPluginZoom = 1.0;
    bool bRememberLastPluginControllerInfo = true;
    juce::String activeTheme;
    bool bMPEMode = false;
    bool bShowMPEHighlitedControls = true;
    bool bDisplayMPEWarning = true;
    bool bAskToSave = false;
    // Also written by the online client's worker thread.
    std::atomic<bool> bLocalWantsNotifications { true };
    std::atomic<bool> bAwaitingMessageFromServer { false };
    bool bShowTooltipsWhenAdjustingAControl = false;
    bool bAllowDraggingOfModulesFromAnySpot = false;
    bool bShowTooltipsOnMouseDown = true;
    bool bPinPresetDrop = false;
    juce::Slider::SliderStyle KnobStyle = juce::Slider::RotaryVerticalDrag;
    bool bDoOpenGLCheck = true;
    std::unique_ptr<juce::XmlElement> audioDeviceSettings;
    juce::String pluginFileLocation;
    juce::String pluginResourceFileLocation;
    bool bNewMappingsAreGlobal = true;
    bool bUnloadSkinsWhenControlsAreHidden = true;
    // Read, never written: points the online client at the web service's test host.
    bool UseTestServer = false;
    // Read, never written: the web service's addresses (https only, checked by the client).
    juce::String WebServiceAddress, TestServerAddress;

private:
    PSPrefs() = default;

    // The open settings file, opened on first use; null before OpenSettingsFile.
    SettingsFile* GetSettingsFile();

    juce::PropertiesFile::Options settingsOptions;
    std::unique_ptr<SettingsFile> settingsFile;
    // Why the settings file could not be read, for the log Load writes into.
    juce::String settingsReadProblem;

    JUCE_DECLARE_NON_COPYABLE (PSPrefs)
};
