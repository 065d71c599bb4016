// The data folders: the roots in the user's home, the maker and product folders, where the
// settings file lies, and the private folders and files the shell makes for a user's data.
#include "support/ScopedEnvironment.h"
#include "support/TestHome.h"
#include "core/settings/DataFolders.h"
#include "core/PSPrefs.h"
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace
{
    // An environment variable set (or, with no value, removed) for the scope only.
    juce::String PathOf (const juce::File& file) { return file.getFullPathName(); }
}

// Each test runs against one freshly referenced settings store and compares the paths, entries and
// permission bits that come back with values spelled out in the test. SetUp takes the reference
// and sets an identity, and TearDown gives the reference back and clears the scratch folder, so a
// test that releases the store midway must take it again. The folder and file tests work only
// below the scratch folder and report through the boolean result plus what is then on disk.
class DataFoldersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PSPrefs::Release();   // a store an earlier test left behind without users
        PSPrefs::AddRef();
        prefs = PSPrefs::GetInstance();
        // The display name and the folder name are equal here, so a test that must tell them apart
        // sets its own identity.
        prefs->SetProductIdentity ("Zentha", "Zentha", "1.0.8", {}, {}, {});
    }

    void TearDown() override
    {
        PSPrefs::Release();
        scratch.deleteRecursively();
    }

    // Fetched after AddRef and not deleted here; the fixture's reference covers its use.
    PSPrefs* prefs = nullptr;
    // A sibling of the config root. Nothing creates it up front, so a test that needs it to exist
    // makes it first.
    const juce::File scratch = TestHome::ConfigHome().getParentDirectory().getChildFile ("scratch");
};

TEST_F (DataFoldersTest, FoldersLieUnderTheUsersDataRoots)
{
    const auto config = TestHome::ConfigHome();
    const auto data = TestHome::DataHome();

    // The first flag picks the data root over the config root, and the second adds the maker
    // folder: (true, false) gives the bare data root.
    const std::pair<juce::String, juce::String> rows[] {
        { GetMakerDataFolder (false, false), PathOf (config) },
        { GetMakerDataFolder (false, true), PathOf (config.getChildFile ("TavrenAudio")) },
        { GetMakerDataFolder (true, false), PathOf (data) },
        { GetMakerDataFolder (true, true), PathOf (data.getChildFile ("TavrenAudio")) },
        { PSPrefs::GetMakerDataPath(), PathOf (config.getChildFile ("TavrenAudio")) },
        { prefs->GetProductDataPath ("", false), PathOf (config.getChildFile ("TavrenAudio/Zentha")) },
        { prefs->GetProductDataPath ("Cache", false), PathOf (config.getChildFile ("TavrenAudio/Zentha/Cache")) },
        { prefs->GetProductDataPath ("Presets", true), PathOf (data.getChildFile ("TavrenAudio/Zentha/Presets")) },
    };
    for (const auto& [path, expected] : rows)
        EXPECT_EQ (path, expected);

    // No trailing separator, whatever the sub-path.
    EXPECT_EQ (prefs->GetProductDataPath ("", false), PathOf (config) + "/TavrenAudio/Zentha");
    // The expected text is joined by hand, so the check does not lean on how juce::File spells a
    // path.
    EXPECT_EQ (prefs->GetProductDataPath ("Cache", false), PathOf (config) + "/TavrenAudio/Zentha/Cache");
}

TEST_F (DataFoldersTest, TheXdgVariablesChooseTheRootsAndRelativeOnesAreIgnored)
{
    const auto home = PathOf (juce::File ("~"));
    // No value means the variable is removed. The flag has to match the variable: false reads the
    // config root, true the data root.
    struct Row { const char* variable; std::optional<juce::String> value; bool common; juce::String root; };
    // A relative value must give the same root as an unset one: "data" and no value both end in
    // .local/share under the home folder.
    const Row rows[] {
        { "XDG_CONFIG_HOME", juce::String ("/srv/config"), false, "/srv/config" },
        { "XDG_CONFIG_HOME", juce::String ("relative/config"), false, home + "/.config" },
        { "XDG_CONFIG_HOME", std::nullopt, false, home + "/.config" },
        { "XDG_DATA_HOME", juce::String ("/srv/data"), true, "/srv/data" },
        { "XDG_DATA_HOME", juce::String ("data"), true, home + "/.local/share" },
        { "XDG_DATA_HOME", std::nullopt, true, home + "/.local/share" },
    };

    for (const auto& row : rows)
    {
        // Lives for one row and must outlast the call below. A root remembered from an earlier row
        // would fail the next one.
        const ScopedEnvironment variable (row.variable, row.value);
        EXPECT_EQ (GetMakerDataFolder (row.common, true), row.root + "/TavrenAudio")
            << row.variable << " = " << row.value.value_or ("<unset>");
    }
}

TEST_F (DataFoldersTest, TheSettingsFileIsNamedAfterTheDisplayNameInTheProductFolder)
{
    // Two different names show which one goes where: "ZenthaB" becomes the folder, "Zentha Beta"
    // the file name.
    prefs->SetProductIdentity ("Zentha Beta", "ZenthaB", "1.0.8", {}, {}, {});
    prefs->OpenSettingsFile();
    prefs->Save();

    const auto product = TestHome::ConfigHome().getChildFile ("TavrenAudio/ZenthaB");
    EXPECT_TRUE (product.getChildFile ("Settings/Zentha Beta.settings").existsAsFile());
    // Exactly one entry, so saving leaves no temporary or lock file beside the settings.
    EXPECT_EQ (product.getChildFile ("Settings").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    // The common root plays no part in it.
    EXPECT_FALSE (TestHome::DataHome().getChildFile ("TavrenAudio/ZenthaB").exists());

    // The store is given up before its folder is deleted, and the new reference balances the
    // Release in TearDown.
    PSPrefs::Release();
    product.deleteRecursively();
    PSPrefs::AddRef();
}

TEST_F (DataFoldersTest, PrivateFoldersAreTheUsersAlone)
{
    const auto other = scratch.getChildFile ("other");
    // The prepare step puts the path into its starting state; usable is the result expected from
    // CreatePrivateFolder.
    struct Row
    {
        const char* name;
        std::function<void (const juce::File&)> prepare;
        bool usable;
    };
    const Row rows[] {
        { "missing, with its parents", [] (const juce::File&) {}, true },
        { "there, open to others", [] (const juce::File& f)
          { f.createDirectory(); ::chmod (f.getFullPathName().toRawUTF8(), 0777); }, true },
        { "a link to another folder of the user's", [other] (const juce::File& f)
          { other.createDirectory(); f.getParentDirectory().createDirectory(); other.createSymbolicLink (f, true); }, false },
        { "a file", [] (const juce::File& f) { f.getParentDirectory().createDirectory(); f.replaceWithText ("x"); }, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Rows share one path, so what the last row left there must go first.
        scratch.deleteRecursively();
        // Two levels of parents are absent in the first row, so the call has to create them as
        // well.
        const auto folder = scratch.getChildFile ("a/b/Logs");
        row.prepare (folder);

        EXPECT_EQ (CreatePrivateFolder (folder), row.usable);
        if (row.usable)
        {
            // The second row starts at 0777, so an existing folder must be tightened, not merely
            // accepted.
            EXPECT_EQ (TestHome::PermissionsOf (folder), 0700);
        }
    }
}

TEST_F (DataFoldersTest, AFolderOfAnotherUserIsNotUsed)
{
    const auto folder = scratch.getChildFile ("Logs");
    ASSERT_TRUE (folder.createDirectory());
    // Ordinary users may not change a folder's owner, so the test is skipped for them.
    if (::chown (folder.getFullPathName().toRawUTF8(), 65534, 65534) != 0)
        GTEST_SKIP() << "only an administrator can give a folder away";

    // Mode bits do not keep an administrator out, so the refusal has to come from the owner.
    EXPECT_FALSE (CreatePrivateFolder (folder));
}

TEST_F (DataFoldersTest, PrivateFilesAreNewAndTheUsersAlone)
{
    const auto file = scratch.getChildFile ("one.txt");
    // The parent must exist already: the last check shows that a missing one makes the call fail.
    ASSERT_TRUE (scratch.createDirectory());

    EXPECT_TRUE (CreatePrivateFile (file));
    EXPECT_EQ (TestHome::PermissionsOf (file), 0600);

    // A name that is taken stays as it is.
    ASSERT_TRUE (file.replaceWithText ("kept"));
    EXPECT_FALSE (CreatePrivateFile (file));
    // The refused call must neither empty nor replace the file.
    EXPECT_EQ (file.loadFileAsString(), "kept");
    EXPECT_FALSE (CreatePrivateFile (scratch.getChildFile ("missing/two.txt")));
}
