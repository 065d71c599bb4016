// The "MPE" tab of the MIDI window: the table of the instance's MPE links, the pitch-bend
// range with its on/off toggle, and a button that highlights the MPE controls on the panel
// while the tab is current.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "midi/window/TabPanelEvents.h"

class PSCore;
class MPETableListBox;
class MPETableModel;

class MPETab : public juce::Component,
               public juce::ChangeListener,
               public TabPanelEvents,
               public juce::Slider::Listener,
               public juce::Button::Listener
{
public:
    explicit MPETab (PSCore& core);
    ~MPETab() override;

    void OnTabSelected() override;
    void OnTabDeselected() override;
    // "Hide" while the highlight is on, else "Show".
    void UpdateShowButton();
    // The table's rows and the pitch-bend controls from the MPE manager.
    void Refresh();

    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}
    void resized() override;
    void paint (juce::Graphics& g) override;

    MPETableListBox& GetTable() { return *table; }
    MPETableModel& GetModel() { return *model; }
    juce::Slider& GetBendRange() { return *bendRange; }
    juce::ToggleButton& GetPitchBendToggle() { return *pitchBendToggle; }
    juce::TextButton& GetShowButton() { return *showButton; }

private:
    void SetHighlight (bool on);

    PSCore& core;
    std::unique_ptr<MPETableModel> model;
    bool showMPEControls = true;
    std::unique_ptr<MPETableListBox> table;
    std::unique_ptr<juce::Slider> bendRange;
    std::unique_ptr<juce::ToggleButton> pitchBendToggle;
    std::unique_ptr<juce::TextButton> showButton;

    JUCE_DECLARE_NON_COPYABLE (MPETab)
};
