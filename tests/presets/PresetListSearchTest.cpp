// Searching and filtering the preset lists step by step: each step must give the lists a
// build from the database gives, follow the database's changes and the chosen collection.
#include "PresetManagerFixture.h"
#include "support/StringArrayPrinter.h"
#include <functional>
#include <map>

namespace
{
    // A shown preset with where it comes from, so that equal display names tell apart.
    juce::String Describe (const PresetInfo& info)
    {
        // Gives for example "pad (Zulu/Bass)". The text is also the key of the library map, so two
        // presets of a test must not share all three parts.
        return info.displayName + " (" + info.collection + "/" + info.category + ")";
    }
}

class PresetListSearchTest : public PresetManagerFixture
{
protected:
    // Added out of alphabetical collection order: equal display names are listed in
    // database order (Zulu before Alpha), not in any order of their own.
    void AddLibrary()
    {
        // A braced list is evaluated from left to right, so the presets enter the database in the
        // order written here. "Bass" and "bass" are different categories, and Growl has "pad" only
        // in its keywords.
        for (const auto& info : { Add ("Zulu", "Bass", "pad", PresetInfo::InstrumentPreset, "warm"),
                                  Add ("Zulu", "Bass", "Pad 2", PresetInfo::InstrumentPreset, "bright"),
                                  Add ("Zulu", "bass", "Growl", PresetInfo::InstrumentPreset, "warm pad"),
                                  Add ("Alpha", "Bass", "Pad", PresetInfo::InstrumentPreset, "warm soft"),
                                  Add ("Alpha", "Bass", "Pad 10", PresetInfo::InstrumentPreset, "warm"),
                                  Add ("Alpha", "Bass", "pad 3"),
                                  Add ("Alpha", "Bass", "Sub", PresetInfo::EffectPreset, "dark warm"),
                                  Add ("Alpha", "Keys", "Pad", PresetInfo::InstrumentPreset, "glassy"),
                                  Add ("Alpha", "Keys", "Warm Pad"),
                                  Add ("Alpha", "Strings", "Bowed", PresetInfo::InstrumentPreset, "dark") })
            library[Describe (info)] = info;
    }

    juce::StringArray ShownIn (const juce::String& categoryName)
    {
        // Stays empty both when the category has no presets and when there is no such category, so
        // an empty result does not tell the two apart.
        juce::StringArray shown;
        // Keeps the order of the rows. The lists hold pointers to presets, and the result holds
        // their descriptions, so it can still be compared after a rebuild.
        for (int i = 0; i < Presets().GetNumCategories(); ++i)
            if (const auto& category = Presets().GetCategory (i); category.name == categoryName)
                for (const auto* info : category.presets)
                    shown.add (Describe (*info));
        return shown;
    }

    juce::StringArray ShownInAll() { return ShownIn (PresetManager::AllPresetsCategory); }

    // Everything the lists hold: every category in its row with its presets and search
    // count, and the names offered.
    static juce::StringArray Lists (PresetManager& presets)
    {
        // Takes the manager as an argument because the same description is made of the fixture's
        // manager and of a fresh one. Comparing the two results covers the names, the order of
        // rows, the counts and the presets at once.
        auto lists = presets.GetCategoryNames();
        lists.insert (0, "names:");
        for (int i = 0; i < presets.GetNumCategories(); ++i)
        {
            const auto& category = presets.GetCategory (i);
            lists.add (category.name + " (" + juce::String (presets.GetSearchCount (category.name)) + ")");
            for (const auto* info : category.presets)
                lists.add ("  " + Describe (*info));
        }
        return lists;
    }

    // Filled by AddLibrary, which has to run first. Looking up a key that is not there adds an
    // empty preset without an identity instead of failing, so the keys must match Describe
    // exactly.
    std::map<juce::String, PresetInfo> library;
};

TEST_F (PresetListSearchTest, TypingAndDeletingLettersGivesTheListsOfAFreshBuild)
{
    AddLibrary();
    Presets().SetCollection (PresetManager::AllCollections);

    // Sorted without regard to case and with numbers by value: 2, 3, 10. The three presets named
    // "pad" keep the order in which they were added.
    const juce::StringArray all { "Bowed (Alpha/Strings)", "Growl (Zulu/bass)", "pad (Zulu/Bass)", "Pad (Alpha/Bass)",
                                  "Pad (Alpha/Keys)", "Pad 2 (Zulu/Bass)", "pad 3 (Alpha/Bass)", "Pad 10 (Alpha/Bass)",
                                  "Sub (Alpha/Bass)", "Warm Pad (Alpha/Keys)" };
    // Warm Pad matches by its name, the other five by their keywords.
    const juce::StringArray warm { "Growl (Zulu/bass)", "pad (Zulu/Bass)", "Pad (Alpha/Bass)", "Pad 10 (Alpha/Bass)",
                                   "Sub (Alpha/Bass)", "Warm Pad (Alpha/Keys)" };
    // Both words must be found in one text. The Zulu "pad" has "warm" in its keywords and "pad" in
    // its name, so it is dropped; Growl stays because its keywords are "warm pad".
    const juce::StringArray warmPad { "Growl (Zulu/bass)", "Warm Pad (Alpha/Keys)" };
    // The word is found in the category, so all seven presets of "Bass" and "bass" are shown,
    // whatever their names.
    const juce::StringArray bass { "Growl (Zulu/bass)", "pad (Zulu/Bass)", "Pad (Alpha/Bass)", "Pad 2 (Zulu/Bass)",
                                   "pad 3 (Alpha/Bass)", "Pad 10 (Alpha/Bass)", "Sub (Alpha/Bass)" };
    // The order of the steps is part of the test: the text grows, shrinks, is emptied and jumps to
    // unrelated words, so a step that filtered only what the last one had left would miss presets.
    // "bass pad" finds nothing since its words are in different texts, and "ss" also finds
    // "glassy".
    const struct
    {
        const char* text;
        juce::StringArray shown;
    } steps[] {
        { "w", { "Bowed (Alpha/Strings)", "Growl (Zulu/bass)", "pad (Zulu/Bass)", "Pad (Alpha/Bass)", "Pad 10 (Alpha/Bass)",
                 "Sub (Alpha/Bass)", "Warm Pad (Alpha/Keys)" } },
        { "wa", warm },
        { "war", warm },
        { "warm", warm },
        { "warm ", warm },
        { "warm p", warmPad },
        { "warm pa", warmPad },
        { "warm p", warmPad },
        { "warm", warm },
        { "w", { "Bowed (Alpha/Strings)", "Growl (Zulu/bass)", "pad (Zulu/Bass)", "Pad (Alpha/Bass)", "Pad 10 (Alpha/Bass)",
                 "Sub (Alpha/Bass)", "Warm Pad (Alpha/Keys)" } },
        { "", all },
        { "PAD", { "Growl (Zulu/bass)", "pad (Zulu/Bass)", "Pad (Alpha/Bass)", "Pad (Alpha/Keys)", "Pad 2 (Zulu/Bass)",
                   "pad 3 (Alpha/Bass)", "Pad 10 (Alpha/Bass)", "Warm Pad (Alpha/Keys)" } },
        { "PAD 1", { "Pad 10 (Alpha/Bass)" } },
        { "bass", bass },
        { "bass pad", {} },
        { "ss", { "Growl (Zulu/bass)", "pad (Zulu/Bass)", "Pad (Alpha/Bass)", "Pad (Alpha/Keys)", "Pad 2 (Zulu/Bass)",
                  "pad 3 (Alpha/Bass)", "Pad 10 (Alpha/Bass)", "Sub (Alpha/Bass)" } },
        { "s", all },
        { "", all },
    };

    // The fixture's manager keeps its state from step to step, while the fresh one is made anew in
    // each.
    for (const auto& step : steps)
    {
        SCOPED_TRACE (juce::String ("search \"") + step.text + "\"");
        Presets().SetSearchText (step.text);
        EXPECT_EQ (ShownInAll(), step.shown);
        // A manager that has seen no earlier step, reading the database afresh.
        PresetManager fresh (*processor->GetCore());
        fresh.SetSearchText (step.text);
        fresh.SetCollection (PresetManager::AllCollections);
        // Goes beyond the row checked above: the other categories, the pseudo-categories and the
        // counts must agree as well.
        EXPECT_EQ (Lists (Presets()), Lists (fresh));
    }

    // The type filter is applied to the same records.
    Presets().SetSearchText ("warm");
    // Sub is the only effect in the library and has "warm" in its keywords. Type 0 stands for no
    // filter, so the six matches return without a new search.
    Presets().SetTypeFilter (PresetInfo::EffectPreset);
    EXPECT_EQ (ShownInAll(), juce::StringArray ({ "Sub (Alpha/Bass)" }));
    Presets().SetTypeFilter (0);
    EXPECT_EQ (ShownInAll(), warm);
}

TEST_F (PresetListSearchTest, ASearchAfterTheDatabaseChangedShowsTheNewState)
{
    AddLibrary();
    Presets().SetCollection (PresetManager::AllCollections);
    Presets().SetSearchText ("pad");
    ASSERT_TRUE (ShownInAll().contains ("Pad 10 (Alpha/Bass)"));

    // One preset added, one deleted, the database announcing its change as it does.
    Add ("Zulu", "Bass", "Pad 1");
    ASSERT_TRUE (db->DeletePreset (library["Pad 10 (Alpha/Bass)"], true));
    // The lists follow the database only after its announcement has been handled, so the test
    // waits. Both changes are made before the wait, so lists that show the added preset must
    // already lack the deleted one.
    ASSERT_TRUE (WaitUntil ([this] { return ShownInAll().contains ("Pad 1 (Zulu/Bass)"); }));
    EXPECT_FALSE (ShownInAll().contains ("Pad 10 (Alpha/Bass)"));

    // The following steps filter the new state, narrowing and widening.
    Presets().SetSearchText ("pad 1");
    // Before the changes this search would have found Pad 10, which also contains "1"; an outdated
    // set of records would show it again.
    EXPECT_EQ (ShownInAll(), juce::StringArray ({ "Pad 1 (Zulu/Bass)" }));
    Presets().SetSearchText ("pa");
    EXPECT_EQ (ShownInAll(), juce::StringArray ({ "Growl (Zulu/bass)", "pad (Zulu/Bass)", "Pad (Alpha/Bass)", "Pad (Alpha/Keys)",
                                                  "Pad 1 (Zulu/Bass)", "Pad 2 (Zulu/Bass)", "pad 3 (Alpha/Bass)",
                                                  "Warm Pad (Alpha/Keys)" }));
    // The five are pad, Pad, Pad 1, Pad 2 and pad 3. Growl matches too, but it counts for "bass",
    // which is a category of its own.
    EXPECT_EQ (Presets().GetSearchCount ("Bass"), 5);
}

TEST_F (PresetListSearchTest, SearchStepsFilterTheCollectionTheBrowserShows)
{
    AddLibrary();
    Presets().SetCollection (PresetManager::AllCollections);

    // The result for "pad" as well as for "p". Sub and Bowed are missing although "Alpha" contains
    // a p, so the collection's name is not searched.
    const juce::StringArray alphaP { "Pad (Alpha/Bass)", "Pad (Alpha/Keys)", "pad 3 (Alpha/Bass)", "Pad 10 (Alpha/Bass)",
                                     "Warm Pad (Alpha/Keys)" };
    // Two collections are at play: the one the browser has selected and the one the lists were
    // last built for. SelectCollection changes both, SetCollection only the second, and a search
    // or filter step returns to the selected one.
    const struct
    {
        const char* what;
        // A std::function, as each lambda has a type of its own and the array needs a single one.
        std::function<void (PresetManager&)> step;
        juce::String listCollection;
        juce::StringArray shown;
    } steps[] {
        { "browser shows Zulu", [] (PresetManager& p) { p.SelectCollection ("Zulu"); }, "Zulu",
          { "Growl (Zulu/bass)", "pad (Zulu/Bass)", "Pad 2 (Zulu/Bass)" } },
        { "search in Zulu", [] (PresetManager& p) { p.SetSearchText ("pad"); }, "Zulu",
          { "Growl (Zulu/bass)", "pad (Zulu/Bass)", "Pad 2 (Zulu/Bass)" } },
        { "browser shows Alpha", [] (PresetManager& p) { p.SelectCollection ("Alpha"); }, "Alpha", alphaP },
        { "narrower search in Alpha", [] (PresetManager& p) { p.SetSearchText ("pad 1"); }, "Alpha", { "Pad 10 (Alpha/Bass)" } },
        { "lists built for Zulu alone", [] (PresetManager& p) { p.SetCollection ("Zulu"); }, "Zulu", {} },
        { "a search step rebuilds for the browser's Alpha", [] (PresetManager& p) { p.SetSearchText ("p"); }, "Alpha", alphaP },
        { "type filter in Alpha", [] (PresetManager& p) { p.SetTypeFilter (PresetInfo::EffectPreset); }, "Alpha", {} },
        { "search cleared in Alpha", [] (PresetManager& p) { p.SetSearchText ({}); }, "Alpha", { "Sub (Alpha/Bass)" } },
    };

    // Text, filter and selection carry over between steps. Choosing Alpha still searches for
    // "pad", and clearing the text leaves the effect filter on, which is why only Sub remains at
    // the end.
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        step.step (Presets());
        // Checked apart from the presets, because an empty result looks the same for either
        // collection.
        EXPECT_EQ (Presets().GetListCollection(), step.listCollection);
        EXPECT_EQ (ShownInAll(), step.shown);
    }
}

TEST_F (PresetListSearchTest, RecentsAndFavouritesOfASearchStepAreTheDatabasesLatest)
{
    AddLibrary();
    Presets().SetCollection (PresetManager::AllCollections);
    // Warm Pad is used first and Bowed second; the list shows the latest first, so Bowed leads.
    db->AddRecentPreset (library["Warm Pad (Alpha/Keys)"].presetID, true);
    db->AddRecentPreset (library["Bowed (Alpha/Strings)"].presetID, true);
    db->SetFavorite (library["Growl (Zulu/bass)"].presetID, true);
    // Waits for both lists together, so the search steps start from a settled state.
    ASSERT_TRUE (WaitUntil ([this]
    {
        return ShownIn (PresetManager::RecentCategory) == juce::StringArray ({ "Bowed (Alpha/Strings)", "Warm Pad (Alpha/Keys)" })
            && ShownIn (PresetManager::FavoritesCategory) == juce::StringArray ({ "Growl (Zulu/bass)" });
    }));

    // The last step empties the text and must bring both lists back complete and in their old
    // order, so the steps before may hide entries but not lose them.
    const struct
    {
        const char* text;
        juce::StringArray recent, favorites;
    } steps[] {
        { "p", { "Warm Pad (Alpha/Keys)" }, { "Growl (Zulu/bass)" } },
        { "bo", { "Bowed (Alpha/Strings)" }, {} },
        { "", { "Bowed (Alpha/Strings)", "Warm Pad (Alpha/Keys)" }, { "Growl (Zulu/bass)" } },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (juce::String ("search \"") + step.text + "\"");
        Presets().SetSearchText (step.text);
        EXPECT_EQ (ShownIn (PresetManager::RecentCategory), step.recent);
        EXPECT_EQ (ShownIn (PresetManager::FavoritesCategory), step.favorites);
        // The count belongs to the search: with "bo" it is 1, though two presets are recent.
        EXPECT_EQ (Presets().GetSearchCount (PresetManager::RecentCategory), step.recent.size());
    }

    // Changed again: the next steps show the new state.
    db->SetFavorite (library["Growl (Zulu/bass)"].presetID, false);
    // Growl joins the two recent presets, which makes the three awaited below, while its removal
    // from the favourites empties that list.
    db->AddRecentPreset (library["Growl (Zulu/bass)"].presetID, true);
    ASSERT_TRUE (WaitUntil ([this] { return ShownIn (PresetManager::FavoritesCategory).isEmpty()
                                            && ShownIn (PresetManager::RecentCategory).size() == 3; }));
    // Growl matches the text, so only its removal can keep it out of the favourites.
    Presets().SetSearchText ("gro");
    EXPECT_EQ (ShownIn (PresetManager::RecentCategory), juce::StringArray ({ "Growl (Zulu/bass)" }));
    EXPECT_EQ (ShownIn (PresetManager::FavoritesCategory), juce::StringArray());
}

TEST_F (PresetListSearchTest, LetterCaseIsIgnoredAsTheSearchRuleIgnoresIt)
{
    // Letters whose case forms are not one-to-one.
    const juce::StringArray names { juce::CharPointer_UTF8 ("\xc3\x84rger"), juce::CharPointer_UTF8 ("\xc3\xa4rger"),
                                    juce::CharPointer_UTF8 ("\xe2\x84\xaa" "elvin"), "Kelvin", "kelvin",
                                    juce::CharPointer_UTF8 ("Stra\xc3\x9f" "e"), "STRASSE",
                                    juce::CharPointer_UTF8 ("\xce\xa3\xce\x9f\xce\xa6\xce\x8a\xce\x91"),
                                    juce::CharPointer_UTF8 ("\xcf\x83\xce\xbf\xcf\x86\xce\xaf\xce\xb1\xcf\x82"),
                                    juce::CharPointer_UTF8 ("\xc4\xb0zmir"), "izmir" };
    // Kept in a list of their own, since each word is tested against every name, the shown and the
    // hidden ones. In the literals above, the text after some escapes is split off because an "e"
    // would be read as one more hexadecimal digit.
    std::vector<PresetInfo> added;
    for (const auto& name : names)
        added.push_back (Add ("Alpha", "Words", name));
    Presets().SetCollection (PresetManager::AllCollections);

    // Several words are case forms of one letter: the umlaut in both cases, the Kelvin sign beside
    // K, and the capital, small and final sigma.
    const juce::StringArray words { juce::CharPointer_UTF8 ("\xc3\xa4R"), juce::CharPointer_UTF8 ("\xc3\x84r"), "K",
                                    juce::CharPointer_UTF8 ("\xe2\x84\xaa"), "elvin", "ss",
                                    juce::CharPointer_UTF8 ("\xc3\x9f"), juce::CharPointer_UTF8 ("\xcf\x83"),
                                    juce::CharPointer_UTF8 ("\xcf\x82"), juce::CharPointer_UTF8 ("\xce\xa3"), "I",
                                    juce::CharPointer_UTF8 ("\xc4\xb1"), "iZ" };
    for (const auto& word : words)
    {
        SCOPED_TRACE ("search \"" + word + "\"");
        // Has to come before the comparison, because MatchesSearch judges by the manager's current
        // text.
        Presets().SetSearchText (word);
        const auto shown = ShownInAll();
        // The expected value is the rule's own answer and not a fixed list, so the test demands
        // only that the lists and the rule agree, whatever the rule says about a letter.
        for (const auto& info : added)
            EXPECT_EQ (shown.contains (Describe (info)), Presets().MatchesSearch (info)) << info.displayName;
    }
    // A fixed number beside the comparison, which would also pass if both sides found nothing. The
    // three are the two spellings of Kelvin with a plain K or k and the one with the Kelvin sign.
    Presets().SetSearchText ("Elvin");
    EXPECT_EQ (ShownInAll().size(), 3);
}
