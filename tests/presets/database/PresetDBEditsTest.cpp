// Lookups and edits of the preset database: what a record resolves to, what deleting a
// preset or a category does to files and entries, and that a delete never reaches a file
// outside the user preset folder whatever a collection file says.
#include "presets/database/PresetDBFixture.h"
#include "support/MessageRecorder.h"

// Drives the preset database over real files in a factory folder and a user folder, with the
// database and the folders coming from the fixture. A test puts files or records in place, fills
// the database with a load, a scan or a direct update, then deletes or looks up and checks both
// the entries and the disk. A scan has to follow the writing of files, because the lookups by name
// read the entries it makes. Deletes change the record passed in and the position of categories,
// so ids are taken before a delete and category indices are asked for again after it.
class PresetDBEditsTest : public PresetDBFixture {};

TEST_F (PresetDBEditsTest, ARecordFallsBackToItsNameTypeAndNearestFile)
{
    db->Load();
    const auto userFile = UserPreset ("Pads", "Warm", "Glow");
    const auto factoryFile = FactoryPreset ("Pads", "Warm", "Glow");
    // Only the factory file is on disk for the first lookup, so the user location stored below
    // points at nothing.
    WritePreset (factoryFile);

    PresetInfo saved;
    saved.collection = "Pads";
    saved.category = "Warm";
    saved.name = "Glow";
    saved.location = userFile.getFullPathName();   // not written yet
    saved.presetID = PresetInfo::NewPresetID();
    db->UpdatePresetEntry (saved);
    // A user location with a factory file at the same Pads/Warm/Glow marks the record as an edited
    // factory preset, even while the user file itself does not exist.
    EXPECT_TRUE (saved.bIsEditedFactoryPreset);

    PresetInfo info;
    ASSERT_TRUE (db->FindPresetByID (saved.presetID, info));
    EXPECT_EQ (info.name, "Glow");              // no display name: the entry's name
    EXPECT_EQ (info.displayName, "Glow");
    EXPECT_EQ (info.presetType, 2);             // type 0 reads as an instrument
    // The stored user file is missing, so the lookup answers with the factory file of the same
    // relative path. The edited mark goes with it, since what is found now is the factory preset
    // itself.
    EXPECT_EQ (info.location, factoryFile.getFullPathName());
    EXPECT_FALSE (info.bIsEditedFactoryPreset);

    // No scan or update comes between: the location is worked out against the disk at each of
    // these lookups, and the user file wins over the factory one.
    WritePreset (userFile);
    ASSERT_TRUE (db->FindPresetByID (saved.presetID, info));
    EXPECT_EQ (info.location, userFile.getFullPathName());
    EXPECT_TRUE (info.bIsEditedFactoryPreset);

    // With both files gone the entry is still found by its id. A true result therefore does not
    // promise a file; callers have to look for an empty location.
    ASSERT_TRUE (userFile.deleteFile());
    ASSERT_TRUE (factoryFile.deleteFile());
    ASSERT_TRUE (db->FindPresetByID (saved.presetID, info));
    EXPECT_EQ (info.location, juce::String());
}

TEST_F (PresetDBEditsTest, OnlyAFolderNamedExactlyFactoryPresetsCounts)
{
    // The two paths differ only in the case of the folder name. The folders are made but the
    // preset files are not, so the answer does not need the file to exist.
    const auto exact = scratch.getChildFile ("Factory Presets/A/B/c.zenthapreset");
    const auto lower = scratch.getChildFile ("factory presets/A/B/c.zenthapreset");
    exact.getParentDirectory().createDirectory();
    lower.getParentDirectory().createDirectory();
    EXPECT_TRUE (db->IsInFactoryFolder (exact.getFullPathName()));
    EXPECT_FALSE (db->IsInFactoryFolder (lower.getFullPathName()));
    EXPECT_FALSE (db->IsInFactoryFolder ({}));
    EXPECT_FALSE (db->IsInFactoryFolder ("A/B/c.zenthapreset"));
}

TEST_F (PresetDBEditsTest, FactoryAndUserPathsAreBuiltOnlyFromPlainNames)
{
    const auto factoryFile = WritePreset (FactoryPreset ("Pads", "Warm", "Glow"));
    const auto userFile = UserPreset ("Pads", "Warm", "Glow");
    // The user file is never written here: the path is derived from the factory file's place below
    // its root, and the way back gives the factory path again.
    EXPECT_EQ (db->GetUserPresetPath (factoryFile.getFullPathName()), userFile.getFullPathName());
    EXPECT_EQ (db->GetFactoryCounterpartPath (userFile.getFullPathName()), factoryFile.getFullPathName());
    EXPECT_TRUE (db->FactoryCounterpartExists (userFile.getFullPathName()));
    EXPECT_TRUE (db->IsInUserPresetFolder (userFile.getFullPathName()));
    EXPECT_FALSE (db->IsInUserPresetFolder (factoryFile.getFullPathName()));
    EXPECT_FALSE (db->IsInUserPresetFolder ("Pads/Warm/Glow.zenthapreset"));

    // A path relative to the factory folder and whether it should be found. A folder counts as
    // well as a file. "Pads/../Pads" would lead back to a folder that exists and is refused all
    // the same, so the answer depends on the form of the path too.
    struct Row { const char* relative; bool exists; };
    const Row rows[] = {
        { "Pads", true },
        { "Pads/Warm/Glow.zenthapreset", true },
        { "Keys", false },
        { "..", false },
        { "Pads/../Pads", false },
        { "/etc", false },
        { "", false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.relative);
        EXPECT_EQ (db->FactoryPresetExists (row.relative), row.exists);
    }
}

TEST_F (PresetDBEditsTest, DeletingAPresetDependsOnItsKind)
{
    WritePreset (FactoryPreset ("Pads", "Warm", "Factory"));
    WritePreset (FactoryPreset ("Pads", "Warm", "Edited"));
    WritePreset (UserPreset ("Pads", "Warm", "Edited"));
    WritePreset (UserPreset ("Pads", "Warm", "Own"));
    Scan();

    // fileKept speaks of the file in the last field, hidden of the entry. For "Edited" the user
    // copy goes, while the entry stays as a deleted factory preset because the factory file is
    // still there.
    struct Row { const char* name; bool fileKept; bool hidden; juce::File file; };
    const Row rows[] = {
        { "Factory", true, true, FactoryPreset ("Pads", "Warm", "Factory") },
        { "Edited", false, true, UserPreset ("Pads", "Warm", "Edited") },
        { "Own", false, false, UserPreset ("Pads", "Warm", "Own") },
    };

    MessageRecorder listener;
    db->addActionListener (&listener);
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto info = InfoOf ("Pads", "Warm", row.name);
        // Copied first, because the delete writes to info.
        const auto id = info.presetID;
        LogCapture log;
        EXPECT_TRUE (db->DeletePreset (info, true));
        EXPECT_GE (log.IndexOf (" PresetDB::DeletePreset finished result=true"), 0);
        EXPECT_EQ (row.file.existsAsFile(), row.fileKept);
        EXPECT_EQ (info.bIsDeletedFactoryPreset, row.hidden);

        PresetInfo found;
        // A hidden factory preset can still be found by its id; a preset that existed only in the
        // user folder leaves no entry behind.
        EXPECT_EQ (db->FindPresetByID (id, found), row.hidden);
        if (row.hidden)
        {
            EXPECT_TRUE (found.bIsDeletedFactoryPreset);
            EXPECT_EQ (found.location, FactoryPreset ("Pads", "Warm", row.name).getFullPathName());
        }
    }
    EXPECT_TRUE (FactoryPreset ("Pads", "Warm", "Edited").existsAsFile());
    // Action messages are delivered later by the message loop, so the test waits for one message
    // from each of the three deletes before it reads the first.
    EXPECT_TRUE (WaitUntil ([&] { return listener.messages.size() == 3; }));
    EXPECT_EQ (listener.messages[0], "pdb_update_everything");
    // The listener is a local object and must be taken off the database before it goes out of
    // scope.
    db->removeActionListener (&listener);

    // An id that is not in the category named.
    auto wrong = InfoOf ("Pads", "Warm", "Factory");
    // The id still belongs to an entry in Warm. The false result shows that the delete does not go
    // looking for an id in other categories.
    wrong.category = "Cold";
    LogCapture log;
    EXPECT_FALSE (db->DeletePreset (wrong, false));
    EXPECT_GE (log.IndexOf (" PresetDB::DeletePreset finished result=false"), 0);
}

TEST_F (PresetDBEditsTest, ADeleteNeverRemovesAFileOutsideTheUserPresets)
{
    db->Load();
    // Each target breaks a different condition: this one has the right extension but lies outside,
    // the text file lies inside but is no preset, and the two links lie inside but lead outside.
    const auto outside = WritePreset (scratch.getChildFile ("Elsewhere/Victim.zenthapreset"));
    const auto notAPreset = user.getChildFile ("Pads/Warm/notes.txt");
    notAPreset.getParentDirectory().createDirectory();
    notAPreset.replaceWithText ("keep me");
    const auto link = UserPreset ("Pads", "Warm", "Link");
    // The object called on is the target and the argument is where the link goes. Its folder,
    // Pads/Warm, has to exist by now.
    ASSERT_TRUE (outside.createSymbolicLink (link, true));
    const auto linkedFolder = user.getChildFile ("Pads/Linked");
    ASSERT_TRUE (outside.getParentDirectory().createSymbolicLink (linkedFolder, true));

    // Collection files come from disk: their locations may point anywhere.
    const juce::String locations[] = {
        outside.getFullPathName(),
        notAPreset.getFullPathName(),
        link.getFullPathName(),
        linkedFolder.getChildFile ("Victim.zenthapreset").getFullPathName(),
        user.getFullPathName() + "/Pads/Warm/../../../Elsewhere/Victim.zenthapreset",
    };
    for (const auto& location : locations)
    {
        SCOPED_TRACE (location);
        PresetInfo tampered;
        tampered.collection = "Pads";
        tampered.category = "Warm";
        tampered.location = location;
        tampered.name = "Tampered";
        tampered.presetID = PresetInfo::NewPresetID();
        db->UpdatePresetEntry (tampered);
        // True is expected although no file goes, so the result must not be read as proof that a
        // file was removed.
        EXPECT_TRUE (db->DeletePreset (tampered, false));
        EXPECT_TRUE (outside.existsAsFile());
        EXPECT_TRUE (notAPreset.existsAsFile());
        // The link itself has to survive, not just the file it leads to.
        EXPECT_TRUE (link.isSymbolicLink());
    }

    // A category named to climb out of the collection cannot take files with it.
    PresetInfo climbing;
    climbing.collection = "Pads";
    climbing.category = "..";
    climbing.name = "Victim";
    climbing.location = outside.getFullPathName();
    climbing.presetID = PresetInfo::NewPresetID();
    db->UpdatePresetEntry (climbing);
    const int c = db->IndexOfCollection ("Pads");
    const int k = db->IndexOfCategory (c, "..", false);
    ASSERT_GE (k, 0);
    // "Pads/.." would be the user folder itself, so a category of this name gets an empty path
    // even though its entry was accepted.
    EXPECT_EQ (db->CategoryFolderPath (c, k), juce::String());
    EXPECT_TRUE (db->DeleteCategory (c, k));
    EXPECT_TRUE (outside.existsAsFile());
}

TEST_F (PresetDBEditsTest, DeletingACategoryKeepsItOnlyForItsFactoryPresets)
{
    WritePreset (UserPreset ("Pads", "Own", "A"));
    WritePreset (UserPreset ("Pads", "Own", "B"));
    WritePreset (FactoryPreset ("Pads", "Mixed", "Factory"));
    WritePreset (UserPreset ("Pads", "Mixed", "Mine"));
    Scan();
    const int c = db->IndexOfCollection ("Pads");

    EXPECT_TRUE (db->DeleteCategory (c, db->IndexOfCategory (c, "Own", false)));
    EXPECT_EQ (db->IndexOfCategory (c, "Own", false), -1);
    EXPECT_FALSE (UserPreset ("Pads", "Own", "A").exists());
    EXPECT_FALSE (UserPreset ("Pads", "Own", "B").exists());
    // The preset files go but their folder stays on disk.
    EXPECT_TRUE (user.getChildFile ("Pads/Own").isDirectory());

    const auto factoryId = InfoOf ("Pads", "Mixed", "Factory").presetID;
    EXPECT_TRUE (db->DeleteCategory (c, db->IndexOfCategory (c, "Mixed", false)));
    const int k = db->IndexOfCategory (c, "Mixed", false);
    ASSERT_GE (k, 0);
    // The one preset counted is the hidden factory entry: the count includes presets marked as
    // deleted.
    EXPECT_EQ (db->GetNumPresetsInCategory (c, k), 1);
    EXPECT_FALSE (UserPreset ("Pads", "Mixed", "Mine").exists());
    EXPECT_TRUE (FactoryPreset ("Pads", "Mixed", "Factory").existsAsFile());
    PresetInfo hidden;
    ASSERT_TRUE (db->FindPresetByID (factoryId, hidden));
    EXPECT_TRUE (hidden.bIsDeletedFactoryPreset);
}

TEST_F (PresetDBEditsTest, ANewUserOfAnIdleDatabaseIsToldToRefresh)
{
    MessageRecorder listener;
    db->addActionListener (&listener);
    db->AddUser();
    db->AddUser();
    // Two users joined an idle database, yet one message is expected.
    EXPECT_TRUE (WaitUntil ([&] { return listener.messages.size() == 1; }));
    EXPECT_EQ (listener.messages[0], "pdb_update_everything");
    EXPECT_EQ (db->GetUserCount(), 2);

    // The last user to leave saves everything.
    db->Load();
    // One of two users leaves, so nothing is written yet. The next release brings the count to
    // zero and writes both files without a call of Save.
    db->ReleaseUser();
    EXPECT_FALSE (user.getChildFile ("User Presets.presetdb").exists());
    db->ReleaseUser();
    EXPECT_TRUE (user.getChildFile ("User Presets.presetdb").exists());
    EXPECT_TRUE (user.getChildFile ("Favorites-And-Recents.xml").exists());
    db->removeActionListener (&listener);
}

TEST_F (PresetDBEditsTest, RemovingFactoryEntriesLeavesTheUserPresets)
{
    WritePreset (FactoryPreset ("Pads", "Factory Only", "A"));
    WritePreset (FactoryPreset ("Pads", "Mixed", "B"));
    WritePreset (UserPreset ("Pads", "Mixed", "Mine"));
    WritePreset (FactoryPreset ("Pads", "Mixed", "Edited"));
    WritePreset (UserPreset ("Pads", "Mixed", "Edited"));
    Scan();

    // An entry goes only if it has no user file: B is dropped, while Mine and the edited copy
    // stay. A category left with no entries goes as well.
    db->RemoveFactoryEntries ("Pads");
    const int c = db->IndexOfCollection ("Pads");
    EXPECT_EQ (db->IndexOfCategory (c, "Factory Only", false), -1);
    EXPECT_FALSE (HasPreset ("Pads", "Mixed", "B"));
    EXPECT_TRUE (HasPreset ("Pads", "Mixed", "Mine"));
    EXPECT_TRUE (HasPreset ("Pads", "Mixed", "Edited"));
    // Only entries are removed; the factory files stay on disk.
    EXPECT_TRUE (FactoryPreset ("Pads", "Mixed", "B").existsAsFile());
}
