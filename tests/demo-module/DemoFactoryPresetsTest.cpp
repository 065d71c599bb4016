// The demo's factory presets as a fresh installation finds them: the build writes the
// collection beside the module, the install step copies it into the factory preset folder.
#include "presets/browser/PresetBrowserFixture.h"
#include "controls/PSKnob.h"
#include "controls/PSToggle.h"
#include "ZenthaDefaultModule.h"
#include "ZenthaTestPaths.h"

namespace
{
    const juce::String demoCollection ("Demo Factory");
}

class DemoFactoryPresetsTest : public PresetBrowserFixture
{
protected:
    void SetUp() override
    {
        PresetBrowserFixture::SetUp();
        // The demo module rather than the probe, so that a preset sets the demo's own controls.
        // The probe's editor goes only once the demo's has joined the preset database, which
        // would otherwise end with its last user.
        auto demo = MakeProcessor (ZENTHA_DEMO_MODULE_PATH, ZENTHA_DEFAULT_RESOURCE_PATH);
        processor = std::move (demo);
        ASSERT_EQ (PresetDB::GetInstance(), db);
        ASSERT_NE (processor->GetCore()->Module, nullptr);
        ASSERT_TRUE (WaitUntil ([this] { return ! db->isThreadRunning(); }));

        const auto built = juce::File (ZENTHA_DEMO_MODULE_PATH).getSiblingFile ("factory-presets").getChildFile (demoCollection);
        ASSERT_TRUE (built.isDirectory()) << built.getFullPathName();
        ASSERT_TRUE (built.copyDirectoryTo (factory.getChildFile (demoCollection)));
        builtCount = built.getNumberOfChildFiles (juce::File::findFiles, "*.zenthapreset");
        for (const auto& category : built.findChildFiles (juce::File::findDirectories, false))
            builtCount += category.getNumberOfChildFiles (juce::File::findFiles, "*.zenthapreset");
        Rescan();
    }

    template <typename ControlClass>
    ControlClass& Control (const juce::String& name)
    {
        auto* control = dynamic_cast<ControlClass*> (Gui().GetContainer().FindComponentByName (name).get());
        EXPECT_NE (control, nullptr) << name;
        return *control;
    }

    int SavedUserPresets() const
    {
        return user.findChildFiles (juce::File::findFiles, true, "*.zenthapreset").size();
    }

    int builtCount = 0;
};

TEST_F (DemoFactoryPresetsTest, AFreshHomeListsTheSetByCategoryWithoutSavingAnything)
{
    EXPECT_GE (builtCount, 12);
    int listed = 0;
    for (const auto* category : { "Basses", "Leads", "Pads", "Keys", "Effects" })
    {
        EXPECT_TRUE (Presets().GetCategoryNames().contains (category)) << category;
        const auto names = ShownIn (category);
        EXPECT_GE (names.size(), 2) << category;
        listed += names.size();
    }
    EXPECT_EQ (listed, builtCount);
    EXPECT_TRUE (ShownIn ("Basses").contains ("Squelchy Acid Bass"));
    EXPECT_TRUE (ShownIn ("Pads").contains ("Warm String Pad"));

    // Finding them saved no preset of the user's.
    EXPECT_EQ (SavedUserPresets(), 0);
}

TEST_F (DemoFactoryPresetsTest, APresetSetsThePanelToItsSound)
{
    const auto acid = Row ("Basses", "Squelchy Acid Bass");
    ASSERT_TRUE (juce::File (acid.location).isAChildOf (factory)) << acid.location;
    ASSERT_TRUE (Presets().LoadPresetFile (acid.location, true));
    ASSERT_TRUE (WaitUntil ([this] { return ! Presets().IsLoadingPreset(); }));
    EXPECT_DOUBLE_EQ (Control<PSKnob> ("cutoff").GetValue(), 180.0);
    EXPECT_DOUBLE_EQ (Control<PSKnob> ("resonance").GetValue(), 0.85);
    EXPECT_DOUBLE_EQ (Control<PSComponent> ("release").GetValue(), 0.08);

    // A square second oscillator shows on its choice buttons.
    const auto organ = Row ("Keys", "Organ Square Keys");
    ASSERT_TRUE (Presets().LoadPresetFile (organ.location, true));
    ASSERT_TRUE (WaitUntil ([this] { return ! Presets().IsLoadingPreset(); }));
    EXPECT_DOUBLE_EQ (Control<PSComponent> ("osc2Square").GetValue(), 1.0);
    EXPECT_DOUBLE_EQ (Control<PSComponent> ("osc2Saw").GetValue(), 0.0);
    EXPECT_DOUBLE_EQ (Control<PSComponent> ("waveform").GetValue(), 1.0);
    EXPECT_EQ (SavedUserPresets(), 0);
}

TEST_F (DemoFactoryPresetsTest, ADeletedPresetComesBackFromTheFactory)
{
    auto lead = Row ("Leads", "Bright Saw Lead");
    ASSERT_TRUE (db->DeletePreset (lead, false));
    Rescan();
    EXPECT_FALSE (ShownIn ("Leads").contains ("Bright Saw Lead"));

    db->RestoreCollectionFromFactory (demoCollection, true);
    ASSERT_TRUE (WaitUntil ([this] { return ! db->isThreadRunning(); }));
    Rescan();
    EXPECT_TRUE (ShownIn ("Leads").contains ("Bright Saw Lead"));
    EXPECT_TRUE (juce::File (Row ("Leads", "Bright Saw Lead").location).existsAsFile());
}
