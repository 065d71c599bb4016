// The preset lists of an editor: categories merged by name, presets in natural order,
// search words and the type filter, the pseudo-categories, and the preset count other
// threads read while the lists are rebuilt.
#include "PresetManagerFixture.h"
#include <atomic>
#include <thread>

using PresetListsTest = PresetManagerFixture;

TEST_F (PresetListsTest, CategoriesMergeByExactNameAndPresetsSortNaturally)
{
    Add ("Alpha", "Bass", "Pad 10");
    Add ("Alpha", "Bass", "pad 3");
    Add ("Beta", "Bass", "Pad 2");
    Add ("Beta", "bass", "Sub");
    // The only preset of its category and an effect, so the instrument filter below leaves the
    // category without presets.
    Add ("Beta", "Empty", "Hidden", PresetInfo::EffectPreset);
    Presets().SetTypeFilter (PresetInfo::InstrumentPreset);
    Presets().SetCollection (PresetManager::AllCollections);

    // Presets of two collections share one row. Numbers sort by value and case is ignored;
    // compared as plain text, "Pad 10" would come first and "pad 3" last.
    EXPECT_EQ (ShownIn ("Bass"), juce::StringArray ({ "Pad 2", "pad 3", "Pad 10" }));
    EXPECT_EQ (ShownIn ("bass"), juce::StringArray ({ "Sub" }));
    EXPECT_EQ (ShownIn (PresetManager::AllPresetsCategory), juce::StringArray ({ "Pad 2", "pad 3", "Pad 10", "Sub" }));
    // A category whose presets are all filtered out is not offered.
    auto names = Presets().GetCategoryNames();
    // Three pseudo-categories, "Bass" and "bass". "Empty" is left out, and asking for its count
    // below gives 0.
    EXPECT_EQ (names.size(), 5);
    EXPECT_EQ (juce::StringArray (names.begin(), 3), juce::StringArray ({ "<All Presets>", "<Favorites>", "<Recent>" }));
    EXPECT_TRUE (names.contains ("Bass") && names.contains ("bass"));
    EXPECT_EQ (Presets().GetSearchCount ("Bass"), 3);
    EXPECT_EQ (Presets().GetSearchCount (PresetManager::AllPresetsCategory), 4);
    EXPECT_EQ (Presets().GetSearchCount ("Empty"), 0);

    // One collection only.
    Presets().SetCollection ("Alpha");
    // The type filter is still set; only Beta's "Pad 2" leaves the row.
    EXPECT_EQ (ShownIn ("Bass"), juce::StringArray ({ "pad 3", "Pad 10" }));
}

TEST_F (PresetListsTest, SearchWordsMustAllBeInOneTextAndTheTypeFilterSparesThePseudoCategories)
{
    // "warm" is in the keywords and "Pad" in the name, so this one has both words but in no single
    // text.
    const auto split = Add ("Alpha", "Keys", "Soft Pad", PresetInfo::InstrumentPreset, "warm");
    const auto whole = Add ("Alpha", "Keys", "Glass", PresetInfo::InstrumentPreset, "warm pad");
    const auto effect = Add ("Alpha", "Keys", "Warm Pad Echo", PresetInfo::EffectPreset);
    Presets().SetCollection (PresetManager::AllCollections);

    // Extra spaces and case make no difference. Glass is found by its keywords and Warm Pad Echo
    // by its name.
    Presets().SetSearchText ("  warm   PAD ");
    EXPECT_EQ (ShownIn ("Keys"), juce::StringArray ({ "Glass", "Warm Pad Echo" }));
    Presets().SetSearchText ("keys glass");
    EXPECT_EQ (ShownIn ("Keys"), juce::StringArray()) << "category and name are separate texts";
    // Emptied first, as the search would otherwise hide Soft Pad in the checks of the
    // pseudo-categories.
    Presets().SetSearchText ("");

    db->SetFavorite (split.presetID, true);
    db->AddRecentPreset (split.presetID, false);
    // Set after the two database calls, so the lists it brings already hold the favourite and the
    // recent preset, and no wait is needed.
    Presets().SetTypeFilter (PresetInfo::EffectPreset);
    EXPECT_EQ (ShownIn ("Keys"), juce::StringArray ({ "Warm Pad Echo" }));
    EXPECT_EQ (ShownIn (PresetManager::AllPresetsCategory), juce::StringArray ({ "Warm Pad Echo" }));
    // Soft Pad is an instrument and is missing from "Keys" and from all presets, yet it stays
    // here.
    EXPECT_EQ (ShownIn (PresetManager::FavoritesCategory), juce::StringArray ({ "Soft Pad" }));
    EXPECT_EQ (ShownIn (PresetManager::RecentCategory), juce::StringArray ({ "Soft Pad" }));
    juce::ignoreUnused (whole, effect);
}

TEST_F (PresetListsTest, AVanishedCategoryGivesWayToAllPresetsAndTheCurrentPresetKeepsItsRowAndItsChanges)
{
    Add ("Alpha", "Leads", "B");
    const auto target = Add ("Alpha", "Leads", "C");
    Presets().SetCollection (PresetManager::AllCollections);
    Presets().SelectCategory ("Leads");
    ASSERT_TRUE (Presets().SetCurrentPreset (target));
    // B is row 0 and C row 1.
    EXPECT_EQ (Presets().GetCurrentPresetIndex(), 1);

    // A rebuild that moves the current preset's row brings no new preset: its unsaved
    // changes stay marked.
    DeliverPostedMessages();
    // Set after the messages of the selection have been delivered, so none of them can still clear
    // the flag. If it is clear later, the rebuild did it.
    Gui().SetDirty (true, false);
    // Sorts in front of B and moves C from row 1 to row 2.
    Add ("Alpha", "Leads", "A");
    Presets().SetCollection (PresetManager::AllCollections);
    EXPECT_EQ (Presets().GetCurrentCategoryName (false), "Leads");
    EXPECT_EQ (Presets().GetCurrentPresetIndex(), 2);
    // A flag cleared by a posted message would still look set before this call.
    DeliverPostedMessages();
    EXPECT_TRUE (Gui().IsDirty());

    // No preset matches, so "Leads" is no longer offered and the choice falls back to all presets,
    // which are empty too.
    Presets().SetSearchText ("nothing matches this");
    EXPECT_EQ (Presets().GetCurrentCategoryName (false), PresetManager::AllPresetsCategory);
    EXPECT_EQ (Presets().GetNumPresetsInCategory(), 0);
}

TEST_F (PresetListsTest, PresetPathsUseLegalNamesAndTheFactoryFileOnlyWhenAsked)
{
    // The slash and the colon are dropped. A slash that was kept would make "a" a folder and "b:c"
    // the file.
    const auto path = Presets().GetPresetFilePath ("Col", "Cat", "a/b:c", false);
    EXPECT_TRUE (juce::File (path).isAChildOf (user));
    EXPECT_EQ (juce::File (path).getFileName(), "abc.zenthapreset");

    const juce::File factory (db->GetFactoryPresetFolder());
    const auto factoryFile = factory.getChildFile ("Col").getChildFile ("Cat").getChildFile ("F.zenthapreset");
    ASSERT_TRUE (factoryFile.getParentDirectory().createDirectory());
    // The content is not a preset; the path is given because the file exists. Its folder has to be
    // created first.
    ASSERT_TRUE (factoryFile.replaceWithText ("x"));
    EXPECT_EQ (Presets().GetPresetFilePath ("Col", "Cat", "F", true), factoryFile.getFullPathName());
    // The same names without the request lead to the user's folder, although the factory file is
    // there.
    EXPECT_TRUE (juce::File (Presets().GetPresetFilePath ("Col", "Cat", "F", false)).isAChildOf (user));
    // Removes the folder again, so that nothing made here is found in the factory folder
    // afterwards.
    factory.getChildFile ("Col").deleteRecursively();
}

TEST_F (PresetListsTest, TheCountReadOnAnotherThreadIsAlwaysOneTheListsHad)
{
    // The categories have 40 presets and 1, so a count taken in the middle of a rebuild would
    // differ from both.
    for (int i = 0; i < 40; ++i)
        Add ("Alpha", "Many", "P " + juce::String (i));
    Add ("Alpha", "Few", "Only");
    Presets().SetCollection (PresetManager::AllCollections);
    // The reader starts once one of the two categories is chosen: before, the count is the
    // whole collection's.
    Presets().SelectCategory ("Many");

    std::atomic<bool> done { false };
    std::atomic<int> strange { 0 };
    std::thread reader ([&]
    {
        while (! done)
            if (const int n = Presets().GetNumPresetsInCategory(); n != 40 && n != 1)
                ++strange;
    });
    // Ends with i = 199, which is odd and selects "Many", so the 40 programs checked at the end
    // are certain.
    for (int i = 0; i < 200; ++i)
        Presets().SelectCategory (i % 2 == 0 ? "Few" : "Many");
    // Has to come before the join: the reader loops until it sees the flag, and the join would not
    // return.
    done = true;
    reader.join();
    EXPECT_EQ (strange.load(), 0);
    EXPECT_EQ (processor->getNumPrograms(), 40);
    // Natural order puts "P 39" last, at index 39, and not among the names that begin with "P 3".
    EXPECT_EQ (processor->getProgramName (39), "P 39");
}

// A host asks for program names on a thread of its own while the message thread rebuilds the
// lists: each name it gets is one the lists had, and a category's names replace the last
// one's (the thread sanitizer reports a read of the lists themselves).
TEST_F (PresetListsTest, ProgramNamesReadOnAnotherThreadAreAlwaysOnesTheListsHad)
{
    for (int i = 0; i < 40; ++i)
        Add ("Alpha", "Many", "P " + juce::String (i));
    Add ("Alpha", "Few", "Only");
    Presets().SetCollection (PresetManager::AllCollections);
    Presets().SelectCategory ("Few");
    // An index past the end gives an empty name, so "Few" has a name at 0 and none at 1.
    EXPECT_EQ (processor->getProgramName (0), "Only");
    EXPECT_EQ (processor->getProgramName (1), juce::String());
    Presets().SelectCategory ("Many");
    // Read while no other thread runs; the host thread compares what it gets with these two.
    const auto firstOfMany = processor->getProgramName (0);
    const auto lastOfMany = processor->getProgramName (39);
    EXPECT_TRUE (firstOfMany.startsWith ("P ")) << firstOfMany;
    EXPECT_TRUE (lastOfMany.startsWith ("P ")) << lastOfMany;
    EXPECT_EQ (processor->getProgramName (40), juce::String());

    std::atomic<bool> done { false };
    std::atomic<int> strange { 0 };
    std::thread host ([&]
    {
        while (! done)
        {
            // Both categories have a program 0, so either name is right at any moment.
            if (const auto first = processor->getProgramName (0); first != firstOfMany && first != "Only")
                ++strange;
            // Only "Many" reaches index 39, so an empty name is right while "Few" is chosen.
            if (const auto last = processor->getProgramName (39); last != lastOfMany && last.isNotEmpty())
                ++strange;
        }
    });
    for (int i = 0; i < 200; ++i)
        Presets().SelectCategory (i % 2 == 0 ? "Few" : "Many");
    done = true;
    host.join();
    EXPECT_EQ (strange.load(), 0);
    EXPECT_EQ (processor->getProgramName (0), firstOfMany);
}
