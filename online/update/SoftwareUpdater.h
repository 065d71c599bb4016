// Answers three questions about the program itself: is a newer version published in the
// maker's catalogue, is that version's installer already on this computer, and where can
// the user download it. One per editor; the editor offers updates with it and the account
// page shows its answers.
//
// An installer is only ever recognised or deleted, never run, and only inside the
// catalogue's download folder: a record naming any other file is treated as naming none.
#pragma once

#include <juce_events/juce_events.h>

class Catalog;
struct ProductInfo;

class SoftwareUpdater : public juce::ActionBroadcaster
{
public:
    // catalogue: null reads the process-wide client's catalogue at each question.
    explicit SoftwareUpdater (Catalog* catalogue = nullptr);
    ~SoftwareUpdater() override;

    bool IsUpdateAvailable();
    // A newer version is published and its installer, of the published revision, is in
    // the download folder. Clears a stale installer and its record as a side effect.
    bool IsUpdateReadyToInstall();
    void OpenDownloadPage();

    // "a.b.c" against "x.y.z", number by number; false unless both have exactly three parts.
    static bool IsNewerVersion (const juce::String& current, const juce::String& server);

    juce::String installerProductId;

private:
    Catalog* FindCatalog() const;
    bool FindInstaller (Catalog& catalogue, ProductInfo& record) const;
    bool IsInDownloadFolder (Catalog& catalogue, const juce::File& file) const;
    void DeleteInstallerFile (Catalog& catalogue, const juce::String& path) const;

    Catalog* catalogue;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SoftwareUpdater)
    JUCE_DECLARE_NON_COPYABLE (SoftwareUpdater)
};
