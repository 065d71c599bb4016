// Factory restore of one preset, one collection and every collection.
#include "presets/database/PresetDBFixture.h"
#include <atomic>
#include <thread>

class PresetRestoreTest : public PresetDBFixture
{
protected:
    // Factory presets Glow and Hidden, a user copy of Glow, a plain user preset Mine; Hidden
    // deleted by the user.
    void MakeCollection (const char* collection)
    {
        WritePreset (FactoryPreset (collection, "Warm", "Glow"), "Factory Glow");
        WritePreset (FactoryPreset (collection, "Warm", "Hidden"));
        WritePreset (UserPreset (collection, "Warm", "Glow"), "My Glow");
        WritePreset (UserPreset (collection, "Warm", "Mine"));
    }

    void HideFactoryPreset (const char* collection)
    {
        auto hidden = InfoOf (collection, "Warm", "Hidden");
        ASSERT_TRUE (db->DeletePreset (hidden, false));
    }
};

TEST_F (PresetRestoreTest, OnePresetGoesBackToItsFactoryFile)
{
    MakeCollection ("Pads");
    Scan();
    auto info = InfoOf ("Pads", "Warm", "Glow");
    ASSERT_TRUE (info.bIsEditedFactoryPreset);
    const auto id = info.presetID;

    db->RestoreFactoryPreset (info);
    EXPECT_FALSE (UserPreset ("Pads", "Warm", "Glow").exists());
    EXPECT_TRUE (FactoryPreset ("Pads", "Warm", "Glow").existsAsFile());
    EXPECT_EQ (info.location, FactoryPreset ("Pads", "Warm", "Glow").getFullPathName());
    EXPECT_EQ (info.name, "Factory Glow");
    EXPECT_EQ (info.displayName, "Factory Glow");
    EXPECT_FALSE (info.bIsEditedFactoryPreset);
    EXPECT_FALSE (info.bIsDeletedFactoryPreset);

    const auto after = InfoOf ("Pads", "Warm", "Glow");
    EXPECT_EQ (after.presetID, id);
    EXPECT_EQ (after.location, FactoryPreset ("Pads", "Warm", "Glow").getFullPathName());

    // A factory preset itself: nothing changes, nothing is deleted.
    auto factoryInfo = after;
    db->RestoreFactoryPreset (factoryInfo);
    EXPECT_TRUE (FactoryPreset ("Pads", "Warm", "Glow").existsAsFile());
    EXPECT_EQ (factoryInfo.location, after.location);
}

TEST_F (PresetRestoreTest, ACollectionShowsHiddenPresetsAndDropsUserCopies)
{
    MakeCollection ("Pads");
    MakeCollection ("Keys");
    Scan();
    // A favourite before it was hidden.
    const auto hiddenId = InfoOf ("Pads", "Warm", "Hidden").presetID;
    db->SetFavorite (hiddenId, true);
    HideFactoryPreset ("Pads");
    HideFactoryPreset ("Keys");

    db->RestoreCollectionFromFactory ("Pads", true);
    ASSERT_TRUE (WaitUntil ([this] { return ! db->isThreadRunning(); }));

    PresetInfo info;
    ASSERT_TRUE (db->FindPresetByID (hiddenId, info));
    EXPECT_FALSE (info.bIsDeletedFactoryPreset);
    ASSERT_EQ (db->GetNumFavorites(), 1);
    ASSERT_TRUE (db->GetFavoriteInfo (0, info));
    EXPECT_EQ (info.presetID, hiddenId);
    EXPECT_FALSE (info.bIsDeletedFactoryPreset);
    EXPECT_FALSE (UserPreset ("Pads", "Warm", "Glow").exists());
    EXPECT_EQ (InfoOf ("Pads", "Warm", "Glow").location, FactoryPreset ("Pads", "Warm", "Glow").getFullPathName());
    // A user preset without a factory file keeps its file and is found again by the scan.
    EXPECT_TRUE (UserPreset ("Pads", "Warm", "Mine").existsAsFile());
    EXPECT_EQ (InfoOf ("Pads", "Warm", "Mine").location, UserPreset ("Pads", "Warm", "Mine").getFullPathName());

    // The other collection is untouched.
    EXPECT_TRUE (UserPreset ("Keys", "Warm", "Glow").existsAsFile());
    EXPECT_TRUE (InfoOf ("Keys", "Warm", "Hidden").bIsDeletedFactoryPreset);

    // A name no collection has changes nothing and the scanner runs again.
    LogCapture log;
    db->RestoreCollectionFromFactory ("Nothing", true);
    ASSERT_TRUE (WaitUntil ([this] { return ! db->isThreadRunning(); }));
    EXPECT_GE (log.IndexOf ("Scanning for FACTORY PRESETS"), 0);
    EXPECT_TRUE (UserPreset ("Keys", "Warm", "Glow").existsAsFile());
}

TEST_F (PresetRestoreTest, EverythingIsRestoredWithOneStopAndOneScan)
{
    MakeCollection ("Pads");
    MakeCollection ("Keys");
    Scan();
    HideFactoryPreset ("Pads");
    HideFactoryPreset ("Keys");

    LogCapture log;
    db->RestoreAllFromFactory();
    ASSERT_TRUE (WaitUntil ([this] { return ! db->isThreadRunning(); }));
    for (const auto* collection : { "Pads", "Keys" })
    {
        SCOPED_TRACE (collection);
        EXPECT_FALSE (UserPreset (collection, "Warm", "Glow").exists());
        EXPECT_FALSE (InfoOf (collection, "Warm", "Hidden").bIsDeletedFactoryPreset);
        EXPECT_TRUE (FactoryPreset (collection, "Warm", "Glow").existsAsFile());
        EXPECT_TRUE (UserPreset (collection, "Warm", "Mine").existsAsFile());
    }
    int scans = 0;
    for (const auto& line : log.Lines())
        scans += line.startsWith ("Scanning for FACTORY PRESETS") ? 1 : 0;
    EXPECT_EQ (scans, 1);
}

TEST_F (PresetRestoreTest, ARunningScanIsStoppedBeforeTheRestoreAndNotKilled)
{
    MakeCollection ("Pads");
    Scan();
    HideFactoryPreset ("Pads");

    LogCapture log;
    // Another thread holds the lock, so the scan waits at its first step; it lets go once
    // the scanner has been asked to stop.
    std::atomic<bool> locked { false };
    std::thread holder ([this, &locked]
    {
        const juce::ScopedLock lock (db->DatabaseLock);
        locked = true;
        while (! db->threadShouldExit())
            juce::Thread::sleep (1);
    });
    while (! locked)
        juce::Thread::yield();
    db->RequestRescan();
    EXPECT_TRUE (db->isThreadRunning());
    db->RestoreCollectionFromFactory ("Pads", true);
    EXPECT_GE (log.IndexOf ("PresetDB::ImportCollection thread was running - stopping stopped result:true"), 0);
    holder.join();
    ASSERT_TRUE (WaitUntil ([this] { return ! db->isThreadRunning(); }));
    EXPECT_FALSE (InfoOf ("Pads", "Warm", "Hidden").bIsDeletedFactoryPreset);
}
