// A preset carries the instance's MIDI mappings: a preset file only its own, the host's
// saved state all of them; loading one replaces the preset mappings and keeps the global.
#include "support/MappingFixture.h"
#include "editor/GuiManager.h"
#include "presets/PresetFile.h"
#include "presets/PresetManager.h"

class PresetMappingsTest : public MappingFixture
{
protected:
    PresetManager& Presets() { return core.Gui->GetPresetManager(); }

    juce::ValueTree Save (bool allMappings)
    {
        juce::ValueTree tree (PresetFile::RootType);
        EXPECT_TRUE (Presets().SavePresetToValueTree (tree, PresetInfo(), false, allMappings));
        return tree;
    }
};

TEST_F (PresetMappingsTest, APresetKeepsItsOwnMappingsAndTheHostStateKeepsAll)
{
    auto& cutoff = NamedControl ("cutoff");
    auto& drive = NamedControl ("drive");
    Manager().AddMapping (MidiMapping (cutoff, CC (74, 0), 0.0, 1.0, 0.0, true));
    Manager().AddMapping (MidiMapping (drive, CC (20, 0), 0.0, 1.0, 0.0, false));

    EXPECT_EQ (Save (false).getChildWithName (PresetFile::MappingsType).getNumChildren(), 1);
    const auto hostState = Save (true);
    EXPECT_EQ (hostState.getChildWithName (PresetFile::MappingsType).getNumChildren(), 2);

    // A preset without the drive mapping: the global cutoff mapping stays, drive goes.
    auto preset = Save (false);
    preset.getChildWithName (PresetFile::MappingsType).removeAllChildren (nullptr);
    ASSERT_TRUE (Presets().LoadPreset (preset, false));
    EXPECT_EQ (MappedNames(), juce::StringArray ({ "cutoff" }));

    // Loading the preset that has it brings it back after the global one.
    ASSERT_TRUE (Presets().LoadPreset (Save (false), false));
    Manager().AddMapping (MidiMapping (drive, CC (21, 0), 0.0, 1.0, 0.0, false));
    const auto withDrive = Save (false);
    ASSERT_TRUE (Presets().LoadPreset (preset, false));
    ASSERT_TRUE (Presets().LoadPreset (withDrive, false));
    EXPECT_EQ (MappedNames(), juce::StringArray ({ "cutoff", "drive" }));
}
