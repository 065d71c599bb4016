/*
 * Builds a page of fixed-position controls, fills them from PSPrefs and writes the user's choices
 * straight back, so there is no separate save step. The three update modes form one radio group,
 * and a change to the mode or to the toolbar switch is passed on to the toolbar at once. The
 * status line takes another path: Refresh() works it out from the updater and the product
 * catalogue, at construction, on a check click, when the timer fires and on a "no_internet"
 * message. The page listens to both the updater and PSInternet, so the destructor has to
 * unregister from both.
 */
#include "AccountSettingsPage.h"
#include "core/PSCore.h"
#include "core/PSPrefs.h"
#include "core/ProcessWide.h"
#include "core/system/ExternalOpener.h"
#include "editor/GuiManager.h"
#include "online/client/PSInternet.h"
#include "online/update/SoftwareUpdater.h"

namespace
{
    // PSPrefs::UpdateMode holds these numbers, so renumbering them would change what an already
    // stored mode means.
    constexpr int autoInstallMode = 0, askMode = 1, neverMode = 2;

    void PlaceAccountControl (juce::Component& page, juce::Component& control, const juce::String& name,
                              juce::Rectangle<int> bounds)
    {
        control.setName (name);
        control.setBounds (bounds);
        page.addAndMakeVisible (control);
    }
}

AccountSettingsPage::AccountSettingsPage (PSCore& owner, SoftwareUpdater* checker)
    : core (owner), updater (checker)
{
    updateGroup.setText (TRANS ("Software Update"));
    updateGroup.setTextLabelPosition (juce::Justification::centredLeft);
    // Added before the controls inside its frame, so it stays behind them in the z-order. Its
    // right edge, 16 + 384 = 400, lines up with that of viewAccount, 248 + 152.
    PlaceAccountControl (*this, updateGroup, "new group", { 16, 80, 384, 192 });

    askBeforeUpdating.setButtonText (TRANS ("Ask Before Installing Updates"));
    PlaceAccountControl (*this, askBeforeUpdating, "Ask Before Updating", { 40, 184, 256, 24 });
    viewAccount.setButtonText (TRANS ("View Account Settings"));
    PlaceAccountControl (*this, viewAccount, "viewAccount", { 248, 48, 152, 24 });
    checkForUpdate.setButtonText (TRANS ("Check For Update"));
    PlaceAccountControl (*this, checkForUpdate, "check for update", { 43, 104, 150, 24 });

    // This text stays only while there is no updater, because Refresh() then returns before it
    // sets one.
    updateStatus.setText (TRANS ("Update Not Found"), juce::dontSendNotification);
    updateStatus.setFont (juce::Font (15.0f, juce::Font::bold));
    updateStatus.setJustificationType (juce::Justification::centredLeft);
    updateStatus.setEditable (false, false, false);
    PlaceAccountControl (*this, updateStatus, "update status", { 88, 132, 208, 24 });
    statusLabel.setText (TRANS ("Status:"), juce::dontSendNotification);
    statusLabel.setFont (juce::Font (15.0f, juce::Font::plain));
    statusLabel.setJustificationType (juce::Justification::centredRight);
    statusLabel.setEditable (false, false, false);
    PlaceAccountControl (*this, statusLabel, "Status Label", { 32, 132, 62, 24 });

    showNotifications.setButtonText (TRANS ("Show Notifications From Tavren Audio"));
    PlaceAccountControl (*this, showNotifications, "Show Notifications", { 16, 280, 432, 24 });
    autoInstallUpdates.setButtonText (TRANS ("Automatically Install Updates"));
    PlaceAccountControl (*this, autoInstallUpdates, "Auto Install Updates", { 40, 160, 256, 24 });
    doNotInstallUpdates.setButtonText (TRANS ("Never Install Updates"));
    PlaceAccountControl (*this, doNotInstallUpdates, "Do Not Install Updates", { 40, 208, 256, 24 });
    showUpdatesOnToolbar.setButtonText (TRANS ("Show Updates On Toolbar"));
    PlaceAccountControl (*this, showUpdatesOnToolbar, "Show Updates On Toolbar", { 40, 234, 328, 24 });

    // JUCE turns off the siblings that share a group id when one of them is turned on, so another
    // radio group on this page would need a different id.
    for (auto* radio : { &autoInstallUpdates, &askBeforeUpdating, &doNotInstallUpdates })
        radio->setRadioGroupId (1);
    // The list type is spelled out because the pointers mix ToggleButton and TextButton, from
    // which no common element type would be deduced.
    for (auto* button : std::initializer_list<juce::Button*> { &askBeforeUpdating, &viewAccount, &checkForUpdate, &showNotifications,
                                                               &autoInstallUpdates, &doNotInstallUpdates, &showUpdatesOnToolbar })
        button->addListener (this);
    setSize (pageWidth, pageHeight);

    // A weak reference reads as null once its object is gone, so the updater is tested here, in
    // Refresh() and in the destructor.
    if (updater != nullptr)
        updater->addActionListener (this);
    Refresh();
    PSInternet::GetInstance()->addActionListener (this);

    // The toggles are read from the settings here, while Refresh() deals with the status line
    // alone. The listeners are already attached, so a notification would make buttonClicked()
    // write the values back and tell the server about a choice nobody made.
    const auto* prefs = PSPrefs::GetInstance();
    showNotifications.setToggleState (prefs->bLocalWantsNotifications, juce::dontSendNotification);
    showUpdatesOnToolbar.setToggleState (prefs->bShouldShowUpdatesOnToolbar, juce::dontSendNotification);
    // A value other than 0 or 1 selects "Never": 2 does, and so would a stray 7, so one radio
    // button is on in every case.
    auto& modeButton = prefs->UpdateMode == askMode ? askBeforeUpdating
                       : prefs->UpdateMode == autoInstallMode ? autoInstallUpdates
                                                              : doNotInstallUpdates;
    modeButton.setToggleState (true, juce::dontSendNotification);
}

AccountSettingsPage::~AccountSettingsPage()
{
    stopTimer();
    // With a count of zero there is no client left to unregister from, and GetInstance() is not
    // called during teardown.
    if (PSInternet::GetReferenceCount() > 0)
        PSInternet::GetInstance()->removeActionListener (this);
    if (updater != nullptr)
        updater->removeActionListener (this);
}

// Picks one text by priority: a found update, then one ready to install, then the answer to a
// check click, else an empty text. If an update is both available and ready, the line says "Update
// Found!" and the label is disabled, as only the ready branch enables it.
void AccountSettingsPage::Refresh()
{
    if (updater == nullptr)
        return;

    ProductInfo plugin;
    if (auto* client = ProcessWide<PSInternet>::Get())
        plugin = client->GetCatalog().GetPluginProduct();
    const bool ready = updater->IsUpdateReadyToInstall();
    const bool available = updater->IsUpdateAvailable();
    // A compatible build of 0 means the catalogue names none.
    const bool pluginOutdated = plugin.compatibleBuild > 0 && plugin.compatibleBuild != plugin.revisionNumber;

    juce::String status;
    bool enabled = false;
    // The plug-in counts as outdated on a difference in either direction: with a revisionNumber of
    // 10, a compatibleBuild of 12 or 9 counts, while 10 or 0 does not.
    if (available || pluginOutdated)
        status = TRANS ("Update Found!");
    else if (ready)
    {
        status = TRANS ("Update Ready To Install.");
        enabled = true;
    }
    else if (userAskedForCheck)
        status = TRANS ("No Update Found.");

    // Ends the wait begun by a check click. JUCE timers repeat, so without this the refresh would
    // run again every 500 ms.
    stopTimer();
    updateStatus.setEnabled (enabled);
    updateStatus.setText (status, juce::dontSendNotification);
}

void AccountSettingsPage::PanelClosing()
{
    // Drops a delayed refresh that is still waiting, so that none runs after the window has
    // closed.
    stopTimer();
}

// The toolbar is told false as well as true, so the item also goes when a condition stops holding.
// With the toolbar switch on, an update found and mode 2 (never), the result is false.
void AccountSettingsPage::ApplyToolbarRule (bool updateAvailable)
{
    const auto* prefs = PSPrefs::GetInstance();
    if (core.Gui != nullptr)
        core.Gui->GetToolbar().ShowUpdateItem (prefs->bShouldShowUpdatesOnToolbar && prefs->UpdateMode != neverMode
                                               && updateAvailable);
}

// Settings are written before ApplyToolbarRule() is called, because it reads them from PSPrefs and
// takes only the update state as an argument.
void AccountSettingsPage::buttonClicked (juce::Button* button)
{
    const bool update = core.Gui != nullptr && core.Gui->IsUpdateAvailable();
    auto* prefs = PSPrefs::GetInstance();

    const std::pair<juce::Button*, int> radios[] { { &autoInstallUpdates, autoInstallMode },
                                                   { &askBeforeUpdating, askMode },
                                                   { &doNotInstallUpdates, neverMode } };
    for (const auto& [radio, mode] : radios)
    {
        if (button != radio)
            continue;
        // The radio button that turned off as another turned on does nothing.
        if (radio->getToggleState())
        {
            prefs->UpdateMode = mode;
            ApplyToolbarRule (update);
        }
        return;
    }

    if (button == &showUpdatesOnToolbar)
    {
        prefs->bShouldShowUpdatesOnToolbar = showUpdatesOnToolbar.getToggleState();
        ApplyToolbarRule (update);
    }
    else if (button == &showNotifications)
    {
        prefs->bLocalWantsNotifications = showNotifications.getToggleState();
        prefs->bAwaitingMessageFromServer = true;
        // The server keeps the wish for every program of this account.
        PSInternet::GetInstance()->UpdateShowNotifications (showNotifications.getToggleState());
    }
    else if (button == &checkForUpdate)
    {
        // The order matters. Refresh() stops the timer, so the timer starts after it, and the flag
        // is set last so that this first pass does not yet say "No Update Found."; the refresh 500
        // ms later can. On a second click the flag is already set, and the text may appear at
        // once.
        Refresh();
        startTimer (checkDelayMs);
        userAskedForCheck = true;
    }
    else if (button == &viewAccount)
    {
        ExternalOpener::OpenAddress (PSInternet::GetInstance()->GetBaseURL() + "/my/settings");
    }
}

void AccountSettingsPage::actionListenerCallback (const juce::String& message)
{
    // Messages from the updater and from PSInternet both arrive here, and those other than
    // "no_internet" are ignored.
    if (message == "no_internet" && isShowing())
        Refresh();
}

void AccountSettingsPage::timerCallback()
{
    Refresh();
}

void AccountSettingsPage::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF282828));
}
