// The settings window's copy of a page the module handed in: the module's page stays the
// model, this is the view. Each direct child of the module's page of a known kind is
// copied into a control of this page; every edit of a copy goes back to the module's page
// by control name. Children of other kinds, and anything nested inside a child, are left out.
#pragma once

#include "core/PrefPage.h"

class PluginPrefsPage : public PrefPage,
                        public juce::Button::Listener,
                        public juce::Slider::Listener,
                        public juce::ComboBox::Listener,
                        public juce::Label::Listener,
                        public juce::TextEditor::Listener
{
public:
    // The module's page must outlive this copy.
    explicit PluginPrefsPage (PrefPage& modulePage);

    PrefPage& GetModulePage() const { return modulePage; }

    void paint (juce::Graphics& g) override;
    void resized() override {}

    void buttonClicked (juce::Button* button) override;
    void sliderValueChanged (juce::Slider* slider) override;
    void comboBoxChanged (juce::ComboBox* comboBox) override;
    void labelTextChanged (juce::Label* label) override;
    void editorShown (juce::Label*, juce::TextEditor&) override {}
    void textEditorTextChanged (juce::TextEditor& editor) override;

private:
    // The copy of one child, or null for a kind that is not copied.
    std::unique_ptr<juce::Component> CopyControl (juce::Component& source);

    juce::OwnedArray<juce::Component> mirroredControls;
    PrefPage& modulePage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginPrefsPage)
};
