/*
 * Holds the user's preferences in one shared, reference-counted object and copies them between its
 * fields and an XML settings file. SetProductIdentity comes first and OpenSettingsFile second,
 * because the file's name and folder are built from the identity. The file object itself is made
 * on the first GetSettingsFile call after that; until then Save and Load return without doing
 * anything. Load fills the fields and switches logging to match, Save writes the fields back, and
 * a few settings bypass the fields and go straight to the file. The log is started, stopped and
 * cleared here too, in a folder built from the same identity.
 */
#include "PSPrefs.h"
#include "core/settings/DataFolders.h"
#include "core/logging/Log.h"
#include "core/settings/SettingsFile.h"
#include "core/logging/TimeStampLogger.h"
#include "core/ProcessWide.h"
#include "online/client/PSInternet.h"
#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
    // Guards prefsInstance and prefsUsers, but not the preference fields of the instance.
    juce::CriticalSection prefsLock;
    PSPrefs* prefsInstance = nullptr;
    // Counts AddRef calls not yet matched by a Release. GetInstance does not add to it.
    int prefsUsers = 0;

    // The text action listeners receive from BroadcastChange, so a listener that compares messages
    // depends on this exact wording.
    const juce::String prefsChangedMessage ("Prefs_Changed");

    // The keys of the settings file. Save writes them in this order.
    namespace Key
    {
        // These strings are the file format. If one is changed, the value stored in existing files
        // is no longer found and Load falls back as if it had never been saved. Case counts too,
        // since the options turn off case-insensitive key names.
        const char* const WindowWidth = "WindowWidth";
        const char* const WindowHeight = "WindowHeight";
        const char* const WindowX = "WindowX";
        const char* const WindowY = "WindowY";
        const char* const WindowZoom = "WindowZoom";
        const char* const bShowingTab = "bShowingTab";
        const char* const lastTabShowing = "lastTabShowing";
        const char* const LastStandaloneTempo = "LastStandaloneTempo";
        const char* const LastStandaloneQuality = "LastStandaloneQuality";
        const char* const TransparencyLevel = "TransparencyLevel";
        const char* const Antensity = "Antensity";
        // A C++ name cannot begin with a digit, so this constant differs from the key it holds.
        const char* const ThreeDCables = "3DCables";
        const char* const CableShadows = "CableShadows";
        const char* const TransButCurJack = "TransButCurJack";
        const char* const CablesMoveAway = "CablesMoveAway";
        const char* const CableColor = "CableColor";
        const char* const AnimateCables = "AnimateCables";
        const char* const RandomCableColor = "RandomCableColor";
        const char* const CableThickness = "CableThickness";
        const char* const bDoJackPlatterAnimations = "bDoJackPlatterAnimations";
        const char* const ShowingCables = "ShowingCables";
        const char* const AddUndoForControls = "AddUndoForControls";
        const char* const DoubleClickToEdit = "DoubleClickToEdit";
        const char* const LoggingOn = "LoggingOn";
        const char* const tooltipDelayMils = "tooltipDelayMils";
        const char* const bMouseWheelingOverControlsAdjustsValue = "bMouseWheelingOverControlsAdjustsValue";
        const char* const UseOpenGL = "UseOpenGL";
        const char* const bProgramChangesChangePresets = "bProgramChangesChangePresets";
        const char* const LoadLastPresetStandalone = "LoadLastPresetStandalone";
        const char* const LastPresetLoadedForStandalone = "LastPresetLoadedForStandalone";
        // Not a complete key but the prefix handed to LastPreset, which saves and loads its own
        // values under it.
        const char* const LastPresetPrefix = "last-preset-";
        const char* const bLastStandaloneShowTab = "bLastStandaloneShowTab";
        const char* const UpdateMode = "UpdateMode";
        const char* const bShouldShowUpdatesOnToolbar = "bShouldShowUpdatesOnToolbar";
        const char* const lastInstallerBuildWeAskedAbout = "lastInstallerBuildWeAskedAbout";
        const char* const lastPluginBuildNumWeAskedAbout = "lastPluginBuildNumWeAskedAbout";
        const char* const lastPrefPage = "lastPrefPage";
        const char* const lastPluginZoom = "lastPluginZoom";
        const char* const bRememberLastPluginControllerInfo = "bRememberLastPluginControllerInfo";
        const char* const activeTheme = "activeTheme";
        const char* const bMPEMode = "bMPEMode";
        const char* const bShowMPEHighlitedControls = "bShowMPEHighlitedControls";
        const char* const bDisplayMPEWarning = "bDisplayMPEWarning";
        const char* const bAskToSave = "bAskToSave";
        const char* const bLocalWantsNotifications = "bLocalWantsNotifications";
        const char* const bAwaitingMessageFromServer = "bAwaitingMessageFromServer";
        const char* const bShowTooltipsWhenAdjustingAControl = "bShowTooltipsWhenAdjustingAControl";
        const char* const bAllowDraggingOfModulesFromAnySpot = "bAllowDraggingOfModulesFromAnySpot";
        const char* const bShowTooltipsOnMouseDown = "bShowTooltipsOnMouseDown";
        const char* const bPinPresetDrop = "bPinPresetDrop";
        const char* const KnobStyle = "KnobStyle";
        const char* const bDoOpenGLCheck = "bDoOpenGLCheck";
        const char* const audioDeviceSettings = "audioDeviceSettings";
        const char* const pluginFileLocation = "pluginFileLocation";
        const char* const pluginResourceFileLocation = "pluginResourceFileLocation";
        const char* const bNewMappingsAreGlobal = "bNewMappingsAreGlobal";
        const char* const bUnloadSkinsWhenControlsAreHidden = "bUnloadSkinsWhenControlsAreHidden";
        const char* const lastCatalogCheck = "lastCatalogCheck";

        // Not written by Save.
        const char* const UseTestServer = "UseTestServer";
        const char* const WebServiceAddress = "WebServiceAddress";
        const char* const TestServerAddress = "TestServerAddress";
        // Written by StoreUserPresetFolder directly, with no field behind it.
        const char* const UserPresetFolder = "UserPresetFolder";
    }

    // Replaces a stored tempo outside the limits below. The value is not clamped to the nearer
    // limit: 500 loads as 120, not as 450.
    constexpr float defaultTempo = 120.0f;
    constexpr float lowestTempo = 1.0f;
    constexpr float highestTempo = 450.0f;

    // The knob drag styles as the file numbers them.
    constexpr juce::Slider::SliderStyle knobStyles[] { juce::Slider::RotaryVerticalDrag,
                                                       juce::Slider::RotaryHorizontalDrag,
                                                       juce::Slider::Rotary };

    // The position in knobStyles is the number stored in the file, so reordering that table would
    // change the meaning of files already saved. RotaryHorizontalDrag, for example, is stored as
    // 1.
    int KnobStyleNumber (juce::Slider::SliderStyle style)
    {
        for (int i = 0; i < (int) std::size (knobStyles); ++i)
            if (knobStyles[i] == style)
                return i;
        // A style missing from the table is stored as 0 and so comes back as RotaryVerticalDrag.
        return 0;
    }

    // Save and Load ask this before touching the window keys, so a copy running as a plugin
    // neither uses nor overwrites the standalone program's window geometry.
    bool IsStandaloneProgram()
    {
        return juce::PluginHostType::getPluginLoadedAs() == juce::AudioProcessor::wrapperType_Standalone;
    }
}

//==============================================================================
PSPrefs::~PSPrefs()
{
    // The settings file is closed while the log writer is still installed, and the writer goes
    // last so that the exit line below can still reach the log.
    settingsFile.reset();
    LogText ("~PSPrefs() Final exit");
    RemoveLogWriter();
}

// Creates the instance on demand but takes no share in it. The pointer stays valid until a Release
// deletes the instance, so a caller that keeps it needs an AddRef of its own.
PSPrefs* PSPrefs::GetInstance()
{
    // The lock covers both the test and the creation; otherwise two threads could each make an
    // instance.
    const juce::ScopedLock sl (prefsLock);
    if (prefsInstance == nullptr)
        prefsInstance = new PSPrefs();
    return prefsInstance;
}

// Each call needs one matching Release. It creates the instance if there is none, so it need not
// follow a GetInstance.
void PSPrefs::AddRef()
{
    const juce::ScopedLock sl (prefsLock);
    if (prefsInstance == nullptr)
        prefsInstance = new PSPrefs();
    ++prefsUsers;
}

// Gives up one share and deletes the instance with the last one. With two users the first call
// leaves a count of 1 and the second deletes.
void PSPrefs::Release()
{
    PSPrefs* toDelete = nullptr;
    {
        const juce::ScopedLock sl (prefsLock);
        // A count of 0 also ends here: that removes an instance made by GetInstance alone, and if
        // there is none the delete below gets null and does nothing. The count therefore never
        // goes negative.
        if (prefsUsers <= 1)
        {
            prefsUsers = 0;
            // Detached under the lock, so that a later GetInstance or AddRef makes a new instance
            // instead of handing out the one about to be deleted.
            std::swap (toDelete, prefsInstance);
        }
        else
        {
            --prefsUsers;
        }
    }
    // Outside the lock, because the destructor closes the file and writes to the log, and other
    // threads should not wait for that.
    delete toDelete;
}

int PSPrefs::GetUserCount()
{
    const juce::ScopedLock sl (prefsLock);
    return prefsUsers;
}

// Call this before OpenSettingsFile, which copies the names into the file options. Later changes
// do not move a settings file that is already open, though FolderName still affects the log and
// data paths built afterwards.
void PSPrefs::SetProductIdentity (juce::String displayName, juce::String folderName, juce::String version,
                                  juce::String pluginProductId, juce::String updateProductId, juce::String installerProductId)
{
    DisplayName = std::move (displayName);
    FolderName = std::move (folderName);
    Version = std::move (version);
    PluginProductId = std::move (pluginProductId);
    UpdateProductId = std::move (updateProductId);
    InstallerProductId = std::move (installerProductId);
}

//==============================================================================
void PSPrefs::OpenSettingsFile()
{
    // Nothing is opened yet: these are the options GetSettingsFile uses on its first call. An
    // empty application name keeps it from creating a file at all.
    settingsOptions.applicationName = DisplayName;
    settingsOptions.filenameSuffix = ".settings";
    settingsOptions.folderName = "TavrenAudio/" + FolderName + "/Settings";
    settingsOptions.osxLibrarySubFolder = "Application Support";
    settingsOptions.commonToAllUsers = false;
    settingsOptions.ignoreCaseOfKeyNames = false;
    settingsOptions.doNotSave = false;
    // Zero makes JUCE write on each change instead of waiting for a timer. The check at the end of
    // Save relies on this: anything still unsaved by then means that a write failed.
    settingsOptions.millisecondsBeforeSaving = 0;
    settingsOptions.storageFormat = juce::PropertiesFile::storeAsXML;
    settingsOptions.processLock = nullptr;
}

// Returns the settings file, creating its object on first use, or null while the options have no
// application name. PSPrefs keeps ownership, so callers must not delete it or hold it beyond the
// instance's life.
SettingsFile* PSPrefs::GetSettingsFile()
{
    if (settingsFile == nullptr && settingsOptions.applicationName.isNotEmpty())
    {
        // Always under the user's own data root, whatever the common flag says.
        const auto folder = juce::File (GetMakerDataFolder (false, false)).getChildFile (settingsOptions.folderName);
        const auto& name = settingsOptions.applicationName;
        const auto& suffix = settingsOptions.filenameSuffix;
        // With a leading dot, the suffix replaces whatever follows the last dot in the name:
        // "Synth 1.5" and ".settings" give "Synth 1.settings". Without one it is appended, so
        // "Synth" and "cfg" give "Synth.cfg".
        const auto file = suffix.startsWithChar ('.') ? folder.getChildFile (name).withFileExtension (suffix)
                                                      : folder.getChildFile (name + "." + suffix);

        settingsFile = std::make_unique<SettingsFile> (file, settingsOptions);
        // Kept for Load to report, since the file may be opened first by any of the other methods.
        settingsReadProblem = settingsFile->GetReadProblem();
    }
    return settingsFile.get();
}

// Copies the fields into the settings file. Keys skipped by a condition below are left as they are
// in the file, not removed.
void PSPrefs::Save()
{
    auto* file = GetSettingsFile();
    if (file == nullptr)
        return;

    // Each value that differs from the file's rewrites the file at once (no save delay).
    auto& f = *file;

    if (IsStandaloneProgram())
    {
        f.setValue (Key::WindowWidth, WindowWidth);
        f.setValue (Key::WindowHeight, WindowHeight);
        f.setValue (Key::WindowX, WindowX);
        f.setValue (Key::WindowY, WindowY);
        f.setValue (Key::WindowZoom, WindowZoom);
    }

    f.setValue (Key::bShowingTab, bShowingTab);
    f.setValue (Key::lastTabShowing, lastTabShowing);
    f.setValue (Key::LastStandaloneTempo, (double) LastStandaloneTempo);
    f.setValue (Key::LastStandaloneQuality, LastStandaloneQuality);
    f.setValue (Key::TransparencyLevel, (double) TransparencyLevel);
    f.setValue (Key::Antensity, Antensity);
    f.setValue (Key::ThreeDCables, b3DCables);
    f.setValue (Key::CableShadows, CableShadows);
    f.setValue (Key::TransButCurJack, TransButCurJack);
    f.setValue (Key::CablesMoveAway, CablesMoveAway);
    // Stored as hexadecimal text, which Load parses back to the same 32 bits: 0xff00ff00 becomes
    // "ff00ff00". Leading zeros are dropped without changing the value.
    f.setValue (Key::CableColor, juce::String::toHexString (CableColor));
    f.setValue (Key::AnimateCables, AnimateCables);
    f.setValue (Key::RandomCableColor, RandomCableColor);
    f.setValue (Key::CableThickness, CableThickness);
    f.setValue (Key::bDoJackPlatterAnimations, bDoJackPlatterAnimations);
    f.setValue (Key::ShowingCables, ShowingCables);
    f.setValue (Key::AddUndoForControls, AddUndoForControls);
    f.setValue (Key::DoubleClickToEdit, DoubleClickToEdit);
    f.setValue (Key::LoggingOn, LoggingOn);
    f.setValue (Key::tooltipDelayMils, tooltipDelayMils);
    f.setValue (Key::bMouseWheelingOverControlsAdjustsValue, bMouseWheelingOverControlsAdjustsValue);
    if (Options.OfferOpenGL)
        f.setValue (Key::UseOpenGL, UseOpenGL);
    f.setValue (Key::bProgramChangesChangePresets, bProgramChangesChangePresets);
    f.setValue (Key::LoadLastPresetStandalone, LoadLastPresetStandalone);
    f.setValue (Key::LastPresetLoadedForStandalone, LastPresetLoadedForStandalone);
    LastPreset.SaveToSettings (f, Key::LastPresetPrefix);
    f.setValue (Key::bLastStandaloneShowTab, bLastStandaloneShowTab);
    f.setValue (Key::UpdateMode, UpdateMode);
    f.setValue (Key::bShouldShowUpdatesOnToolbar, bShouldShowUpdatesOnToolbar);
    f.setValue (Key::lastInstallerBuildWeAskedAbout, lastInstallerBuildWeAskedAbout);
    f.setValue (Key::lastPluginBuildNumWeAskedAbout, lastPluginBuildNumWeAskedAbout);
    f.setValue (Key::lastPrefPage, lastPrefPage);
    f.setValue (Key::lastPluginZoom, lastPluginZoom);
    f.setValue (Key::bRememberLastPluginControllerInfo, bRememberLastPluginControllerInfo);
    f.setValue (Key::activeTheme, activeTheme);
    // A product without MPE leaves these keys alone, and Load skips them under the same condition.
    // The OpenGL key is treated the same way.
    if (Options.OfferMPE)
    {
        f.setValue (Key::bMPEMode, bMPEMode);
        f.setValue (Key::bShowMPEHighlitedControls, bShowMPEHighlitedControls);
        f.setValue (Key::bDisplayMPEWarning, bDisplayMPEWarning);
    }
    f.setValue (Key::bAskToSave, bAskToSave);
    f.setValue (Key::bLocalWantsNotifications, bLocalWantsNotifications.load());
    f.setValue (Key::bAwaitingMessageFromServer, bAwaitingMessageFromServer.load());
    f.setValue (Key::bShowTooltipsWhenAdjustingAControl, bShowTooltipsWhenAdjustingAControl);
    f.setValue (Key::bAllowDraggingOfModulesFromAnySpot, bAllowDraggingOfModulesFromAnySpot);
    f.setValue (Key::bShowTooltipsOnMouseDown, bShowTooltipsOnMouseDown);
    f.setValue (Key::bPinPresetDrop, bPinPresetDrop);
    // The table position is stored rather than JUCE's own enum value, so the file does not depend
    // on how JUCE numbers its styles.
    f.setValue (Key::KnobStyle, KnobStyleNumber (KnobStyle));
    f.setValue (Key::bDoOpenGLCheck, bDoOpenGLCheck);
    // With no device settings in memory, the ones already in the file stay.
    if (audioDeviceSettings != nullptr)
        f.setValue (Key::audioDeviceSettings, audioDeviceSettings.get());
    f.setValue (Key::pluginFileLocation, pluginFileLocation);
    f.setValue (Key::pluginResourceFileLocation, pluginResourceFileLocation);
    f.setValue (Key::bNewMappingsAreGlobal, bNewMappingsAreGlobal);
    f.setValue (Key::bUnloadSkinsWhenControlsAreHidden, bUnloadSkinsWhenControlsAreHidden);
    // The online client keeps the time of its last catalogue download.
    if (auto* client = ProcessWide<PSInternet>::Get())
        f.setValue (Key::lastCatalogCheck, juce::String (client->lastCatalogCheck.load()));

    // JUCE drops a failed write silently and tries again on the next change; say so once.
    if (f.needsToBeSaved())
        LogText ("Settings file " + f.getFile().getFullPathName() + " could not be written");
}

// Overwrites the fields from the file. For most keys the fallback is the field's present value, so
// a missing bAskToSave changes nothing. Others have a fixed fallback: a missing bPinPresetDrop
// sets the field to false even if it was true.
void PSPrefs::Load()
{
    auto* file = GetSettingsFile();
    if (file == nullptr)
        return;

    // The exchange empties the text, so a second Load does not report the same problem again.
    if (settingsReadProblem.isNotEmpty())
        LogText (std::exchange (settingsReadProblem, {}));

    const auto& f = *file;

    if (IsStandaloneProgram())
    {
        // Missing geometry becomes -1 and missing zoom 1.0, whatever the fields held before.
        WindowWidth = f.getIntValue (Key::WindowWidth, -1);
        WindowHeight = f.getIntValue (Key::WindowHeight, -1);
        WindowX = f.getIntValue (Key::WindowX, -1);
        WindowY = f.getIntValue (Key::WindowY, -1);
        WindowZoom = f.getDoubleValue (Key::WindowZoom, 1.0);
    }

    bShowingTab = f.getBoolValue (Key::bShowingTab, bShowingTab);
    lastTabShowing = f.getIntValue (Key::lastTabShowing, lastTabShowing);

    // Text that is not a number parses as 0, which fails the range check and ends as 120. The
    // limits themselves, 1 and 450, are accepted.
    LastStandaloneTempo = f.getValue (Key::LastStandaloneTempo, "120.0").getFloatValue();
    if (LastStandaloneTempo < lowestTempo || LastStandaloneTempo > highestTempo)
        LastStandaloneTempo = defaultTempo;

    LastStandaloneQuality = f.getValue (Key::LastStandaloneQuality, "1").getIntValue();
    // Unlike the tempo, this is clamped: 1.7 becomes 1.0 and -0.2 becomes 0.
    TransparencyLevel = juce::jlimit (0.0f, 1.0f, (float) f.getDoubleValue (Key::TransparencyLevel, TransparencyLevel));
    Antensity = f.getDoubleValue (Key::Antensity, Antensity);
    b3DCables = f.getBoolValue (Key::ThreeDCables, b3DCables);
    CableShadows = f.getBoolValue (Key::CableShadows, CableShadows);
    TransButCurJack = f.getBoolValue (Key::TransButCurJack, TransButCurJack);
    CablesMoveAway = f.getBoolValue (Key::CablesMoveAway, CablesMoveAway);
    // Without this test a missing key would parse as 0 and wipe out the present colour.
    if (f.containsKey (Key::CableColor))
        CableColor = (juce::uint32) f.getValue (Key::CableColor).getHexValue32();
    AnimateCables = f.getBoolValue (Key::AnimateCables, AnimateCables);
    RandomCableColor = f.getBoolValue (Key::RandomCableColor, RandomCableColor);
    CableThickness = f.getDoubleValue (Key::CableThickness, CableThickness);
    bDoJackPlatterAnimations = f.getBoolValue (Key::bDoJackPlatterAnimations, bDoJackPlatterAnimations);
    ShowingCables = f.getBoolValue (Key::ShowingCables, ShowingCables);
    AddUndoForControls = f.getBoolValue (Key::AddUndoForControls, AddUndoForControls);
    DoubleClickToEdit = f.getBoolValue (Key::DoubleClickToEdit, DoubleClickToEdit);
    LoggingOn = f.getBoolValue (Key::LoggingOn, LoggingOn);
    tooltipDelayMils = f.getIntValue (Key::tooltipDelayMils, tooltipDelayMils);
    bMouseWheelingOverControlsAdjustsValue = f.getBoolValue (Key::bMouseWheelingOverControlsAdjustsValue, bMouseWheelingOverControlsAdjustsValue);
    if (Options.OfferOpenGL)
        UseOpenGL = f.getBoolValue (Key::UseOpenGL, UseOpenGL);
    bProgramChangesChangePresets = f.getBoolValue (Key::bProgramChangesChangePresets, bProgramChangesChangePresets);
    LoadLastPresetStandalone = f.getBoolValue (Key::LoadLastPresetStandalone, true);
    LastPresetLoadedForStandalone = f.getValue (Key::LastPresetLoadedForStandalone, LastPresetLoadedForStandalone);
    LastPreset.LoadFromSettings (f, Key::LastPresetPrefix);
    bLastStandaloneShowTab = f.getBoolValue (Key::bLastStandaloneShowTab, bLastStandaloneShowTab);
    UpdateMode = f.getIntValue (Key::UpdateMode, 0);
    bShouldShowUpdatesOnToolbar = f.getBoolValue (Key::bShouldShowUpdatesOnToolbar, bShouldShowUpdatesOnToolbar);
    lastInstallerBuildWeAskedAbout = f.getIntValue (Key::lastInstallerBuildWeAskedAbout, lastInstallerBuildWeAskedAbout);
    lastPluginBuildNumWeAskedAbout = f.getIntValue (Key::lastPluginBuildNumWeAskedAbout, lastPluginBuildNumWeAskedAbout);
    lastPrefPage = f.getValue (Key::lastPrefPage, lastPrefPage);
    lastPluginZoom = f.getDoubleValue (Key::lastPluginZoom, lastPluginZoom);
    bRememberLastPluginControllerInfo = f.getBoolValue (Key::bRememberLastPluginControllerInfo, bRememberLastPluginControllerInfo);
    activeTheme = f.getValue (Key::activeTheme, activeTheme);
    if (Options.OfferMPE)
    {
        bMPEMode = f.getBoolValue (Key::bMPEMode, bMPEMode);
        bShowMPEHighlitedControls = f.getBoolValue (Key::bShowMPEHighlitedControls, bShowMPEHighlitedControls);
        bDisplayMPEWarning = f.getBoolValue (Key::bDisplayMPEWarning, bDisplayMPEWarning);
    }
    bAskToSave = f.getBoolValue (Key::bAskToSave, bAskToSave);
    bLocalWantsNotifications = f.getBoolValue (Key::bLocalWantsNotifications, bLocalWantsNotifications.load());
    bAwaitingMessageFromServer = f.getBoolValue (Key::bAwaitingMessageFromServer, bAwaitingMessageFromServer.load());
    bShowTooltipsWhenAdjustingAControl = f.getBoolValue (Key::bShowTooltipsWhenAdjustingAControl, bShowTooltipsWhenAdjustingAControl);
    bAllowDraggingOfModulesFromAnySpot = f.getBoolValue (Key::bAllowDraggingOfModulesFromAnySpot, bAllowDraggingOfModulesFromAnySpot);
    bShowTooltipsOnMouseDown = f.getBoolValue (Key::bShowTooltipsOnMouseDown, bShowTooltipsOnMouseDown);
    bPinPresetDrop = f.getBoolValue (Key::bPinPresetDrop, false);

    // A number outside the table, such as 3 or -1, leaves KnobStyle as it was; 2 selects Rotary.
    const int knobStyle = f.getIntValue (Key::KnobStyle, 0);
    if (juce::isPositiveAndBelow (knobStyle, (int) std::size (knobStyles)))
        KnobStyle = knobStyles[knobStyle];

    bDoOpenGLCheck = f.getBoolValue (Key::bDoOpenGLCheck, bDoOpenGLCheck);
    // Null when the key is missing or its text is not valid XML. This replaces the field in either
    // case, and a later Save then skips the key.
    audioDeviceSettings = f.getXmlValue (Key::audioDeviceSettings);
    pluginFileLocation = f.getValue (Key::pluginFileLocation, pluginFileLocation);
    pluginResourceFileLocation = f.getValue (Key::pluginResourceFileLocation, pluginResourceFileLocation);

    // LoggingOn was read above, so this only has to make the log writer match it; passing false
    // for store leaves the field alone.
    SetLoggingOn (LoggingOn, false);

    bNewMappingsAreGlobal = f.getBoolValue (Key::bNewMappingsAreGlobal, bNewMappingsAreGlobal);
    bUnloadSkinsWhenControlsAreHidden = f.getBoolValue (Key::bUnloadSkinsWhenControlsAreHidden, bUnloadSkinsWhenControlsAreHidden);
    UseTestServer = f.getBoolValue (Key::UseTestServer, false);
    // Missing addresses fall back to the online client's built-in ones.
    WebServiceAddress = f.getValue (Key::WebServiceAddress, PSInternet::DefaultServiceAddress);
    TestServerAddress = f.getValue (Key::TestServerAddress, PSInternet::DefaultTestAddress);
    // The time goes straight into the client, so it is passed on only if the client already
    // exists. Without a stored key the client keeps its own value.
    if (auto* client = ProcessWide<PSInternet>::Get(); client != nullptr && f.containsKey (Key::lastCatalogCheck))
        client->lastCatalogCheck = f.getValue (Key::lastCatalogCheck).getLargeIntValue();
}

// Refreshes this one flag without a full Load. It does not start or stop the log; SetLoggingOn
// does that. With no file or no key, the present value is returned.
bool PSPrefs::ReadLoggingOn()
{
    if (auto* file = GetSettingsFile())
        LoggingOn = file->getBoolValue (Key::LoggingOn, LoggingOn);
    return LoggingOn;
}

// Always false for a product that does not offer OpenGL. With reread, the file's value replaces
// the field, including a change not yet saved.
bool PSPrefs::IsOpenGLOn (bool reread)
{
    if (! Options.OfferOpenGL)
        return false;

    if (reread)
    {
        auto* file = GetSettingsFile();
        // A missing file or key means false here, whereas Load would keep the field's value.
        UseOpenGL = file != nullptr && file->getBoolValue (Key::UseOpenGL, false);
    }
    return UseOpenGL;
}

// Returns a separate copy that the caller owns, or null if nothing usable is stored.
std::unique_ptr<juce::XmlElement> PSPrefs::GetAudioDeviceSettings()
{
    auto* file = GetSettingsFile();
    if (file == nullptr)
        return nullptr;

    auto stored = file->getXmlValue (Key::audioDeviceSettings);
    // A second copy stays in the field so that Save can write it. If nothing was read, the field
    // keeps what it had.
    if (stored != nullptr)
        audioDeviceSettings = std::make_unique<juce::XmlElement> (*stored);
    return stored;
}

// Takes effect in the file at once, without a Save. While no settings file can be opened, the
// folder is dropped.
void PSPrefs::StoreUserPresetFolder (const juce::String& folder)
{
    if (auto* file = GetSettingsFile())
        file->setValue (Key::UserPresetFolder, folder);
}

// Empty both when no folder was stored and when there is no settings file.
juce::String PSPrefs::GetStoredUserPresetFolder()
{
    auto* file = GetSettingsFile();
    return file != nullptr ? file->getValue (Key::UserPresetFolder) : juce::String();
}

// Neither Save nor Load calls this, so code that changes preferences has to announce them itself.
void PSPrefs::BroadcastChange()
{
    sendActionMessage (prefsChangedMessage);
}

//==============================================================================
bool PSPrefs::SetLoggingOn (bool on, bool store)
{
    // The result is the state asked for, not proof that a log is running: it is true even if
    // neither folder could be used. Asking for logging while a writer is installed keeps the
    // current log going.
    if (! on)
    {
        RemoveLogWriter();
    }
    else if (! IsLogWriterInstalled())
    {
        const auto welcome = DisplayName + " " + Version + " firing up - caution!";
        // Tries one folder and returns null on failure, so the same steps can be repeated for the
        // fallback. Old logs are pruned before the new one starts.
        const auto startIn = [&welcome] (const juce::File& folder) -> std::unique_ptr<TimeStampLogger>
        {
            if (! CreatePrivateFolder (folder))
                return nullptr;
            PruneOldLogs (folder);
            return TimeStampLogger::StartIn (folder, welcome);
        };

        const juce::File folder (GetProductDataPath ("Logs", false));
        // The product's folder under the system's temporary directory, used when the normal log
        // folder fails.
        const auto fallback = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (FolderName).getChildFile ("Logs");

        auto writer = startIn (folder);
        const bool inFallback = writer == nullptr;
        if (inFallback)
            writer = startIn (fallback);

        if (writer == nullptr)
        {
            LogText ("No log could be started in " + folder.getFullPathName() + " or in " + fallback.getFullPathName());
        }
        else
        {
            // Taken before the move below, which leaves writer empty.
            const auto file = writer->getLogFile();
            // The writer has to be installed first so that the machine description and the note
            // about the fallback folder land in the new log.
            InstallLogWriter (std::move (writer));
            LogMachineDescription (DisplayName, Version);
            if (inFallback)
                LogText ("Log folder " + folder.getFullPathName() + " cannot be written; this log is " + file.getFullPathName());
        }
    }

    // Callers that merely apply a value already in the field pass false. The wish is stored even
    // if no log could be started.
    if (store)
        LoggingOn = on;
    return on;
}

// Empties the log folder and then puts logging back as it was, which starts a new log if it was
// on.
void PSPrefs::ClearLogs()
{
    // Remembered here because the next call overwrites LoggingOn with false.
    const bool wasOn = LoggingOn;
    // Ends the current log before the folder is deleted; on Windows a file still open could not be
    // removed.
    SetLoggingOn (false, true);
    // The folder this product writes its logs in: the log that just ended goes with the
    // older ones, and the maker's folder above it, which this product never writes, stays.
    juce::File (GetProductDataPath ("Logs", false)).deleteRecursively (false);
    SetLoggingOn (wasOn, true);
}

//==============================================================================
juce::String PSPrefs::GetProductDataPath (const juce::String& subPath, bool common) const
{
    // Joins maker folder, product folder and subPath: "Logs" gives a path ending in FolderName and
    // then Logs. An empty subPath adds no trailing separator.
    auto path = GetMakerDataFolder (common, true) + juce::File::getSeparatorString() + FolderName;
    if (subPath.isNotEmpty())
        path << juce::File::getSeparatorString() << subPath;
    return path;
}

// The per-user folder one level above the product's own. It does not use FolderName, so it does
// not depend on SetProductIdentity.
juce::String PSPrefs::GetMakerDataPath()
{
    return GetMakerDataFolder (false, true);
}
