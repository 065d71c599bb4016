// The "Account" page of the settings: how software updates are handled (install
// automatically, ask first, never), whether the toolbar shows "Update Available!", whether
// the user wants notifications from the maker; the program's update status with a button
// to check again, and a button that opens the user's settings on the maker's web site.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "core/PrefPage.h"

class PSCore;
class SoftwareUpdater;

class AccountSettingsPage : public juce::ActionListener,
                            public PrefPage,
                            private juce::Timer,
                            private juce::Button::Listener
{
public:
    static constexpr int pageWidth = 450;
    static constexpr int pageHeight = 370;
    static constexpr int checkDelayMs = 500;

    // updater may be null, or go before the page.
    AccountSettingsPage (PSCore& core, SoftwareUpdater* updater);
    ~AccountSettingsPage() override;

    // Sets the status line from the updater's answers.
    void Refresh() override;
    void PanelClosing() override;

    void actionListenerCallback (const juce::String& message) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    bool UserAskedForCheck() const { return userAskedForCheck; }

    juce::ToggleButton askBeforeUpdating, showNotifications, autoInstallUpdates, doNotInstallUpdates, showUpdatesOnToolbar;
    juce::TextButton viewAccount, checkForUpdate;
    juce::Label updateStatus, statusLabel;
    juce::GroupComponent updateGroup;

private:
    void buttonClicked (juce::Button* button) override;
    void timerCallback() override;
    // The toolbar shows "Update Available!" while the settings want it, the mode asks for
    // updates at all and one exists.
    void ApplyToolbarRule (bool updateAvailable);

    PSCore& core;
    bool userAskedForCheck = false;
    juce::WeakReference<SoftwareUpdater> updater;

    JUCE_DECLARE_NON_COPYABLE (AccountSettingsPage)
};
