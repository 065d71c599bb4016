// The MIDI window beside the module panel: the "MIDI" tab alone, or in MPE mode a tab strip
// with the "MIDI" and "MPE" tabs. The editor root makes it, places it and deletes it.
// Message thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ControllerMapTab;
class MPETab;
class MyTabbedComponent;
class PSCore;

class TabbedPanel : public juce::Component,
                    public juce::AsyncUpdater,
                    public juce::ChangeListener
{
public:
    static constexpr int MidiTab = 0;
    static constexpr int MpeTab = 1;

    explicit TabbedPanel (PSCore& core);
    ~TabbedPanel() override;

    // Replaces the content: the tab strip with both tabs, the "MPE" one then current, or the
    // "MIDI" tab alone.
    void Rebuild (bool withMPE);
    // Switches at once while the panel is on screen; otherwise at the next asynchronous update.
    void SetCurrentTab (int index);
    // The current tab's index, 0 without a tab strip.
    int GetCurrentTab() const;
    // The "MPE" tab's table and pitch-bend controls from the MPE manager.
    void RefreshMPETab();

    // Null when absent.
    MyTabbedComponent* GetTabbedComponent() const { return tabs.get(); }
    ControllerMapTab* GetMidiTab() const;
    MPETab* GetMPETab() const;

    void handleAsyncUpdate() override;
    // The previous tab hears that it is left, the new one that it is current.
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    void Build (bool withMPE);
    void SelectTab (int index);

    // Selects the tab now when on screen, else at the next asynchronous update.
    void SelectWhenShowing (int index);

    PSCore& core;
    bool pendingTab = false;
    int pendingIndex = -1;
    std::unique_ptr<MyTabbedComponent> tabs;
    bool singleContent = false;
    std::unique_ptr<ControllerMapTab> single;

    JUCE_DECLARE_NON_COPYABLE (TabbedPanel)
};
