// The settings store: the settings file's keys, order, defaults and limits, what happens to
// files that cannot be read or written, the shared store's lifetime and its change notice.
#include "support/ModuleFixture.h"
#include "support/WaitUntil.h"
#include "support/TestHome.h"
#include "core/logging/Log.h"
#include "core/PSCore.h"
#include <unistd.h>
#include "ZenthaTestPaths.h"

namespace
{
    using Values = TestHome::Values;

    // The keys a plug-in writes into a new file, in order.
    const juce::StringArray pluginKeys {
        "bShowingTab", "lastTabShowing", "LastStandaloneTempo", "LastStandaloneQuality", "TransparencyLevel",
        "Antensity", "3DCables", "CableShadows", "TransButCurJack", "CablesMoveAway", "CableColor", "AnimateCables",
        "RandomCableColor", "CableThickness", "bDoJackPlatterAnimations", "ShowingCables", "AddUndoForControls",
        "DoubleClickToEdit", "LoggingOn", "tooltipDelayMils", "bMouseWheelingOverControlsAdjustsValue",
        "bProgramChangesChangePresets", "LoadLastPresetStandalone", "LastPresetLoadedForStandalone",
        "last-preset-collection", "last-preset-category", "last-preset-name", "last-preset-displayName",
        "last-preset-location", "last-preset-keywords", "last-preset-presetID", "last-preset-bIsEditedFactoryPreset",
        "last-preset-bIsDeletedFactoryPreset", "last-preset-presetType", "bLastStandaloneShowTab", "UpdateMode",
        "bShouldShowUpdatesOnToolbar", "lastInstallerBuildWeAskedAbout", "lastPluginBuildNumWeAskedAbout",
        "lastPrefPage", "lastPluginZoom", "bRememberLastPluginControllerInfo", "activeTheme", "bAskToSave",
        "bLocalWantsNotifications", "bAwaitingMessageFromServer", "bShowTooltipsWhenAdjustingAControl",
        "bAllowDraggingOfModulesFromAnySpot", "bShowTooltipsOnMouseDown", "bPinPresetDrop", "KnobStyle",
        "bDoOpenGLCheck", "pluginFileLocation", "pluginResourceFileLocation", "bNewMappingsAreGlobal",
        "bUnloadSkinsWhenControlsAreHidden" };

    // Keeps the file's order and any repeated key, so one comparison with an expected list finds
    // missing, extra, doubled and misplaced keys alike.
    juce::StringArray KeysOf (const Values& values)
    {
        juce::StringArray keys;
        for (const auto& entry : values)
            keys.add (entry.first);
        return keys;
    }

    // Returns the first match. A missing key gives a marker instead of an empty string, because
    // several settings, activeTheme among them, are stored with empty text and the two cases must
    // stay apart.
    juce::String ValueOf (const Values& values, const juce::String& key)
    {
        for (const auto& entry : values)
            if (entry.first == key)
                return entry.second;
        return "<missing>";
    }

    // Works on its own copy of the list. With keys a, b, after = a and inserted = x, y, the
    // position is 0 + 1 = 1, x goes to 1 and y to 2, giving a, x, y, b. An empty name puts the new
    // keys in front; a name that is not in the list does the same, as indexOf then gives -1.
    juce::StringArray Inserted (juce::StringArray keys, const juce::String& after, const juce::StringArray& inserted)
    {
        const int at = after.isEmpty() ? 0 : keys.indexOf (after) + 1;
        for (int i = 0; i < inserted.size(); ++i)
            keys.insert (at + i, inserted[i]);
        return keys;
    }

    // Runs as the given deliverable while in scope, as JUCE's wrappers set it up.
    struct ScopedWrapperType
    {
        // JUCE keeps the wrapper type in two places: the static is what code asks for the current
        // deliverable, while the second call sets the type that the next AudioProcessor
        // constructed takes as its own.
        explicit ScopedWrapperType (juce::AudioProcessor::WrapperType type)
        {
            juce::PluginHostType::jucePlugInClientCurrentWrapperType = type;
            juce::AudioProcessor::setTypeOfNextNewPlugin (type);
        }

        // The static goes back to what it was before, so nested or successive scopes do not
        // disturb each other; the type for the next processor simply becomes undefined again.
        ~ScopedWrapperType()
        {
            juce::PluginHostType::jucePlugInClientCurrentWrapperType = previous;
            juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        }

        // Members are initialised before the constructor's body runs, so this holds the old type
        // even though the body overwrites the static at once.
        const juce::AudioProcessor::WrapperType previous = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
    };

    // One test compares this text character by character with what is read back from the file, so
    // its quoting and spacing have to stay in the form in which JUCE writes the element.
    const char* const deviceState = R"(<DEVICESETUP deviceType="ALSA" audioOutputDeviceName="hw:0"/>)";
}

// Gives each test a store with exactly one user and an empty settings folder. The store is opened
// but not loaded, so a test can first put a file in place or change members and then call Load or
// Save itself.
class PSPrefsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The store goes before the folder is deleted, so that nothing a departing store may write
        // is left for this test. If users remain, the assertion below ends the set-up and
        // GoogleTest skips the test's body, which would otherwise run with a null prefs.
        PSPrefs::Release();   // a store an earlier test left behind without users
        ASSERT_EQ (PSPrefs::GetUserCount(), 0);
        TestHome::SettingsFolder().deleteRecursively();
        prefs = StartStore();
    }

    void TearDown() override
    {
        // Gives up the user that StartStore added. A test that releases the store itself therefore
        // has to add a user again before it ends.
        PSPrefs::Release();
        TestHome::SettingsFolder().deleteRecursively();
    }

    // The store as the first instance makes it, logging, before it opens the file.
    static PSPrefs* StartStore()
    {
        // GetInstance adds no user of its own, so the count has to be raised here for the later
        // Release to have something to match.
        PSPrefs::AddRef();
        auto* store = PSPrefs::GetInstance();
        store->SetProductIdentity ("Zentha", "Zentha", "1.0.8", {}, {}, {});
        // A store that skips this call leaves the file alone in both Load and Save. The file need
        // not exist yet: tests write it after this point and Load still finds it.
        store->OpenSettingsFile();
        // Tests that look for messages with LogCapture depend on logging being on from the start.
        store->SetLoggingOn (true, false);
        return store;
    }

    // The store of the next process: a new object that loads the file.
    PSPrefs& Restart (const ProductOptions& options = {})
    {
        // The only user goes and takes the object with it, so values seen afterwards can come only
        // from the file or the defaults. References and pointers to the earlier store are no
        // longer valid after this.
        PSPrefs::Release();
        prefs = StartStore();
        // The options come before Load, because the keys of an option that is off are not read.
        prefs->Options = options;
        prefs->Load();
        return *prefs;
    }

    // A fresh store on a fresh file, for each row of a table.
    void StartAfresh()
    {
        // Load is not called, so the members still hold their initial values when a table row
        // begins to change them.
        PSPrefs::Release();
        TestHome::SettingsFolder().deleteRecursively();
        prefs = StartStore();
    }

    // Does not own the store, whose life follows the user count. It has to be assigned anew
    // whenever the last user was released, or it points to a destroyed object.
    PSPrefs* prefs = nullptr;
};

//==============================================================================
TEST_F (PSPrefsTest, NewFileHoldsEveryKeyInOrderWithItsDefault)
{
    // Nothing was loaded before, so the file shows the members' initial values.
    prefs->Save();

    const auto stored = TestHome::ReadSettings();
    EXPECT_EQ (KeysOf (stored), pluginKeys);

    struct Row { const char* key; const char* text; };
    // LoadLastPresetStandalone is written as 0 here, while loading a file that lacks the key sets
    // it to true. The default of a new store and the default of a missing key are separate values
    // and both are pinned by tests.
    const Row texts[] {
        { "bShowingTab", "0" }, { "lastTabShowing", "0" }, { "LastStandaloneQuality", "1" }, { "3DCables", "1" },
        { "CableShadows", "1" }, { "TransButCurJack", "1" }, { "CablesMoveAway", "0" }, { "CableColor", "fff0eb26" },
        { "AnimateCables", "1" }, { "RandomCableColor", "1" }, { "bDoJackPlatterAnimations", "1" },
        { "ShowingCables", "1" }, { "AddUndoForControls", "1" }, { "DoubleClickToEdit", "1" }, { "LoggingOn", "1" },
        { "tooltipDelayMils", "700" }, { "bMouseWheelingOverControlsAdjustsValue", "0" },
        { "bProgramChangesChangePresets", "1" }, { "LoadLastPresetStandalone", "0" },
        { "LastPresetLoadedForStandalone", "" }, { "last-preset-name", "" }, { "last-preset-presetID", "" },
        { "last-preset-bIsEditedFactoryPreset", "0" }, { "last-preset-presetType", "0" },
        { "bLastStandaloneShowTab", "0" }, { "UpdateMode", "0" }, { "bShouldShowUpdatesOnToolbar", "1" },
        { "lastInstallerBuildWeAskedAbout", "-1" }, { "lastPluginBuildNumWeAskedAbout", "-1" }, { "lastPrefPage", "" },
        { "bRememberLastPluginControllerInfo", "1" }, { "activeTheme", "" }, { "bAskToSave", "0" },
        { "bLocalWantsNotifications", "1" }, { "bAwaitingMessageFromServer", "0" },
        { "bShowTooltipsWhenAdjustingAControl", "0" }, { "bAllowDraggingOfModulesFromAnySpot", "0" },
        { "bShowTooltipsOnMouseDown", "1" }, { "bPinPresetDrop", "0" }, { "KnobStyle", "0" }, { "bDoOpenGLCheck", "1" },
        { "pluginFileLocation", "" }, { "pluginResourceFileLocation", "" }, { "bNewMappingsAreGlobal", "1" },
        { "bUnloadSkinsWhenControlsAreHidden", "1" } };
    for (const auto& row : texts)
        EXPECT_EQ (ValueOf (stored, row.key), row.text) << row.key;

    // Fractions are compared as numbers, since their text depends on how the value is held: 0.3
    // stored as a float is about 0.300000012, which differs from 0.3 by roughly 1e-8 and passes
    // the tolerance of 1e-6.
    struct Number { const char* key; double value; };
    for (const auto& row : { Number { "LastStandaloneTempo", 120.0 }, Number { "TransparencyLevel", 0.3 },
                             Number { "Antensity", 0.5 }, Number { "CableThickness", 1.0 }, Number { "lastPluginZoom", 1.0 } })
        EXPECT_NEAR (ValueOf (stored, row.key).getDoubleValue(), row.value, 1e-6) << row.key;

    // Settings say which folders and modules the user works with: theirs alone.
    EXPECT_EQ (TestHome::PermissionsOf (TestHome::SettingsFile()), 0600);
    // A folder needs the execute bit for its owner to enter it, hence 0700 here against 0600 for
    // the file.
    EXPECT_EQ (TestHome::PermissionsOf (TestHome::SettingsFolder()), 0700);
}

TEST_F (PSPrefsTest, KeysOfOtherDeliverablesAndOptionsTakeTheirPlaceInTheOrder)
{
    struct Row
    {
        const char* name;
        std::function<void (PSPrefs&)> setUp;
        juce::AudioProcessor::WrapperType wrapper;
        // The plug-in key that the extra keys must follow directly; empty means they come before
        // the first one, as the window keys do.
        const char* after;
        juce::StringArray keys;
    };
    const Row rows[] {
        { "standalone program", [] (PSPrefs&) {}, juce::AudioProcessor::wrapperType_Standalone, "",
          { "WindowWidth", "WindowHeight", "WindowX", "WindowY", "WindowZoom" } },
        { "OpenGL offered", [] (PSPrefs& p) { p.Options.OfferOpenGL = true; }, juce::AudioProcessor::wrapperType_VST3,
          "bMouseWheelingOverControlsAdjustsValue", { "UseOpenGL" } },
        { "MPE offered", [] (PSPrefs& p) { p.Options.OfferMPE = true; }, juce::AudioProcessor::wrapperType_VST3,
          "activeTheme", { "bMPEMode", "bShowMPEHighlitedControls", "bDisplayMPEWarning" } },
        { "audio-device state held", [] (PSPrefs& p) { p.audioDeviceSettings = juce::parseXML (deviceState); },
          juce::AudioProcessor::wrapperType_VST3, "bDoOpenGLCheck", { "audioDeviceSettings" } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        StartAfresh();
        // Lives for one pass of the loop, so the standalone type of the first row is undone before
        // the next row starts and cannot add window keys to its file.
        const ScopedWrapperType wrapper (row.wrapper);
        row.setUp (*prefs);
        prefs->Save();

        // The whole list is compared, so a row also fails if it brings in keys that belong to
        // another option or deliverable.
        EXPECT_EQ (KeysOf (TestHome::ReadSettings()), Inserted (pluginKeys, row.after, row.keys));
    }
    // Reads the file that the last row left on disk, as StartAfresh clears it only at the start of
    // a row. The row with the device state therefore has to stay last.
    EXPECT_EQ (ValueOf (TestHome::ReadSettings(), "audioDeviceSettings"), deviceState);
}

TEST_F (PSPrefsTest, EverySettingComesBackFromTheFile)
{
    // The window keys are written for the standalone program only, so without this type the window
    // size and position would not reach the file.
    const ScopedWrapperType standalone (juce::AudioProcessor::wrapperType_Standalone);
    // Both options are on for the writing and the reading store; with either off, the OpenGL or
    // MPE values below would stay out of the file.
    ProductOptions everything;
    everything.OfferOpenGL = true;
    everything.OfferMPE = true;

    // The values are picked to differ from what a store would hold without the file. LoggingOn is
    // a case in point: StartStore switches it on, so reading false proves it came from the file.
    // The fractions, such as 98.5 and 0.25, are exact in binary and can be compared with EXPECT_EQ
    // after the trip through text.
    auto& p = *prefs;
    p.Options = everything;
    p.WindowWidth = 800; p.WindowHeight = 600; p.WindowX = 10; p.WindowY = 20; p.WindowZoom = 1.25;
    p.bShowingTab = true; p.lastTabShowing = 3; p.LastStandaloneTempo = 98.5f; p.LastStandaloneQuality = 4;
    p.TransparencyLevel = 0.75f; p.Antensity = 0.25; p.b3DCables = false; p.CableShadows = false;
    p.TransButCurJack = false; p.CablesMoveAway = true; p.CableColor = 0x00123456; p.AnimateCables = false;
    p.RandomCableColor = false; p.CableThickness = 0.5; p.bDoJackPlatterAnimations = false; p.ShowingCables = false;
    p.AddUndoForControls = false; p.DoubleClickToEdit = false; p.LoggingOn = false; p.tooltipDelayMils = 250;
    p.bMouseWheelingOverControlsAdjustsValue = true; p.UseOpenGL = true; p.bProgramChangesChangePresets = false;
    p.LoadLastPresetStandalone = false; p.LastPresetLoadedForStandalone = "Bass/Deep";
    // The initialiser follows the struct's member order, in which presetType precedes the two
    // flags; in the file its key comes after them. Changing the order of the members would shift
    // these values without an error wherever the types still fit.
    p.LastPreset = { "Factory", "Bass", "Deep", "Deep Bass", "/presets/Deep.zenthapreset", "dark warm", "id-7", 2, true, true };
    p.bLastStandaloneShowTab = true; p.UpdateMode = 2; p.bShouldShowUpdatesOnToolbar = false;
    p.lastInstallerBuildWeAskedAbout = 41; p.lastPluginBuildNumWeAskedAbout = 42; p.lastPrefPage = "Interface";
    p.lastPluginZoom = 1.5; p.bRememberLastPluginControllerInfo = false; p.activeTheme = "Dark"; p.bMPEMode = true;
    p.bShowMPEHighlitedControls = false; p.bDisplayMPEWarning = false; p.bAskToSave = true;
    p.bLocalWantsNotifications = false; p.bAwaitingMessageFromServer = true; p.bShowTooltipsWhenAdjustingAControl = true;
    p.bAllowDraggingOfModulesFromAnySpot = true; p.bShowTooltipsOnMouseDown = false; p.bPinPresetDrop = true;
    p.KnobStyle = juce::Slider::Rotary; p.bDoOpenGLCheck = false; p.audioDeviceSettings = juce::parseXML (deviceState);
    p.pluginFileLocation = "/opt/modules/zentha.so"; p.pluginResourceFileLocation = "/opt/modules/zentha.resource";
    p.bNewMappingsAreGlobal = false; p.bUnloadSkinsWhenControlsAreHidden = false;
    p.Save();

    // The store behind p is destroyed in this call, so only r may be used from here on.
    const auto& r = Restart (everything);
    EXPECT_EQ (r.WindowWidth, 800); EXPECT_EQ (r.WindowHeight, 600); EXPECT_EQ (r.WindowX, 10); EXPECT_EQ (r.WindowY, 20);
    EXPECT_EQ (r.WindowZoom, 1.25); EXPECT_TRUE (r.bShowingTab); EXPECT_EQ (r.lastTabShowing, 3);
    EXPECT_EQ (r.LastStandaloneTempo, 98.5f); EXPECT_EQ (r.LastStandaloneQuality, 4); EXPECT_EQ (r.TransparencyLevel, 0.75f);
    EXPECT_EQ (r.Antensity, 0.25); EXPECT_FALSE (r.b3DCables); EXPECT_FALSE (r.CableShadows); EXPECT_FALSE (r.TransButCurJack);
    EXPECT_TRUE (r.CablesMoveAway); EXPECT_EQ (r.CableColor, 0x00123456u); EXPECT_FALSE (r.AnimateCables);
    EXPECT_FALSE (r.RandomCableColor); EXPECT_EQ (r.CableThickness, 0.5); EXPECT_FALSE (r.bDoJackPlatterAnimations);
    EXPECT_FALSE (r.ShowingCables); EXPECT_FALSE (r.AddUndoForControls); EXPECT_FALSE (r.DoubleClickToEdit);
    EXPECT_FALSE (r.LoggingOn); EXPECT_EQ (r.tooltipDelayMils, 250); EXPECT_TRUE (r.bMouseWheelingOverControlsAdjustsValue);
    EXPECT_TRUE (r.UseOpenGL); EXPECT_FALSE (r.bProgramChangesChangePresets); EXPECT_FALSE (r.LoadLastPresetStandalone);
    EXPECT_EQ (r.LastPresetLoadedForStandalone, "Bass/Deep");
    EXPECT_EQ (r.LastPreset.collection, "Factory"); EXPECT_EQ (r.LastPreset.category, "Bass");
    EXPECT_EQ (r.LastPreset.name, "Deep"); EXPECT_EQ (r.LastPreset.displayName, "Deep Bass");
    EXPECT_EQ (r.LastPreset.location, "/presets/Deep.zenthapreset"); EXPECT_EQ (r.LastPreset.keywords, "dark warm");
    EXPECT_EQ (r.LastPreset.presetID, "id-7"); EXPECT_TRUE (r.LastPreset.bIsEditedFactoryPreset);
    EXPECT_TRUE (r.LastPreset.bIsDeletedFactoryPreset); EXPECT_EQ (r.LastPreset.presetType, 2);
    EXPECT_TRUE (r.bLastStandaloneShowTab); EXPECT_EQ (r.UpdateMode, 2); EXPECT_FALSE (r.bShouldShowUpdatesOnToolbar);
    EXPECT_EQ (r.lastInstallerBuildWeAskedAbout, 41); EXPECT_EQ (r.lastPluginBuildNumWeAskedAbout, 42);
    EXPECT_EQ (r.lastPrefPage, "Interface"); EXPECT_EQ (r.lastPluginZoom, 1.5); EXPECT_FALSE (r.bRememberLastPluginControllerInfo);
    EXPECT_EQ (r.activeTheme, "Dark"); EXPECT_TRUE (r.bMPEMode); EXPECT_FALSE (r.bShowMPEHighlitedControls);
    EXPECT_FALSE (r.bDisplayMPEWarning); EXPECT_TRUE (r.bAskToSave); EXPECT_FALSE (r.bLocalWantsNotifications);
    EXPECT_TRUE (r.bAwaitingMessageFromServer); EXPECT_TRUE (r.bShowTooltipsWhenAdjustingAControl);
    EXPECT_TRUE (r.bAllowDraggingOfModulesFromAnySpot); EXPECT_FALSE (r.bShowTooltipsOnMouseDown); EXPECT_TRUE (r.bPinPresetDrop);
    EXPECT_EQ (r.KnobStyle, juce::Slider::Rotary); EXPECT_FALSE (r.bDoOpenGLCheck);
    // Stops the test here when the element is missing, since the next line dereferences it.
    ASSERT_NE (r.audioDeviceSettings, nullptr);
    // The false makes the order of the attributes count as well.
    EXPECT_TRUE (r.audioDeviceSettings->isEquivalentTo (juce::parseXML (deviceState).get(), false));
    EXPECT_EQ (r.pluginFileLocation, "/opt/modules/zentha.so");
    EXPECT_EQ (r.pluginResourceFileLocation, "/opt/modules/zentha.resource");
    EXPECT_FALSE (r.bNewMappingsAreGlobal); EXPECT_FALSE (r.bUnloadSkinsWhenControlsAreHidden);

    // The cable colour is written without leading zeros.
    EXPECT_EQ (ValueOf (TestHome::ReadSettings(), "CableColor"), "123456");
}

TEST_F (PSPrefsTest, ReadingConvertsAndLimitsStoredValues)
{
    // One stored text and its effect on one member. The callbacks set and check the member
    // directly, because the table covers members of different types.
    struct Row
    {
        const char* key;
        const char* stored;                        // null: the key is missing
        std::function<void (PSPrefs&)> before;     // the member's value before the read
        std::function<void (const PSPrefs&)> expect;
    };
    const auto nothing = [] (PSPrefs&) {};
    // Bad values are treated in three ways. A tempo outside 1 to 450 becomes 120, and so does
    // "fast", which counts as 0. A transparency is limited instead: 1.7 gives 1 and -0.2 gives 0.
    // An unknown knob number, 7 or -1, leaves the member as it was. Missing keys differ too:
    // UpdateMode falls from 3 to 0, while tooltipDelayMils keeps its 123 and CableColor its
    // colour. Flags are read as numbers, so "7" is true and "yes" is false.
    const Row rows[] {
        { "LastStandaloneTempo", "0.5", nothing, [] (const PSPrefs& p) { EXPECT_EQ (p.LastStandaloneTempo, 120.0f); } },
        { "LastStandaloneTempo", "451", nothing, [] (const PSPrefs& p) { EXPECT_EQ (p.LastStandaloneTempo, 120.0f); } },
        { "LastStandaloneTempo", "450", nothing, [] (const PSPrefs& p) { EXPECT_EQ (p.LastStandaloneTempo, 450.0f); } },
        { "LastStandaloneTempo", "1", nothing, [] (const PSPrefs& p) { EXPECT_EQ (p.LastStandaloneTempo, 1.0f); } },
        { "LastStandaloneTempo", "fast", nothing, [] (const PSPrefs& p) { EXPECT_EQ (p.LastStandaloneTempo, 120.0f); } },
        { "LastStandaloneTempo", nullptr, [] (PSPrefs& p) { p.LastStandaloneTempo = 99.0f; },
          [] (const PSPrefs& p) { EXPECT_EQ (p.LastStandaloneTempo, 120.0f); } },
        { "LastStandaloneQuality", nullptr, [] (PSPrefs& p) { p.LastStandaloneQuality = 3; },
          [] (const PSPrefs& p) { EXPECT_EQ (p.LastStandaloneQuality, 1); } },
        { "TransparencyLevel", "1.7", nothing, [] (const PSPrefs& p) { EXPECT_EQ (p.TransparencyLevel, 1.0f); } },
        { "TransparencyLevel", "-0.2", nothing, [] (const PSPrefs& p) { EXPECT_EQ (p.TransparencyLevel, 0.0f); } },
        { "KnobStyle", "7", [] (PSPrefs& p) { p.KnobStyle = juce::Slider::Rotary; },
          [] (const PSPrefs& p) { EXPECT_EQ (p.KnobStyle, juce::Slider::Rotary); } },
        { "KnobStyle", "-1", [] (PSPrefs& p) { p.KnobStyle = juce::Slider::Rotary; },
          [] (const PSPrefs& p) { EXPECT_EQ (p.KnobStyle, juce::Slider::Rotary); } },
        { "KnobStyle", "0", [] (PSPrefs& p) { p.KnobStyle = juce::Slider::Rotary; },
          [] (const PSPrefs& p) { EXPECT_EQ (p.KnobStyle, juce::Slider::RotaryVerticalDrag); } },
        { "KnobStyle", "1", nothing, [] (const PSPrefs& p) { EXPECT_EQ (p.KnobStyle, juce::Slider::RotaryHorizontalDrag); } },
        { "KnobStyle", "2", nothing, [] (const PSPrefs& p) { EXPECT_EQ (p.KnobStyle, juce::Slider::Rotary); } },
        { "CableColor", "ff0000ff", nothing, [] (const PSPrefs& p) { EXPECT_EQ (p.CableColor, 0xff0000ffu); } },
        { "CableColor", nullptr, [] (PSPrefs& p) { p.CableColor = 0xff00ff00; },
          [] (const PSPrefs& p) { EXPECT_EQ (p.CableColor, 0xff00ff00u); } },
        { "LoadLastPresetStandalone", nullptr, nothing, [] (const PSPrefs& p) { EXPECT_TRUE (p.LoadLastPresetStandalone); } },
        { "bPinPresetDrop", nullptr, [] (PSPrefs& p) { p.bPinPresetDrop = true; },
          [] (const PSPrefs& p) { EXPECT_FALSE (p.bPinPresetDrop); } },
        { "UpdateMode", nullptr, [] (PSPrefs& p) { p.UpdateMode = 3; }, [] (const PSPrefs& p) { EXPECT_EQ (p.UpdateMode, 0); } },
        { "tooltipDelayMils", nullptr, [] (PSPrefs& p) { p.tooltipDelayMils = 123; },
          [] (const PSPrefs& p) { EXPECT_EQ (p.tooltipDelayMils, 123); } },
        { "tooltipDelayMils", "soon", nothing, [] (const PSPrefs& p) { EXPECT_EQ (p.tooltipDelayMils, 0); } },
        { "bAskToSave", "7", nothing, [] (const PSPrefs& p) { EXPECT_TRUE (p.bAskToSave); } },
        { "bAskToSave", "yes", [] (PSPrefs& p) { p.bAskToSave = true; }, [] (const PSPrefs& p) { EXPECT_FALSE (p.bAskToSave); } },
        { "UseTestServer", "1", nothing, [] (const PSPrefs& p) { EXPECT_TRUE (p.UseTestServer); } },
        { "UseTestServer", nullptr, [] (PSPrefs& p) { p.UseTestServer = true; }, [] (const PSPrefs& p) { EXPECT_FALSE (p.UseTestServer); } },
        { "audioDeviceSettings", nullptr, [] (PSPrefs& p) { p.audioDeviceSettings = juce::parseXML (deviceState); },
          [] (const PSPrefs& p) { EXPECT_EQ (p.audioDeviceSettings, nullptr); } },
        // Options that are off keep their keys out of the store both ways.
        { "UseOpenGL", "1", nothing, [] (const PSPrefs& p) { EXPECT_FALSE (p.UseOpenGL); } },
        { "bMPEMode", "1", nothing, [] (const PSPrefs& p) { EXPECT_FALSE (p.bMPEMode); } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.key) + " = " + (row.stored != nullptr ? row.stored : "<missing>"));
        StartAfresh();
        // Comes after StartAfresh, which deletes the folder. A null row still writes a file, only
        // without the key, which is a different case from having no file.
        TestHome::WriteSettings (row.stored != nullptr ? Values { { row.key, row.stored } } : Values {});
        // Runs just before Load so that the row can tell a member that was reset from one that was
        // left alone.
        row.before (*prefs);
        prefs->Load();
        row.expect (*prefs);
    }
}

TEST_F (PSPrefsTest, KnobStyleIsWrittenAsItsNumber)
{
    // The stored number is the settings file's own numbering and not JUCE's enumerator. Three
    // rotary styles have a number; the other two styles in the table are written as 0, the number
    // of RotaryVerticalDrag, so they come back as that style.
    const std::pair<juce::Slider::SliderStyle, const char*> rows[] {
        { juce::Slider::RotaryVerticalDrag, "0" }, { juce::Slider::RotaryHorizontalDrag, "1" },
        { juce::Slider::Rotary, "2" }, { juce::Slider::LinearHorizontal, "0" },
        { juce::Slider::RotaryHorizontalVerticalDrag, "0" } };

    for (const auto& [style, text] : rows)
    {
        StartAfresh();
        prefs->KnobStyle = style;
        prefs->Save();
        EXPECT_EQ (ValueOf (TestHome::ReadSettings(), "KnobStyle"), text) << "style " << (int) style;
    }
}

TEST_F (PSPrefsTest, UnchangedSettingsLeaveTheFileAlone)
{
    prefs->Save();
    // JUCE counts months from 0, so this is 1 January 2001. Setting the time far back makes a
    // rewrite visible whatever the resolution of the file system's clock, where two quick saves
    // could carry the same time.
    const juce::Time longAgo (2001, 0, 1, 0, 0);
    ASSERT_TRUE (TestHome::SettingsFile().setLastModificationTime (longAgo));

    prefs->Save();
    EXPECT_EQ (TestHome::SettingsFile().getLastModificationTime(), longAgo);

    // Checks the other side: one changed member is enough to have the file written again.
    prefs->tooltipDelayMils = 900;
    prefs->Save();
    EXPECT_NE (TestHome::SettingsFile().getLastModificationTime(), longAgo);
    EXPECT_EQ (ValueOf (TestHome::ReadSettings(), "tooltipDelayMils"), "900");
}

TEST_F (PSPrefsTest, AWriteReplacesTheOldFileOnlyWhenComplete)
{
    prefs->Save();
    const auto held = TestHome::SettingsFolder().getChildFile ("held");
    // A hard link is a second name for the same file content. Writing in place would show the new
    // 900 under this name too; putting a new file under the settings name leaves this one with the
    // old text.
    ASSERT_EQ (::link (TestHome::SettingsFile().getFullPathName().toRawUTF8(), held.getFullPathName().toRawUTF8()), 0);
    const auto before = held.loadFileAsString();

    prefs->tooltipDelayMils = 900;
    prefs->Save();

    // The new file is a new file: the old one was never opened for writing.
    EXPECT_EQ (held.loadFileAsString(), before);
    EXPECT_EQ (ValueOf (TestHome::ReadSettings(), "tooltipDelayMils"), "900");
    // The replacement is a newly created file, so the owner-only permissions have to be applied to
    // it again.
    EXPECT_EQ (TestHome::PermissionsOf (TestHome::SettingsFile()), 0600);
    // No temporary file is left behind.
    EXPECT_EQ (TestHome::SettingsFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
}

TEST_F (PSPrefsTest, AnUnreadableFileIsSetAsideAndTheDefaultsApply)
{
    // Holds 250 rather than the default 700, so a reader that accepts part of a damaged file gives
    // itself away. The truncated row drops the last 20 characters, which are the value "250" with
    // its closing /> (7) and the end tag (13), and so stops right after val=. The text is plain
    // ASCII, so characters and bytes count the same.
    const juce::String valid = R"(<?xml version="1.0" encoding="UTF-8"?>)" "\n"
                               R"(<PROPERTIES><VALUE name="tooltipDelayMils" val="250"/></PROPERTIES>)";
    // Found by fuzzing: JUCE's XML reader reads past the end of this one's malformed UTF-8.
    juce::MemoryBlock malformedUtf8;
    ASSERT_TRUE (juce::File (ZENTHA_TESTS_DIR).getChildFile ("core/MalformedUtf8.settings").loadFileAsData (malformedUtf8));
    struct Row { const char* name; juce::MemoryBlock content; };
    // Sizes are given explicitly because a block may contain a zero byte, as the binary noise
    // does, where a string length would stop early.
    const Row rows[] {
        { "empty", {} },
        { "truncated", juce::MemoryBlock (valid.toRawUTF8(), (size_t) valid.length() - 20) },
        { "not XML", juce::MemoryBlock ("tooltipDelayMils=250\n", 21) },
        { "another document", juce::MemoryBlock ("<SETTINGS tooltipDelayMils=\"250\"/>", 34) },
        { "binary noise", juce::MemoryBlock ("\x01\xff\x00\x7f\x80", 5) },
        // JUCE's reader would never finish this one.
        { "an instruction followed by text inside an element",
          juce::MemoryBlock ("<PROPERTIES><?x?>a</PROPERTIES>", 31) },
        { "malformed UTF-8", malformedUtf8 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        StartAfresh();
        // Also creates the missing settings folder, and by itself provides the empty file of the
        // first row.
        ASSERT_TRUE (TestHome::SettingsFile().create());
        // JUCE's replaceWithData deletes the file when given no bytes, which would turn the empty
        // file into a missing one, a case that is handled without any message.
        if (! row.content.isEmpty())
        {
            ASSERT_TRUE (TestHome::SettingsFile().replaceWithData (row.content.getData(), row.content.getSize()));
        }

        // Starts capturing after the set-up, so the line found below comes from this Load.
        LogCapture log;
        prefs->Load();
        EXPECT_EQ (prefs->tooltipDelayMils, 700);

        const auto kept = juce::File (TestHome::SettingsFile().getFullPathName() + ".bad");
        EXPECT_GE (log.IndexOf ("Settings file " + TestHome::SettingsFile().getFullPathName()
                                + " could not be read; starting with the default settings; the unreadable file is kept as "
                                + kept.getFullPathName()), 0);

        // Writes a new file under the usual name. The comparison after it shows that the kept file
        // still has its original content, byte for byte.
        prefs->Save();
        juce::MemoryBlock keptContent;
        ASSERT_TRUE (kept.loadFileAsData (keptContent));
        EXPECT_EQ (keptContent, row.content);
        EXPECT_EQ (ValueOf (TestHome::ReadSettings(), "tooltipDelayMils"), "700");
    }
}

TEST_F (PSPrefsTest, AnEarlierSetAsideFileIsNeverReplaced)
{
    const juce::File first (TestHome::SettingsFile().getFullPathName() + ".bad");
    // The folder was deleted in SetUp and opening the store does not guarantee that it exists, so
    // it is made before the files are placed in it.
    TestHome::SettingsFolder().createDirectory();
    ASSERT_TRUE (first.replaceWithText ("first"));
    ASSERT_TRUE (TestHome::SettingsFile().replaceWithText ("second"));

    // The text "second" is no settings document, so Load sets the file aside. The plain .bad name
    // is taken, and the number goes in front of that extension: Zentha.settings(2).bad.
    prefs->Load();

    EXPECT_EQ (first.loadFileAsString(), "first");
    EXPECT_EQ (TestHome::SettingsFolder().getChildFile ("Zentha.settings(2).bad").loadFileAsString(), "second");
}

TEST_F (PSPrefsTest, AMissingFileGivesTheDefaultsQuietly)
{
    LogCapture log;
    prefs->Load();
    EXPECT_EQ (prefs->tooltipDelayMils, 700);
    EXPECT_EQ (prefs->KnobStyle, juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (prefs->CableColor, 0xfff0eb26u);
    EXPECT_TRUE (prefs->LoggingOn);
    // Both the read and the write failure messages begin with these words, so -1 rules out either
    // of them.
    EXPECT_EQ (log.IndexOf ("Settings file "), -1);
    // Loading must not create the file; only a save does.
    EXPECT_FALSE (TestHome::SettingsFile().exists());
}

TEST_F (PSPrefsTest, UnwritableLocationsKeepTheSettingsInMemoryAndSaySo)
{
    // The callback puts an obstacle in the way of the file. A null readLine means that the row
    // makes no check on a message from reading.
    struct Row { const char* name; std::function<void()> block; const char* readLine; };
    // Obstacles of the wrong kind stop every process, including one running as root, which file
    // permissions would not hold back.
    const Row rows[] {
        { "the settings folder is a file", [] { TestHome::SettingsFolder().replaceWithText ("in the way"); }, nullptr },
        { "the settings file is a folder", [] { TestHome::SettingsFile().createDirectory(); }, " could not be read; starting with the default settings" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        StartAfresh();
        // Has to follow StartAfresh, which deletes whatever stands at the folder's path and
        // thereby also removes the obstacle of the row before.
        row.block();

        LogCapture log;
        prefs->Load();
        EXPECT_EQ (prefs->tooltipDelayMils, 700);
        if (row.readLine != nullptr)
        {
            EXPECT_GE (log.IndexOf ("Settings file " + TestHome::SettingsFile().getFullPathName() + row.readLine), 0);
        }

        // Gives Save something new to write. The failed write must leave the member at 900, so the
        // user's change lasts for as long as the store does.
        prefs->tooltipDelayMils = 900;
        prefs->Save();
        EXPECT_EQ (prefs->tooltipDelayMils, 900);
        EXPECT_GE (log.IndexOf ("Settings file " + TestHome::SettingsFile().getFullPathName() + " could not be written"), 0);
    }
}

TEST_F (PSPrefsTest, AStoreWithoutItsFileNeitherReadsNorWrites)
{
    PSPrefs::Release();
    // Repeats StartStore up to the point where it would open the file, and leaves that call out.
    PSPrefs::AddRef();
    prefs = PSPrefs::GetInstance();
    prefs->SetProductIdentity ("Zentha", "Zentha", "1.0.8", {}, {}, {});
    // The file exists and holds 250, so the 700 expected below shows that Load did not touch it.
    TestHome::WriteSettings ({ { "tooltipDelayMils", "250" } });

    prefs->Load();
    EXPECT_EQ (prefs->tooltipDelayMils, 700);
    EXPECT_EQ (prefs->GetStoredUserPresetFolder(), juce::String());

    // With the file gone, a write by either of the next two calls would make it appear again.
    TestHome::SettingsFile().deleteFile();
    prefs->Save();
    prefs->StoreUserPresetFolder ("/somewhere");
    EXPECT_FALSE (TestHome::SettingsFile().exists());
}

TEST_F (PSPrefsTest, UserPresetFolderIsWrittenAtOnceAndTestServerNever)
{
    EXPECT_EQ (prefs->GetStoredUserPresetFolder(), juce::String());
    // No Save follows before the file is read, so the value must have been written by this call
    // itself.
    prefs->StoreUserPresetFolder ("/home/someone/My Presets");
    EXPECT_EQ (ValueOf (TestHome::ReadSettings(), "UserPresetFolder"), "/home/someone/My Presets");

    prefs->UseTestServer = true;
    prefs->Save();
    // UseTestServer is read from a file that has it but is not written back, so it can be switched
    // on only by editing the file.
    EXPECT_FALSE (KeysOf (TestHome::ReadSettings()).contains ("UseTestServer"));
    // The folder has no place in the list of regular keys, so this also checks that the Save in
    // between kept an entry it does not write itself.
    EXPECT_EQ (Restart().GetStoredUserPresetFolder(), "/home/someone/My Presets");
}

TEST_F (PSPrefsTest, OpenGLIsOnOnlyWhenOfferedAndStored)
{
    // The reread field is the argument of IsOpenGLOn: true asks the file again, false trusts the
    // member.
    struct Row { bool offered; const char* stored; bool reread; bool member; bool on; };
    // The member column is set against the stored value so that the source of the answer shows.
    // Stored 1 with a false member gives on when reread; stored 0 with a true member gives off
    // when reread and on when not. A missing key counts as off, and without the offer the stored 1
    // has no effect.
    const Row rows[] {
        { false, "1", true, true, false },
        { true, "1", true, false, true },
        { true, "0", true, true, false },
        { true, nullptr, true, true, false },
        { true, "0", false, true, true },
    };

    for (const auto& row : rows)
    {
        StartAfresh();
        // Load is not called in this test, so the stored value can influence the result only
        // through the rereading in IsOpenGLOn.
        TestHome::WriteSettings (row.stored != nullptr ? Values { { "UseOpenGL", row.stored } } : Values {});
        prefs->Options.OfferOpenGL = row.offered;
        prefs->UseOpenGL = row.member;
        EXPECT_EQ (prefs->IsOpenGLOn (row.reread), row.on)
            << "offered " << row.offered << ", stored " << (row.stored != nullptr ? row.stored : "-") << ", reread " << row.reread;
    }
}

TEST_F (PSPrefsTest, StoredAudioDeviceStateIsHandedOverAndKept)
{
    // With no file and nothing held in memory the answer is null, which callers have to expect.
    EXPECT_EQ (prefs->GetAudioDeviceSettings(), nullptr);

    StartAfresh();
    // Builds the file by hand in the form JUCE's PropertiesFile uses for XML values: the element
    // is a child of VALUE instead of text in its val attribute.
    juce::XmlElement root ("PROPERTIES");
    auto* entry = root.createNewChildElement ("VALUE");
    entry->setAttribute ("name", "audioDeviceSettings");
    // The parent element takes ownership of the child, hence the release.
    entry->addChildElement (juce::parseXML (deviceState).release());
    TestHome::SettingsFolder().createDirectory();
    ASSERT_TRUE (root.writeTo (TestHome::SettingsFile()));

    // Nothing was loaded, so this call has to fetch the state from the file itself.
    const auto handedOver = prefs->GetAudioDeviceSettings();
    ASSERT_NE (handedOver, nullptr);
    ASSERT_NE (prefs->audioDeviceSettings, nullptr);
    // Caller and store each own a separate element. If they shared one, both unique pointers would
    // delete it.
    EXPECT_NE (handedOver.get(), prefs->audioDeviceSettings.get());
    EXPECT_EQ (handedOver->getStringAttribute ("audioOutputDeviceName"), "hw:0");
    EXPECT_TRUE (prefs->audioDeviceSettings->isEquivalentTo (handedOver.get(), false));
}

TEST_F (PSPrefsTest, ChangesReachEveryListenerAsPrefsChanged)
{
    // Records what arrives and what the store holds at that moment. The message carries only a
    // fixed name, so a listener has to read the new values from the store.
    struct Listener : juce::ActionListener
    {
        void actionListenerCallback (const juce::String& message) override
        {
            messages.add (message);
            themeSeen = PSPrefs::GetInstance()->activeTheme;
        }
        juce::StringArray messages;
        juce::String themeSeen;
    };

    Listener first, second;
    prefs->addActionListener (&first);
    prefs->addActionListener (&second);

    // The value is changed before the broadcast, since a listener looks it up when it is called.
    PSPrefs::GetInstance()->activeTheme = "Midnight";
    prefs->BroadcastChange();

    // JUCE delivers action messages later, through the message loop, so the loop has to run before
    // anything can be checked. If the wait runs out, the comparisons below report it.
    WaitUntil ([&] { return ! first.messages.isEmpty() && ! second.messages.isEmpty(); });

    for (const auto* listener : { &first, &second })
    {
        // Comparing with a one-element list also fails when a listener is told twice.
        EXPECT_EQ (listener->messages, juce::StringArray ("Prefs_Changed"));
        EXPECT_EQ (listener->themeSeen, "Midnight");
    }
    // The listeners are local objects while the store lives on until TearDown, so they are taken
    // off before they go out of scope.
    prefs->removeAllActionListeners();
}

TEST_F (PSPrefsTest, TheStoreLivesFromTheFirstUserToTheLast)
{
    EXPECT_EQ (PSPrefs::GetUserCount(), 1);
    EXPECT_EQ (PSPrefs::GetInstance(), prefs);
    // Still 1: asking for the instance does not make the caller a user.
    EXPECT_EQ (PSPrefs::GetUserCount(), 1);

    PSPrefs::AddRef();
    EXPECT_EQ (PSPrefs::GetUserCount(), 2);
    // Serves as a mark on this particular object: 5 is still there after one of two users leaves,
    // and the default 700 shows later that a new object has taken its place.
    prefs->tooltipDelayMils = 5;

    PSPrefs::Release();
    EXPECT_EQ (PSPrefs::GetInstance()->tooltipDelayMils, 5);

    // The last user takes the store and the log with it.
    LogCapture log;
    PSPrefs::Release();
    EXPECT_EQ (PSPrefs::GetUserCount(), 0);
    const auto lines = log.Lines();
    ASSERT_FALSE (lines.isEmpty());
    EXPECT_EQ (lines[lines.size() - 1], "~PSPrefs() Final exit");
    // The log writer goes together with the store, so the exit line above is the last that can be
    // captured.
    EXPECT_FALSE (IsLogWriterInstalled());
    // Asking without users makes a new store with default values and leaves the count at 0. SetUp
    // releases this kind of leftover before a test begins.
    EXPECT_EQ (PSPrefs::GetInstance()->tooltipDelayMils, 700);

    // Adds a user again and renews the pointer, so that the Release in TearDown finds the state it
    // expects.
    prefs = StartStore();
}

//==============================================================================
class PSPrefsStartUpTest : public ModuleFixture {};

TEST_F (PSPrefsStartUpTest, FirstInstanceLoadsAndEveryShutDownSaves)
{
    // The file must be there before the first processor is made, as that is the moment it is read.
    TestHome::WriteSettings ({ { "tooltipDelayMils", "300" } });

    auto first = MakeProcessor();
    auto* prefs = PSPrefs::GetInstance();
    EXPECT_EQ (prefs->tooltipDelayMils, 300);

    // A later instance shares what is in memory and reads nothing.
    prefs->tooltipDelayMils = 123;
    // Now file and memory disagree, 400 against 123. Had the second instance loaded the file, the
    // shared value would change under the first one.
    TestHome::WriteSettings ({ { "tooltipDelayMils", "400" } });
    auto second = MakeProcessor();
    EXPECT_EQ (PSPrefs::GetInstance()->tooltipDelayMils, 123);

    // Saving does not wait for the last user: the file goes from 400 to 123 while the second
    // instance is still alive.
    first.reset();
    EXPECT_EQ (ValueOf (TestHome::ReadSettings(), "tooltipDelayMils"), "123");

    // A change made after the first save has to reach the file with the next shut-down.
    PSPrefs::GetInstance()->tooltipDelayMils = 456;
    second.reset();
    EXPECT_EQ (ValueOf (TestHome::ReadSettings(), "tooltipDelayMils"), "456");
    EXPECT_EQ (PSPrefs::GetUserCount(), 0);
}

TEST_F (PSPrefsStartUpTest, TheStandaloneProgramRestoresItsQuality)
{
    struct Row { juce::AudioProcessor::WrapperType wrapper; const char* stored; int quality; };
    // A stored 0 ends up as 1, so the quality never starts below 1 here. The plug-in row ignores
    // the stored 2, which is meant for the standalone program.
    const Row rows[] {
        { juce::AudioProcessor::wrapperType_Standalone, "2", 2 },
        { juce::AudioProcessor::wrapperType_Standalone, "0", 1 },
        { juce::AudioProcessor::wrapperType_VST3, "2", 1 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.stored) + (row.wrapper == juce::AudioProcessor::wrapperType_Standalone ? " standalone" : " plug-in"));
        // The processor of the row before has been destroyed by now and saved its settings on the
        // way, so the file is written anew for each row before the next processor loads it.
        TestHome::WriteSettings ({ { "LastStandaloneQuality", row.stored } });
        // Declared before the processor so that the processor is created with this type and, as
        // locals are destroyed in reverse order, also shuts down under it.
        const ScopedWrapperType wrapper (row.wrapper);
        auto processor = MakeProcessor();
        EXPECT_EQ (processor->GetCore()->QualitySetting, row.quality);
        EXPECT_EQ (processor->GetCore()->OversamplingFactor, row.quality);
    }
}
