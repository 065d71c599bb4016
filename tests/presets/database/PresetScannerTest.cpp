// The scanner thread on real folders: what a first scan finds, ids kept across scans,
// factory and user presets merged, entries pruned, files it cannot read, and a scanner
// asked to scan again or to stop.
#include "presets/database/PresetDBFixture.h"
#include "support/MessageRecorder.h"

namespace
{
    // Counts log lines by how they begin, so whatever follows the fixed words does not matter. Two
    // lines that begin with "Scanning for FACTORY PRESETS", for example, mean that two passes ran.
    int CountLinesStartingWith (const LogCapture& log, const juce::String& start)
    {
        int count = 0;
        for (const auto& line : log.Lines())
            count += line.startsWith (start) ? 1 : 0;
        return count;
    }
}

// The tests put files in place, run a pass and read the result back through the database, its
// .presetdb files or the log. Those that call LoadAndStartScanner themselves also set started, so
// that a later Scan() requests a rescan instead of starting up twice. Two of them hold
// DatabaseLock across the start, which fixes the order of events: the scanner cannot get past its
// first step until the lock is released.
class PresetScannerTest : public PresetDBFixture {};

TEST_F (PresetScannerTest, AFirstScanFindsFactoryCollectionsAndStoresEveryCollection)
{
    WritePreset (FactoryPreset ("Alpha", "Bass", "Deep"), "Deep Bass");
    WritePreset (FactoryPreset ("Alpha", "Bass", "Round"));
    WritePreset (FactoryPreset ("Beta", "Keys", "Felt"));
    // This folder name is kept out of the list in both roots; the exact comparison of collection
    // names below would show it.
    WritePreset (factory.getChildFile ("__Module_Presets__/Hidden/Secret.zenthapreset"));
    WritePreset (user.getChildFile ("__Module_Presets__/Hidden/Secret.zenthapreset"));
    factory.getChildFile ("Beta/Empty").createDirectory();

    Scan();
    juce::StringArray names;
    for (int i = 0; i < db->GetNumCollections(); ++i)
        names.add (db->GetCollectionName (i));
    // Sorted so that the comparison does not depend on the order in which the collections were
    // found.
    names.sort (false);
    EXPECT_EQ (names, juce::StringArray ({ "Alpha", "Beta", "User Presets" }));
    // The test made these two folders under factory only; the scan creates their counterparts in
    // the user folder.
    EXPECT_TRUE (user.getChildFile ("Alpha").isDirectory());
    EXPECT_TRUE (user.getChildFile ("Beta").isDirectory());
    EXPECT_EQ (db->IndexOfCategory (db->IndexOfCollection ("Beta"), "Empty", false), -1);

    const auto stored = ReadStream (user.getChildFile ("Alpha.presetdb"));
    const auto deep = stored.getChildWithName ("Collection_PresetTree").getChildWithName ("Bass").getChildWithName ("Deep");
    ASSERT_TRUE (deep.isValid());
    // Property names are compared as an ordered list, so adding, dropping or moving one in the
    // stored file fails here.
    juce::StringArray order;
    for (int i = 0; i < deep.getNumProperties(); ++i)
        order.add (deep.getPropertyName (i).toString());
    EXPECT_EQ (order, juce::StringArray ({ "id", "presetType", "optionalKeywords", "displayName", "preset_File_Version",
                                           "location", "file_date", "isfactorypreset" }));
    EXPECT_EQ (deep["displayName"].toString(), "Deep Bass");
    EXPECT_TRUE ((bool) deep["isfactorypreset"]);
    EXPECT_EQ (deep["id"].toString().length(), 32);
    EXPECT_TRUE (deep["id"].toString().containsOnly ("0123456789abcdef"));
    EXPECT_EQ (deep["location"].toString(), FactoryPreset ("Alpha", "Bass", "Deep").getFullPathName());
    EXPECT_FALSE (deep["file_date"].toString().containsAnyOf ("-:"));
    EXPECT_TRUE (user.getChildFile ("Beta.presetdb").existsAsFile());
    EXPECT_TRUE (user.getChildFile ("User Presets.presetdb").existsAsFile());
    EXPECT_NE (InfoOf ("Alpha", "Bass", "Deep").presetID, InfoOf ("Alpha", "Bass", "Round").presetID);
}

TEST_F (PresetScannerTest, AnUnchangedFileIsNotReadAgainAndASavedOneKeepsItsId)
{
    const auto first = WritePreset (UserPreset ("Pads", "Warm", "First"), "Old name");
    WritePreset (UserPreset ("Pads", "Warm", "Second"));
    Scan();
    const auto id = InfoOf ("Pads", "Warm", "First").presetID;

    // New content, same time: a rescan does not open it.
    const auto time = first.getLastModificationTime();
    WritePreset (first, "New name");
    // WritePreset deletes and recreates the file, which gives it a new time. Without putting the
    // old one back, the scan would read the file again.
    first.setLastModificationTime (time);
    // Registered after the first scan has finished, so a recorded message belongs to the rescan.
    // The message is expected although no entry changed.
    MessageRecorder listener;
    db->addActionListener (&listener);
    Scan();
    EXPECT_EQ (InfoOf ("Pads", "Warm", "First").displayName, "Old name");
    EXPECT_TRUE (WaitUntil ([&] { return listener.messages.contains ("pdb_update_everything"); }));
    // The broadcaster keeps a plain pointer, so the listener has to be removed before it goes out
    // of scope.
    db->removeActionListener (&listener);

    // Saved again: read again, same id, now the last entry of its category.
    Touch (first);
    Scan();
    const auto info = InfoOf ("Pads", "Warm", "First");
    EXPECT_EQ (info.displayName, "New name");
    EXPECT_EQ (info.presetID, id);
    const int c = db->IndexOfCollection ("Pads");
    const int k = db->IndexOfCategory (c, "Warm", false);
    // The category holds two presets at indices 0 and 1, and First now sits behind Second. An
    // index can change with a scan; the id is what stays.
    EXPECT_EQ (db->IndexOfPresetByName (c, k, "First"), 1);
}

TEST_F (PresetScannerTest, AUserFileTakesOverTheFactoryEntryAndItsId)
{
    WritePreset (FactoryPreset ("Pads", "Warm", "Glow"), "Factory Glow");
    Scan();
    const auto factoryId = InfoOf ("Pads", "Warm", "Glow").presetID;

    WritePreset (UserPreset ("Pads", "Warm", "Glow"), "My Glow");
    Scan();
    auto info = InfoOf ("Pads", "Warm", "Glow");
    EXPECT_EQ (info.presetID, factoryId);
    EXPECT_EQ (info.displayName, "My Glow");
    EXPECT_EQ (info.location, UserPreset ("Pads", "Warm", "Glow").getFullPathName());
    EXPECT_TRUE (info.bIsEditedFactoryPreset);
    // The user copy has the same collection, category and file name as the factory file, so both
    // share one entry: the count is 1, not 2.
    EXPECT_EQ (db->GetNumPresetsInCategory (db->IndexOfCollection ("Pads"), 0), 1);

    // A newer factory file is read first each scan; the user file still wins, same id.
    Touch (FactoryPreset ("Pads", "Warm", "Glow"));
    // The two calls move the factory file two seconds on, past the time of a user copy written
    // less than two seconds after it.
    Touch (FactoryPreset ("Pads", "Warm", "Glow"));
    Scan();
    info = InfoOf ("Pads", "Warm", "Glow");
    EXPECT_EQ (info.presetID, factoryId);
    EXPECT_EQ (info.displayName, "My Glow");
}

TEST_F (PresetScannerTest, HiddenFactoryPresetsStayHiddenAndMissingFilesArePruned)
{
    WritePreset (FactoryPreset ("Pads", "Warm", "Hidden"));
    WritePreset (FactoryPreset ("Pads", "Warm", "Gone"));
    WritePreset (UserPreset ("Pads", "Warm", "Mine"));
    Scan();
    auto hidden = InfoOf ("Pads", "Warm", "Hidden");
    // For a factory preset this marks the entry as deleted and keeps it, which is why InfoOf can
    // still find it after the next scan.
    ASSERT_TRUE (db->DeletePreset (hidden, false));

    WritePreset (FactoryPreset ("Pads", "Warm", "Hidden"), "Changed");
    // A newer time normally makes the scan read a file again. For a hidden preset the old display
    // name and the mark must both survive it.
    Touch (FactoryPreset ("Pads", "Warm", "Hidden"));
    ASSERT_TRUE (FactoryPreset ("Pads", "Warm", "Gone").deleteFile());
    ASSERT_TRUE (UserPreset ("Pads", "Warm", "Mine").deleteFile());
    Scan();

    const auto stillHidden = InfoOf ("Pads", "Warm", "Hidden");
    EXPECT_TRUE (stillHidden.bIsDeletedFactoryPreset);
    EXPECT_EQ (stillHidden.presetID, hidden.presetID);
    EXPECT_NE (stillHidden.displayName, "Changed");
    // Both files are gone, yet the entries fare differently: the factory one stays in the list,
    // the user one is dropped.
    EXPECT_TRUE (HasPreset ("Pads", "Warm", "Gone"));
    EXPECT_FALSE (HasPreset ("Pads", "Warm", "Mine"));
}

TEST_F (PresetScannerTest, CollectionsWhoseFoldersAreGoneAreRemovedWithTheirFiles)
{
    WritePreset (UserPreset ("Temporary", "Warm", "A"));
    Scan();
    ASSERT_GE (db->IndexOfCollection ("Temporary"), 0);
    ASSERT_TRUE (user.getChildFile ("Temporary.presetdb").existsAsFile());

    ASSERT_TRUE (user.getChildFile ("Temporary").deleteRecursively());
    Scan();
    EXPECT_EQ (db->IndexOfCollection ("Temporary"), -1);
    // Only the folder was deleted by hand; the database file beside it has to be removed by the
    // scan.
    EXPECT_FALSE (user.getChildFile ("Temporary.presetdb").exists());
    EXPECT_GE (db->IndexOfCollection ("User Presets"), 0);
}

TEST_F (PresetScannerTest, AFileThatCannotBeReadKeepsItsEntryUntilItCanBe)
{
    const auto file = WritePreset (UserPreset ("Pads", "Warm", "Saving"), "Before");
    WritePreset (UserPreset ("Pads", "Warm", "Broken"), "Broken");
    Scan();
    const auto id = InfoOf ("Pads", "Warm", "Saving").presetID;

    // Half written, as while another program saves it.
    file.replaceWithText ("half");
    // Makes sure that the time differs from the stored one; otherwise the scan would pass over the
    // file and never log it as corrupted.
    Touch (file);
    LogCapture log;
    Scan();
    EXPECT_GE (log.IndexOf ("Corrupted preset file : " + file.getFullPathName()), 0);
    auto info = InfoOf ("Pads", "Warm", "Saving");
    EXPECT_EQ (info.presetID, id);
    // The entry keeps what was last read from the file, and its id, so a favourite set by that id
    // still has its preset.
    EXPECT_EQ (info.displayName, "Before");

    WritePreset (file, "After");
    Touch (file);
    Scan();
    info = InfoOf ("Pads", "Warm", "Saving");
    EXPECT_EQ (info.presetID, id);
    EXPECT_EQ (info.displayName, "After");

    // A new file that cannot be read gets no entry at all.
    UserPreset ("Pads", "Warm", "Garbage").replaceWithText ("garbage");
    Scan();
    EXPECT_FALSE (HasPreset ("Pads", "Warm", "Garbage"));
}

TEST_F (PresetScannerTest, AFolderWhoseNameIsNotALegalFolderNameIsScannedAsListed)
{
    // JUCE's createLegalFileName drops commas and semicolons. A scan that passed names through it
    // would look for "Pads Vol 1" and miss this folder.
    WritePreset (FactoryPreset ("Pads, Vol 1", "Warm", "Glow"));
    WritePreset (user.getChildFile ("Keys; Vol 2/Soft/Felt.zenthapreset"));
    Scan();
    EXPECT_TRUE (HasPreset ("Pads, Vol 1", "Warm", "Glow"));
    EXPECT_TRUE (HasPreset ("Keys; Vol 2", "Soft", "Felt"));

    // A second scan keeps them.
    Scan();
    EXPECT_TRUE (HasPreset ("Pads, Vol 1", "Warm", "Glow"));
    EXPECT_TRUE (HasPreset ("Keys; Vol 2", "Soft", "Felt"));
}

TEST_F (PresetScannerTest, RequestsDuringAScanCauseExactlyOneMoreAndNoneBeforeStartUp)
{
    // Before LoadAndStartScanner a request must not start the thread, nor be kept for later: the
    // passes counted below would include it.
    db->RequestRescan();
    EXPECT_FALSE (db->isThreadRunning());

    LogCapture log;
    {
        // The scanner waits for the lock at its first step while the requests come in.
        const juce::ScopedLock lock (db->DatabaseLock);
        db->LoadAndStartScanner();
        started = true;
        for (int i = 0; i < 10; ++i)
            db->RequestRescan();
    }
    // Has to wait outside the block above: while the lock is held the scanner cannot finish.
    ASSERT_TRUE (WaitUntil ([this] { return ! db->isThreadRunning(); }));
    // One pass from the start plus one for all ten requests together. The collections are saved
    // once over both passes.
    EXPECT_EQ (CountLinesStartingWith (log, "Scanning for FACTORY PRESETS"), 2);
    EXPECT_EQ (CountLinesStartingWith (log, "PresetDB::Save : saveCollections = true saveRecentsAndFavs = false"), 1);
}

TEST_F (PresetScannerTest, AStoppedScanSavesNothingAndSendsNothing)
{
    WritePreset (UserPreset ("Pads", "Warm", "Glow"));
    MessageRecorder listener;
    db->addActionListener (&listener);
    {
        const juce::ScopedLock lock (db->DatabaseLock);
        db->LoadAndStartScanner();
        started = true;
        // Sent while the scanner cannot get past the lock, so the stop request is there before the
        // pass has done any work.
        db->signalThreadShouldExit();
    }
    ASSERT_TRUE (WaitUntil ([this] { return ! db->isThreadRunning(); }));
    EXPECT_FALSE (user.getChildFile ("Pads.presetdb").exists());
    EXPECT_FALSE (user.getChildFile ("User Presets.presetdb").exists());

    // The next request scans again in full.
    Scan();
    EXPECT_TRUE (HasPreset ("Pads", "Warm", "Glow"));
    EXPECT_TRUE (user.getChildFile ("Pads.presetdb").existsAsFile());
    // The listener has been registered since before the stopped pass, so exactly one message means
    // that only the full pass sent any.
    EXPECT_TRUE (WaitUntil ([&] { return listener.messages.size() == 1; }));
    db->removeActionListener (&listener);
}

TEST_F (PresetScannerTest, TheMessageThreadKeepsUsingTheDatabaseDuringAScan)
{
    for (int c = 0; c < 4; ++c)
        for (int p = 0; p < 60; ++p)
            WritePreset (UserPreset (("C" + juce::String (c)).toRawUTF8(), "All", ("P" + juce::String (p)).toRawUTF8()));
    db->LoadAndStartScanner();
    started = true;

    // Lookups and favourites between the scanner's steps.
    int rounds = 0;
    // The limit on rounds ends the loop even if the scanner never stops; the wait below then
    // reports it.
    while (db->isThreadRunning() && rounds < 100000)
    {
        ++rounds;
        for (int c = 0; c < db->GetNumCollections(); ++c)
            if (db->GetNumCategories (c) > 0 && db->GetNumPresetsInCategory (c, 0) > 0)
            {
                PresetInfo info;
                // The counts and this lookup are separate calls with the scanner running between
                // them, so an entry that was just counted must still be there to fetch.
                ASSERT_TRUE (db->GetPresetInfo (c, 0, 0, info));
                db->SetFavorite (info.presetID, (rounds % 2) == 0);
            }
        // Lets the message thread handle what the scanner has posted, as it would in a running
        // program.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    ASSERT_TRUE (WaitUntil ([this] { return ! db->isThreadRunning(); }));
    // A further complete pass, so the final counts of 60 do not depend on how the favourites and
    // the first scan interleaved.
    Scan();
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ (db->GetNumPresetsInCollection (db->IndexOfCollection ("C" + juce::String (c))), 60);
}
