// The context menus of the browser's lists against a library of their own: which items
// they offer, the questions before a delete or restore, what Yes and No do to the files and
// the lists, favourites marked from the list, and a preset's folder opened without a shell.
#include "PresetBrowserFixture.h"
#include "core/system/ExternalOpener.h"

namespace
{
    // Comparable and printable, so that a whole menu can be checked with one EXPECT_EQ and a
    // mismatch shows readable items.
    struct MenuItemState
    {
        int id;
        juce::String text;
        bool enabled, ticked;
        bool operator== (const MenuItemState& other) const
        {
            return id == other.id && text == other.text && enabled == other.enabled && ticked == other.ticked;
        }
    };

    // Prints an item such as `7 "Restore Factory Preset" disabled`. It stands in the same
    // namespace as the type, so that the test library finds it by argument lookup.
    std::ostream& operator<< (std::ostream& out, const MenuItemState& item)
    {
        return out << item.id << " \"" << item.text << "\"" << (item.enabled ? "" : " disabled") << (item.ticked ? " ticked" : "");
    }

    // The menu's items; separators are left out.
    std::vector<MenuItemState> ItemsOf (const juce::PopupMenu& menu)
    {
        std::vector<MenuItemState> items;
        // The iterator does not enter submenus by default, so these are the top-level items in
        // menu order.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (! it.getItem().isSeparator)
                items.push_back ({ it.getItem().itemID, it.getItem().text, it.getItem().isEnabled, it.getItem().isTicked });
        return items;
    }
}

using PresetMenusTest = PresetBrowserFixture;

TEST_F (PresetMenusTest, TheMenusOfferWhatFitsTheCategoryAndThePreset)
{
    const auto preset = Add ("Alpha", "Bass", "Deep");
    Presets().SetCollection (PresetManager::AllCollections);

    // A pseudo-category still shows its delete item, but greyed out. The ids are the numbers that
    // `ApplyCategoryMenuChoice` takes in the tests below.
    EXPECT_EQ (ItemsOf (Presets().BuildCategoryMenu (PresetManager::FavoritesCategory)),
               (std::vector<MenuItemState> { { 1, "Delete Category", false, false }, { 3, "Restore All Factory Presets", true, false } }));
    EXPECT_TRUE (ItemsOf (Presets().BuildCategoryMenu ("Bass"))[0].enabled);

    Presets().SelectCategory ("Bass");
    // These ids are what `ApplyPresetMenuChoice` acts on, so they must stay in step with it. Id 2
    // is absent because the preset is being shown in its own category, and 7 is disabled because
    // this is a plain user preset.
    const std::vector<MenuItemState> inCategory {
        { 1, "Show File", true, false },
        { 3, "Favorite", true, false },
        { 5, "Delete", true, false },
        { 7, "Restore Factory Preset", false, false },
        { 8, "Restore All Factory Presets From Collection 'Alpha'", true, false },
        { 9, "Restore All From Factory", true, false },
    };
    EXPECT_EQ (ItemsOf (Presets().BuildPresetMenu (preset)), inCategory);

    // From a pseudo-category the preset's own category is offered; a favourite is ticked,
    // an edited factory preset can be restored.
    db->SetFavorite (preset.presetID, true);
    Presets().SelectCategory (PresetManager::RecentCategory);
    auto edited = preset;
    // The flag is set on a copy, so no factory file is needed: the menu goes by the record it is
    // given. The tick cannot come from that record, which was read before the favourite was set.
    edited.bIsEditedFactoryPreset = true;
    const auto items = ItemsOf (Presets().BuildPresetMenu (edited));
    // The six items from before plus id 2, which shifts the later ones down: index 2 is now
    // "Favorite" (3) and index 4 "Restore Factory Preset" (7).
    ASSERT_EQ (items.size(), 7u);
    EXPECT_EQ (items[1], (MenuItemState { 2, "Show In Original Category", true, false }));
    EXPECT_TRUE (items[2].ticked);
    EXPECT_TRUE (items[4].enabled);
}

TEST_F (PresetMenusTest, DeletingACategoryAsksFirstAndThenDeletesItInEveryCollection)
{
    // The same category stands in two collections, so the delete must reach both; "Keys" in "Beta"
    // shows that it takes nothing else from a collection it touches.
    const auto alpha = Add ("Alpha", "Bass", "One");
    const auto beta = Add ("Beta", "Bass", "Two");
    const auto keys = Add ("Beta", "Keys", "Three");
    Presets().SetCollection (PresetManager::AllCollections);
    auto& box = Presets().GetMessageDialog();

    Presets().ApplyCategoryMenuChoice (1, "Bass");
    EXPECT_EQ (TitleOf (box), "Delete \"Bass\" category?");
    EXPECT_EQ (box.GetBody().getText(),
               "The \"Bass\" category will be deleted, including all presets.  This cannot be undone unless the presets are factory "
               "presets!  Are you sure you want to delete this category and its containing presets?");
    Answer (box, SafeMsgDialog::noResult);
    EXPECT_TRUE (juce::File (alpha.location).existsAsFile() && juce::File (beta.location).existsAsFile());

    // Answering No ended the first question, so the delete has to be chosen again before Yes can
    // be given.
    Presets().ApplyCategoryMenuChoice (1, "Bass");
    Answer (box, SafeMsgDialog::yesResult);
    // `Answer` already delivers the box's own message; this second round runs whatever the
    // handling of it posted in turn.
    DeliverPostedMessages();
    EXPECT_FALSE (juce::File (alpha.location).existsAsFile());
    EXPECT_FALSE (juce::File (beta.location).existsAsFile());
    EXPECT_TRUE (juce::File (keys.location).existsAsFile());
    EXPECT_FALSE (Presets().GetCategoryNames().contains ("Bass"));
    EXPECT_TRUE (Presets().GetDropList().keepScroll);

    // A pseudo-category is never deleted, whatever asks.
    Presets().DeleteCategory (PresetManager::AllPresetsCategory);
    // The direct call passes by both the greyed menu item and the question, so the refusal has to
    // be in `DeleteCategory` itself.
    EXPECT_TRUE (juce::File (keys.location).existsAsFile());
}

TEST_F (PresetMenusTest, DeletingAndRestoringPresetsAskWithTheRightWordsAndChangeTheLibrary)
{
    // One preset of each kind: a user preset, a factory preset to hide, and a factory preset that
    // gets an edited copy. Each takes a different path through delete and restore.
    const auto mine = Add ("Alpha", "Bass", "Mine");
    const auto factoryFile = AddFactory ("Alpha", "Bass", "Shipped");
    const auto otherFactory = AddFactory ("Alpha", "Bass", "Edited");
    Rescan();
    auto& box = Presets().GetMessageDialog();

    // A user preset cannot come back.
    Presets().ApplyPresetMenuChoice (5, Row ("Bass", "Mine"));
    EXPECT_EQ (TitleOf (box), "Delete \"Mine\" ?");
    EXPECT_EQ (box.GetBody().getText(), "The \"Mine\" preset will be deleted and cannot be undone. Are you sure you want to delete it?");
    Answer (box, SafeMsgDialog::yesResult);
    DeliverPostedMessages();
    EXPECT_FALSE (juce::File (mine.location).existsAsFile());
    // A negative index means that no preset of that name is listed any more.
    EXPECT_LT (Presets().FindPresetIndexByDisplayName ("Mine"), 0);

    // A factory preset is only hidden, and says how to bring it back.
    Presets().ApplyPresetMenuChoice (5, Row ("Bass", "Shipped"));
    EXPECT_TRUE (box.GetBody().getText().contains ("Since this is a factory preset, you can restore it in the future by right clicking "
                                                    "and choosing 'Restore All Factory Presets From Collection Alpha'."));
    Answer (box, SafeMsgDialog::yesResult);
    DeliverPostedMessages();
    EXPECT_TRUE (factoryFile.existsAsFile());
    // The file stays on disk but the list no longer has the preset: `Row` then returns a default
    // record, whose location is empty.
    EXPECT_TRUE (Row ("Bass", "Shipped").location.isEmpty());

    // An edited copy goes back to the factory's without a question.
    const auto copy = juce::File (db->GetUserPresetPath (otherFactory.getFullPathName()));
    // The user path mirrors the factory path in another tree; its folders may not exist yet and
    // copying does not create them.
    copy.getParentDirectory().createDirectory();
    ASSERT_TRUE (otherFactory.copyFileTo (copy));
    Rescan();
    const auto edited = Row ("Bass", "Edited");
    // The copy has the same bytes as the factory file, so it is its place in the user tree that
    // makes it count as edited, not its contents.
    ASSERT_TRUE (edited.bIsEditedFactoryPreset);
    Presets().ApplyPresetMenuChoice (7, edited);
    EXPECT_FALSE (box.IsShowing());
    // Restoring one edited preset removes the user's copy straight away, and the factory file
    // shows through again at the next lookup.
    EXPECT_FALSE (copy.existsAsFile());
    EXPECT_FALSE (Row ("Bass", "Edited").bIsEditedFactoryPreset);

    // "Restore All Factory Presets" asks, and Yes brings the hidden one back.
    Presets().ApplyCategoryMenuChoice (3, "Bass");
    EXPECT_EQ (TitleOf (box), "Restore factory presets?");
    Answer (box, SafeMsgDialog::yesResult);
    EXPECT_TRUE (WaitUntil ([this]
                            {
                                // The restore completes some time after the answer, so each try
                                // rebuilds the lists before looking; without that the old lists
                                // would be searched until the wait ran out.
                                Presets().SetCollection (PresetManager::AllCollections);
                                return Row ("Bass", "Shipped").location.isNotEmpty();
                            }));
}

TEST_F (PresetMenusTest, AFavouriteMarkedFromTheListIsKeptByTheDatabaseAndDrawnWithAStar)
{
    const auto preset = Add ("Alpha", "Bass", "Starry");
    Presets().SetCollection (PresetManager::AllCollections);
    Presets().SelectCategory ("Bass");
    auto& model = Presets().GetDropList().GetPresetModel();
    const auto starPixel = [&]
    {
        // The image starts out transparent, so the pixel read below depends only on what the row
        // paints. The point (6, 12) is near the left edge at half the row's height of 24.
        juce::Image row (juce::Image::ARGB, 225, 24, true);
        juce::Graphics g (row);
        model.paintListBoxItem (0, g, 225, 24, false);
        return row.getPixelAt (6, 12);
    };
    const auto plain = starPixel();

    // Choice 3 is a toggle: the same call marks the preset here and unmarks it further down.
    Presets().ApplyPresetMenuChoice (3, Row ("Bass", "Starry"));
    EXPECT_TRUE (db->IsFavorite (preset.presetID));
    DeliverPostedMessages();
    EXPECT_EQ (Presets().GetCategory (Presets().FindCategoryIndex (PresetManager::FavoritesCategory, false, false)).presets.size(), 1);
    // Selects "Bass" again so that row 0 of the model is "Starry" in the same list as in the first
    // picture.
    Presets().SelectCategory ("Bass");
    const auto starred = starPixel();
    EXPECT_NE (starred, plain);
    // Bounds rather than an exact colour: strong red and green with little blue is yellow, with
    // some room for smoothed edges.
    EXPECT_GT (starred.getRed(), 200);
    EXPECT_GT (starred.getGreen(), 180);
    EXPECT_LT (starred.getBlue(), 80);

    Presets().ApplyPresetMenuChoice (3, Row ("Bass", "Starry"));
    EXPECT_FALSE (db->IsFavorite (preset.presetID));
    // No messages are delivered before this paint, so the row has to reflect the change as soon as
    // the choice returns.
    EXPECT_EQ (starPixel(), plain);
}

TEST_F (PresetMenusTest, ShowFileOpensTheFolderAsOneArgumentWithoutAShell)
{
    // The collection becomes a folder name with spaces, `$(...)` and backticks, which a shell
    // would split or run. They must arrive unchanged.
    const auto preset = Add ("Odd $(touch boom) `id`", "Bass", "File");
    Presets().SetCollection (PresetManager::AllCollections);
    std::vector<juce::StringArray> launched;
    // While this object is in scope it takes the launch calls, so nothing is really started;
    // returning true reports success. It writes to `launched` by reference, which is therefore
    // declared first.
    ExternalOpener::ScopedLauncher recording ([&] (const juce::StringArray& arguments)
                                              {
                                                  launched.push_back (arguments);
                                                  return true;
                                              });

    Presets().ApplyPresetMenuChoice (1, Row ("Bass", "File"));

    ASSERT_EQ (launched.size(), 1u);
    const auto folder = juce::File (preset.location).getParentDirectory().getFullPathName();
    // `contains` compares whole entries, so the folder has to be one argument by itself and not
    // part of a longer command line.
    EXPECT_TRUE (launched[0].contains (folder)) << launched[0].joinIntoString (" | ");
    for (const auto* shell : { "sh", "bash", "/bin/sh", "/bin/bash" })
        EXPECT_NE (launched[0][0], shell);
    // `-c` is how a shell is handed a command string, so its absence rules out a shell under
    // another name as well.
    EXPECT_FALSE (launched[0].contains ("-c"));
}
