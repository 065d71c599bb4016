// The "Interface" page of the settings window: how controls react to double-clicks and the
// mouse wheel, when value tooltips show and after which delay, how knobs are dragged,
// program changes, the save question, MIDI mappings of new instances, and a button that
// gives the editor its default size. Every edit goes into the settings at once.
#pragma once

#include "app/preferences/FixedLayoutPrefPage.h"

class PSCore;

class InterfacePrefs : public FixedLayoutPrefPage,
                       public juce::Slider::Listener,
                       public juce::ComboBox::Listener
{
public:
    explicit InterfacePrefs (PSCore& core);
    ~InterfacePrefs() override;

    void Refresh() override;

    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void comboBoxChanged (juce::ComboBox* comboBox) override;

    // The editor at its default size: inside a plug-in's editor that editor, inside the
    // standalone window that window, centred; otherwise nothing.
    static void ResetToDefaultWindowSize (PSCore& core);

private:
    juce::Label& AddLabel (const juce::String& name, const juce::String& text, juce::Rectangle<int> bounds,
                           juce::Justification justification);
    void ApplyProductOptions();
    void ShowRestartNotice (bool openGLOn);

    PSCore& core;
    bool openGLAtRefresh = false;
    juce::ToggleButton* editValue = nullptr;
    juce::ToggleButton* centerValue = nullptr;
    juce::Slider* tooltipDelay = nullptr;
    juce::ToggleButton* showTooltipsOnChange = nullptr;
    juce::ToggleButton* mouseWheel = nullptr;
    juce::TextButton* defaultWindowSize = nullptr;
    juce::ToggleButton* programChanges = nullptr;
    juce::ToggleButton* askToSave = nullptr;
    juce::ToggleButton* tooltipsOnMouseDown = nullptr;
    juce::ComboBox* knobStyle = nullptr;
    juce::ToggleButton* useOpenGL = nullptr;
    juce::ToggleButton* useMPE = nullptr;
    juce::ToggleButton* rememberMappings = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InterfacePrefs)
};
