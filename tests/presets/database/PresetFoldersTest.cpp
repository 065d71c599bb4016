// Choosing the user preset folder: what is refused, what is stored, and a stored folder
// that is missing at start.
#include "presets/database/PresetDBFixture.h"

// Calls SetUserPresetFolder with folders that are refused, accepted, missing or new, and compares
// two values afterwards: the folder the database works with and the one kept in the settings
// store. They part in one case, when the stored folder is missing and the default stands in for
// it. The tests start from the fixture's state, in which user has already been accepted and
// stored. Only the last test runs the scanner, since a changed folder must also change the list of
// presets.
class PresetFoldersTest : public PresetDBFixture {};

TEST_F (PresetFoldersTest, TheFactoryFolderAndEverythingInsideItAreRefused)
{
    const auto before = db->GetUserPresetFolder();
    const auto stored = prefs->GetStoredUserPresetFolder();
    // Created so that the two inner rows name folders that exist; their refusal then comes from
    // where they lie and not from their absence.
    factory.getChildFile ("Pads/Warm").createDirectory();

    // A null logged skips the log check only; the return value and both folders are still
    // compared.
    struct Row { juce::String folder; const char* logged; };
    const Row rows[] = {
        { factory.getFullPathName(), "Error: Cannot set user preset path to the factory preset folder!" },
        { factory.getFullPathName() + "/", "Error: Cannot set user preset path to the factory preset folder!" },
        { factory.getChildFile ("Pads").getFullPathName(), "Error: Cannot set user preset folder to be inside of the factory preset folder!" },
        { factory.getChildFile ("Pads/Warm").getFullPathName(), "Error: Cannot set user preset folder to be inside of the factory preset folder!" },
        { {}, nullptr },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.folder);
        LogCapture log;
        EXPECT_FALSE (db->SetUserPresetFolder (row.folder));
        if (row.logged != nullptr)
        {
            EXPECT_GE (log.IndexOf (row.logged), 0);
        }
        EXPECT_EQ (db->GetUserPresetFolder(), before);
        EXPECT_EQ (prefs->GetStoredUserPresetFolder(), stored);
    }

    // Beside the factory folder, with a name that only starts the same way.
    const auto beside = factory.getSiblingFile ("Factory Presets Mine");
    ASSERT_TRUE (beside.createDirectory());
    EXPECT_TRUE (db->SetUserPresetFolder (beside.getFullPathName()));
    EXPECT_EQ (db->GetUserPresetFolder(), beside.getFullPathName() + "/");
    beside.deleteRecursively();
}

TEST_F (PresetFoldersTest, AnExistingFolderIsStoredWithItsTrailingSeparator)
{
    const auto other = scratch.getChildFile ("Other");
    ASSERT_TRUE (other.createDirectory());
    // Both spellings must end as the same text with one separator. The second pass chooses the
    // folder already in use, which has to succeed as well.
    for (const auto& text : { other.getFullPathName(), other.getFullPathName() + "/" })
    {
        SCOPED_TRACE (text);
        EXPECT_TRUE (db->SetUserPresetFolder (text));
        EXPECT_EQ (db->GetUserPresetFolder(), other.getFullPathName() + "/");
        EXPECT_EQ (prefs->GetStoredUserPresetFolder(), other.getFullPathName() + "/");
    }
}

TEST_F (PresetFoldersTest, AMissingFolderServesTheDefaultForThisRunAndStaysStored)
{
    const auto stored = prefs->GetStoredUserPresetFolder();
    ASSERT_EQ (stored, user.getFullPathName() + "/");

    // An unplugged drive at start-up.
    ASSERT_TRUE (user.moveFileTo (scratch.getChildFile ("Unplugged")));
    // Stands in for a restart: the database is new while prefs lives on with the stored path.
    db = std::make_unique<PresetDB>();
    EXPECT_TRUE (db->SetUserPresetFolder (stored));
    EXPECT_EQ (db->GetUserPresetFolder(), db->GetDefaultUserPresetFolder());
    EXPECT_EQ (prefs->GetStoredUserPresetFolder(), stored);

    // Back at the next start.
    ASSERT_TRUE (scratch.getChildFile ("Unplugged").moveFileTo (user));
    db = std::make_unique<PresetDB>();
    EXPECT_TRUE (db->SetUserPresetFolder (prefs->GetStoredUserPresetFolder()));
    EXPECT_EQ (db->GetUserPresetFolder(), stored);
}

TEST_F (PresetFoldersTest, ANewFolderIsScannedAfresh)
{
    WritePreset (UserPreset ("Pads", "Warm", "Glow"));
    Scan();
    ASSERT_TRUE (HasPreset ("Pads", "Warm", "Glow"));

    const auto other = scratch.getChildFile ("Other");
    WritePreset (other.getChildFile ("Keys/Soft/Felt.zenthapreset"));
    // A scan has run before, so this call alone must start the next one. Scan() would request one
    // itself and hide its absence.
    EXPECT_TRUE (db->SetUserPresetFolder (other.getFullPathName()));
    ASSERT_TRUE (WaitUntil ([this] { return ! db->isThreadRunning(); }));
    EXPECT_TRUE (HasPreset ("Keys", "Soft", "Felt"));
    EXPECT_EQ (db->IndexOfCollection ("Pads"), -1);
    EXPECT_TRUE (UserPreset ("Pads", "Warm", "Glow").existsAsFile());
}
