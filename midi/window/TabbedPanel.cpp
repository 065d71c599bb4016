/*
 * Builds and switches the content of the MIDI window: either one ControllerMapTab placed directly
 * in the panel, or a strip that owns its tabs. After Build just one of tabs and single is set,
 * which tells the two modes apart. A tab switch travels from the strip's change message to
 * changeListenerCallback, which passes it on through TabPanelEvents. A switch asked for off screen
 * waits in pendingIndex for handleAsyncUpdate.
 */
#include "midi/window/TabbedPanel.h"
#include "midi/window/ControllerMapTab.h"
#include "midi/window/MPETab.h"
#include "midi/window/MyTabbedComponent.h"
#include "midi/window/TabPanelEvents.h"
#include "midi/mapping/ControlMappingManager.h"
#include "midi/mpe/MPEManager.h"
#include "core/PSCore.h"
#include "core/PSPrefs.h"
#include "editor/GuiManager.h"
#include "editor/PSContainer.h"

namespace
{
    // The product may keep MPE off whatever the setting says.
    bool TabbedPanelShowsMPE()
    {
        const auto* prefs = PSPrefs::GetInstance();
        return prefs->Options.OfferMPE && prefs->bMPEMode;
    }

    // Gives null for -1, for an index past the end and for content without TabPanelEvents, so
    // callers need no range check.
    TabPanelEvents* TabEventsAt (MyTabbedComponent& tabs, int index)
    {
        return dynamic_cast<TabPanelEvents*> (tabs.getTabContentComponent (index));
    }
}

TabbedPanel::TabbedPanel (PSCore& owner)
    : core (owner)
{
    Build (TabbedPanelShowsMPE());
    setSize (600, 400);
}

TabbedPanel::~TabbedPanel()
{
    // A tab switch still queued must not run on a panel being destroyed.
    cancelPendingUpdate();
    if (tabs != nullptr)
        tabs->removeChangeListener (this);
    auto& manager = *core.MappingManager;
    // Learn mode, the highlight and the live-value timer are states of the core's managers, not of
    // this window, so closing it has to switch them off.
    manager.SetLearnMode (false);
    if (core.MPE != nullptr && core.MPE->GetShowHighlight())
    {
        core.MPE->SetShowHighlight (false);
        if (core.Gui != nullptr)
            if (auto* panel = core.Gui->FindContainer())
                panel->RepaintAllComponents();
    }
    manager.SetLiveValueTimer (false);
    tabs.reset();
    single.reset();
}

void TabbedPanel::Build (bool withMPE)
{
    if (! withMPE)
    {
        singleContent = true;
        single = std::make_unique<ControllerMapTab> (core);
        addAndMakeVisible (*single);
        // Without a strip changeListenerCallback sends no OnTabSelected, so the timer is started
        // here.
        core.MappingManager->SetLiveValueTimer (true);
        return;
    }

    tabs = std::make_unique<MyTabbedComponent>();
    addAndMakeVisible (*tabs);
    tabs->setTabBarDepth (25);
    // The last argument makes the strip the owner of the new component.
    tabs->addTab ("MIDI", juce::Colour (0xffd3d3d3), new ControllerMapTab (core), true);
    if (TabbedPanelShowsMPE())
        tabs->addTab ("MPE", juce::Colour (0xffd3d3d3), new MPETab (core), true);
    // Adding the first tab makes it current. Going back to -1 makes a later selection of index 0 a
    // real change too.
    tabs->setCurrentTabIndex (-1);
    tabs->addChangeListener (this);
    tabs->setColour (juce::TabbedComponent::backgroundColourId, juce::Colour (0xff24192f));
}

void TabbedPanel::Rebuild (bool withMPE)
{
    if (tabs != nullptr)
        tabs->removeChangeListener (this);
    // Both are cleared because Build sets only one of them.
    tabs.reset();
    single.reset();
    singleContent = false;

    Build (withMPE);
    if (withMPE && tabs->getCurrentTabIndex() != MpeTab)
        SelectWhenShowing (MpeTab);
    // The panel's own size is unchanged, so JUCE would not lay out the new content by itself.
    resized();
}

// Needs a tab strip, as does SelectWhenShowing; the check is made before either is called.
void TabbedPanel::SelectTab (int index)
{
    // An index past the last tab selects none.
    tabs->setCurrentTabIndex (index < tabs->getNumTabs() ? index : -1);
}

void TabbedPanel::SetCurrentTab (int index)
{
    if (tabs != nullptr && tabs->getCurrentTabIndex() != index)
        SelectWhenShowing (index);
}

void TabbedPanel::SelectWhenShowing (int index)
{
    if (isShowing())
    {
        SelectTab (index);
        return;
    }
    // The tab asked for, not the one stored: the panel may be switched while off screen.
    pendingTab = true;
    // A later request replaces an earlier one still waiting.
    pendingIndex = index;
    triggerAsyncUpdate();
}

void TabbedPanel::handleAsyncUpdate()
{
    if (! std::exchange (pendingTab, false))
        return;
    // Rebuild may have removed the strip since the request.
    if (tabs != nullptr)
        SelectTab (pendingIndex);
}

int TabbedPanel::GetCurrentTab() const
{
    return tabs != nullptr ? tabs->getCurrentTabIndex() : 0;
}

ControllerMapTab* TabbedPanel::GetMidiTab() const
{
    if (single != nullptr)
        return single.get();
    return tabs != nullptr ? dynamic_cast<ControllerMapTab*> (tabs->getTabContentComponent (MidiTab)) : nullptr;
}

MPETab* TabbedPanel::GetMPETab() const
{
    return tabs != nullptr ? dynamic_cast<MPETab*> (tabs->getTabContentComponent (MpeTab)) : nullptr;
}

void TabbedPanel::RefreshMPETab()
{
    if (auto* tab = GetMPETab())
        tab->Refresh();
}

void TabbedPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (tabs == nullptr || source != tabs.get())
        return;
    auto* prefs = PSPrefs::GetInstance();
    // The strip reports only the new index, so the tab being left comes from lastTabShowing, which
    // must be read before it is overwritten. Going from MIDI to MPE, tab 0 hears OnTabDeselected,
    // 1 is stored, and tab 1 hears OnTabSelected.
    if (auto* previous = TabEventsAt (*tabs, prefs->lastTabShowing))
        previous->OnTabDeselected();
    prefs->lastTabShowing = tabs->getCurrentTabIndex();
    if (auto* current = TabEventsAt (*tabs, tabs->getCurrentTabIndex()))
        current->OnTabSelected();
}

void TabbedPanel::resized()
{
    if (tabs != nullptr)
        tabs->setBounds (getLocalBounds());
    else if (single != nullptr)
        single->setBounds (getLocalBounds());
}

void TabbedPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff24192f));
}
