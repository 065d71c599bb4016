/*
 * Finds out whether a newer installer is offered and whether it is already on the disk, and clears
 * away outdated ones. The installer is an ordinary catalogue record, found by the product id from
 * PSPrefs. IsUpdateReadyToInstall builds on IsUpdateAvailable, but it is no plain query: it may
 * delete a file and write the record back. Without a catalogue both answer false, and the download
 * page address is made from the folder name.
 */
#include "SoftwareUpdater.h"
#include "core/PSPrefs.h"
#include "core/ProcessWide.h"
#include "core/logging/Log.h"
#include "core/system/ExternalOpener.h"
#include "online/catalog/Catalog.h"
#include "online/client/PSInternet.h"

SoftwareUpdater::SoftwareUpdater (Catalog* catalogueToUse)
    : installerProductId (PSPrefs::GetInstance()->InstallerProductId),
      catalogue (catalogueToUse)
{
}

SoftwareUpdater::~SoftwareUpdater()
{
    // Weak references to this object turn null from here on.
    masterReference.clear();
}

// The client is looked up at each call and not stored, because it may not exist.
Catalog* SoftwareUpdater::FindCatalog() const
{
    if (catalogue != nullptr)
        return catalogue;
    auto* client = ProcessWide<PSInternet>::Get();
    return client != nullptr ? &client->GetCatalog() : nullptr;
}

bool SoftwareUpdater::FindInstaller (Catalog& from, ProductInfo& record) const
{
    return installerProductId.isNotEmpty() && from.FindProduct (installerProductId, record) >= 0;
}

bool SoftwareUpdater::IsNewerVersion (const juce::String& current, const juce::String& server)
{
    juce::StringArray mine, theirs;
    mine.addTokens (current, ".", {});
    theirs.addTokens (server, ".", {});
    if (mine.size() != 3 || theirs.size() != 3)
        return false;

    for (int i = 0; i < 3; ++i)
    {
        const int a = mine[i].getIntValue(), b = theirs[i].getIntValue();
        if (b != a)
            return b > a;
    }
    return false;
}

bool SoftwareUpdater::IsUpdateAvailable()
{
    auto* from = FindCatalog();
    ProductInfo record;
    if (from == nullptr || ! FindInstaller (*from, record) || record.release_build.isEmpty())
        return false;

    const auto current = PSPrefs::GetInstance()->Version;
    LogText ("Current version = " + current + " Server version = " + record.release_build);
    return IsNewerVersion (current, record.release_build);
}

// Guards the deletion below. isAChildOf compares paths only, so a file that is a symbolic link, or
// lies directly in a linked folder, is turned down separately.
bool SoftwareUpdater::IsInDownloadFolder (Catalog& from, const juce::File& file) const
{
    const auto folder = from.pluginFolder;
    return folder != juce::File() && file.isAChildOf (folder) && ! file.isSymbolicLink()
           && ! file.getParentDirectory().isSymbolicLink();
}

void SoftwareUpdater::DeleteInstallerFile (Catalog& from, const juce::String& path) const
{
    if (! juce::File::isAbsolutePath (path))
        return;
    const juce::File file (path);
    if (! file.existsAsFile())
        return;
    if (IsInDownloadFolder (from, file))
        file.deleteFile();
    else
        LogText ("An installer outside the download folder is left alone: " + path);
}

bool SoftwareUpdater::IsUpdateReadyToInstall()
{
    auto* from = FindCatalog();
    ProductInfo record;
    if (from == nullptr || ! FindInstaller (*from, record))
        return false;

    if (IsUpdateAvailable())
    {
        // Equal revisions mean that the recorded file is the one the server offers, so only its
        // presence and place remain to be tested.
        if (record.revisionNumber == record.revisionNumberOnServer)
        {
            const bool present = juce::File::isAbsolutePath (record.filePath) && juce::File (record.filePath).existsAsFile()
                                 && IsInDownloadFolder (*from, juce::File (record.filePath));
            if (present)
                LogText ("An update was found on the hard drive.");
            return present;
        }
        LogText ("Revision available...deleting old installer if there...");
        DeleteInstallerFile (*from, record.filePath);
        record.filePath = {};
        // The record is a copy; without this call the cleared path would not reach the catalogue.
        from->UpdateProduct (record);
        return false;
    }

    if (record.filePath.isNotEmpty() || record.revisionNumber != record.revisionNumberOnServer)
    {
        LogText ("Clearing filepath and deleting file (if there) for old installer");
        DeleteInstallerFile (*from, record.filePath);
        record.filePath = {};
        // Making the revisions equal and the path empty turns the condition above false, so the
        // next call does not clean up again.
        record.revisionNumber = record.revisionNumberOnServer;
        from->UpdateProduct (record);
    }
    return false;
}

void SoftwareUpdater::OpenDownloadPage()
{
    juce::String address;
    if (auto* from = FindCatalog())
        address = from->GetModuleProduct().downloadURL;
    if (address.isEmpty())
    {
        // A folder name "My Module" becomes "my-module" in the address.
        const auto name = PSPrefs::GetInstance()->FolderName.replace (" ", "-").toLowerCase();
        address = ExternalOpener::MakerAddress.trimCharactersAtEnd ("/") + "/products/" + name + "/download";
    }
    ExternalOpener::OpenAddress (address);
}
