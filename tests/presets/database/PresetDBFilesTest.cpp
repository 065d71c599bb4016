// The collection files and the favourites file: what is written, what a load accepts,
// that a file it cannot read is kept, and how favourites and recents resolve.
#include "presets/database/PresetDBFixture.h"
#include "presets/database/FavoritesFile.h"
#include "support/FileSizeLimit.h"
#include <cstring>
#include <unistd.h>
#include "ZenthaTestPaths.h"

namespace
{
    // A file that cannot be opened gives an empty block, not an error.
    juce::MemoryBlock BytesOf (const juce::File& file)
    {
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }

    // The names come in the order they have in the file, so comparing the list checks the order as
    // well as the set.
    juce::StringArray AttributeNames (const juce::XmlElement& element)
    {
        juce::StringArray names;
        for (int i = 0; i < element.getNumAttributes(); ++i)
            names.add (element.getAttributeName (i));
        return names;
    }
}

// Checks the database against what is on disk, read back as raw bytes, as a value tree or as XML.
// A test that must see only what the files hold calls Restart first, since the running database
// still has its entries in memory.
class PresetDBFilesTest : public PresetDBFixture
{
protected:
    // The method shares its name with the FavoritesFile used for reading and writing. Before "::"
    // C++ looks only for namespaces, types and templates, so FavoritesFile::Write still means the
    // other one inside these tests.
    juce::File FavoritesFile() const { return user.getChildFile ("Favorites-And-Recents.xml"); }

    // A fresh database object on the same folders, as the next start makes it.
    void Restart()
    {
        // The new object is made before the old one is destroyed. It knows no folder until the
        // next line sets it, which has to come before any load or scan.
        db = std::make_unique<PresetDB>();
        ASSERT_TRUE (db->SetUserPresetFolder (user.getFullPathName()));
        started = false;
    }
};

TEST_F (PresetDBFilesTest, AnEmptyFolderLoadsAsTheUserCollectionWithAFreshId)
{
    // False is no failure here: there was no collection file to read. The user collection is still
    // made in memory along with its folder, and its file waits for a save.
    EXPECT_FALSE (db->Load());
    ASSERT_EQ (db->GetNumCollections(), 1);
    EXPECT_EQ (db->GetCollectionName (0), "User Presets");
    EXPECT_TRUE (user.getChildFile ("User Presets").isDirectory());
    EXPECT_FALSE (user.getChildFile ("User Presets.presetdb").exists());

    // The first argument asks for the collection files, the second for the favourites file.
    EXPECT_TRUE (db->Save (true, false));
    const auto stored = ReadStream (user.getChildFile ("User Presets.presetdb"));
    ASSERT_TRUE (stored.hasType ("Collection"));
    ASSERT_EQ (stored.getNumProperties(), 2);
    EXPECT_EQ (stored.getPropertyName (0).toString(), "Collection_ID");
    EXPECT_EQ (stored.getPropertyName (1).toString(), "Collection_Name");
    EXPECT_EQ (stored["Collection_Name"].toString(), "User Presets");
    // An empty string also passes containsOnly, so the length check below is needed to prove that
    // there is an id.
    EXPECT_TRUE (stored["Collection_ID"].toString().containsOnly ("0123456789abcdef"));
    EXPECT_EQ (stored["Collection_ID"].toString().length(), 32);
    // A collection without presets still has its preset tree; a file that lacks this child is
    // refused by the load.
    ASSERT_EQ (stored.getNumChildren(), 1);
    EXPECT_TRUE (stored.getChild (0).hasType ("Collection_PresetTree"));
}

TEST_F (PresetDBFilesTest, CollectionsEntriesAndFavouritesSurviveASaveAndALoad)
{
    WritePreset (UserPreset ("Pads", "Warm", "Glow"), "Glow Pad");
    Scan();
    const auto before = InfoOf ("Pads", "Warm", "Glow");
    db->SetFavorite (before.presetID, true);
    // Read from the file, not from the database: the collection is already on disk without a call
    // of Save.
    const auto collectionId = ReadStream (user.getChildFile ("Pads.presetdb"))["Collection_ID"].toString();
    ASSERT_EQ (collectionId.length(), 32);

    Restart();
    EXPECT_TRUE (db->Load());
    const auto after = InfoOf ("Pads", "Warm", "Glow");
    EXPECT_EQ (after.presetID, before.presetID);
    EXPECT_EQ (after.displayName, "Glow Pad");
    EXPECT_EQ (after.location, UserPreset ("Pads", "Warm", "Glow").getFullPathName());
    EXPECT_EQ (after.keywords, "warm");
    EXPECT_EQ (after.presetType, 2);
    EXPECT_TRUE (db->IsFavorite (before.presetID));

    db->Save (true, false);
    // The save after a load must write the id that was read, not a fresh one.
    EXPECT_EQ (ReadStream (user.getChildFile ("Pads.presetdb"))["Collection_ID"].toString(), collectionId);
}

TEST_F (PresetDBFilesTest, ACollectionFileTheLoadCannotUseIsKeptAndNeverOverwritten)
{
    // The mark of a deleted factory preset lives only in the collection file.
    WritePreset (FactoryPreset ("Keys", "Soft", "Felt"));
    Scan();
    PresetInfo felt = InfoOf ("Keys", "Soft", "Felt");
    ASSERT_TRUE (db->DeletePreset (felt, false));
    db->Save (true, false);
    // The good bytes serve twice: half of them make the "cut short" row, and the whole is put back
    // at the end.
    const auto good = BytesOf (user.getChildFile ("Keys.presetdb"));

    // This tree has an id and a name but no presets, the next one a preset tree but no name. Both
    // can be decoded, so they are refused for what they hold and get a different log message from
    // the unreadable rows.
    juce::ValueTree noPresetTree ("Collection");
    noPresetTree.setProperty ("Collection_ID", "0123456789abcdef0123456789abcdef", nullptr);
    noPresetTree.setProperty ("Collection_Name", "Keys", nullptr);
    juce::ValueTree noName ("Collection");
    noName.appendChild (juce::ValueTree ("Collection_PresetTree"), nullptr);

    auto streamOf = [] (const juce::ValueTree& tree)
    {
        juce::MemoryOutputStream out;
        tree.writeToStream (out);
        return out.getMemoryBlock();
    };

    // Found by fuzzing: JUCE decodes the overlong form of a name to another name, so the
    // collection read would be written back as other bytes and then refused.
    juce::MemoryBlock overlongName;
    ASSERT_TRUE (juce::File (ZENTHA_TESTS_DIR).getChildFile ("presets/database/OverlongName.presetdb").loadFileAsData (overlongName));

    // logged is the end of the message, which follows the path of the file.
    struct Row { const char* name; juce::MemoryBlock content; const char* logged; };
    const Row rows[] = {
        { "empty", {}, " cannot be read" },
        { "text", juce::MemoryBlock ("not a tree", 10), " cannot be read" },
        { "cut short", juce::MemoryBlock (good.getData(), good.getSize() / 2), " cannot be read" },
        { "no preset tree", streamOf (noPresetTree), " holds no collection" },
        { "no name", streamOf (noName), " holds no collection" },
        { "a name in an overlong UTF-8 form", overlongName, " cannot be read" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto file = user.getChildFile ("Keys.presetdb");
        {
            // replaceWithData would delete the file for no bytes.
            file.deleteFile();
            // The stream appends to a file that exists, so the delete above also keeps the bytes
            // of the previous row out. The inner block closes the stream, which puts the bytes on
            // disk before the restart reads them.
            juce::FileOutputStream out (file);
            ASSERT_TRUE (out.openedOk());
            // An empty block has no data pointer, which the stream does not take.
            if (! row.content.isEmpty())
                out.write (row.content.getData(), row.content.getSize());
        }

        Restart();
        LogCapture log;
        // The load refuses the file; the scan rebuilds the collection in memory with new
        // ids, and its save leaves the file alone.
        Scan();
        EXPECT_GE (log.IndexOf ("Collection file " + file.getFullPathName() + row.logged), 0);
        const auto rebuilt = InfoOf ("Keys", "Soft", "Felt");
        // A new id and no hidden mark show that the entry was rebuilt from the factory file and
        // not taken from the refused one.
        EXPECT_NE (rebuilt.presetID, felt.presetID);
        EXPECT_FALSE (rebuilt.bIsDeletedFactoryPreset);
        // This holds for the empty row too: the file must still have no bytes after the scan.
        EXPECT_EQ (BytesOf (file), row.content);
    }

    // Readable again: the hidden mark and the ids come back.
    ASSERT_TRUE (user.getChildFile ("Keys.presetdb").replaceWithData (good.getData(), good.getSize()));
    // The running database holds the rebuilt collection with its new ids, so a new object is
    // needed to take the restored file.
    Restart();
    EXPECT_TRUE (db->Load());
    const auto restored = InfoOf ("Keys", "Soft", "Felt");
    EXPECT_EQ (restored.presetID, felt.presetID);
    EXPECT_TRUE (restored.bIsDeletedFactoryPreset);
}

TEST_F (PresetDBFilesTest, AFileThatCannotBeOpenedIsKept)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "file permissions do not stop the superuser";
    db->Load();
    db->Save (true, false);
    const auto file = user.getChildFile ("User Presets.presetdb");
    const auto content = BytesOf (file);
    // This takes away the right to write only; the chmod after it takes reading away as well, so
    // the load cannot open the file.
    ASSERT_TRUE (file.setReadOnly (true));
    ::chmod (file.getFullPathName().toRawUTF8(), 0);

    Restart();
    db->Load();
    // The file's own permissions would not stop a replacement by rename, which needs rights on the
    // folder only. The database itself has to leave alone a file it failed to read.
    db->Save (true, false);
    ::chmod (file.getFullPathName().toRawUTF8(), 0600);
    // The permissions are given back before this, as the test could not read the file otherwise.
    EXPECT_EQ (BytesOf (file), content);
}

TEST_F (PresetDBFilesTest, TheFavouritesFileIsCrLfXmlEndingInAZeroByte)
{
    for (const auto* name : { "Alpha", "Beta", "Gamma" })
        WritePreset (UserPreset ("Pads", "Warm", name));
    Scan();
    const auto alpha = InfoOf ("Pads", "Warm", "Alpha");
    const auto beta = InfoOf ("Pads", "Warm", "Beta");
    const auto gamma = InfoOf ("Pads", "Warm", "Gamma");
    for (const auto& info : { alpha, beta, gamma })
        db->SetFavorite (info.presetID, true);
    db->AddRecentPreset (gamma.presetID, false);

    // Beta's file goes: it is left out and the others keep their numbers.
    ASSERT_TRUE (juce::File (beta.location).deleteFile());
    // Writes the favourites only. Beta is still in the list at this point but has no file any
    // more.
    db->Save (false, true);

    const auto bytes = BytesOf (FavoritesFile());
    ASSERT_GT (bytes.getSize(), 1u);
    EXPECT_EQ (static_cast<const char*> (bytes.getData())[bytes.getSize() - 1], 0);
    // The length leaves out the final zero byte, so the text holds only the XML.
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize() - 1);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    // With the CR LF pairs taken out, a line feed that remains would be one without its carriage
    // return.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("Stuff"));
    EXPECT_EQ (xml->getNumAttributes(), 0);
    const auto* favourites = xml->getChildByName ("Favorites");
    ASSERT_NE (favourites, nullptr);
    ASSERT_EQ (favourites->getNumChildElements(), 2);
    EXPECT_EQ (favourites->getChildElement (0)->getTagName(), "f0");
    // In order the list is Alpha 0, Beta 1, Gamma 2. Beta is skipped but keeps its number, so the
    // second child is f2 and not f1: the tag gives the place in the list, not among the elements
    // written.
    EXPECT_EQ (favourites->getChildElement (1)->getTagName(), "f2");
    EXPECT_EQ (AttributeNames (*favourites->getChildElement (1)), juce::StringArray ({ "id", "name", "category", "collection", "location" }));
    EXPECT_EQ (favourites->getChildElement (1)->getStringAttribute ("id"), gamma.presetID);
    EXPECT_EQ (favourites->getChildElement (1)->getStringAttribute ("name"), "Gamma");

    const auto* recent = xml->getChildByName ("RecentPresets");
    ASSERT_NE (recent, nullptr);
    ASSERT_EQ (recent->getNumChildElements(), 1);
    EXPECT_EQ (recent->getChildElement (0)->getTagName(), "r0");
    // Recents call the id "presetID" where favourites call it "id"; a reader has to ask for the
    // right one in each list.
    EXPECT_EQ (AttributeNames (*recent->getChildElement (0)),
               juce::StringArray ({ "presetID", "timeUsed", "name", "category", "collection", "location" }));
    const auto timeUsed = recent->getChildElement (0)->getStringAttribute ("timeUsed");
    EXPECT_FALSE (timeUsed.containsAnyOf ("-:"));
    // A minute of slack covers a slow run, while an offset wrong by an hour would be 3600 seconds
    // out and fail.
    EXPECT_LT (std::abs ((juce::Time::fromISO8601 (timeUsed) - juce::Time::getCurrentTime()).inSeconds()), 60.0);

    // Read back with and without the zero byte.
    for (const bool withZero : { true, false })
    {
        SCOPED_TRACE (withZero ? "with the zero byte" : "without it");
        FavoritesFile().replaceWithData (bytes.getData(), bytes.getSize() - (withZero ? 0 : 1));
        // Loading into the same object replaces the lists. Were they merged, Beta would still be a
        // favourite.
        db->LoadFavoritesAndRecents();
        EXPECT_EQ (db->GetNumFavorites(), 2);
        EXPECT_TRUE (db->IsFavorite (gamma.presetID));
        EXPECT_FALSE (db->IsFavorite (beta.presetID));
        ASSERT_EQ (db->GetNumRecents(), 1);
        PresetInfo info;
        EXPECT_TRUE (db->GetRecentInfo (0, info));
        EXPECT_EQ (info.presetID, gamma.presetID);
    }
}

TEST_F (PresetDBFilesTest, AFavouritesFileJuceCouldNotFinishReadingLoadsAsNoFavourites)
{
    // The last text is split before "ff>" because a hex escape takes in every hex digit that
    // follows: joined, the last escape would read on into those letters.
    const char* const texts[] {
        // JUCE's reader never returns from an instruction followed by text inside an element,
        "<Stuff><Favorites><?x?>a<f id=\"1\"/></Favorites></Stuff>",
        // and reads past the end of malformed UTF-8.
        "<Stuff><Favorites><f id=\"1\"/></Favorites></Stu\xff\xff\xff\xff\xff\xff\xff\xff" "ff>",
    };
    for (const auto* text : texts)
    {
        SCOPED_TRACE (text);
        ASSERT_TRUE (FavoritesFile().replaceWithData (text, std::strlen (text)));
        // The first thing asked of this call is that it returns; after that, both lists must be
        // empty.
        db->LoadFavoritesAndRecents();
        EXPECT_EQ (db->GetNumFavorites(), 0);
        EXPECT_EQ (db->GetNumRecents(), 0);
    }
}

TEST_F (PresetDBFilesTest, NoFavouritesAndNoRecentsWriteAnEmptyStuff)
{
    db->Load();
    db->Save (false, true);
    const auto xml = juce::parseXML (FavoritesFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("Stuff"));
    // Empty lists write no element at all, so a reader must accept a file with neither Favorites
    // nor RecentPresets.
    EXPECT_EQ (xml->getNumChildElements(), 0);
}

TEST_F (PresetDBFilesTest, FavouritesFollowNaturalOrderIgnoringCase)
{
    for (const auto* name : { "Pad 10", "pad 9", "Bass" })
        WritePreset (UserPreset ("Mixed", "All", name));
    Scan();
    for (const auto* name : { "Pad 10", "pad 9", "Bass" })
        db->SetFavorite (InfoOf ("Mixed", "All", name).presetID, true);

    juce::StringArray order;
    for (int i = 0; i < db->GetNumFavorites(); ++i)
    {
        PresetInfo info;
        ASSERT_TRUE (db->GetFavoriteInfo (i, info));
        order.add (info.name);
    }
    // Plain text order would put "Pad 10" before "pad 9", as capitals sort first and 1 comes
    // before 9. Here case is ignored and the digits count as numbers, so 9 comes before 10.
    EXPECT_EQ (order, juce::StringArray ({ "Bass", "pad 9", "Pad 10" }));
}

TEST_F (PresetDBFilesTest, SettingAFavouriteTwiceWritesOnceAndClearingANonFavouriteNothing)
{
    WritePreset (UserPreset ("Pads", "Warm", "Glow"));
    Scan();
    const auto id = InfoOf ("Pads", "Warm", "Glow").presetID;

    db->SetFavorite (id, true);
    // The file is removed so that its return would give away a write by the second call.
    ASSERT_TRUE (FavoritesFile().deleteFile());
    db->SetFavorite (id, true);
    EXPECT_EQ (db->GetNumFavorites(), 1);
    EXPECT_FALSE (FavoritesFile().exists());

    db->SetFavorite (id, false);
    EXPECT_EQ (db->GetNumFavorites(), 0);
    ASSERT_TRUE (FavoritesFile().deleteFile());
    db->SetFavorite (id, false);
    // This id belongs to no preset in the database, so it must not become a favourite or cause a
    // write.
    db->SetFavorite ("0123456789abcdef0123456789abcdef", true);
    EXPECT_FALSE (FavoritesFile().exists());
}

TEST_F (PresetDBFilesTest, RecentsKeepTheTwentyNewestAndMoveAReusedOneToTheFront)
{
    // One more than the list holds, so that the oldest has to drop out.
    for (int i = 0; i < 21; ++i)
        WritePreset (UserPreset ("Pads", "Warm", ("P" + juce::String (i)).toRawUTF8()));
    Scan();
    juce::StringArray ids;
    for (int i = 0; i < 21; ++i)
        ids.add (InfoOf ("Pads", "Warm", "P" + juce::String (i)).presetID);

    for (const auto& id : ids)
        db->AddRecentPreset (id, false);
    ASSERT_EQ (db->GetNumRecents(), 20);
    auto idAt = [this] (int index)
    {
        PresetInfo info;
        db->GetRecentInfo (index, info);
        return info.presetID;
    };
    // P0 to P20 were used in that order. The newest, P20, is at 0 and P1 at 19, and P0 has fallen
    // off the end.
    EXPECT_EQ (idAt (0), ids[20]);
    EXPECT_EQ (idAt (19), ids[1]);

    // Reusing one moves it without writing the file.
    ASSERT_TRUE (FavoritesFile().deleteFile());
    // ids[5] stood at index 15. It moves to 0 and those before it step back by one, which puts
    // ids[20] at 1; the count stays at 20 because nothing is added twice.
    db->AddRecentPreset (ids[5], true);
    EXPECT_EQ (db->GetNumRecents(), 20);
    EXPECT_EQ (idAt (0), ids[5]);
    EXPECT_EQ (idAt (1), ids[20]);
    EXPECT_FALSE (FavoritesFile().exists());
}

TEST_F (PresetDBFilesTest, StaleFavouritesAndRecentsAreDroppedWithoutMakingCollections)
{
    WritePreset (UserPreset ("Pads", "Warm", "Glow"));
    Scan();
    const auto glow = InfoOf ("Pads", "Warm", "Glow");

    juce::ValueTree stuff (FavoritesFile::RootType);
    juce::ValueTree favourites (FavoritesFile::FavoritesType);
    juce::ValueTree stale ("f0");
    // Neither this id nor the names below match a preset, so there is nothing to fall back on.
    stale.setProperty ("id", "ffffffffffffffffffffffffffffffff", nullptr);
    stale.setProperty ("name", "Lost", nullptr);
    stale.setProperty ("category", "Gone", nullptr);
    stale.setProperty ("collection", "Vanished", nullptr);
    favourites.appendChild (stale, nullptr);
    // Found by its names although its id changed.
    juce::ValueTree renamed ("f1");
    renamed.setProperty ("id", "eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee", nullptr);
    renamed.setProperty ("name", "Glow", nullptr);
    renamed.setProperty ("category", "Warm", nullptr);
    renamed.setProperty ("collection", "Pads", nullptr);
    favourites.appendChild (renamed, nullptr);
    stuff.appendChild (favourites, nullptr);
    juce::ValueTree recents (FavoritesFile::RecentsType);
    juce::ValueTree staleRecent ("r0");
    staleRecent.setProperty ("presetID", "dddddddddddddddddddddddddddddddd", nullptr);
    // The time is well formed, so the entry is dropped because its preset is not found and not
    // because of its date.
    staleRecent.setProperty ("timeUsed", "20260101T120000.000Z", nullptr);
    staleRecent.setProperty ("name", "Lost", nullptr);
    staleRecent.setProperty ("category", "Gone", nullptr);
    // A different collection name from the stale favourite's, so that a folder made by either list
    // could be told apart.
    staleRecent.setProperty ("collection", "Also Vanished", nullptr);
    recents.appendChild (staleRecent, nullptr);
    stuff.appendChild (recents, nullptr);
    ASSERT_TRUE (FavoritesFile::Write (FavoritesFile(), stuff));

    // Looking up an entry by its names must not create the collection it names; the count and the
    // two folder checks below watch for that.
    const int collectionsBefore = db->GetNumCollections();
    db->LoadFavoritesAndRecents();
    EXPECT_EQ (db->GetNumFavorites(), 1);
    // The favourite found by name carries on under the preset's present id, not the one in the
    // file.
    EXPECT_TRUE (db->IsFavorite (glow.presetID));
    EXPECT_EQ (db->GetNumRecents(), 0);
    EXPECT_EQ (db->GetNumCollections(), collectionsBefore);
    EXPECT_FALSE (user.getChildFile ("Vanished").exists());
    EXPECT_FALSE (user.getChildFile ("Also Vanished").exists());
}

TEST_F (PresetDBFilesTest, ACollectionWriteCutShortLeavesTheOldFile)
{
    WritePreset (UserPreset ("Pads", "Warm", "Alpha"));
    Scan();
    const auto file = user.getChildFile ("Pads.presetdb");
    const auto before = BytesOf (file);
    ASSERT_GT (before.getSize(), 0u);

    // A second preset makes the collection longer than the file kept in before, so the limited
    // write cannot fit.
    WritePreset (UserPreset ("Pads", "Warm", "Beta"));
    Scan();
    ASSERT_TRUE (HasPreset ("Pads", "Warm", "Beta"));
    // The second scan may already have saved Beta. Putting the old bytes back gives the cut write
    // an old file to keep, while the database still holds the longer collection.
    ASSERT_TRUE (file.replaceWithData (before.getData(), before.getSize()));
    {
        // The limit is the size of the old file and lasts until the end of this block, so the
        // longer write stops before its end.
        const FileSizeLimit limit ((rlim_t) before.getSize());
        db->Save (true, false);
    }
    // Writing straight over the old file would leave part of the new content. Equal bytes mean the
    // old file is not touched until the new one is complete.
    EXPECT_EQ (BytesOf (file), before);
}

TEST_F (PresetDBFilesTest, AFavouritesWriteCutShortLeavesTheOldFile)
{
    for (const auto* name : { "Alpha", "Beta" })
        WritePreset (UserPreset ("Pads", "Warm", name));
    Scan();
    db->SetFavorite (InfoOf ("Pads", "Warm", "Alpha").presetID, true);
    const auto before = BytesOf (FavoritesFile());

    {
        const FileSizeLimit limit ((rlim_t) before.getSize());
        // Setting a favourite writes the file by itself, so no save is needed. Two favourites take
        // more room than the limit, which was measured with one.
        db->SetFavorite (InfoOf ("Pads", "Warm", "Beta").presetID, true);
    }
    EXPECT_EQ (BytesOf (FavoritesFile()), before);
}
