// The "MIDI" tab of the MIDI window: the MIDI learn button, the table of the instance's
// mappings (the mapping manager is its model) and the scope given to new mappings.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "midi/window/TabPanelEvents.h"

class ControlMappingManager;
class PSCore;

class ControllerMapTab : public juce::Component,
                         public juce::ChangeListener,
                         public TabPanelEvents,
                         public juce::Button::Listener,
                         public juce::ComboBox::Listener
{
public:
    explicit ControllerMapTab (PSCore& core);
    ~ControllerMapTab() override;

    // "Stop Learning" while MIDI learn is on, else "MIDI Learn".
    void UpdateLearnButton();
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    // The live values refresh while the tab is current; leaving it ends MIDI learn.
    void OnTabSelected() override;
    void OnTabDeselected() override;
    void resized() override;
    void paint (juce::Graphics& g) override;

    juce::TextButton& GetLearnButton() { return *learnButton; }
    juce::TableListBox& GetTable() { return *table; }
    juce::ComboBox& GetScopeBox() { return *scopeBox; }

private:
    ControlMappingManager& manager;
    PSCore& core;
    std::unique_ptr<juce::TextButton> learnButton;
    std::unique_ptr<juce::TableListBox> table;
    std::unique_ptr<juce::Label> label;
    std::unique_ptr<juce::ComboBox> scopeBox;

    JUCE_DECLARE_NON_COPYABLE (ControllerMapTab)
};
