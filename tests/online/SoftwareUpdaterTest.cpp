// The update check: the version table, an installer recognised or deleted only inside the
// catalogue's download folder, and the download page opened through the shell's opener.
#include "support/OnlineFixture.h"
#include "core/PSPrefs.h"
#include "core/system/ExternalOpener.h"
#include "online/update/SoftwareUpdater.h"

namespace
{
    const juce::String updaterInstallerId { "installer-7" };
}

// Each test writes an installer record into the client's catalogue, lets the updater act on it and
// then reads the record and the disk again. The preferences are one shared instance, so the values
// that the tests change are saved and put back.
class SoftwareUpdaterTest : public OnlineFixture
{
protected:
    void SetUp() override
    {
        auto& prefs = *PSPrefs::GetInstance();
        savedVersion = prefs.Version;
        // SetUp leaves this one unchanged, but the download page test sets it.
        savedFolder = prefs.FolderName;
        savedInstaller = prefs.InstallerProductId;
        savedModule = prefs.ModuleProductId;
        // The version the program takes itself to be; the records in the tests are newer or not in
        // comparison with it.
        prefs.Version = "1.0.8";
        // The updater finds its record in the catalogue by this id, so it has to match the
        // productID that Installer writes.
        prefs.InstallerProductId = updaterInstallerId;
        prefs.ModuleProductId = "module-3";
        MakeClient();
        // The tests put their installers straight into this folder, so it has to exist first.
        client->GetCatalog().pluginFolder.createDirectory();
    }

    void TearDown() override
    {
        auto& prefs = *PSPrefs::GetInstance();
        prefs.Version = savedVersion;
        prefs.FolderName = savedFolder;
        prefs.InstallerProductId = savedInstaller;
        prefs.ModuleProductId = savedModule;
    }

    ProductInfo& Installer (const juce::String& serverVersion, int revision, int revisionOnServer, const juce::String& path = {})
    {
        // Starts from an empty record, so that no field from an earlier call in the same test is
        // carried over.
        installer = {};
        installer.productID = updaterInstallerId;
        installer.release_build = serverVersion;
        installer.revisionNumber = revision;
        installer.revisionNumberOnServer = revisionOnServer;
        installer.filePath = path;
        client->GetCatalog().UpdateProduct (installer);
        return installer;
    }

    ProductInfo Stored()
    {
        // Read from the catalogue and not from the installer member, which holds only what the
        // test wrote and would not show what the updater changed.
        ProductInfo record;
        client->GetCatalog().FindProduct (updaterInstallerId, record);
        return record;
    }

    juce::File DownloadedInstaller (const juce::String& name = "zentha-setup.run")
    {
        const auto file = client->GetCatalog().pluginFolder.getChildFile (name);
        EXPECT_TRUE (file.replaceWithText ("installer bytes"));
        return file;
    }

    ProductInfo installer;
    juce::String savedVersion, savedFolder, savedInstaller, savedModule;
};

TEST (SoftwareUpdaterVersions, NumbersNotTextsAndExactlyThreeParts)
{
    struct Row { const char* current; const char* server; bool newer; };
    // The first part that differs decides: 1.0.10 is newer than 1.0.8 because 10 is greater than
    // 8, although as text it would sort lower. Anything but three parts is not newer, whatever its
    // numbers, and "9-beta" counts as 9.
    const Row rows[] {
        { "1.0.8", "1.0.10", true },
        { "1.0.8", "1.0.8", false },
        { "1.1.0", "1.0.9", false },
        { "1.0.8", "2.0.0", true },
        { "1.0.8", "1.1.0", true },
        { "1.0.8", "1.0", false },
        { "1.0.8", "1.0.8.1", false },
        { "1.0.8", "", false },
        // Three parts, the empty middle one reads as 0.
        { "1.0.8", "1..9", true },
        { "1.0.8", "1..8", false },
        { "1.0.8", "1.0.9-beta", true },
    };
    for (const auto& row : rows)
        EXPECT_EQ (SoftwareUpdater::IsNewerVersion (row.current, row.server), row.newer) << row.current << " vs " << row.server;
}

TEST_F (SoftwareUpdaterTest, AvailableOnlyWithAnInstallerRecordNamingANewerVersion)
{
    SoftwareUpdater updater (&client->GetCatalog());
    // Without an installer record there is nothing to compare, so the check ends before it logs
    // the versions.
    EXPECT_FALSE (updater.IsUpdateAvailable());
    EXPECT_FALSE (LogHas ("Current version ="));

    Installer ("1.0.10", 0, 0);
    EXPECT_TRUE (updater.IsUpdateAvailable());
    EXPECT_TRUE (LogHas ("Current version = 1.0.8 Server version = 1.0.10"));

    // Two parts are still compared and logged, but they do not make an update.
    Installer ("1.0", 0, 0);
    EXPECT_FALSE (updater.IsUpdateAvailable());
    EXPECT_TRUE (LogHas ("Current version = 1.0.8 Server version = 1.0"));
}

TEST_F (SoftwareUpdaterTest, AnInstallerOfThePublishedRevisionInTheDownloadFolderIsReady)
{
    SoftwareUpdater updater (&client->GetCatalog());
    const auto file = DownloadedInstaller();
    // All the conditions are met here: 1.0.10 is newer than 1.0.8, revision 5 is the one on the
    // server, and the file is in the download folder.
    Installer ("1.0.10", 5, 5, file.getFullPathName());
    EXPECT_TRUE (updater.IsUpdateReadyToInstall());
    EXPECT_TRUE (LogHas ("An update was found on the hard drive."));
    EXPECT_TRUE (file.existsAsFile());
    // Recognised only: nothing was started, the record stays as it was.
    EXPECT_EQ (Stored().filePath, file.getFullPathName());

    // The record still names the path, so the answer has to come from the disk and not from the
    // record alone.
    file.deleteFile();
    EXPECT_FALSE (updater.IsUpdateReadyToInstall());
}

TEST_F (SoftwareUpdaterTest, AStaleInstallerIsDeletedAndItsRecordCleared)
{
    SoftwareUpdater updater (&client->GetCatalog());

    // A newer revision on the server: the one on disk goes.
    auto file = DownloadedInstaller();
    // The version is still newer, but the file is of revision 5 and the server has 6.
    Installer ("1.0.10", 5, 6, file.getFullPathName());
    EXPECT_FALSE (updater.IsUpdateReadyToInstall());
    EXPECT_TRUE (LogHas ("Revision available...deleting old installer if there..."));
    EXPECT_FALSE (file.exists());
    EXPECT_TRUE (Stored().filePath.isEmpty());
    // The revision stays at 5, since revision 6 has not been downloaded yet.
    EXPECT_EQ (Stored().revisionNumber, 5);

    // No newer version any more: the installer goes and the revision is levelled.
    file = DownloadedInstaller();
    // Now the server's version equals the running one. This takes the other way to deletion, which
    // also raises the revision from 5 to 6.
    Installer ("1.0.8", 5, 6, file.getFullPathName());
    EXPECT_FALSE (updater.IsUpdateReadyToInstall());
    EXPECT_TRUE (LogHas ("Clearing filepath and deleting file (if there) for old installer"));
    EXPECT_FALSE (file.exists());
    EXPECT_TRUE (Stored().filePath.isEmpty());
    EXPECT_EQ (Stored().revisionNumber, 6);
}

TEST_F (SoftwareUpdaterTest, AFileOutsideTheDownloadFolderIsNeitherRecognisedNorDeleted)
{
    SoftwareUpdater updater (&client->GetCatalog());
    // Lies outside the download folder and is removed when the object ends.
    const juce::TemporaryFile elsewhere (".run");
    ASSERT_TRUE (elsewhere.getFile().replaceWithText ("not ours"));
    const auto path = elsewhere.getFile().getFullPathName();

    // Apart from the place of the file this is the record of a ready update, so only the folder
    // check can turn it down.
    Installer ("1.0.10", 5, 5, path);
    EXPECT_FALSE (updater.IsUpdateReadyToInstall());

    // The revisions now differ, which inside the folder would delete the file.
    Installer ("1.0.10", 5, 6, path);
    EXPECT_FALSE (updater.IsUpdateReadyToInstall());
    EXPECT_TRUE (elsewhere.getFile().existsAsFile());
    // The record no longer names it, all the same.
    EXPECT_TRUE (Stored().filePath.isEmpty());

    // A link inside the folder leads out of it: the file it points at stays.
    const auto link = client->GetCatalog().pluginFolder.getChildFile ("setup-link.run");
    // By its path the link lies in the download folder. Only following it shows that the file is
    // elsewhere.
    ASSERT_TRUE (elsewhere.getFile().createSymbolicLink (link, true));
    // Version 1.0.8 is not newer, so this tries the second way to deletion as well.
    Installer ("1.0.8", 5, 6, link.getFullPathName());
    EXPECT_FALSE (updater.IsUpdateReadyToInstall());
    EXPECT_TRUE (elsewhere.getFile().existsAsFile());
    link.deleteFile();
}

TEST_F (SoftwareUpdaterTest, TheDownloadPageComesFromTheModuleRecordOrTheMakersSite)
{
    std::vector<juce::StringArray> launches;
    // While this object lives, launches go to the lambda, so no browser opens. Returning true
    // reports each one as started.
    const ExternalOpener::ScopedLauncher recorder ([&] (const juce::StringArray& arguments)
    {
        launches.push_back (arguments);
        return true;
    });
    SoftwareUpdater updater (&client->GetCatalog());

    // There is no module record yet, so the address is built from the folder name: "Zentha Synth"
    // becomes "zentha-synth".
    PSPrefs::GetInstance()->FolderName = "Zentha Synth";
    updater.OpenDownloadPage();

    ProductInfo module;
    // The same id as ModuleProductId in SetUp, which is how the updater finds this record.
    module.productID = "module-3";
    module.downloadURL = "https://example.invalid/get/zentha";
    client->GetCatalog().UpdateProduct (module);
    updater.OpenDownloadPage();

    // An address the opener refuses leads to the maker's home page instead.
    module.downloadURL = "https://example.invalid/$(reboot)";
    client->GetCatalog().UpdateProduct (module);
    updater.OpenDownloadPage();

    // Three calls gave three launches, so the refused address was not launched before the maker's
    // page. The address is the second argument of each launch.
    ASSERT_EQ (launches.size(), 3u);
    EXPECT_EQ (launches[0][1], "https://www.tavrenaudio.com/products/zentha-synth/download");
    EXPECT_EQ (launches[1][1], "https://example.invalid/get/zentha");
    EXPECT_EQ (launches[2][1], ExternalOpener::MakerAddress);
}
